// Timings of the saved game and the food table at their largest sizes.
#pragma once

namespace thl::bench {

struct DataTimings {
  double saveMs = 0;       // writing a game with 32,767 props and 32,767 foods
  double loadMs = 0;       // reading it back
  double foodTableMs = 0;  // reading a food table of 32,766 rows
};

// Runs each measurement `rounds` times in a scratch folder and keeps the median.
DataTimings measureData(int rounds);

}  // namespace thl::bench
