// The clock screen: game time, midnight, the stay-up penalty, needs, health, death, music.
#include <gtest/gtest.h>

#include "camp/tasks.h"
#include "clock/clock_screen.h"
#include "fixture.h"
#include "state/saves.h"

namespace thl::test {
namespace {

constexpr long long kMinute = 5000;  // one game minute in real milliseconds
const std::string kStayUp =
    "你行动了一整天已经累得不行了...赶快回营地睡一觉吧，记得下次24点前睡觉哦！\r\n        "
    "扣除100健康值  ";

class ClockTest : public GameTest {
 protected:
  void SetUp() override { startNewGame(); }
  ClockScreen& clock() { return loaded<ClockScreen>("时间"); }
  std::string time() const {
    const GameState& st = game->state;
    return num(st.HourTens) + num(st.HourUnits) + ":" + num(st.MinuteTens) + num(st.MinuteUnits);
  }
  void setTime(int tens, int units, int minuteTens, int minuteUnits) {
    s().HourTens = static_cast<std::int16_t>(tens);
    s().HourUnits = static_cast<std::int16_t>(units);
    s().MinuteTens = static_cast<std::int16_t>(minuteTens);
    s().MinuteUnits = static_cast<std::int16_t>(minuteUnits);
  }
  int stayUpBoxes() const {
    int n = 0;
    for (const auto& b : host.boxes) n += b.text == kStayUp && b.title == "你熬夜了";
    return n;
  }
};

TEST_F(ClockTest, SixHundredTicksMakeOneGameHour) {
  EXPECT_EQ(time(), "08:00");
  host.advance(4 * 500);
  EXPECT_EQ(time(), "08:00");
  host.advance(6 * 500);  // the tenth tick is one minute
  EXPECT_EQ(time(), "08:01");
  EXPECT_EQ(s().Minute, 1);
  host.advance(60 * kMinute - 10 * 500);
  EXPECT_EQ(time(), "09:00");
  EXPECT_EQ(s().Hour, 9);
  EXPECT_EQ(s().Minute, 0);
}

TEST_F(ClockTest, MidnightWithoutSleepCostsHealthWithAMessage) {
  setTime(2, 3, 5, 9);
  s().Health = 1000;
  host.advance(kMinute - 1);
  EXPECT_EQ(time(), "23:59");
  host.advance(1);  // the tenth tick since the clock loaded
  // 23:59 + 1 minute: the digits become 2, 4, 0, 0 and at the same tick 00:00 of the next day.
  EXPECT_EQ(time(), "00:00");
  EXPECT_EQ(s().Day, 2);
  EXPECT_EQ(s().Hour, 0);
  EXPECT_FALSE(s().SleptFlag);
  host.advance(799);
  EXPECT_EQ(stayUpBoxes(), 0);
  host.advance(1);  // the penalty timer's first round, 800 ms after midnight
  EXPECT_EQ(stayUpBoxes(), 1);
  EXPECT_EQ(s().Health, 900);
  host.advance(10 * kMinute);  // once per midnight only
  EXPECT_EQ(stayUpBoxes(), 1);
}

TEST_F(ClockTest, EachTimerKeepsItsPeriodToTheMillisecond) {
  struct Case {
    Timer* timer;
    int interval;
    bool enabled;
  } cases[] = {{&clock().Timer1, 500, true},  {&clock().Timer2, 4000, true},
               {&clock().Timer3, 8000, true}, {&clock().Timer4, 10000, false},
               {&clock().Timer5, 800, false}, {&clock().Timer6, 5000, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.timer->interval(), c.interval) << c.timer->name();
    EXPECT_EQ(c.timer->enabled(), c.enabled) << c.timer->name();
  }
  // The clock loaded just now: hunger and thirst fall at 4 s, health at 8 s, not a moment before.
  s().Hunger = 150;
  s().Thirst = 1000;
  s().Health = 800;
  host.advance(3999);
  EXPECT_EQ(s().Hunger, 150);
  host.advance(1);
  EXPECT_EQ(s().Hunger, 149);
  EXPECT_EQ(s().Thirst, 999);
  host.advance(3999);
  EXPECT_EQ(s().Health, 800);
  host.advance(1);
  EXPECT_EQ(s().Health, 791);
  // Health is regained every 10 s from the moment it is switched on.
  s().Hunger = s().Thirst = 900;
  clock().Timer4.setEnabled(true);
  host.advance(9999);
  EXPECT_EQ(s().Health, 791);
  host.advance(1);
  EXPECT_EQ(s().Health, 791 + 5 + 1);  // 5 and the power
  // The music is looked at every 5 s.
  const long long loaded = 800;  // when the clock screen loaded
  host.finishSounds();
  const auto before = host.media.size();
  host.advance(5000 - (host.now() - loaded) % 5000 - 1);
  EXPECT_EQ(host.media.size(), before);
  host.advance(1);
  EXPECT_EQ(host.media.size(), before + 3);
}

TEST_F(ClockTest, HealthIsRegainedUpTo1000AndNotAt1000) {
  clock().Timer4.setEnabled(true);  // at 800 ms: rounds at 10.8 s, 20.8 s
  s().Power = 2;
  s().Health = 1000;
  host.advance(10000);  // the regain round; the needs round that would cap it is 1.2 s away
  EXPECT_EQ(s().Health, 1000);
  s().Health = 999;
  host.advance(10000);
  EXPECT_EQ(s().Health, 1006);  // may pass 1000 ...
  host.advance(3999);
  EXPECT_EQ(s().Health, 1006);
  host.advance(1);
  EXPECT_EQ(s().Health, 1000);  // ... until the next needs round
}

TEST_F(ClockTest, MidnightAfterASleepPassesSilently) {
  setTime(2, 3, 5, 9);
  s().SleptFlag = true;
  host.advance(kMinute + 5000);
  EXPECT_EQ(s().Day, 2);
  EXPECT_FALSE(s().SleptFlag);
  EXPECT_EQ(stayUpBoxes(), 0);
  EXPECT_EQ(s().Health, 1000);
}

// The stay-up box waits for the player while the clock runs on: a death meanwhile ends that game,
// and the penalty must not fall on the next one.
TEST_F(ClockTest, ADeathWhileTheStayUpBoxIsOpenLeavesTheNextGameWhole) {
  setTime(2, 3, 5, 9);
  host.answers = {{Answer::Ok, 3000}};  // the player reads the message for 3 s
  host.whileBoxOpen = [&](const HeadlessHost::Box& b) {
    if (b.title == "你熬夜了") s().Health = 0;
  };
  host.advance(kMinute + 800);
  ASSERT_EQ(stayUpBoxes(), 1);
  EXPECT_EQ(lastBox().text, "小明你死了！");  // at the first tick after the health was gone
  ASSERT_NE(screen("登录"), nullptr);
  EXPECT_EQ(screen("时间"), nullptr);
  EXPECT_EQ(s().Health, 1000);
  host.whileBoxOpen = nullptr;
  host.inputs = {"小红"};
  click("登录", "Label1");
  host.advance(800);
  ASSERT_NE(screen("营地"), nullptr);
  EXPECT_EQ(s().Health, 1000);
  EXPECT_EQ(s().PlayerName, "小红");
}

TEST_F(ClockTest, ThePenaltyWaitsForTheBattleToEnd) {
  setTime(2, 3, 5, 9);
  s().InBattle = true;
  host.advance(kMinute + 10000);
  EXPECT_EQ(stayUpBoxes(), 0);
  s().InBattle = false;
  host.advance(800);
  EXPECT_EQ(stayUpBoxes(), 1);
}

TEST_F(ClockTest, TimeAddedByOtherScreensIsCarriedAtTheNextTick) {
  setTime(2, 3, 0, 0);
  s().HourUnits += 2;  // 23:00 plus two hours
  s().SleptFlag = true;
  host.advance(500);
  EXPECT_EQ(time(), "01:00");
  EXPECT_EQ(s().Day, 2);
  setTime(0, 8, 4, 0);
  s().MinuteTens += 3;  // 08:40 plus 30 minutes
  host.advance(500);
  EXPECT_EQ(time(), "09:10");
}

TEST_F(ClockTest, HungerAndThirstFallEvery4Seconds) {
  host.advance(4000 * 10);
  EXPECT_EQ(s().Hunger, 990);
  EXPECT_EQ(s().Thirst, 990);
  s().Health = 1200;
  host.advance(4000);
  EXPECT_EQ(s().Health, 1000);
  s().Hunger = -32768;  // starving for ever never wraps
  host.advance(4000);
  EXPECT_EQ(s().Hunger, -32768);
}

TEST_F(ClockTest, HealthFallsWithHungerAndThirst) {
  // The health round is moved off the needs round (rounds at 1800 + 8000 k, the needs fall at
  // 800 + 4000 k), so that each case sets the needs just before the health round sees them.
  host.advance(1000);
  clock().Timer3.setEnabled(false);
  clock().Timer3.setEnabled(true);
  struct Case {
    std::int16_t hunger, thirst;
    int loss;
  } cases[] = {{399, 1000, 6}, {400, 1000, 0}, {1000, 399, 4}, {1000, 400, 0}, {199, 1000, 9},
               {200, 1000, 6}, {1000, 199, 8}, {1000, 200, 4}, {150, 150, 17}, {400, 400, 0}};
  for (const auto& c : cases) {
    host.advance(7999);
    s().Hunger = c.hunger;
    s().Thirst = c.thirst;
    s().Health = 500;
    host.advance(1);
    EXPECT_EQ(s().Health, 500 - c.loss) << c.hunger << "/" << c.thirst;
  }
}

TEST_F(ClockTest, HealthIsRegainedOnlyOnceSwitchedOnAndWellFed) {
  s().Health = 900;
  host.advance(20000);
  EXPECT_EQ(s().Health, 900);  // off in a new game
  // Switched on at 21 s: the regain rounds (31 s, 41 s, ...) fall between the needs rounds, so
  // each case sets the needs just before the regain round sees them.
  host.advance(200);
  s().Power = 3;
  clock().Timer4.setEnabled(true);
  struct Case {
    std::int16_t hunger, thirst;
    int gain;
  } cases[] = {{601, 601, 8}, {600, 1000, 0}, {1000, 600, 0}, {601, 601, 8}};
  int health = 900;
  for (const auto& c : cases) {
    host.advance(9999);
    s().Hunger = c.hunger;
    s().Thirst = c.thirst;
    s().Health = health;
    host.advance(1);
    health += c.gain;
    EXPECT_EQ(s().Health, health) << c.hunger << "/" << c.thirst;
  }
}

TEST_F(ClockTest, DeathReturnsToTheTitleScreen) {
  s().InBattle = true;
  s().Health = 0;
  host.advance(2000);
  EXPECT_NE(screen("时间"), nullptr);  // not during a battle
  s().InBattle = false;
  host.advance(500);
  EXPECT_EQ(lastBox().text, "小明你死了！");
  EXPECT_EQ(lastBox().title, "提示");
  ASSERT_NE(screen("登录"), nullptr);
  EXPECT_EQ(screen("时间"), nullptr);
  EXPECT_EQ(screen("营地"), nullptr);
  EXPECT_EQ(s().Health, 1000);  // a new game's values
  EXPECT_EQ(s().PlayerName, "");
  const auto boxes = host.boxes.size();
  host.advance(60000);  // nothing of the dead game runs on
  EXPECT_EQ(host.boxes.size(), boxes);
}

TEST_F(ClockTest, TheMusicLoopsWhenItHasStopped) {
  const std::string music = game->path(ClockScreen::kMusic);
  EXPECT_EQ(clock().MMControl1.mode(), MediaPlayer::ModePlaying);
  const auto before = host.media.size();
  host.advance(5000);
  EXPECT_EQ(host.media.size(), before);  // still playing
  host.finishSounds();
  host.advance(5000);
  ASSERT_EQ(host.media.size(), before + 3);
  EXPECT_EQ(host.media[before].command, "close");
  EXPECT_EQ(host.media[before + 1].path, music);
  EXPECT_EQ(host.media[before + 2].command, "play");
}

TEST_F(ClockTest, WithSoundOffAtTheStartTheMusicNeverRuns) {
  s().SoundOff = true;
  game->show("登录");
  host.media.clear();
  host.inputs = {"小明"};
  click("登录", "Label1");
  host.advance(800);
  s().SoundOff = false;  // switched on later in that game
  host.finishSounds();
  host.advance(60000);
  EXPECT_TRUE(host.media.empty());
  EXPECT_FALSE(clock().Timer6.enabled());
}

TEST_F(ClockTest, PlaySoundCutsOffTheLastEffect) {
  PlaySound(*game, "\\date\\backmusic\\get1.wav");
  PlaySound(*game, "\\date\\backmusic\\fintask.mp3");
  ASSERT_GE(host.media.size(), 4u);
  const auto& last = host.media;
  EXPECT_EQ(last[last.size() - 3].command, "close");
  EXPECT_EQ(last[last.size() - 2].path, game->path("\\date\\backmusic\\fintask.mp3"));
  EXPECT_EQ(last.back().command, "play");
  const auto n = host.media.size();
  s().SoundOff = true;
  PlaySound(*game, "\\date\\backmusic\\get1.wav");
  EXPECT_EQ(host.media.size(), n);
}

// Hour and Minute are read from the text of the tens followed by the text of the units, whatever
// the digits hold (the console can write any of them; one carry a tick leaves a units digit of 10
// or more as it is).
TEST_F(ClockTest, HourAndMinuteAreTheTextOfTheirDigits) {
  struct Case {
    const char* why;
    int hourTens, hourUnits, minuteTens, minuteUnits;
    int hour, minute;
  } cases[] = {
      {"plain digits", 1, 7, 4, 2, 17, 42},
      {"a units digit left at 15 after its carry", 1, 2, 3, 25, 12, 415},
      {"a negative tens digit", -1, 3, 0, 5, -13, 5},
      {"tens of more than one digit", 12, 3, 5, 9, 123, 59},
  };
  for (const Case& c : cases) {
    s().HourTens = c.hourTens;
    s().HourUnits = c.hourUnits;
    s().MinuteTens = c.minuteTens;
    s().MinuteUnits = c.minuteUnits;
    s().SleptFlag = true;
    host.advance(500);
    EXPECT_EQ(s().Hour, c.hour) << c.why;
    EXPECT_EQ(s().Minute, c.minute) << c.why;
  }
}

TEST_F(ClockTest, ALoadedTimeRebuildsTheDigits) {
  struct Case {
    std::int16_t hour, minute;
    const char* digits;
  } cases[] = {{21, 37, "21:37"}, {0, 5, "00:05"}, {9, 50, "09:50"}};
  for (const auto& c : cases) {
    game->unload("时间");
    s().Hour = c.hour;
    s().Minute = c.minute;
    game->load("时间");
    EXPECT_EQ(time(), c.digits);
    EXPECT_EQ(clock().ticks(), 0);
  }
}

// Sleep

class SleepTest : public ClockTest {
 protected:
  // Sets the clock, lets it tick once so that the hour follows, and goes to sleep from the camp.
  void sleepAt(int tens, int units, int minuteTens, int minuteUnits) {
    setTime(tens, units, minuteTens, minuteUnits);
    host.advance(500);
    host.boxes.clear();
    host.answers = {Answer::Yes};
    control("营地", "Label3").click();
    ASSERT_NE(screen("睡觉"), nullptr);
    ASSERT_EQ(screen("营地"), nullptr);
  }
  std::string countdown() { return control("睡觉", "Label1").caption(); }
};

TEST_F(SleepTest, GoingToSleepMarksTheDayAndGivesFiveHealth) {
  s().Health = 700;
  sleepAt(2, 1, 3, 0);
  EXPECT_TRUE(s().SleptFlag);
  EXPECT_EQ(s().Health, 705);
  EXPECT_EQ(countdown(), "");
  EXPECT_EQ(screen("睡觉")->closeAction(), CloseAction::Ignore);
}

// Death takes the sleep screen down with the rest of the game: a sleep left running would open a
// camp over the title screen 8 s later, with no clock.
TEST_F(SleepTest, ADeathDuringTheSleepEndsTheSleepToo) {
  sleepAt(2, 1, 3, 0);
  host.advance(2000);
  ASSERT_NE(screen("睡觉"), nullptr);
  s().Health = 0;
  host.advance(500);  // the clock's next tick
  EXPECT_EQ(lastBox().text, "小明你死了！");
  EXPECT_EQ(screen("睡觉"), nullptr);
  EXPECT_EQ(screen("时间"), nullptr);
  host.advance(10000);
  EXPECT_EQ(screen("营地"), nullptr);
  EXPECT_EQ(game->loadedScreens(), std::vector<Screen*>{screen("登录")});
}

TEST_F(SleepTest, At2130EachSecondIsAnHourAcrossMidnightWithoutThePenalty) {
  s().TaskDone[7] = true;
  s().ExploreCount = 20;
  sleepAt(2, 1, 3, 0);
  host.advance(999);
  EXPECT_EQ(countdown(), "");
  // The hours; the running clock may have added its minute since the jump.
  const char* expected[] = {"22:0", "23:0", "00:0", "01:0", "02:0", "03:0", "04:0"};
  for (int i = 0; i < 7; ++i) {
    host.advance(1);
    EXPECT_EQ(countdown(), "离睡醒还有" + num(7 - i) + "秒");
    host.advance(500);  // the clock carries the digits at its next tick
    EXPECT_EQ(time().substr(0, 4), expected[i]) << time();
    if (i == 2) {
      EXPECT_EQ(s().Day, 2);
      EXPECT_FALSE(s().SleptFlag);  // that midnight passed, without the penalty, and cleared it
    }
    host.advance(499);
  }
  host.advance(1);  // the eighth second: 05:00 and awake
  EXPECT_EQ(screen("睡觉"), nullptr);
  ASSERT_NE(screen("营地"), nullptr);
  EXPECT_TRUE(screen("营地")->visible());
  host.advance(500);
  EXPECT_EQ(time().substr(0, 4), "05:0");
  EXPECT_EQ(stayUpBoxes(), 0);
  EXPECT_EQ(s().Health, 1000);
  // The daily task is offered again, for eight explorations more.
  EXPECT_FALSE(s().TaskDone[7]);
  EXPECT_TRUE(s().TaskOpen[7]);
  EXPECT_EQ(s().TaskNeed[7], "0,0,0,0,0,0,28");
  EXPECT_EQ(control("营地", "Text5").tag(), "7");
  GameState fresh;
  BuildTasks(fresh);
  for (int other = 0; other < 11; ++other) {
    if (other == 7) continue;
    EXPECT_EQ(s().TaskNeed[other], fresh.TaskNeed[other]) << other;
  }
}

TEST_F(SleepTest, At0640OnlyTheFirstSecondMovesTheClock) {
  s().TaskOpen[7] = false;
  s().ExploreCount = 32765;
  sleepAt(0, 6, 4, 0);
  host.advance(1000);
  host.advance(500);
  EXPECT_EQ(time(), "07:00");
  host.advance(6500);
  EXPECT_EQ(screen("睡觉"), nullptr);
  EXPECT_EQ(s().HourTens, 0);
  EXPECT_EQ(s().HourUnits, 7);
  EXPECT_EQ(s().MinuteTens, 0);  // only the running clock's minute or so
  EXPECT_EQ(s().Day, 1);
  EXPECT_TRUE(s().TaskOpen[7]);
  EXPECT_EQ(s().TaskNeed[7], "0,0,0,0,0,0,32767");  // stops at the limit
}

TEST_F(SleepTest, TheDailyTaskAfterASaveAndLoadAsksForTheCataloguesEight) {
  s().ExploreCount = 20;
  sleepAt(2, 2, 0, 0);
  host.advance(8000);
  ASSERT_EQ(s().TaskNeed[7], "0,0,0,0,0,0,28");
  std::string error;
  ASSERT_EQ(WriteSave(*game, &error), SaveResult::Saved) << error;
  // Back at the title (it builds the catalogues again) and the game loaded.
  for (const char* name : {"营地", "时间"}) game->unload(name);
  game->show("登录");
  host.boxes.clear();
  click("登录", "Label2");
  host.advance(800);
  ASSERT_NE(screen("营地"), nullptr) << lastBox().text;
  EXPECT_EQ(s().TaskNeed[7], "0,0,0,0,0,0,8");
  EXPECT_TRUE(s().TaskOpen[7]);
  EXPECT_FALSE(s().TaskDone[7]);
  EXPECT_TRUE(CheckTask(s(), 7));  // 20 explorations already meet 8
}

}  // namespace
}  // namespace thl::test
