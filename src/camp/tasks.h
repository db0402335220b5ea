// The task catalogue: seven main tasks and four side tasks (one of them daily).
#pragma once

#include "state/game_state.h"

namespace thl {

// Sizes TaskTitle, TaskText, TaskNeed, TaskReward, TaskDone, TaskOpen to 0..10 and fills them;
// no task is done, tasks 0, 7 and 8 are open.
void BuildTasks(GameState& s);

}  // namespace thl
