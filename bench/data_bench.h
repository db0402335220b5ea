// Timings of the saved game and the food table, from small sizes up to the largest.
#pragma once

#include <filesystem>

namespace thl::bench {

struct DataTimings {
  double saveMs = 0;       // writing a game with `bag` props and `bag` foods
  double loadMs = 0;       // reading it back
  double foodTableMs = 0;  // reading a food table of `foodRows` rows
};

// Runs each measurement `rounds` times in a scratch folder made inside `folder` (on the disk the
// game itself would write to, not a memory file system) and keeps the median.
DataTimings measureData(const std::filesystem::path& folder, int bag, int foodRows, int rounds);

}  // namespace thl::bench
