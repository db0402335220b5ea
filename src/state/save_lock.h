// The lock that keeps one running game to a save folder. It is taken twice over: the folder's own
// lock file (memories/game.lock, shared by every user who plays from the folder), and a lock named
// after the folder's identity (its disk and number, the same by any path) in a folder that is the
// player's alone: the session's runtime folder, else the player's cache folder. A copy that finds
// either held by another leaves the folder to it, so a lock file that cannot be opened (left by a
// game started as another user, on a read-only disk, a folder in its place) never lets two games
// in; the system gives both up when the game ends in any way.
#pragma once

#include <string>

#include "platform/files.h"

namespace thl {

class SaveFolderLock {
 public:
  enum class Result {
    Taken,   // this game holds the folder
    Held,    // another game holds it
    Failed,  // neither lock could be had: nothing keeps another game off the folder
  };

  // Tries to hold the save folder `folder`, whose lock file is `lockFile`, without waiting. On
  // Failed, error says why the folder's own lock could not be had.
  Result take(const std::string& folder, const std::string& lockFile, std::string* error);
  bool held() const { return inFolder_.held() || ofPlayer_.held(); }

  // The player's lock of a save folder: a path in the player's own folder, keyed by the folder's
  // identity; empty when the folder cannot be looked at or the player has no such folder.
  static std::string playerLockPath(const std::string& folder);

 private:
  FileLock inFolder_, ofPlayer_;
};

}  // namespace thl
