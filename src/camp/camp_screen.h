// The camp screen 营地: the hub of the game. Navigation to the player screen, the map, sleep and
// the settings; four panels over the same area (camp information with the upgrade, shop, tasks,
// achievements); the status line and two blinking dots (sleep possible, task ready).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "clock/status_line.h"
#include "platform/saturate.h"
#include "platform/screen.h"

namespace thl {

class CampScreen : public Screen {
 public:
  explicit CampScreen(Game& game);

  static constexpr const char* kName = "营地";
  static constexpr const char* kBackground = "/date/ui/camp_bg.jpg";
  // What the task boxes hold when they show no task.
  static constexpr const char* kMainTaskEmpty = "主线任务栏为空";
  static constexpr const char* kSideTaskEmpty = "支线任务栏为空";
  // What the shop's name box holds until a row is chosen.
  static constexpr const char* kNothingChosen = "未选择";

  CloseAction closeAction() const override { return CloseAction::AskToQuit; }
  // Esc pauses the game: the settings, as 设置 opens them.
  Control* escapeButton() const override { return &Command1; }

  // Fills the three task boxes with the current main task and up to two side tasks.
  void RestTask();
  // Lights the task dot when a shown task can be handed in.
  void RTask();

  Integer SelectedRow = 0;  // the shop row last clicked

  Control& Label1;    // 玩家状态
  Control& Label4;    // 外出探索
  Control& Label6;    // 营地信息
  Control& Label5;    // 商店
  Control& Label3;    // 睡觉
  Control& Label8;    // 任务
  Control& Label9;    // 成就
  Control& Label2;    // status line
  Control& Command1;  // 设置
  Control& Frame1;    // camp information
  Control& Label7;
  Control& Command2;  // 升级营地
  Control& Frame2;    // shop
  Control& List1;
  Control& Label11;
  Control& Label12;
  Control& Text3;
  Control& Text2;
  Control& Text1;
  Control& Command4;
  Control& Frame3;  // tasks
  Control& Text4;
  Control& Text5;
  Control& Text6;
  Control& Command3;
  Control& Command5;
  Control& Command6;
  Control& Frame4;  // achievements
  Control& Label10;
  Control& Shape2;  // sleep dot
  Control& Shape1;  // task dot
  Timer& Timer1;    // status line and sleep dot
  Timer& Timer2;    // blinks the task dot
  Timer& Timer3;    // blinks the sleep dot
  MediaPlayer& MMControl1;

 protected:
  void load() override;

 private:
  StatusLineText status_;  // the status line shown
  void showPanel(Control& frame);
  void campInformation();
  // The shop panel, from camp level 2: pick a row, read the prop, buy one unit per click.
  void openShop();
  void selectGoods();
  void buy();
  void Purchase();
  // The catalogue index shown in a shop row; nothing for a row the list does not have.
  std::optional<std::size_t> itemOfRow(int row) const;
  void tasksPanel();
  // Hands in the task shown in a task box (Text4 main, Text5 and Text6 side).
  void handIn(Control& box);
  void achievements();
  void upgrade();
  void sleep();
  void statusTick();
  // Leaves the camp for another screen, if this build has it.
  void goTo(const char* screen, bool unloadFirst);

  std::vector<Integer> RowItem;  // the catalogue index shown in each shop row
};

// Sleeping is possible from 21:00 to 06:59.
bool SleepTime(Integer hour);

}  // namespace thl
