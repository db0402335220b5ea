// The map screen 地图: where the player chooses where to go. Nine places as pictures with their
// captions: four to explore (市中心, 森林, 没落的小镇, 尽头山脉), the way back to the camp, a cabin
// locked until the forest has been explored 30 times, and three that are only scenery. A status
// line at the top and the settings button.
#pragma once

#include "clock/status_line.h"
#include "platform/screen.h"

namespace thl {

class MapScreen : public Screen {
 public:
  explicit MapScreen(Game& game);

  static constexpr const char* kName = "地图";
  static constexpr const char* kBackground = "/date/ui/map_bg.jpg";

  CloseAction closeAction() const override { return CloseAction::AskToQuit; }
  // Esc pauses the game: the settings, as 设置 opens them.
  Control* escapeButton() const override { return &Command1; }

  Control& Image4;  // 市中心
  Control& Label4;
  Control& Image6;  // 森林
  Control& Label6;
  Control& Image5;  // 没落的小镇
  Control& Label5;
  Control& Image9;  // 尽头山脉
  Control& Label9;
  Control& Image2;  // 营地: the way back
  Control& Label2;
  Control& Image8;  // 林间小屋: the cabin
  Control& Label8;
  Control& Image1;  // 地狱之门
  Control& Label1;
  Control& Image3;  // ？？？
  Control& Label3;
  Control& Image7;  // ？？？
  Control& Label7;
  Control& Label10;   // status line
  Control& Command1;  // 设置
  Timer& Timer1;      // status line

 protected:
  void load() override;

 private:
  StatusLineText status_;  // the status line shown
  void backToCamp();
  void settings();
  void cabin();
};

}  // namespace thl
