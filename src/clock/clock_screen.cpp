#include "clock/clock_screen.h"

#include <charconv>

#include "platform/game.h"
#include "platform/saturate.h"
#include "platform/text.h"

namespace thl {

namespace {

// The digit value of one character of a number's text; a sign counts as 0.
int digitOf(char c) {
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Splits a value into its tens and units digits the way the clock reads a loaded time: a
// one-character text gives 0 and the value; otherwise the first and the last character.
void splitDigits(Integer value, Integer& tens, Integer& units) {
  const std::string t = num(value);
  if (t.size() == 1) {
    tens = 0;
    units = value;
  } else {
    tens = digitOf(t.front());
    units = digitOf(t.back());
  }
}

// The number read from the text of tens followed by the text of units (10 * tens + units for
// digits in range).
Integer joinDigits(Integer tens, Integer units) {
  // A digit after a number that is not negative: the text is that number times ten plus it.
  if (tens >= 0 && units >= 0 && units <= 9) return 10LL * tens + units;
  const std::string t = num(tens) + num(units);
  long long v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec == std::errc::result_out_of_range) return tens < 0 ? Integer::kMin : Integer::kMax;
  if (ec != std::errc() || p != t.data() + t.size()) v = 10LL * tens + units;
  return v;
}

}  // namespace

ClockScreen::ClockScreen(Game& game)
    : Screen(game, kName, "Form1", 4800, 3600),
      Timer1(addTimer("Timer1", 500, true)),
      Timer2(addTimer("Timer2", 4000, true)),
      Timer3(addTimer("Timer3", 8000, true)),
      Timer4(addTimer("Timer4", 10000, false)),
      Timer5(addTimer("Timer5", 800, false)),
      Timer6(addTimer("Timer6", 5000, false)),
      MMControl1(addPlayer("MMControl1")),
      MMControl2(addPlayer("MMControl2")) {
  addLabel("Label1", "时间判断   死亡", {240, 240, 1815, 255});
  addLabel("Label2", "扣饥渴", {240, 720, 1815, 255});
  addLabel("Label3", " 减    加   健康值", {240, 1200, 1815, 255});
  addLabel("Label4", "熬夜延时", {240, 1680, 1815, 255});
  Timer1.onTimer = [this] { tick(); };
  Timer2.onTimer = [this] { needsFall(); };
  Timer3.onTimer = [this] { healthLoss(); };
  Timer4.onTimer = [this] { healthGain(); };
  Timer5.onTimer = [this] { stayUpPenalty(); };
  Timer6.onTimer = [this] { loopMusic(); };
}

void ClockScreen::load() {
  GameState& s = game().state;
  ticks_ = 0;
  splitDigits(s.Minute, s.MinuteTens, s.MinuteUnits);
  splitDigits(s.Hour, s.HourTens, s.HourUnits);
  if (!s.SoundOff) {
    MMControl1.setFileName(game().path(kMusic));
    MMControl1.command("open");
    MMControl1.command("play");
    Timer6.setEnabled(true);
  }
}

void ClockScreen::tick() {
  GameState& s = game().state;
  ++ticks_;
  if (ticks_ == 10) {
    s.MinuteUnits += 1;
    ticks_ = 0;
  }
  if (s.MinuteUnits >= 10) {
    s.MinuteUnits -= 10;
    s.MinuteTens += 1;
  }
  if (s.MinuteTens >= 6) {
    s.MinuteTens -= 6;
    s.HourUnits += 1;
  }
  if (s.HourUnits >= 10) {
    s.HourUnits -= 10;
    s.HourTens += 1;
  }
  // Midnight.
  if (s.HourTens >= 2 && s.HourUnits >= 4) {
    s.HourUnits -= 4;
    s.HourTens -= 2;
    s.Day += 1;
    if (!s.SleptFlag) Timer5.setEnabled(true);
    s.SleptFlag = false;
  }
  s.Hour = joinDigits(s.HourTens, s.HourUnits);
  s.Minute = joinDigits(s.MinuteTens, s.MinuteUnits);

  // Death.
  if (s.Health < 1 && !s.InBattle) {
    Game& g = game();
    g.msgBox(s.PlayerName + "你死了！", "提示");
    g.show("登录");
    for (const char* name : {"地图", "帮助", "杀怪", "设置", "睡觉", "玩家", "营地", kName})
      g.unload(name);
  }
}

void ClockScreen::needsFall() {
  GameState& s = game().state;
  s.Hunger -= 1;
  s.Thirst -= 1;
  if (s.Health > 1000) s.Health = 1000;
}

void ClockScreen::healthLoss() {
  GameState& s = game().state;
  if (s.Hunger < 400) s.Health -= 6;
  if (s.Thirst < 400) s.Health -= 4;
  if (s.Hunger < 200) s.Health -= 3;
  if (s.Thirst < 200) s.Health -= 4;
}

void ClockScreen::healthGain() {
  GameState& s = game().state;
  if (s.Health < 1000 && s.Hunger > 600 && s.Thirst > 600) s.Health += 5LL + s.Power;
}

void ClockScreen::stayUpPenalty() {
  GameState& s = game().state;
  if (s.InBattle) return;  // the penalty waits until the battle is over
  game().msgBox(
      std::string("你行动了一整天已经累得不行了...赶快回营地睡一觉吧，记得下次24点前睡觉哦！") +
          CRLF + "        扣除100健康值  ",
      "你熬夜了");
  s.Health -= 100;
  Timer5.setEnabled(false);
}

void ClockScreen::loopMusic() {
  if (!game().state.SoundOff && MMControl1.mode() == MediaPlayer::ModeStopped) {
    MMControl1.command("close");
    MMControl1.command("open");
    MMControl1.command("play");
  }
}

void PlaySound(Game& game, const std::string& path) {
  if (game.state.SoundOff) return;
  auto* clock = game.find<ClockScreen>(ClockScreen::kName);
  if (clock == nullptr) return;  // no game is running
  clock->MMControl2.command("close");
  clock->MMControl2.setFileName(game.path(path));
  clock->MMControl2.command("open");
  clock->MMControl2.command("play");
}

}  // namespace thl
