// Timings of what a click in the world costs: one whole exploration, and one food box that has to
// search the largest food table for the one row of its level.
#pragma once

namespace thl::bench {

struct WorldTimings {
  double exploreMs = 0;  // one exploration click, answers scripted, two finds
  double foodBoxMs = 0;  // a level-3 food box on 32,766 rows of which one is level 3
};

WorldTimings measureWorld(int rounds);

}  // namespace thl::bench
