// The console 控制台: a small window beside the game that shows nineteen values of the state
// (needs, resources, counters, the clock digits, the level, the name), read again on 刷新 or every
// 500 ms, and writes edited values back on 更改. Opened by a double click on the settings screen's
// title line.
#pragma once

#include "platform/screen.h"

namespace thl {

class ConsoleScreen : public Screen {
 public:
  explicit ConsoleScreen(Game& game);

  static constexpr const char* kName = "控制台";

  // Closing the window just closes the console; the game goes on.
  CloseAction closeAction() const override { return CloseAction::Handler; }
  void closeRequested() override;
  bool escapeCloses() const override { return true; }
  // Beside the settings, which stay open under it.
  bool opensBeside() const override { return true; }

  Control& Label1;    // 饥饿值：
  Control& Text1;     // Hunger
  Control& Label2;    // 口渴值：
  Control& Text2;     // Thirst
  Control& Label3;    // 健康值：
  Control& Text3;     // Health
  Control& Label4;    // 幸运值：
  Control& Text4;     // Luck (32-bit)
  Control& Label5;    // 金币：
  Control& Text5;     // Gold (32-bit)
  Control& Label6;    // 战斗力：
  Control& Text6;     // Power
  Control& Label7;    // 杀怪数：
  Control& Text7;     // KillCount
  Control& Label11;   // 等级：
  Control& Text14;    // Level
  Control& Label8;    // 经验值：
  Control& Text8;     // Exp
  Control& Label9;    // 天数：
  Control& Text9;     // Day
  Control& Label12;   // 探索数：
  Control& Text15;    // ExploreCount
  Control& Label13;   // 营地等级
  Control& Text16;    // CampLevel
  Control& Label14;   // 幸存者：
  Control& Text17;    // Survivors
  Control& Label15;   // 建筑材料
  Control& Text18;    // Materials
  Control& Label16;   // 名字：
  Control& Text19;    // PlayerName
  Control& Label10;   // 时间：
  Control& Text10;    // HourTens
  Control& Text11;    // HourUnits
  Control& Text12;    // MinuteTens
  Control& Text13;    // MinuteUnits
  Control& Check1;    // 自动刷新
  Control& Command1;  // 刷新
  Control& Command2;  // 更改
  Timer& Timer1;      // auto refresh

 protected:
  void load() override { refresh(); }

 private:
  void refresh();
  void autoRefresh();
  void writeBack();
};

}  // namespace thl
