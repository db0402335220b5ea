// The saved game: four GBK text files in "memories" beside the program.
//   ID.qrsv  the main record (27 fields)      IDL.qrsv  props in the bag, one per line
//   IDF.qrsv foods in the bag, one per line   IDT.qrsv  done/open state of every task
#pragma once

#include <string>

#include "state/game_state.h"

namespace thl {

class Game;

inline constexpr const char* kSaveFiles[4] = {"/memories/ID.qrsv", "/memories/IDL.qrsv",
                                              "/memories/IDF.qrsv", "/memories/IDT.qrsv"};

// Writes the four files. The new files are written whole under their working names (".txt")
// first and take the ".qrsv" names only then, so a failure part-way leaves the previous saved
// game as it was. Returns false with a message for the player on failure.
bool WriteSave(Game& game, std::string* error);

// The save action: asks first, writes, and tells the player how it went.
void SaveGame(Game& game);

// Reads the saved game into a copy of the state; the copy is complete only when every file is
// whole and every field fits. Returns false (state untouched) with a message otherwise.
bool ReadSave(Game& game, GameState& into, std::string* error);

// Reads the saved game into the game state; on a damaged save shows "存档损坏！" and changes
// nothing.
bool ReadMemories(Game& game);

}  // namespace thl
