#include "clock/sleep_screen.h"

#include "camp/tasks.h"
#include "platform/game.h"
#include "platform/text.h"

namespace thl {

namespace {

// Pale moonlight for the countdown over the night sky.
constexpr Color kMoonlight{238, 230, 196};

}  // namespace

SleepScreen::SleepScreen(Game& game)
    : Screen(game, kName, "睡觉", 6660, 4530),
      Label1(addLabel("Label1", "", {240, 120, 3015, 375})),
      Timer1(addTimer("Timer1", 1000, true)) {
  setPicture(game.path(kPicture));
  Label1.setFont({"楷体", 18, false});
  Label1.setForeColor(kMoonlight);
  Label1.setTransparent(true);
  Label1.setWordWrap(false);
  Timer1.onTimer = [this] { tick(); };
}

void SleepScreen::load() {
  GameState& s = game().state;
  countdown_ = 8;
  s.SleptFlag = true;
  s.Health += 5;
}

void SleepScreen::tick() {
  Game& g = game();
  GameState& s = g.state;
  countdown_ -= 1;
  Label1.setCaption("离睡醒还有" + num(countdown_) + "秒");
  // At night each second of sleep is an hour: the clock's next tick carries the digits.
  if (s.Hour < 7 || s.Hour > 20) {
    s.MinuteUnits = 0;
    s.MinuteTens = 0;
    s.HourUnits += 1;
  }
  if (countdown_ == 0) {
    DailyReset(s);
    g.show("营地");
    g.unload(kName);
  }
}

}  // namespace thl
