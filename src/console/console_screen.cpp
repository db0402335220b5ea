#include "console/console_screen.h"

#include "platform/game.h"
#include "platform/text.h"
#include "state/names.h"

namespace thl {

namespace {

constexpr int kRowTops[] = {120, 480, 840, 1200, 1560, 1920, 2280};

// A value box of the left (column 0) or middle (column 1) column, row 0..6.
Rect valueBox(int column, int row) {
  return {column == 0 ? 840 : 2400, kRowTops[row], 615, 270};
}
Rect valueLabel(int column, int row, int width = 735) {
  return {column == 0 ? 120 : 1680, kRowTops[row], width, 255};
}
// One of the four clock digits, 0..3 from the hour's tens to the minute's units.
Rect digitBox(int i) {
  constexpr int lefts[] = {3360, 3600, 3960, 4200};
  return {lefts[i], 1200, 180, 270};
}

}  // namespace

ConsoleScreen::ConsoleScreen(Game& game)
    : Screen(game, kName, "控制台", 4935, 2760),
      Label1(addLabel("Label1", "饥饿值：", valueLabel(0, 0))),
      Text1(addTextBox("Text1", "1000", valueBox(0, 0))),
      Label2(addLabel("Label2", "口渴值：", valueLabel(0, 1))),
      Text2(addTextBox("Text2", "1000", valueBox(0, 1))),
      Label3(addLabel("Label3", "健康值：", valueLabel(0, 2))),
      Text3(addTextBox("Text3", "1000", valueBox(0, 2))),
      Label4(addLabel("Label4", "幸运值：", valueLabel(0, 3))),
      Text4(addTextBox("Text4", "1000", valueBox(0, 3))),
      Label5(addLabel("Label5", "金币：", valueLabel(0, 4))),
      Text5(addTextBox("Text5", "1000", valueBox(0, 4))),
      Label6(addLabel("Label6", "战斗力：", valueLabel(0, 5))),
      Text6(addTextBox("Text6", "1000", valueBox(0, 5))),
      Label7(addLabel("Label7", "杀怪数：", valueLabel(0, 6))),
      Text7(addTextBox("Text7", "1000", valueBox(0, 6))),
      Label11(addLabel("Label11", "等级：", valueLabel(1, 0, 615))),
      Text14(addTextBox("Text14", "1000", valueBox(1, 0))),
      Label8(addLabel("Label8", "经验值：", valueLabel(1, 1))),
      Text8(addTextBox("Text8", "1000", valueBox(1, 1))),
      Label9(addLabel("Label9", "天数：", valueLabel(1, 2))),
      Text9(addTextBox("Text9", "1000", valueBox(1, 2))),
      Label12(addLabel("Label12", "探索数：", valueLabel(1, 3))),
      Text15(addTextBox("Text15", "1000", valueBox(1, 3))),
      Label13(addLabel("Label13", "营地等级", valueLabel(1, 4))),
      Text16(addTextBox("Text16", "1000", valueBox(1, 4))),
      Label14(addLabel("Label14", "幸存者：", valueLabel(1, 5))),
      Text17(addTextBox("Text17", "1000", valueBox(1, 5))),
      Label15(addLabel("Label15", "建筑材料", valueLabel(1, 6))),
      Text18(addTextBox("Text18", "1000", valueBox(1, 6))),
      Label16(addLabel("Label16", "名字：", {3240, 120, 615, 255})),
      Text19(addTextBox("Text19", "青石客", {3240, 360, 1575, 270})),
      Label10(addLabel("Label10", "时间：", {3360, 960, 735, 255})),
      Text10(addTextBox("Text10", "", digitBox(0))),
      Text11(addTextBox("Text11", "", digitBox(1))),
      Text12(addTextBox("Text12", "", digitBox(2))),
      Text13(addTextBox("Text13", "", digitBox(3))),
      Check1(addCheckBox("Check1", "自动刷新 ", {3360, 1680, 1215, 255})),
      Command1(addButton("Command1", "刷新", {3240, 2040, 735, 375})),
      Command2(addButton("Command2", "更改", {3960, 2040, 735, 375})),
      Timer1(addTimer("Timer1", 500, false)) {
  // A screen reader names each box after the label beside it, and the clock's digits one by one.
  for (auto [box, label] : {std::pair{&Text1, &Label1},
                            {&Text2, &Label2},
                            {&Text3, &Label3},
                            {&Text4, &Label4},
                            {&Text5, &Label5},
                            {&Text6, &Label6},
                            {&Text7, &Label7},
                            {&Text14, &Label11},
                            {&Text8, &Label8},
                            {&Text9, &Label9},
                            {&Text15, &Label12},
                            {&Text16, &Label13},
                            {&Text17, &Label14},
                            {&Text18, &Label15},
                            {&Text19, &Label16}})
    box->setLabelledBy(*label);
  Text10.setAccessibleName("时间：时的十位");
  Text11.setAccessibleName("时间：时的个位");
  Text12.setAccessibleName("时间：分的十位");
  Text13.setAccessibleName("时间：分的个位");
  Check1.onClick = [this] { autoRefresh(); };
  Command1.onClick = [this] { refresh(); };
  Command2.onClick = [this] { writeBack(); };
  Timer1.onTimer = [this] { refresh(); };
}

void ConsoleScreen::closeRequested() {
  game().unload(kName);
}

void ConsoleScreen::refresh() {
  const GameState& s = game().state;
  Text1.setText(num(s.Hunger));
  Text2.setText(num(s.Thirst));
  Text3.setText(num(s.Health));
  Text4.setText(num(s.Luck));
  Text5.setText(num(s.Gold));
  Text6.setText(num(s.Power));
  Text7.setText(num(s.KillCount));
  Text8.setText(num(s.Exp));
  Text9.setText(num(s.Day));
  Text10.setText(num(s.HourTens));
  Text11.setText(num(s.HourUnits));
  Text12.setText(num(s.MinuteTens));
  Text13.setText(num(s.MinuteUnits));
  Text14.setText(num(s.Level));
  Text15.setText(num(s.ExploreCount));
  Text16.setText(num(s.CampLevel));
  Text17.setText(num(s.Survivors));
  Text18.setText(num(s.Materials));
  Text19.setText(s.PlayerName);
}

void ConsoleScreen::autoRefresh() {
  Timer1.setEnabled(Check1.value() != 0);
}

// Each value in the order the console has always written them. A number past its value's limit
// stops at the limit (Integer and Long do that).
void ConsoleScreen::writeBack() {
  GameState& s = game().state;
  // The number a box starts with; a box that starts with none reads as 0.
  auto number = [](const Control& box) { return leadingNumber(box.text()).value_or(0); };
  s.Hunger = number(Text1);
  s.Thirst = number(Text2);
  s.Health = number(Text3);
  s.Luck = number(Text4);
  s.Gold = number(Text5);
  s.Power = number(Text6);
  s.KillCount = number(Text7);
  s.Exp = number(Text8);
  s.Day = number(Text9);
  s.HourTens = number(Text10);
  s.HourUnits = number(Text11);
  s.MinuteTens = number(Text12);
  s.MinuteUnits = number(Text13);
  s.Level = number(Text14);
  s.ExploreCount = number(Text15);
  // Any length is taken, but not a name the saved game could not hold: it would make every later
  // save fail. The old name stays and the player is told once everything else is written.
  const std::string name = Text19.text();
  const NameProblem problem = CheckName(name);
  const bool refused = problem == NameProblem::CannotSave;
  if (!refused) s.PlayerName = name;
  s.CampLevel = number(Text16);
  s.Survivors = number(Text17);
  s.Materials = number(Text18);
  if (refused) game().msgBox(NameMessage(problem), "错误");
}

}  // namespace thl
