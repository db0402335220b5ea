// Files of the game: existence, and GBK text files of CR LF lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace thl {

bool fileExists(const std::string& path);

// Reads a GBK text file as UTF-8 lines. Lines end in CR LF (a lone LF is taken too); a line break
// after the last line is optional. On failure returns nothing and sets error (with the line
// number when a line is not valid GBK).
std::optional<std::vector<std::string>> readGbkLines(const std::string& path, std::string* error);

// Writes UTF-8 lines as GBK, each ended by CR LF, and flushes them to the disk. Fails (with
// error) when the file cannot be written or a line has a character GBK cannot hold.
bool writeGbkLines(const std::string& path, const std::vector<std::string>& lines,
                   std::string* error);

}  // namespace thl
