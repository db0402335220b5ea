// The food table: the foods that food boxes can give, read from "\date\game\eatting.qrsv".
//
// Format (GBK, CR LF lines; columns count characters): characters 1-12 the name filled with
// blanks, characters 13-16 the hunger gained, the last 4 characters the thirst gained.
#pragma once

#include <string>

#include "state/game_state.h"

namespace thl {

class Game;

inline constexpr const char* kFoodTablePath = "\\date\\game\\eatting.qrsv";

struct FoodRows {
  std::vector<std::string> name;  // index 0 holds nothing, rows 1..count
  std::vector<Integer> hunger;
  std::vector<Integer> thirst;
};

// Reads the food table file. On failure returns false and sets error to a message for the player
// that names the file and the line; the file itself is never renamed or changed.
bool ReadFoodTable(const std::string& path, FoodRows& rows, std::string* error);

// Puts rows read by ReadFoodTable into FoodName, FoodHunger, FoodThirst and FoodCount.
void ApplyFoodTable(GameState& s, FoodRows&& rows);

// Reads the game's food table into the state; on failure shows the error and returns false, and
// the state is unchanged.
bool LoadFoodTable(Game& game);

}  // namespace thl
