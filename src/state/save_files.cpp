/*
 * Builds the paths of one save's four files and check file, and reads and verifies them against
 * the check. The check file is a header line plus one line per file: its name, size and CRC-32 in
 * eight hex digits. parseCheck accepts only text that checkLines would write back exactly. In
 * look, readCheckFile and holds, false with an error means nothing could be learned; true carries
 * the answer.
 */
#include "state/save_files.h"

#include <cstdio>

#include "platform/game.h"
#include "platform/text.h"
#include "state/crc32.h"
#include "state/saves.h"

namespace thl::saves {

namespace {

constexpr const char* kCheckHeader = "拓荒录存档校验 1";

std::string workingName(const std::string& path) {
  // "/memories/ID.qrsv" gives "/memories/ID.txt"; with no dot, rfind gives npos and ".txt" is
  // appended to the whole path.
  return path.substr(0, path.rfind('.')) + ".txt";
}

}  // namespace

std::string fileName(const char* savePath) {
  // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole name is kept.
  return std::string(savePath).substr(std::string(savePath).rfind('/') + 1);
}

CheckEntry checkOf(std::string_view bytes) {
  return {bytes.size(), crc32(bytes)};
}

std::vector<std::string> checkLines(const Check& check) {
  std::vector<std::string> lines{kCheckHeader};
  for (int f = 0; f < 4; ++f) {
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", check[f].crc);
    lines.push_back(fileName(kSaveFiles[f]) + " " + num(static_cast<long long>(check[f].size)) +
                    " " + crc);
  }
  return lines;
}

std::optional<Check> parseCheck(const std::vector<std::string>& lines) {
  if (lines.size() != 5 || lines[0] != kCheckHeader) return std::nullopt;
  Check check;
  for (int f = 0; f < 4; ++f) {
    char name[32] = {};
    unsigned long long size = 0;
    unsigned int crc = 0;
    char rest = 0;
    const std::string& l = lines[static_cast<std::size_t>(f) + 1];
    // A count of 4 means text follows the checksum, and the name must be the one expected at this
    // position.
    if (std::sscanf(l.c_str(), "%31s %llu %8x%c", name, &size, &crc, &rest) != 3 ||
        fileName(kSaveFiles[f]) != name)
      return std::nullopt;
    check[static_cast<std::size_t>(f)] = {size, crc};
  }
  if (checkLines(check) != lines) return std::nullopt;  // written exactly as the game writes it
  return check;
}

SavePaths::SavePaths(const Game& game, const char* folderPath)
    : root(game.path(kCurrentFolder)),
      folder(game.path(folderPath)),
      shown(std::string(folderPath).substr(1)),
      check(folder + "/ID.sum"),
      checkWorking(check + ".txt") {
  for (int f = 0; f < 4; ++f) {
    file[f] = folder + "/" + fileName(kSaveFiles[f]);
    working[f] = workingName(file[f]);
  }
}

bool look(const SavePaths& p, const std::string& path, FileLook& out, std::string* error) {
  out = lookAt(path);
  if (!out.unknown()) return true;
  if (error) *error = p.told(out.error);
  return false;
}

bool readCheckFile(const SavePaths& p, const std::string& path, bool& present,
                   std::optional<Check>& check, std::string* error) {
  FileLook l;
  if (!look(p, path, l, error)) return false;
  present = l.present();
  check.reset();
  if (!present) return true;
  std::string why;
  bool refused = false;
  // With limits of 8 lines and 4096 bytes, a refused file still returns true: present, with no
  // check.
  const auto bytes = readFileBytes(path, &why, 8, 4096, &refused);
  if (!bytes && !refused) {
    if (error) *error = p.told(why);
    return false;
  }
  // Anything else the game did not write vouches for nothing.
  if (bytes)
    if (const auto lines = gbkLines(*bytes, nullptr)) check = parseCheck(*lines);
  return true;
}

bool holds(const SavePaths& p, const std::string& path, const CheckEntry& want, bool& yes,
           std::string* error) {
  yes = false;
  FileLook l;
  if (!look(p, path, l, error)) return false;
  // A size mismatch answers no without reading; the file is read only when its size matches.
  if (!l.regular || l.size != want.size) return true;
  std::string why;
  const auto bytes = readFileBytes(path, &why, kMaxLines);
  if (!bytes) {
    if (error) *error = p.told(why);
    return false;
  }
  yes = checkOf(*bytes) == want;
  return true;
}

}  // namespace thl::saves
