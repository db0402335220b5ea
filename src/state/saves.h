// The saved game: four GBK text files in the save folder, memories/ (see chooseSaveFolder).
//   ID.qrsv  the main record (27 fields)      IDL.qrsv  props in the bag, one per line
//   IDF.qrsv foods in the bag, one per line   IDT.qrsv  done/open state of every task
//
// A save replaces all four or none. The new files are written whole under their working names
// (".txt") and flushed to the disk; then a small check file, ID.sum (the size and checksum of each
// of the four), takes its name in one rename: from that moment the new save is the save, and the
// working files take the ".qrsv" names. A save cut short at any point, by an error or a crash,
// leaves either the whole previous save or the whole new one: a reader takes each file from
// whichever name matches ID.sum, and the next save finishes or clears what was left. A save
// without ID.sum (written by hand or by an older version of the game) is read as it is.
//
// The save before the last one is kept in memories/backup, with its own ID.sum and by the same
// rules: once the new save is the save, the previous one moves there and becomes the backup in one
// rename of its check file; a save cut short before that move was done has it finished by the next
// save first. Only a save that reads whole ever becomes the backup, and files that no check file
// vouched for never take the place of a backup that its own check file vouches for.
//
// Every look at a file that fails is an error: a load is refused and a save fails before it
// removes or replaces anything.
#pragma once

#include <optional>
#include <string>

#include "state/game_state.h"

namespace thl {

class Game;

inline constexpr const char* kSaveFiles[4] = {"/memories/ID.qrsv", "/memories/IDL.qrsv",
                                              "/memories/IDF.qrsv", "/memories/IDT.qrsv"};
inline constexpr const char* kSaveCheckFile = "/memories/ID.sum";
// Held by the running game, so that a second copy of the game cannot use the same saves.
inline constexpr const char* kSaveLockFile = "/memories/game.lock";

enum class SaveResult {
  Saved,       // the new save is whole on the disk
  NotSaved,    // nothing was replaced: the previous save is as it was
  Unfinished,  // the new save is whole and is the save, but tidying its files up failed; the next
               // load reads it and the next save finishes the job
};

// Writes the four files (and moves the save they replace to the backup). A survivor who has died
// is not saved, nor a game that may not be saved (Game::refuseSaving). On anything but Saved,
// error says what went wrong: which file, and why, in the player's words.
SaveResult WriteSave(Game& game, std::string* error);

// Why the game must not be saved now, if it must not: a survivor who has died, or a game that may
// not be saved (Game::refuseSaving).
std::optional<std::string> SaveRefusal(const Game& game);

// The save action: asks first, writes, and tells the player how it went.
void SaveGame(Game& game);

// Which files of the saved game are there, as the title screen's load entry asks. Unreadable: a
// look at one of them failed (error says which and why).
enum class SavePresence { None, Incomplete, Whole, Unreadable };
SavePresence FindSave(Game& game, std::string* error = nullptr);

// Reads the saved game (or its backup) and puts what it holds into `into` (the values of the main
// record, the bag and the task states; the rest of `into` stays), but only when every file is
// whole, matches the check file and every field fits. Returns false (`into` untouched) with a
// message otherwise.
enum class SaveSlot { Current, Backup };
bool ReadSave(Game& game, GameState& into, std::string* error, SaveSlot slot = SaveSlot::Current);

// Reads the saved game into the game state, and tells the player what is wrong when it cannot:
// a save that cannot be read says so, a damaged one says "存档损坏！", and either offers the whole
// backup. Files that read but do not match the check file may be damaged or copied back by hand:
// the player is told so, offered the whole backup first, and they are loaded only if the player
// chooses them. False when nothing was loaded; the state is then unchanged.
bool ReadMemories(Game& game);

// Whether the backup reads whole, to be offered; says so when it cannot be read at all.
bool BackupToOffer(Game& game);

// When the backup reads whole, asks whether to load it, and loads it on Yes; says so when it
// cannot be read at all. False when nothing was loaded.
bool ReadBackup(Game& game);

}  // namespace thl
