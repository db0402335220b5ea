// The saved game, the food table and a game day, each against its floor: the same file calls with
// no text work (the same bytes written, the same files read), or the same timers with empty
// handlers. Every time is processor time in milliseconds, game and floor taken in turns.
#pragma once

#include <filesystem>
#include <vector>

#include "state/game_state.h"

namespace thl::bench {

struct Paired {
  std::vector<double> game, floor;
};

struct DataTimings {
  Paired save;       // a game with `bag` props and `bag` foods written, the backup rotated
  Paired load;       // that game read back
  Paired foodTable;  // a food table of `foodRows` rows read
  Paired day;        // one game day at the camp in virtual time, sound off
  long long dayFirings = 0;
};

// A new game named 林小雨 with `count` props and `count` foods in its bag, the catalogues built.
void fillBag(GameState& s, int count);

// Works in a scratch folder made inside `folder` (on the disk the game itself would write to, not
// a memory file system).
DataTimings measureData(const std::filesystem::path& folder, int bag, int foodRows, int rounds);

}  // namespace thl::bench
