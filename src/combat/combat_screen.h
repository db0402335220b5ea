// The combat screen 杀怪: the timed battle an exploration can end in. A monster picked by the place
// and the luck stands on the background; every click on it repels one monster and moves it away.
// Repel them all before the countdown reaches 0 and the battle is won (win); otherwise it is lost
// (fail). Either way the result is settled, the map comes back and this screen unloads.
#pragma once

#include <string>

#include "platform/saturate.h"
#include "platform/screen.h"

namespace thl {

class CombatScreen : public Screen {
 public:
  explicit CombatScreen(Game& game);

  static constexpr const char* kName = "杀怪";
  static constexpr const char* kBackground = "\\date\\backpicture\\杀怪.jpg";

  // The player cannot run from a battle: the window stays and the fight goes on. Closing it would
  // also leave the game without a visible window and InBattle set for good.
  CloseAction closeAction() const override { return CloseAction::Ignore; }
  // Its caption is the design's "Form1"; a screen reader calls it what it is.
  std::string accessibleName() const override { return "战斗"; }
  // The window opens with the focus on the countdown, which a screen reader reads as it runs; the
  // monster comes next, with Tab.
  Control* initialFocus() const override { return &Label1; }

  // The battle's settling, each run once while InBattle still holds.
  void win();
  void fail();

  Integer MonsterGrade = 0;          // the grade of the monster chosen at load
  std::string MonsterName = "怪物";  // what a screen reader calls it

  Control& Image1;  // the monster
  Control& Label1;  // goal text
  Timer& Timer2;    // countdown

 protected:
  void load() override;

 private:
  void hit();
  void countdown();
  void showGoal();
  // InBattle is cleared, the map comes back and the battle's window goes.
  void endBattle();
};

}  // namespace thl
