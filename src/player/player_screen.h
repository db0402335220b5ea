// The player screen 玩家: the survivor and the bag. The status line, the level line with the
// level-up, six coloured values (hunger, thirst, health, combat power, gold, luck), the foods and
// the props carried, with an information panel under them. While it is open it keeps the needs
// inside 0..1000 and switches the clock's health recovery on and off.
#pragma once

#include <cstddef>
#include <string>

#include "clock/status_line.h"
#include "platform/cached_text.h"
#include "platform/screen.h"
#include "state/game_state.h"

namespace thl {

class PlayerScreen : public Screen {
 public:
  explicit PlayerScreen(Game& game);

  static constexpr const char* kName = "玩家";
  static constexpr const char* kBackground = "/date/ui/player_bg.jpg";
  static constexpr const char* kPanelEmpty = "道具信息： ";

  CloseAction closeAction() const override { return CloseAction::AskToQuit; }
  // Esc pauses the game: the settings, as 设置 opens them.
  Control* escapeButton() const override { return &Command1; }

  Control& Label1;    // status line
  Control& Command1;  // 设置
  Control& Label10;   // level line
  Control& Command2;  // 升级
  Control& List1;     // foods
  Control& List2;     // props
  Control& Label9;    // 返回营地
  Control& Label2;    // information panel
  Control& Label3;    // 饥饿值
  Control& Label4;    // 口渴值
  Control& Label5;    // 健康值
  Control& Label6;    // 战斗力
  Control& Label7;    // 金币
  Control& Label8;    // 幸运值
  Timer& Timer1;      // status refresh

 protected:
  // Fills both lists from the bag, resets the panel, writes the level line and caps the needs.
  // Also run after every food eaten and prop used.
  void load() override;

 private:
  // The texts shown, each built anew only when its values change: the screen writes them five
  // times a second.
  StatusLineText status_;
  CachedText<long long> hunger_, thirst_, health_, power_, gold_, luck_;
  CachedText<long long, long long> levelLine_;  // level and experience
  void refresh();
  void needRule(Control& label, Integer& value);
  void healthRule();
  void healthRecovery();
  void levelButtonRule();
  void levelUp();
  void settings();
  void backToCamp();

  // The bag (bag_panel.cpp): information on a click, eating and using on a double click.
  void foodInfo();
  void propInfo();
  void eat();
  void use();
  void useProp(std::size_t i);
  bool renameCard();
  void removeFood(std::size_t i);
  void removeProp(std::size_t i);
};

// Experience that level L costs to leave: L² + 3L, the 3L part a 16-bit product.
long long LevelUpCost(Integer level);

// "人物等级：1  经验值：0/4"
std::string LevelLine(const GameState& s);

}  // namespace thl
