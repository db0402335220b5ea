/*
 * Builds the camp hub screen: the constructor creates every control through the screen's add*
 * calls, styles it with small helpers, then wires clicks and timers to private methods. The shop
 * and task methods are defined in other files. The four frames share one rectangle, and showPanel
 * keeps only the chosen one visible. On load the camp refreshes its information panel and task
 * boxes. Timer1 keeps the status line current and turns the sleep dot's blinking on or off by the
 * hour.
 */
#include "camp/camp_screen.h"

#include "camp/tasks.h"
#include "clock/clock_screen.h"
#include "platform/game.h"
#include "platform/text.h"

namespace thl {

namespace {

constexpr Color kDarkRed{160, 0, 0};
constexpr Color kGreen{0, 190, 0};
constexpr Color kPink{255, 128, 192};
constexpr Color kPanelText{236, 226, 204};

// Each helper returns the control it was given, so it can wrap an add* call inside the
// constructor's initializer list.
Control& navLabel(Control& c, Color color) {
  c.setForeColor(color);
  c.setTransparent(true);
  c.setFont({"楷体", 36, false});
  return c;
}

// The four panels lie over the panel painted on the camp's picture: they show their titles and
// let the picture through.
Control& panel(Control& c) {
  c.setTransparent(true);
  c.setForeColor(kPanelText);
  return c;
}

Control& panelText(Control& c) {
  c.setForeColor(kPanelText);
  c.setTransparent(true);
  c.setFont({"宋体", 12, false});
  return c;
}

Control& taskBox(Control& c) {
  c.setMultiLine(true);
  c.setReadOnly(true);
  c.setForeColor(colors::White);
  c.setBackColor(colors::Black);
  return c;
}

Control& readOnlyBox(Control& c, bool multiLine) {
  c.setMultiLine(multiLine);
  c.setReadOnly(true);
  return c;
}

Control& dot(Control& c) {
  c.setBackColor(colors::Red);
  c.setVisible(false);
  return c;
}

}  // namespace

// Worked cases: hour 6 gives true, 7 gives false, 20 gives false and 21 gives true. Any value
// below 0 or above 23 also counts as sleep time.
bool SleepTime(Integer hour) {
  return hour <= 6 || hour >= 21;
}

// Members are initialised in the header's declaration order, not in the order written here. Each
// frame must stay declared before the controls that are passed &FrameN, or those controls would
// receive a reference to a frame that does not exist yet.
CampScreen::CampScreen(Game& game)
    : Screen(game, kName, "营地", 13500, 9000),
      Label1(navLabel(addLabel("Label1", "玩家状态", {9840, 1560, 3015, 735}), colors::Teal)),
      Label4(navLabel(addLabel("Label4", "外出探索", {9840, 2880, 3015, 735}), kDarkRed)),
      Label6(navLabel(addLabel("Label6", "营地信息", {9840, 4200, 3015, 735}), kGreen)),
      Label5(navLabel(addLabel("Label5", "商店", {9840, 5520, 1455, 735}), colors::Yellow)),
      Label3(navLabel(addLabel("Label3", "睡觉", {11400, 5520, 1455, 735}), kPink)),
      Label8(navLabel(addLabel("Label8", "任务", {9840, 6840, 1455, 735}), colors::Yellow)),
      Label9(navLabel(addLabel("Label9", "成就", {11400, 6840, 1455, 735}), colors::White)),
      Label2(addLabel("Label2", "Label1", {7000, 200, 5475, 255})),
      Command1(addButton("Command1", "设置", {12500, 200, 615, 300})),
      Frame1(panel(addFrame("Frame1", "营地信息", {360, 960, 9255, 7095}))),
      Label7(panelText(addLabel("Label7", "label7", {360, 720, 8295, 855}, &Frame1))),
      Command2(addButton("Command2", "升级营地", {360, 3000, 975, 360}, &Frame1)),
      Frame2(panel(addFrame("Frame2", "商店", {360, 960, 9255, 7095}))),
      List1(addList("List1", {600, 840, 5055, 4260}, &Frame2)),
      Label11(panelText(addLabel("Label11", "", {840, 960, 2175, 375}, &Frame2))),
      Label12(addLabel("Label12", "我的金币：", {5880, 960, 2415, 255}, &Frame2)),
      Text3(readOnlyBox(addTextBox("Text3", std::string("点击道具查看信息") + CRLF,
                                   {5880, 1800, 2415, 1935}, &Frame2),
                        true)),
      Text2(
          readOnlyBox(addTextBox("Text2", kNothingChosen, {600, 5880, 3015, 375}, &Frame2), false)),
      Text1(readOnlyBox(addTextBox("Text1", "个数：1", {3720, 5880, 975, 375}, &Frame2), false)),
      Command4(addButton("Command4", "购买", {5040, 5880, 615, 375}, &Frame2)),
      Frame3(panel(addFrame("Frame3", "任务", {360, 960, 9255, 7095}))),
      Text4(taskBox(addTextBox("Text4", std::string(kMainTaskEmpty) + CRLF, {360, 480, 7695, 1695},
                               &Frame3))),
      Text5(taskBox(addTextBox("Text5", std::string(kSideTaskEmpty) + CRLF, {360, 2160, 7695, 1695},
                               &Frame3))),
      Text6(taskBox(addTextBox("Text6", std::string(kSideTaskEmpty) + CRLF, {360, 3840, 7695, 1695},
                               &Frame3))),
      Command3(addButton("Command3", "提交主线任务", {840, 6000, 2295, 495}, &Frame3)),
      Command5(addButton("Command5", "提交支线任务1", {3480, 6000, 2295, 495}, &Frame3)),
      Command6(addButton("Command6", "提交支线任务2", {6120, 6000, 2295, 495}, &Frame3)),
      Frame4(panel(addFrame("Frame4", "成就", {360, 960, 9255, 7095}))),
      Label10(panelText(addLabel("Label10", "Label10", {480, 720, 7815, 4215}, &Frame4))),
      Shape2(dot(addShape("Shape2", {12600, 5520, 240, 240}))),
      Shape1(dot(addShape("Shape1", {11040, 6840, 240, 240}))),
      Timer1(addTimer("Timer1", 200, true)),
      Timer2(addTimer("Timer2", 350, false)),
      Timer3(addTimer("Timer3", 350, false)),
      MMControl1(addPlayer("MMControl1")) {
  setPicture(game.path(kBackground));
  Label2.setForeColor(colors::White);
  Label2.setTransparent(true);
  Label2.setWordWrap(false);
  Label12.setForeColor(colors::Red);
  Label12.setTransparent(true);
  Label12.setFont({"", 9, true});  // thin red strokes on the dark panel are drawn too faint
  // What a screen reader calls the shop's and the tasks' boxes, which no caption names.
  List1.setAccessibleName("商品");
  Text3.setAccessibleName("道具信息");
  Text2.setAccessibleName("已选道具");
  Text1.setAccessibleName("个数");
  Text4.setAccessibleName("主线任务");
  Text5.setAccessibleName("支线任务1");
  Text6.setAccessibleName("支线任务2");

  // Player and map unload the camp before showing the target. The settings button shows the target
  // first and only then unloads the camp.
  Label1.onClick = [this] { goTo("玩家", true); };
  Label4.onClick = [this] { goTo("地图", true); };
  Label6.onClick = [this] { campInformation(); };
  Label5.onClick = [this] { openShop(); };
  Label3.onClick = [this] { sleep(); };
  Label8.onClick = [this] { tasksPanel(); };
  Label9.onClick = [this] { achievements(); };
  Command1.onClick = [this] { goTo("设置", false); };
  Command2.onClick = [this] { upgrade(); };
  Command3.onClick = [this] { handIn(Text4); };
  Command5.onClick = [this] { handIn(Text5); };
  Command6.onClick = [this] { handIn(Text6); };
  List1.onClick = [this] { selectGoods(); };
  Command4.onClick = [this] { buy(); };
  Timer1.onTimer = [this] { statusTick(); };
  // Each tick flips visibility, which makes the dot blink. Stopping the timer does not hide the
  // dot, so RTask and statusTick hide it themselves.
  Timer2.onTimer = [this] { Shape1.setVisible(!Shape1.visible()); };
  Timer3.onTimer = [this] { Shape2.setVisible(!Shape2.visible()); };
}

// RestTask must run before RTask, because RTask reads the task indices that RestTask writes into
// the boxes' tags.
void CampScreen::load() {
  game().state.ReturnScreen = kName;
  campInformation();
  RestTask();
  RTask();
}

void CampScreen::goTo(const char* screen, bool unloadFirst) {
  Game& g = game();
  // When hasScreen is false, nothing is unloaded or shown, so the click has no effect.
  if (!g.hasScreen(screen)) return;  // not in this build: stay at the camp
  if (unloadFirst) {
    g.unload(kName);
    g.show(screen);
  } else {
    g.show(screen);
    g.unload(kName);
  }
}

void CampScreen::showPanel(Control& frame) {
  // A frame other than these four hides all of them.
  for (Control* f : {&Frame1, &Frame2, &Frame3, &Frame4}) f->setVisible(f == &frame);
}

void CampScreen::campInformation() {
  showPanel(Frame1);
  const GameState& s = game().state;
  // For example, CampLevel 2, durability 800, concealment 5, 12 survivors and 40 materials gives
  // "营地等级：2   营地耐久：800/1000   隐蔽系数：5", a blank line, then "幸存者人数：12 建筑材料：40".
  Label7.setCaption("营地等级：" + num(s.CampLevel) + "   营地耐久：" + num(s.CampDurability) +
                    "/1000   隐蔽系数：" + num(s.Concealment) + CRLF + CRLF + "幸存者人数：" +
                    num(s.Survivors) + " 建筑材料：" + num(s.Materials));
}

void CampScreen::achievements() {
  showPanel(Frame4);
  const GameState& s = game().state;
  Label10.setCaption("生存了 " + num(s.Day) + " 天" + CRLF + CRLF + "击退怪物 " + num(s.KillCount) +
                     " 次" + CRLF + CRLF + "探索地图 " + num(s.ExploreCount) + " 次");
}

void CampScreen::upgrade() {
  Game& g = game();
  GameState& s = g.state;
  // Computed wide: a level past 3276 cannot be paid for, and a negative level (a damaged save, the
  // console) pays a negative price that stops at the materials' limit.
  const long long level = s.CampLevel;
  // Level 3 asks for 15 materials and 30 survivors. Only the materials are spent; the survivors
  // are checked and kept.
  const long long materials = level * 5, survivors = level * 10;
  if (g.msgBox("升级需要消耗" + num(materials) + "个建筑材料，需要达到" + num(survivors) +
                   "人力。" + CRLF + "是否确认升级？",
               "提示", Buttons::YesNo) != Answer::Yes)
    return;
  // The check runs only after the player confirms, so a refusal is reported after the yes. The
  // kMax test keeps level + 1 within Integer's range.
  if (s.Survivors >= survivors && s.Materials >= materials && level < Integer::kMax) {
    s.Materials -= materials;
    s.CampLevel = level + 1;
    campInformation();
  } else {
    g.msgBox("条件不足，无法升级！", "提示");
  }
}

// The sleep screen opens only when the hour passes SleepTime and the player answers yes. Settings
// opens the same way, shown before the camp unloads.
void CampScreen::sleep() {
  Game& g = game();
  if (!SleepTime(g.state.Hour)) {
    g.msgBox("现在好像睡不着呢..请在晚上21点至早上7点来睡觉吧。", "提示");
    return;
  }
  if (g.msgBox("睡觉将回复一定的健康值,是否睡觉？", "提示", Buttons::YesNo) == Answer::Yes)
    goTo("睡觉", false);
}

void CampScreen::statusTick() {
  const GameState& s = game().state;
  Label2.setCaption(status_.of(s));
  // Outside sleep hours, Shape2 is hidden along with stopping Timer3, so the dot cannot be left
  // lit mid-blink. Inside them, re-enabling the already running timer is repeated on every tick.
  if (SleepTime(s.Hour)) {
    Timer3.setEnabled(true);
  } else {
    Timer3.setEnabled(false);
    Shape2.setVisible(false);
  }
}

}  // namespace thl
