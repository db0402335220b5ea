// Files of the game: looks at paths, GBK text files of CR LF lines, renames and removals, folders,
// flushing a folder to the disk, and the lock that keeps one game to a save folder. Every operation
// that can fail says so with a message; none fails quietly.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace thl {

// The operations a game's file work is made of, each one system call.
enum class FileOp {
  Open,
  Stat,
  Read,
  Write,
  Sync,
  Close,
  Rename,
  Remove,
  OpenFolder,
  SyncFolder,
  MakeFolder,
  Lock
};

// For tests: called before every file operation with the path it works on. A non-zero result
// makes that operation fail with that errno value; the hook may also end the process there, as a
// crash would. Null (the default) lets every operation through.
using FileHook = std::function<int(FileOp op, const std::string& path)>;
void setFileHook(FileHook hook);

// What a look at a path found. A look that fails (a disk error, no permission to look) is neither
// "there" nor "not there": it is Unknown, with the reason in `error`, and nothing may be decided on
// its strength.
struct FileLook {
  enum class Answer { Present, Absent, Unknown };
  Answer answer = Answer::Unknown;
  bool regular = false;  // present, and a plain file
  bool folder = false;   // present, and a folder
  unsigned long long size = 0;
  std::string error;

  bool present() const { return answer == Answer::Present; }
  bool absent() const { return answer == Answer::Absent; }
  bool unknown() const { return answer == Answer::Unknown; }
  bool isFile() const { return present() && regular; }
};
// One stat() of the path (symbolic links followed). A path one of whose folders is missing or is
// a file is absent.
FileLook lookAt(const std::string& path);

inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// The whole content of a file that is at most maxBytes long and holds at most maxLines lines (a
// line break after the last line is optional). Reading stops as soon as either is passed, so a
// huge file is refused quickly. A folder, an unreadable file or a failed read is an error, never
// an empty file. `refused` tells the two kinds of error apart: true when the file was refused for
// what it is (not a plain file, too long, too many lines), false when the system failed to open or
// read it.
std::optional<std::string> readFileBytes(
    const std::string& path, std::string* error,
    std::size_t maxLines = std::numeric_limits<std::size_t>::max(),
    std::size_t maxBytes = kMaxFileBytes, bool* refused = nullptr);

// readFileBytes without keeping the file: each piece is handed to `take` as it is read, under the
// same limits and with the same errors (a piece already taken may belong to a file refused
// later). `size`, when given, is set to the size the file said it had before the first piece.
bool readFilePieces(const std::string& path, std::string* error,
                    const std::function<void(std::string_view)>& take,
                    std::size_t maxLines = std::numeric_limits<std::size_t>::max(),
                    std::size_t maxBytes = kMaxFileBytes, bool* refused = nullptr,
                    std::size_t* size = nullptr);

// GBK text to UTF-8, converted whole, its line breaks kept. Fails (with the number of the line at
// fault) on text that is not GBK.
std::optional<std::string> gbkText(std::string_view bytes, std::string* error);
// The lines of a text, without their line breaks (CR LF, or a lone LF), as views into it; a line
// break after the last line is optional.
std::vector<std::string_view> textLines(std::string_view text);
// GBK text to UTF-8 lines. Lines end in CR LF (a lone LF is taken too); a line break after the last
// line is optional. Fails (with the number of the line at fault) on text that is not GBK.
std::optional<std::vector<std::string>> gbkLines(std::string_view bytes, std::string* error);

// UTF-8 lines as GBK bytes, each ended by CR LF; fails (with the line) on a character GBK cannot
// hold.
std::optional<std::string> gbkBytes(const std::vector<std::string>& lines, std::string* error);

// A file written piece by piece: open() creates or empties it, each write() hands its bytes to
// the system at once, finish() flushes them to the disk and closes it. Each says whether it
// worked (with error when not); after a failure the file is closed and the writer does nothing.
class FileWriter {
 public:
  FileWriter() = default;
  ~FileWriter();  // a file not finished is closed as it is
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool open(const std::string& path, std::string* error);
  bool write(std::string_view bytes, std::string* error);
  bool finish(std::string* error);

 private:
  bool giveUp(std::string* error, const std::string& what);
  int fd_ = -1;
  std::string path_;
};

// Creates or empties the file, writes the bytes, flushes them to the disk and closes it.
bool writeFileBytes(const std::string& path, std::string_view bytes, std::string* error);
// gbkBytes, then writeFileBytes.
bool writeGbkLines(const std::string& path, const std::vector<std::string>& lines,
                   std::string* error);

// Renames a file, replacing one that has the new name.
bool renameFile(const std::string& from, const std::string& to, std::string* error);
// Removes a file; a file that is not there is no error.
bool removeFile(const std::string& path, std::string* error);
// Flushes a folder's list of names (renames, new and removed files) to the disk.
bool syncFolder(const std::string& folder, std::string* error);

// An exclusive lock on a file, held for as long as the object lives and given up by the system
// when the process ends in any way, so that the lock of a game that was killed is free at once.
class FileLock {
 public:
  enum class Result { Taken, Held, Failed };  // Held: another open file holds it
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Creates the file if needed and tries to lock it without waiting.
  Result take(const std::string& path, std::string* error);
  bool held() const { return fd_ >= 0; }
  void release();

 private:
  int fd_ = -1;
};

// Whether a folder is there and files can be made in it: true, false (absent, not a folder, or
// not writable by this program), or nothing with the error when the look itself failed.
std::optional<bool> folderWritable(const std::string& folder, std::string* error);
// Makes a folder and every missing folder above it; one that is already there is no error.
bool makeFolders(const std::string& folder, std::string* error);

}  // namespace thl
