// The task catalogue: seven main tasks and four side tasks (one of them daily).
#pragma once

#include <cstddef>
#include <vector>

#include "state/game_state.h"

namespace thl {

// Sizes TaskTitle, TaskText, TaskNeed, TaskReward, TaskDone, TaskOpen to 0..10 and fills them;
// no task is done, tasks 0, 7 and 8 are open.
void BuildTasks(GameState& s);

// True when the state meets every requirement of the task's vector: Level, Day, KillCount,
// CampLevel, Survivors, Power, ExploreCount, each at least its number (missing ones are 0).
bool CheckTask(const GameState& s, int index);

// The catalogue indices of the props a task grants, one per unit, in the order of its reward list
// (each index ends with a comma; digits after the last comma count for nothing). An index outside
// the item catalogue grants nothing.
std::vector<std::size_t> RewardProps(const GameState& s, int index);

// Waking from a sleep offers the daily exploration task (task 7) again: not done, open, and asking
// for eight explorations more than have been made so far.
void DailyReset(GameState& s);

}  // namespace thl
