// The save's writer: the records of the four files from the game state, written straight to the
// disk as GBK bytes a piece at a time, in the record syntax its reader (save_reader.h) reads.
#pragma once

#include <optional>
#include <string>

#include "state/game_state.h"
#include "state/save_files.h"

namespace thl::saves {

// Whether the bag's lists hold every entry its counts say.
bool bagWhole(const GameState& s);

// Why a state cannot be saved as it is, told the careful way; nothing when it can.
std::optional<std::string> unsaveable(const GameState& s);

// How writing a save's four files ended.
enum class Written { Done, Unsaveable, Failed };

// Writes the four files of a save to the given names, each straight from the state, with their
// checks. Unsaveable when something in the state cannot be saved (unsaveable() tells what);
// Failed (with the file and the cause in error) when a file could not be written.
Written writeSaveFiles(const GameState& s, const std::string (&names)[4], Check& check,
                       std::string* error);

}  // namespace thl::saves
