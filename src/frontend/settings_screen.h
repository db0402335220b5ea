// The settings screen 设置: the game's pause menu. While it is open the world clock stands still
// (the stay-up penalty and the music loop go on). From here the player switches sound, saves the
// game, goes back to the screen they came from or back to the title screen; a double click on the
// title line opens the console beside it.
#pragma once

#include <string>

#include "platform/screen.h"

namespace thl {

class SettingsScreen : public Screen {
 public:
  explicit SettingsScreen(Game& game);

  static constexpr const char* kName = "设置";
  static constexpr const char* kBackground = "/date/ui/settings_bg.jpg";

  // The window's close button goes back to the game, like 返回游戏: the clock must not stay paused
  // behind a window that is gone.
  CloseAction closeAction() const override { return CloseAction::Handler; }
  void closeRequested() override { backToGame(); }
  bool escapeCloses() const override { return true; }
  // The window opens with the focus on 返回游戏.
  Control* initialFocus() const override { return &Command3; }
  // Its caption is the design's "Form1"; a screen reader calls it what it is.
  std::string accessibleName() const override { return "设置"; }

  Control& Label1;    // 游戏已暂停; double click: the console
  Control& Command3;  // 返回游戏
  Control& Command2;  // 返回主菜单
  Control& Command1;  // 保存存档
  Control& Command4;  // 游戏帮助
  Control& Command5;  // 游戏音效:开 / 关

 protected:
  void load() override;

 private:
  void soundSwitch();
  void backToTitle();
  void backToGame();
  // Switches the clock's timers 1 to 4 off (pause) or on (resume), in their order.
  void clockTimers(bool enabled);
};

}  // namespace thl
