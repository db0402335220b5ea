// The save's reader: the four files from whichever of their names the check file vouches for,
// their records read into a game state, in the record syntax its writer (save_writer.h) writes.
#pragma once

#include <optional>
#include <string>

#include "state/game_state.h"
#include "state/save_files.h"

namespace thl {

class Game;

namespace saves {

// What reading a save's files found.
enum class Found {
  Whole,      // every file read, and the check file vouches for each (or there is none)
  Unmatched,  // every file read, but the check file vouches for some of them not, or is damaged
  Missing,    // a file is not there
  Refused,    // a file is not a plain file or is too long, or (readSave) a record does not read
  Unreadable  // a look or a read failed: nothing can be said of the save
};

// The bytes of the four files of a save, each from whichever of its names the check file vouches
// for. A working file that is there but cannot be read is an error, never a reason to take the
// other name.
struct SaveBytes {
  std::string bytes[4];
  CheckEntry sums[4];    // the check of each file read
  bool checked = false;  // the check file is there
  std::optional<Check> check;
};

// Reads the four files of a save with their checks; `keep` false keeps the checks only (every
// entry of `sums` is then set, and no bytes).
Found readSaveBytes(const SavePaths& p, SaveBytes& out, std::string* error, bool keep = true);

// The saved part of a game from the bytes of its four files, into `s`; false (with the file and
// line at fault) when a file is not GBK or a field does not fit.
bool parseSave(const SavePaths& p, const SaveBytes& in, std::size_t tasks, GameState& s,
               std::string* error);

// Reads one save (the current one or the backup) and, when it is Whole or Unmatched, hands what it
// holds to `into`.
Found readSave(Game& game, const char* folder, GameState& into, std::string* error);

// Hands the values a save holds from one state to another; the rest of `to` stays.
void takeSaved(GameState& from, GameState& to);

}  // namespace saves
}  // namespace thl
