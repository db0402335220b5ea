// The task catalogue: seven main tasks and four side tasks (one of them daily).
#pragma once

#include "state/game_state.h"

namespace thl {

// Sizes TaskTitle, TaskText, TaskNeed, TaskReward, TaskDone, TaskOpen to 0..10 and fills them;
// no task is done, tasks 0, 7 and 8 are open.
void BuildTasks(GameState& s);

// True when the state meets every requirement of the task's vector: Level, Day, KillCount,
// CampLevel, Survivors, Power, ExploreCount, each at least its number (missing ones are 0).
bool CheckTask(const GameState& s, int index);

}  // namespace thl
