/*
 * Builds the player screen's controls and wires their events to member functions. Timer1 calls
 * refresh every 200 ms. Refresh floors the needs at 0, updates the clock's health recovery and
 * writes every caption through a cache. A caption that changes fires its onChange rule, which
 * clamps the value and picks its colour. load fills the two bag lists and the level line, and
 * levelUp spends experience on a level and on restoring hunger and thirst.
 */
#include "player/player_screen.h"

#include "clock/clock_screen.h"
#include "platform/game.h"
#include "platform/text.h"

namespace thl {

namespace {

constexpr Color kBlue{0, 0, 255};
// As light as a cyan goes: a low need is written on it in pure red.
constexpr Color kLightCyan{224, 255, 255};
constexpr Color kRedBack{255, 96, 96};
constexpr Color kYellowBack{255, 240, 128};
constexpr Color kGreenBack{128, 224, 128};
// A need or health below this is written in red.
constexpr int kLow = 400;

// Common style of the six value labels: black text on the given background, a fixed font, no
// wrapping and a hover tip.
Control& valueLabel(Control& c, Color back, const char* tip) {
  c.setBackColor(back);
  c.setForeColor(colors::Black);
  c.setFont({"宋体", 12, false});
  c.setWordWrap(false);
  c.setToolTip(tip);
  return c;
}

Control& bagList(Control& c) {
  c.setFont({"宋体", 10.5, false});
  return c;
}

// Keeps a value inside 0..1000, from the top first.
void clampNeed(Integer& v) {
  // For example, 1200 becomes 1000 and -5 becomes 0.
  if (v >= 1000) v = 1000;
  if (v <= 0) v = 0;
}

}  // namespace

// Level 1 costs 1 + 3 = 4, as in "0/4"; level 5 costs 25 + 15 = 40.
long long LevelUpCost(Integer level) {
  const long long l = level;
  return l * l + Integer(3 * l);
}

std::string LevelLine(const GameState& s) {
  return "人物等级：" + num(s.Level) + "  经验值：" + num(s.Exp) + "/" + num(LevelUpCost(s.Level));
}

PlayerScreen::PlayerScreen(Game& game)
    : Screen(game, kName, "玩家", 13500, 9000),
      Label1(addLabel("Label1", "Label1", {6816, 200, 5331, 255})),
      Command1(addButton("Command1", "设置", {12170, 200, 615, 300})),
      Label10(addLabel("Label10", "玩家", {600, 1320, 5655, 255})),
      Command2(addButton("Command2", "升级", {6360, 1320, 615, 300})),
      List1(bagList(addList("List1", {600, 2160, 2775, 3420}))),
      List2(bagList(addList("List2", {3960, 2160, 2775, 3420}))),
      Label9(addLabel("Label9", "返回营地", {10560, 3840, 2175, 615})),
      Label2(addLabel("Label2", "道具信息：", {600, 5880, 6015, 615})),
      Label3(valueLabel(addLabel("Label3", "饥饿值：", {600, 6840, 2775, 375}), kLightCyan,
                        "当饥饿值小于400便会持续减少健康，请注意补充食物")),
      Label4(valueLabel(addLabel("Label4", "口渴值：", {3960, 6840, 2775, 375}), kLightCyan,
                        "当口渴值小于400便会持续减少健康，请注意补充水分")),
      Label5(valueLabel(addLabel("Label5", "健康值：", {7320, 6840, 2775, 375}), kLightCyan,
                        "健康值归零就死啦")),
      Label6(valueLabel(addLabel("Label6", "战斗力：", {600, 7440, 2775, 375}), kRedBack,
                        "战斗力会影响健康恢复速度、失败损失程度，等有关生存的值")),
      Label7(valueLabel(addLabel("Label7", "金币：", {3960, 7440, 2775, 375}), kYellowBack,
                        "可以在商店买到很多好东西")),
      Label8(valueLabel(addLabel("Label8", "幸运值：", {7320, 7440, 2775, 375}), kGreenBack,
                        "找到钱和食物的几率与此有关哦")),
      Timer1(addTimer("Timer1", 200, true)) {
  setPicture(game.path(kBackground));
  Label1.setForeColor(colors::White);
  Label1.setTransparent(true);
  Label1.setWordWrap(false);
  Label1.setFont({"宋体", 12, false});
  Label10.setForeColor(kBlue);
  Label10.setBackColor(colors::White);
  Label10.setWordWrap(false);
  Label10.setFont({"宋体", 10.5, false});
  Label9.setForeColor(colors::Teal);
  Label9.setTransparent(true);
  Label9.setFont({"楷体", 26.25, false});
  Label2.setForeColor(colors::White);
  Label2.setBackColor(colors::Black);
  // Named as the art over them names them.
  List1.setAccessibleName("食物");
  List2.setAccessibleName("道具");

  // The rules run only when a caption changes, so a value is clamped and recoloured only after
  // refresh writes a different text for it.
  Label3.onChange = [this] { needRule(Label3, this->game().state.Hunger); };
  Label4.onChange = [this] { needRule(Label4, this->game().state.Thirst); };
  Label5.onChange = [this] { healthRule(); };
  // The level button is re-judged whenever the level line's text changes.
  Label10.onChange = [this] { levelButtonRule(); };
  Timer1.onTimer = [this] { refresh(); };
  Command1.onClick = [this] { settings(); };
  Command2.onClick = [this] { levelUp(); };
  Label9.onClick = [this] { backToCamp(); };
  List1.onClick = [this] { foodInfo(); };
  List1.onDblClick = [this] { eat(); };
  List2.onClick = [this] { propInfo(); };
  List2.onDblClick = [this] { use(); };
}

void PlayerScreen::load() {
  GameState& s = game().state;
  // Lets the settings screen come back here.
  s.ReturnScreen = kName;
  // Rows stop at whichever is smaller, the vector's size or the bag count.
  for (std::size_t i = 0; i < s.BagFoodName.size() && static_cast<long long>(i) < s.BagFoodCount;
       ++i)
    List1.setRow(i, s.BagFoodName[i]);
  for (std::size_t i = 0; i < s.BagItemName.size() && static_cast<long long>(i) < s.BagItemCount;
       ++i)
    List2.setRow(i, s.BagItemName[i]);
  Label2.setCaption(kPanelEmpty);
  Label10.setCaption(LevelLine(s));
  // Caps at 1000 only. refresh sets values below 1 to 0.
  for (Integer* v : {&s.Hunger, &s.Thirst, &s.Health})
    if (*v >= 1000) *v = 1000;
}

void PlayerScreen::refresh() {
  GameState& s = game().state;
  for (Integer* v : {&s.Hunger, &s.Thirst, &s.Health})
    if (*v < 1) *v = 0;
  healthRecovery();
  Label1.setCaption(status_.of(s));
  // Written every round (their change events apply the rules), built only when they change.
  const auto of = [](const char* prefix, long long value, const char* suffix = "") {
    return [=] { return prefix + num(value) + suffix; };
  };
  Label3.setCaption(hunger_.of(of("饥饿值：", s.Hunger, "/1000"), s.Hunger));
  Label4.setCaption(thirst_.of(of("口渴值：", s.Thirst, "/1000"), s.Thirst));
  Label5.setCaption(health_.of(of("健康值：", s.Health, "/1000"), s.Health));
  Label6.setCaption(power_.of(of("战斗力：", s.Power), s.Power));
  Label7.setCaption(gold_.of(of("金币：", s.Gold), s.Gold));
  Label8.setCaption(luck_.of(of("幸运值：", s.Luck), s.Luck));
  // The level line depends on two values, so it is rebuilt when either the level or the experience
  // changes.
  Label10.setCaption(levelLine_.of([&] { return LevelLine(s); }, s.Level, s.Exp));
}

// The caption is not written again: a value above 1000 shows once as it was.
void PlayerScreen::needRule(Control& label, Integer& value) {
  clampNeed(value);
  label.setForeColor(value < kLow ? colors::Red : colors::Black);
}

void PlayerScreen::healthRule() {
  GameState& s = game().state;
  clampNeed(s.Health);
  // Clamping can bring health to exactly 1000, so recovery is switched again after it.
  healthRecovery();
  Label5.setForeColor(s.Health < kLow ? colors::Red : colors::Black);
}

// Health comes back on the clock only while it is below 1000.
void PlayerScreen::healthRecovery() {
  // When the clock screen is not found, nothing is switched.
  if (auto* clock = game().find<ClockScreen>(ClockScreen::kName))
    clock->Timer4.setEnabled(game().state.Health != 1000);
}

void PlayerScreen::levelButtonRule() {
  const GameState& s = game().state;
  // For example, level 1 with 4 experience enables the button, and with 3 it does not.
  Command2.setEnabled(LevelUpCost(s.Level) <= s.Exp);
}

void PlayerScreen::levelUp() {
  Game& g = game();
  GameState& s = g.state;
  const Integer level = s.Level;
  const long long cost = LevelUpCost(level);
  // The button follows only changes of the level line's text, so the cost is checked again here.
  if (cost > s.Exp) return;
  // For example, leaving level 3 restores 60 to both needs.
  const Integer restored = 20LL * level;
  if (g.msgBox("升级将消耗" + num(cost) + "点经验值，回复" + num(restored) +
                   "点饥饿值和口渴值。是否升级？",
               "升级", Buttons::YesNo) != Answer::Yes)
    return;
  s.Exp -= cost;
  // The needs may pass 1000 here. The refresh below changes their captions, and the change rules
  // then clamp them.
  s.Hunger += restored;
  s.Thirst += restored;
  s.Level = static_cast<long long>(level) + 1;
  PlaySound(g, "\\date\\backmusic\\upgrade.mp3");
  // Reaching level 5, 10, 15 and so on adds 2 combat power.
  if (s.Level % 5 == 0) {
    s.Power += 2;
    g.msgBox("每升5级就可以增加2点战斗力哦！", "升级");
  }
  // Writes the new level, experience and needs at once instead of waiting for the timer.
  refresh();
}

void PlayerScreen::settings() {
  Game& g = game();
  if (!g.hasScreen("设置")) return;  // not in this build: stay here
  g.show("设置");
  g.unload(kName);
}

void PlayerScreen::backToCamp() {
  Game& g = game();
  g.unload(kName);
  g.show("营地");
}

}  // namespace thl
