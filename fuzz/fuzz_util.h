// What the fuzz targets share: a scratch program folder and the way a broken promise is reported.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/record.h"

namespace thl::fuzz {

namespace fs = std::filesystem;

// A round trip that does not come back, or a promise of a reader that is not kept: stops the run
// the way a crash does, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const std::string& why) {
  std::fprintf(stderr, "FUZZ FAILURE: %s\n", why.c_str());
  std::fflush(stderr);
  std::abort();
}

// True when the finding `id` is reported and not fixed yet: scripts/fuzz.sh lists the ids of
// fuzz/known-findings in THL_FUZZ_KNOWN, and a target lets an input that shows only such a
// finding pass, so that fuzzing goes on past it.
inline bool known(std::string_view id) {
  const char* list = std::getenv("THL_FUZZ_KNOWN");
  if (list == nullptr) return false;
  const std::string padded = "," + std::string(list) + ",";
  return padded.find("," + std::string(id) + ",") != std::string::npos;
}

// True when all that keeps a text read from a saved game from being written again is findings
// reported and not fixed yet: double quotes (unquoted-text-with-quote) or carriage returns
// (text-with-carriage-return).
inline bool misfitIsKnown(std::string text) {
  if (known("unquoted-text-with-quote")) std::erase(text, '"');
  if (known("text-with-carriage-return")) std::erase(text, '\r');
  return thl::fitsRecord(text);
}

// A program folder with an empty memories/ folder, one per process and reused by every run;
// in memory when /dev/shm is there, since saving flushes every file to the disk. libFuzzer ends a
// process without running destructors, so each process first removes the folders of those gone.
inline const fs::path& scratchFolder() {
  static const fs::path folder = [] {
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const std::string prefix = "thl-fuzz-";
    for (const auto& entry : fs::directory_iterator(base, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) != 0) continue;
      const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        fs::remove_all(entry.path(), ec);
    }
    const fs::path path = base / (prefix + std::to_string(::getpid()));
    fs::remove_all(path, ec);
    fs::create_directories(path / "memories");
    return path;
  }();
  return folder;
}

inline void writeBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write the scratch file " + file.string());
}

// The bytes of a text, for messages: printable ASCII as it is, everything else in \xNN.
inline std::string shown(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace thl::fuzz
