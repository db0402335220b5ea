#include "frontend/settings_screen.h"

#include <string>

#include "clock/clock_screen.h"
#include "frontend/title_screen.h"
#include "platform/game.h"
#include "state/saves.h"

namespace thl {

namespace {

const char* soundCaption(bool soundOff) {
  return soundOff ? "游戏音效:关" : "游戏音效:开";
}

}  // namespace

SettingsScreen::SettingsScreen(Game& game)
    : Screen(game, kName, "Form1", 4770, 3015),
      Label1(addLabel("Label1", "游戏已暂停", {1320, 240, 1815, 495})),
      Command3(addButton("Command3", "返回游戏", {360, 960, 1215, 615})),
      Command2(addButton("Command2", "返回主菜单", {1800, 960, 1215, 615})),
      Command1(addButton("Command1", "保存存档", {3240, 960, 1215, 615})),
      Command4(addButton("Command4", "游戏帮助", {360, 1800, 1215, 615})),
      Command5(addButton("Command5", "游戏音效:开", {1800, 1800, 1215, 615})) {
  setPicture(game.path(kBackground));
  Label1.setForeColor(colors::Red);
  Label1.setTransparent(true);
  Label1.setFont({"宋体", 18, false});
  Label1.setWordWrap(false);
  Label1.setHeading(true);  // the window's title; its double click (the console) is the mouse's

  Label1.onDblClick = [this] { this->game().show("控制台"); };
  Command3.onClick = [this] { backToGame(); };
  Command2.onClick = [this] { backToTitle(); };
  Command1.onClick = [this] { SaveGame(this->game()); };
  Command4.onClick = [this] { this->game().msgBox("暂未开放，敬请期待。", "错误"); };
  Command5.onClick = [this] { soundSwitch(); };
}

void SettingsScreen::load() {
  clockTimers(false);
  Command5.setCaption(soundCaption(game().state.SoundOff));
}

void SettingsScreen::clockTimers(bool enabled) {
  auto* clock = game().find<ClockScreen>(ClockScreen::kName);
  if (clock == nullptr) return;  // no game is running
  for (Timer* t : {&clock->Timer1, &clock->Timer2, &clock->Timer3, &clock->Timer4})
    t->setEnabled(enabled);
}

void SettingsScreen::soundSwitch() {
  Game& g = game();
  GameState& s = g.state;
  if (s.SoundOff) {
    // The clock's music loop brings the music back within 5 s, if it runs in this game.
    s.SoundOff = false;
  } else {
    s.SoundOff = true;
    if (auto* clock = g.find<ClockScreen>(ClockScreen::kName)) clock->MMControl1.command("stop");
  }
  Command5.setCaption(soundCaption(s.SoundOff));
}

void SettingsScreen::backToTitle() {
  Game& g = game();
  // No: the game stays paused.
  if (g.msgBox("未保存的进度将会丢失，是否确认返回主菜单？", "提示", Buttons::YesNo) != Answer::Yes)
    return;
  // The title screen's loading ends the game, this screen with it.
  g.show(TitleScreen::kName);
  g.unload(kName);
}

void SettingsScreen::backToGame() {
  Game& g = game();
  const std::string back = g.state.ReturnScreen;  // the screen shown sets it again
  if (back == "玩家" || back == "营地" || back == "地图") g.show(back);
  clockTimers(true);
  g.unload(kName);
}

}  // namespace thl
