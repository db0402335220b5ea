// The files of a save on the disk: their names and working names, the check file that vouches for
// them, and the looks and reads that tell a failure apart from an answer. Shared by the save's
// reader, its writer and its transaction.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace thl {

class Game;

namespace saves {

// No file of a save holds more than 32,767 entries: one line more is already too many.
inline constexpr std::size_t kMaxLines = 32768;

inline constexpr const char* kCurrentFolder = "/memories";
inline constexpr const char* kBackupFolder = "/memories/backup";

// "ID.qrsv" of "/memories/ID.qrsv".
std::string fileName(const char* savePath);

// The size and checksum of each of the four files of one save.
struct CheckEntry {
  unsigned long long size = 0;
  std::uint32_t crc = 0;
  bool operator==(const CheckEntry&) const = default;
};
using Check = std::array<CheckEntry, 4>;

// The check of a file's bytes.
CheckEntry checkOf(std::string_view bytes);
// The check file's lines, and the check they hold when the game wrote them exactly so.
std::vector<std::string> checkLines(const Check& check);
std::optional<Check> parseCheck(const std::vector<std::string>& lines);

// The names of one save: the four files and the check file, each with its working name. The
// current save lives in memories/, the one before it in memories/backup/.
struct SavePaths {
  SavePaths(const Game& game, const char* folderPath);
  // How a message names one of its files: "memories/ID.txt".
  std::string name(const std::string& path) const { return shown + path.substr(folder.size()); }
  // What the file layer said, with every path of the saves named as above.
  std::string told(std::string said) const {
    for (std::size_t at = said.find(root); at != std::string::npos; at = said.find(root, at))
      said.replace(at, root.size(), "memories");
    return said;
  }
  std::string root, folder, shown, check, checkWorking;
  std::string file[4], working[4];
};

// Looks at a path of a save; false (with error) when the look itself failed.
bool look(const SavePaths& p, const std::string& path, FileLook& out, std::string* error);
// The check file at `path` (a save's, or its working name). False (with error) when it could not
// be looked at or read; otherwise `present` tells whether there is one, and `check` holds it when
// it is one the game wrote.
bool readCheckFile(const SavePaths& p, const std::string& path, bool& present,
                   std::optional<Check>& check, std::string* error);
// Whether the file at `path` is there and holds exactly the bytes `want` names. False (with error)
// when a look or a read failed, and nothing can be said.
bool holds(const SavePaths& p, const std::string& path, const CheckEntry& want, bool& yes,
           std::string* error);

}  // namespace saves
}  // namespace thl
