// The bag: foods and props the survivor carries, one entry per unit in the order they were gained.
// The counts are the authority; the parallel lists hold at least count entries, and a bag emptied
// by eating or using keeps one stale entry at index 0 that nothing shows.
#pragma once

#include <cstddef>

#include "state/game_state.h"

namespace thl {

// What the player is told when a bag cannot take another entry (its count would pass 32,767).
constexpr const char* kFoodBagFull = "背包里的食物已经放满了，这个食品箱子里的食物放不下了。";
constexpr const char* kPropBagFull = "背包里的道具已经放满了（最多32767个），放不下更多的道具了。";

// Whether `more` entries fit beside `count` in a bag.
bool BagHasRoom(Integer count, long long more = 1);

// Appends one unit of catalogue prop `index` (its name and description). A full bag, or an index
// outside the catalogue, changes nothing and returns false.
bool AddProp(GameState& s, std::size_t index);

// Takes entry i out of the food bag (its three lists together) or the prop bag (its two): the
// entries after it move up one, the count drops by one. An i at or past the count changes nothing.
void RemoveFood(GameState& s, std::size_t i);
void RemoveProp(GameState& s, std::size_t i);

}  // namespace thl
