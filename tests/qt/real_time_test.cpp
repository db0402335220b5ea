// The game's timers on Qt's real clock: a battle lasts its seconds, and the clock's 4 s and 8 s
// rounds, due together every 8 s, fire in the order they were started, whatever the fraction of
// the second a battle or a game starts at.
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "clock/clock_screen.h"
#include "combat/combat_screen.h"
#include "fixture.h"

namespace thl::test {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits until the monotonic clock, which Qt's timers count in, is `phase` ms past a whole second
// (or up to 5 ms later, on a busy machine).
void waitForPhase(int phase) {
  const auto past = [phase] {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
    return static_cast<int>((ms.count() - phase + 1000) % 1000);  // ms since the phase
  };
  while (past() >= 5) {
    if (past() < 980) QTest::qWait(5);
  }
}

// When a timer that is running now was started: its interval less what remains of it.
Clock::time_point startOf(const QTimer* q) {
  return Clock::now() - std::chrono::milliseconds(q->interval() - q->remainingTime());
}

TEST(RealTime, BattlesLastTheirSecondsAndTheClockKeepsItsOrder) {
  QtHost host;
  host.setQuitAction([] {});
  // Fractions of a second at which a battle and a game start: on the round ones, and between
  // them, where a timer allowed to fire a little early or late is moved to the round ones.
  constexpr int kPhases[] = {30, 290, 470, 720, 980};
  struct Run {
    int phase = 0;
    std::unique_ptr<Game> game;
    Clock::time_point battleStart, clockStart;
    std::vector<double> ticks;        // ms after the battle's start of each countdown second
    int seconds = 0;                  // the battle's length
    std::vector<std::string> rounds;  // the clock's rounds, in the order they fired
    std::vector<double> roundTimes;
  };
  std::vector<Run> runs(std::size(kPhases));
  for (std::size_t k = 0; k < runs.size(); ++k) {
    Run& r = runs[k];
    r.phase = kPhases[k];
    r.game = std::make_unique<Game>(host, THL_APP_DIR);
    registerScreens(*r.game);
    r.game->state.SoundOff = true;
    r.game->state.CurrentPlace = "森林";
    r.game->state.Hunger = 401;  // the 8 s round takes health only after the second 4 s round
    r.game->state.Thirst = 1000;
    r.game->state.Health = 1000;
  }
  for (Run& r : runs) {
    waitForPhase(r.phase);
    auto* battle = static_cast<CombatScreen*>(r.game->show(CombatScreen::kName));
    ASSERT_NE(battle, nullptr);
    r.battleStart = startOf(host.qtimer(battle->Timer2));
    r.seconds = static_cast<int>(r.game->state.BattleSeconds);
    // The countdown as the battle runs it; its last second is only noted (it would end the
    // battle with a box).
    battle->Timer2.onTimer = [&r, battle, countdown = battle->Timer2.onTimer] {
      r.ticks.push_back(msSince(r.battleStart));
      if (r.game->state.BattleSeconds > 1) {
        countdown();
      } else {
        battle->Timer2.setEnabled(false);
      }
    };
    auto* clock = static_cast<ClockScreen*>(r.game->load(ClockScreen::kName));
    ASSERT_NE(clock, nullptr);
    r.clockStart = startOf(host.qtimer(clock->Timer2));
    for (auto [timer, name] : {std::pair{&clock->Timer2, "needs"}, {&clock->Timer3, "health"}}) {
      timer->onTimer = [&r, clock, name, round = timer->onTimer] {
        r.rounds.push_back(name);
        r.roundTimes.push_back(msSince(r.clockStart));
        round();
        if (r.rounds.size() < 3) return;
        // The three rounds are in: no more, however long the other runs take.
        clock->Timer2.setEnabled(false);
        clock->Timer3.setEnabled(false);
      };
    }
    // Every timer of both screens keeps to its millisecond.
    for (const Screen* s : {static_cast<Screen*>(battle), static_cast<Screen*>(clock)}) {
      for (const auto& t : s->timers()) {
        if (const QTimer* q = host.qtimer(*t)) {
          EXPECT_EQ(q->timerType(), Qt::PreciseTimer) << s->name() << " " << t->name();
        }
      }
    }
  }
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return std::all_of(runs.begin(), runs.end(), [](const Run& r) {
          return static_cast<int>(r.ticks.size()) == r.seconds && r.rounds.size() >= 3;
        });
      },
      20000));

  for (const Run& r : runs) {
    SCOPED_TRACE("started " + std::to_string(r.phase) + " ms past the second");
    ASSERT_GE(r.seconds, 5);
    ASSERT_LE(r.seconds, 7);
    // A second that a busy machine delays is late alone; a timer that moves its seconds towards
    // the round ones carries the error into every later second. The best of the last three is
    // within 15 ms of its whole second, and the battle's end within 30 ms of its length.
    double best = 1e9;
    for (int i = r.seconds - 3; i < r.seconds; ++i)
      best = std::min(best, std::abs(r.ticks[i] - 1000.0 * (i + 1)));
    EXPECT_LE(best, 15.0) << "the countdown's seconds drift";
    EXPECT_GE(r.ticks.back(), 1000.0 * r.seconds - 2);
    EXPECT_LE(r.ticks.back(), 1000.0 * r.seconds + 30) << "the battle ran out late";
    // The needs fall at 4 s and at 8 s, and only then is health taken for the hunger below 400.
    ASSERT_GE(r.rounds.size(), 3u);
    EXPECT_EQ(r.rounds[0], "needs");
    EXPECT_EQ(r.rounds[1], "needs");
    EXPECT_EQ(r.rounds[2], "health");
    EXPECT_GE(r.roundTimes[0], 4000 - 2);
    EXPECT_LE(r.roundTimes[0], 4000 + 30);
    EXPECT_GE(r.roundTimes[2], 8000 - 2);
    EXPECT_LE(r.roundTimes[2], 8000 + 30);
    EXPECT_EQ(r.game->state.Health, 1000 - 6);
  }
  for (Run& r : runs) {
    r.game->unload(ClockScreen::kName);
    r.game->unload(CombatScreen::kName);
  }
  settleDeletions();
}

}  // namespace
}  // namespace thl::test
