#include "state/save_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace thl {

namespace {

// A folder that this user owns and no one else may write in.
bool playersAlone(const std::string& folder, bool noneMayEnter) {
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & (noneMayEnter ? 077 : 022)) == 0;
}

// Where the player's locks lie: the session's runtime folder when it is the player's alone (it goes
// with the session), else tuohuanglu/ in the player's cache folder, made for the player alone.
std::string playerFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && playersAlone(runtime, true)) return runtime;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string folder;
  if (cache != nullptr && cache[0] == '/')
    folder = std::string(cache) + "/tuohuanglu";
  else if (home != nullptr && home[0] == '/')
    folder = std::string(home) + "/.cache/tuohuanglu";
  else
    return {};
  if (!makeFolders(folder, nullptr) || !playersAlone(folder, false)) return {};
  return folder;
}

}  // namespace

std::string SaveFolderLock::playerLockPath(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return {};
  const std::string mine = playerFolder();
  if (mine.empty()) return {};
  return mine + "/tuohuanglu-saves-" + std::to_string(static_cast<unsigned long long>(st.st_dev)) +
         "-" + std::to_string(static_cast<unsigned long long>(st.st_ino)) + ".lock";
}

SaveFolderLock::Result SaveFolderLock::take(const std::string& folder, const std::string& lockFile,
                                            std::string* error) {
  inFolder_.release();
  ofPlayer_.release();
  const FileLock::Result own = inFolder_.take(lockFile, error);
  if (own == FileLock::Result::Held) return Result::Held;
  const std::string player = playerLockPath(folder);
  const FileLock::Result mine =
      player.empty() ? FileLock::Result::Failed : ofPlayer_.take(player, nullptr);
  if (mine == FileLock::Result::Held) {
    inFolder_.release();
    return Result::Held;
  }
  return held() ? Result::Taken : Result::Failed;
}

}  // namespace thl
