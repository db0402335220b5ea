/*
 * Turns a food box into one carried food. OpenFoodBox checks that the bag has room and that some
 * row of the food table has a hunger-plus-thirst sum that fits the level. It then redraws rows
 * until one fits and rolls a grade from a draw of 100 and the luck. The grade prefixes the name
 * and scales both gains before the food is appended at the bag's end. GradeOf, GradeMark,
 * ScaledGain and FitsLevel only compute values; OpenFoodBox alone reads and writes the state and
 * talks to the player.
 */
#include "player/food_boxes.h"

#include <algorithm>

#include "platform/game.h"
#include "platform/text.h"
#include "player/bag.h"

namespace thl {

namespace {

// a / b rounded down (towards minus infinity), b > 0.
long long floorDiv(long long a, long long b) {
  long long q = a / b;
  // C++ division truncates towards zero: for -56 / 10 the quotient is -5 and the remainder -6, so
  // q drops to -6, the floor of -5.6.
  if (a % b != 0 && a < 0) --q;
  return q;
}

Integer sumOf(const GameState& s, std::size_t row) {
  return static_cast<long long>(s.FoodHunger[row]) + s.FoodThirst[row];
}

}  // namespace

FoodGrade GradeOf(int roll, long long luck) {
  // With luck 1: fine for rolls 1..11, excellent for 12..32, good for 33..100.
  const Integer fineTop = luck + 10, excellentFrom = luck + 11, excellentTop = 2 * luck + 30;
  if (roll >= 1 && roll <= fineTop) return FoodGrade::Fine;
  // Excellent exactly when the roll lies in excellentFrom..excellentTop; a fine roll has already
  // returned.
  if (!(roll > excellentTop || roll < excellentFrom)) return FoodGrade::Excellent;
  return FoodGrade::Good;
}

const char* GradeMark(FoodGrade grade) {
  switch (grade) {
    case FoodGrade::Fine:
      return "精*";
    case FoodGrade::Excellent:
      return "优*";
    case FoodGrade::Good:
      break;
  }
  return "良*";
}

Integer ScaledGain(Integer gain, FoodGrade grade) {
  // Tenths, so that 1.5 x 15 is exactly 22.5 and 0.8 x -7 exactly -5.6.
  int tenths = 10;
  // A gain of 0 takes the lower factor, but its product stays 0 either way.
  if (grade == FoodGrade::Fine) tenths = gain > 0 ? 15 : 8;
  if (grade == FoodGrade::Excellent) tenths = gain > 0 ? 12 : 9;
  // The product is taken in long long and floored, so 22.5 gives 22 and -5.6 gives -6.
  return floorDiv(static_cast<long long>(gain) * tenths, 10);
}

// The bounds are inclusive at the top: a sum of 50 fits level 1 and 51 fits level 2. Any level
// other than 1, 2 or 3 fits nothing, so OpenFoodBox reports the box as empty.
bool FitsLevel(int level, Integer sum) {
  switch (level) {
    case 1:
      return sum <= 50;
    case 2:
      return sum > 50 && sum <= 150;
    case 3:
      return sum > 150 && sum <= 250;
  }
  return false;
}

bool OpenFoodBox(Game& game, int level) {
  GameState& s = game.state;
  // A full bag is reported before any row or grade is drawn.
  if (!BagHasRoom(s.BagFoodCount)) {
    game.msgBox(kFoodBagFull, "提示");
    return false;
  }
  // The rows are drawn until one fits: make sure one does, or the drawing would never end.
  const std::size_t held = std::min({s.FoodName.size(), s.FoodHunger.size(), s.FoodThirst.size()});
  const std::size_t rows =
      held == 0 ? 0 : std::min(static_cast<std::size_t>(std::max<int>(s.FoodCount, 0)), held - 1);
  bool any = false;
  // The scan stops at the first row that fits; it only has to prove that one exists.
  for (std::size_t r = 1; r <= rows && !any; ++r) any = FitsLevel(level, sumOf(s, r));
  if (!any) {
    game.msgBox("食品箱子是空的：食物表里没有" + num(level) + "级食物。", "提示");
    return false;
  }
  std::size_t row = 0;
  do {
    row = static_cast<std::size_t>(game.draw(static_cast<int>(rows), 1));
  } while (!FitsLevel(level, sumOf(s, row)));

  // The new food goes at index BagFoodCount. Resizing to count + 1 drops any entries past the
  // count, since the count is the authority.
  const auto n = static_cast<std::size_t>(std::max<int>(s.BagFoodCount, 0));
  s.BagFoodName.resize(n + 1);
  s.BagFoodHunger.resize(n + 1);
  s.BagFoodThirst.resize(n + 1);
  const FoodGrade grade = GradeOf(game.draw(100, 1), s.Luck);
  s.BagFoodName[n] = GradeMark(grade) + s.FoodName[row];
  s.BagFoodHunger[n] = ScaledGain(s.FoodHunger[row], grade);
  s.BagFoodThirst[n] = ScaledGain(s.FoodThirst[row], grade);
  game.msgBox(std::string("恭喜你获得了：") + CRLF + s.BagFoodName[n], "提示");
  // The count rises only after all three entries are written.
  s.BagFoodCount += 1;
  return true;
}

}  // namespace thl
