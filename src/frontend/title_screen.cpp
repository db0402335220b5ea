/*
 * Wires the title screen's three menu labels to newGame, loadGame and quit, and drives the screen
 * with four timers. Timer1 flickers the top picture, Timer3 scrolls the welcome line, Timer4
 * restarts the music and Timer2 starts the game. load clears the screens of any running game,
 * rebuilds the catalogues and resets the state. Both newGame and loadGame end in beginStarting,
 * which disables the menu, shows the eyes and arms Timer2. Timer2's tick calls startGame, which
 * opens the camp and the clock and unloads this screen.
 */
#include "frontend/title_screen.h"

#include "camp/tasks.h"
#include "platform/files.h"
#include "platform/game.h"
#include "player/items.h"
#include "state/food_table.h"
#include "state/names.h"
#include "state/saves.h"

namespace thl {

namespace {

// Shared look for the three menu entries; it returns the control so each member can be initialised
// with it.
Control& menuLabel(Control& c) {
  c.setForeColor(colors::Red);
  c.setBackColor(colors::Black);
  c.setFont({"楷体", 21.75, false});
  return c;
}

}  // namespace

TitleScreen::TitleScreen(Game& game)
    : Screen(game, kName, "拓荒录", 13470, 9000),
      Label1(menuLabel(addLabel("Label1", "开始游戏", {9480, 4920, 1815, 495}))),
      Label2(menuLabel(addLabel("Label2", "载入游戏", {9480, 6000, 1815, 495}))),
      Label3(menuLabel(addLabel("Label3", "退出游戏", {9480, 7080, 1815, 495}))),
      Label5(addLabel("Label5", "欢迎来到拓荒录！", {13320, 8400, 4095, 255})),
      Image1(addImage("Image1", {1680, 3720, 1800, 585})),
      Image2(addImage("Image2", {5706, 0, 7800, 3000})),
      MMControl1(addPlayer("MMControl1")),
      Timer1(addTimer("Timer1", 350, true)),
      Timer2(addTimer("Timer2", 800, false)),
      Timer3(addTimer("Timer3", 40, true)),
      Timer4(addTimer("Timer4", 32000, false)) {
  Label5.setForeColor(colors::Yellow);
  Label5.setTransparent(true);
  Label5.setWordWrap(false);
  // The eyes start hidden and disabled; beginStarting shows them, and enables them only for a new
  // game.
  Image1.setPicture(game.path(kEyes));
  Image1.setMouseOnly(true);  // the hidden bonus stays hidden: only a click of the mouse finds it
  Image1.setVisible(false);
  Image1.setEnabled(false);

  Label1.onClick = [this] { newGame(); };
  Label2.onClick = [this] { loadGame(); };
  Label3.onClick = [this] { this->game().quit(); };
  Image1.onClick = [this] { bonus(); };
  Timer1.onTimer = [this] { flicker(); };
  Timer2.onTimer = [this] { startGame(); };
  Timer3.onTimer = [this] { scroll(); };
  Timer4.onTimer = [this] { restartMusic(); };
}

void TitleScreen::load() {
  Game& g = game();
  // A missing or unreadable picture leaves the built-in one instead of ending the program.
  setPicture(g.path(lookAt(g.path(kBackground)).isFile() ? kBackground : kDesignPicture));
  // With sound off, no music is opened and Timer4 stays off, so nothing restarts it.
  if (!g.state.SoundOff) {
    MMControl1.setFileName(g.path(kMusic));
    MMControl1.command("open");
    MMControl1.command("play");
    Timer4.setEnabled(true);
  }
  Timer1.setEnabled(true);
  // Unloads every in-game screen before the catalogues are rebuilt and the state is reset.
  for (const char* name : {"时间", "玩家", "营地", "地图", "设置", "控制台"}) g.unload(name);
  BuildItems(g.state);
  BuildTasks(g.state);
  g.resetState();
}

// Moves 40 twips left every 40 ms; once the line passes -4000 it jumps to 14000, just beyond the
// 13470-wide window, and scrolls in again.
void TitleScreen::scroll() {
  Label5.setLeft(Label5.left() - 40);
  if (Label5.left() < -4000) Label5.setLeft(14000);
}

void TitleScreen::flicker() {
  // b in 1..100 picks one of four pictures in equal quarters: 1..25, 26..50, 51..75 and 76..100.
  const int b = game().draw(100, 1);
  const char* picture = b <= 25   ? "/date/backpicture/背景80.jpg"
                        : b <= 50 ? "/date/backpicture/背景60.jpg"
                        : b <= 75 ? "/date/backpicture/背景40.jpg"
                                  : "/date/backpicture/背景20.jpg";
  Image2.setPicture(game().path(picture));
}

// Closing and reopening the file the player already holds plays the track again from its start
// every 32 s.
void TitleScreen::restartMusic() {
  MMControl1.command("close");
  MMControl1.command("open");
  MMControl1.command("play");
}

// Timer1 drops to 100 ms here, so the picture flickers faster during the 0.8 s before Timer2
// fires.
void TitleScreen::beginStarting(bool bonusAllowed) {
  Image1.setVisible(true);
  Timer2.setEnabled(true);
  Label1.setEnabled(false);
  Label2.setEnabled(false);
  Label3.setEnabled(false);
  if (bonusAllowed) Image1.setEnabled(true);
  Timer1.setInterval(100);
}

void TitleScreen::newGame() {
  Game& g = game();
  GameState& s = g.state;
  s.PlayerName = g.inputBox("请输入你的名字：", "拓荒录", "");
  const NameProblem problem = CheckName(s.PlayerName);
  // An empty name ends quietly with no message; every other problem is reported and the name is
  // cleared.
  if (problem == NameProblem::Empty) return;
  if (problem != NameProblem::None) {
    g.msgBox(NameMessage(problem), "错误");
    s.PlayerName.clear();
    return;
  }
  // Without a food table there is no game to start.
  if (!LoadFoodTable(g)) {
    s.PlayerName.clear();
    return;
  }
  beginStarting(true);
}

void TitleScreen::loadGame() {
  Game& g = game();
  std::string error;
  const SavePresence presence = FindSave(g, &error);
  switch (presence) {
    case SavePresence::None:
      g.msgBox("未发现存档！", "错误");
      break;
    case SavePresence::Unreadable:
      g.msgBox("无法读取存档：" + error, "错误");
      break;
    case SavePresence::Incomplete:
      g.msgBox("存档损坏！", "错误");
      break;
    case SavePresence::Whole:
      break;
  }
  // Whenever the save does not load, a whole backup is offered.
  if (presence != SavePresence::Whole && !BackupToOffer(g)) return;
  // Read everything before the game starts: a damaged file leaves the title screen idle.
  FoodRows food;
  // The food table is read first, so a damaged file stops here before any save data is applied.
  if (!ReadFoodTable(g.path(kFoodTablePath), food, &error)) {
    g.msgBox(error, "错误");
    return;
  }
  // Reads the save when it is whole, and otherwise the backup that was just accepted; a false
  // result leaves the menu active.
  if (!(presence == SavePresence::Whole ? ReadMemories(g) : ReadBackup(g))) return;
  beginStarting(false);
  // Applied in the same handler, so the food table is in place well before Timer2 starts the game.
  ApplyFoodTable(g.state, std::move(food));
}

// Reachable only during the 0.8 s after a new game is chosen, since beginStarting enables the eyes
// only then; it overwrites the fresh values rather than adding to them.
void TitleScreen::bonus() {
  GameState& s = game().state;
  s.Luck = 40;
  s.Level = 3;
  s.CampLevel = 3;
  s.Gold = 9999;
  s.Day = 3;
}

void TitleScreen::startGame() {
  Game& g = game();
  g.show("营地");
  g.load("时间");  // the clock is never seen
  // Switched off so the game starts once, even though this screen is unloaded right after.
  Timer2.setEnabled(false);
  g.unload(kName);
}

}  // namespace thl
