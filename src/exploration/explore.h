// Exploring a place: the confirmation, the time and the needs it costs, the counters and the
// experience, then one roll between nothing, a monster and one to three finds (a food box,
// survivors, building materials or gold). The four places share the procedure and differ in the
// constants of their row.
#pragma once

#include "platform/saturate.h"

namespace thl {

class Game;

enum class Place { CityCentre, Forest, Town, Mountains };

// The place's name as the game writes it: "市中心", "森林", "没落的小镇", "尽头山脉".
const char* PlaceName(Place place);

// One exploration of the place, run from the click on its picture on the map.
void ExplorePlace(Game& game, Place place);

// The outcome a roll of 1..1000 gives at a place with the luck: 0 nothing, 1 a monster, 2 to 4 one
// to three finds.
int ExploreOutcome(Place place, Integer roll, long long luck);

}  // namespace thl
