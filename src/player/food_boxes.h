// Food boxes: each turns one random food of the food table into one carried food of a random
// quality. The level decides which foods it may give (by how much hunger and thirst they restore
// together); the grade, which luck improves, marks the name and scales the gains.
#pragma once

#include <string>

#include "platform/saturate.h"

namespace thl {

class Game;

enum class FoodGrade { Fine, Excellent, Good };

// The grade of a roll from 1 to 100: fine up to L + 10, excellent up to 2L + 30, good above. The
// thresholds are 16-bit values and stop at their limits.
FoodGrade GradeOf(int roll, long long luck);
// "精*", "优*" or "良*".
const char* GradeMark(FoodGrade grade);
// A gain scaled by the grade: fine 1.5 (0.8 for a gain of 0 or less), excellent 1.2 (0.9), good
// unchanged; exact decimal products, floored.
Integer ScaledGain(Integer gain, FoodGrade grade);
// Whether a food whose hunger and thirst sum to s fits a box of the level: 1 up to 50, 2 above 50
// up to 150, 3 above 150 up to 250.
bool FitsLevel(int level, Integer sum);

// Opens a food box of the level (1, 2 or 3): draws rows of the food table until one fits the
// level, draws its grade, appends it to the bag and tells the player. A table without a food of
// that level, or a bag already full, is told to the player and changes nothing. True when a food
// went into the bag.
bool OpenFoodBox(Game& game, int level);
inline bool FoodBox1(Game& game) {
  return OpenFoodBox(game, 1);
}
inline bool FoodBox2(Game& game) {
  return OpenFoodBox(game, 2);
}
inline bool FoodBox3(Game& game) {
  return OpenFoodBox(game, 3);
}

}  // namespace thl
