// The saved game, the food table and a game day, each against its floor: the same file calls with
// no text work (the same bytes written, the same files read), or the same timers with empty
// handlers. Every time is processor time in milliseconds, game and floor taken in turns.
#pragma once

#include <filesystem>
#include <vector>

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

// Works in a scratch folder made inside `folder` (on the disk the game itself would write to, not
// a memory file system).
DataTimings measureData(const std::filesystem::path& folder, int bag, int foodRows, int rounds);

}  // namespace thl::bench
