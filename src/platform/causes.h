// Why a call to the system failed, as the player reads it: the causes a player meets (a full or
// read-only disk, no permission, a disk error, …) in the game's own words, whatever the system's
// language; the system's own text only for the rare rest.
#pragma once

#include <string>

namespace thl {

// The cause of an errno value: "磁盘空间不足" for ENOSPC.
std::string causeText(int errnoValue);

}  // namespace thl
