#include "state/saves.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/game.h"
#include "platform/record.h"
#include "platform/text.h"
#include "state/crc32.h"

namespace thl {

namespace {

// No file of a save holds more than 32,767 entries: one line more is already too many.
constexpr std::size_t kMaxLines = 32768;
constexpr const char* kCheckHeader = "拓荒录存档校验 1";

std::string workingName(const std::string& path) {
  return path.substr(0, path.rfind('.')) + ".txt";
}

std::string fileName(const char* savePath) {
  return std::string(savePath).substr(std::string(savePath).rfind('/') + 1);
}

// The size and checksum of each of the four files of one save.
struct CheckEntry {
  unsigned long long size = 0;
  std::uint32_t crc = 0;
  bool operator==(const CheckEntry&) const = default;
};
using Check = std::array<CheckEntry, 4>;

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
    if (std::sscanf(l.c_str(), "%31s %llu %8x%c", name, &size, &crc, &rest) != 3 ||
        fileName(kSaveFiles[f]) != name)
      return std::nullopt;
    check[static_cast<std::size_t>(f)] = {size, crc};
  }
  if (checkLines(check) != lines) return std::nullopt;  // written exactly as the game writes it
  return check;
}

constexpr const char* kCurrentFolder = "/memories";
constexpr const char* kBackupFolder = "/memories/backup";

// The names of one save: the four files and the check file, each with its working name. The
// current save lives in memories/, the one before it in memories/backup/.
struct SavePaths {
  SavePaths(const Game& game, const char* folderPath)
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
bool look(const SavePaths& p, const std::string& path, FileLook& out, std::string* error) {
  out = lookAt(path);
  if (!out.unknown()) return true;
  if (error) *error = p.told(out.error);
  return false;
}

// The check file at `path` (a save's, or its working name). False (with error) when it could not
// be looked at or read; otherwise
// `present` tells whether there is one, and `check` holds it when it is one the game wrote.
bool readCheckFile(const SavePaths& p, const std::string& path, bool& present,
                   std::optional<Check>& check, std::string* error) {
  FileLook l;
  if (!look(p, path, l, error)) return false;
  present = l.present();
  check.reset();
  if (!present) return true;
  std::string why;
  bool refused = false;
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

std::string mainRecord(const GameState& s) {
  RecordWriter w;
  w.number(s.Hunger).number(s.Thirst).number(s.Health).number(s.Power).number(s.Gold);
  w.text(s.PlayerName).number(s.Luck).number(s.CampDurability).number(s.Concealment);
  w.number(s.Survivors).number(s.CampLevel).number(s.Materials).number(s.Day).number(s.Hour);
  w.number(s.Minute).number(s.Level).number(s.Exp).boolean(s.SleptFlag).boolean(s.InBattle);
  w.number(s.KillCount).number(s.ExploreCount);
  for (Integer n : s.PlaceExplores) w.number(n);
  w.boolean(s.SoundOff);
  return w.line();
}

bool readMainRecord(const std::string& line, GameState& s) {
  RecordReader r(line);
  bool ok = r.int16(s.Hunger) && r.int16(s.Thirst) && r.int16(s.Health) && r.int16(s.Power) &&
            r.int32(s.Gold) && r.text(s.PlayerName) && r.int32(s.Luck) &&
            r.int16(s.CampDurability) && r.int16(s.Concealment) && r.int16(s.Survivors) &&
            r.int16(s.CampLevel) && r.int16(s.Materials) && r.int16(s.Day) && r.int16(s.Hour) &&
            r.int16(s.Minute) && r.int16(s.Level) && r.int16(s.Exp) && r.boolean(s.SleptFlag) &&
            r.boolean(s.InBattle) && r.int16(s.KillCount) && r.int16(s.ExploreCount);
  for (Integer& n : s.PlaceExplores) ok = ok && r.int16(n);
  return ok && r.boolean(s.SoundOff) && r.atEnd();
}

// The four files' lines for the state; false (with error) when a text cannot be written so that
// it reads back unchanged.
bool saveLines(const GameState& s, std::vector<std::string> (&files)[4], std::string* error) {
  auto refuse = [&](const char* what) {
    if (error) *error = what;
    return false;
  };
  if (!fitsRecord(s.PlayerName)) return refuse("名字中含有双引号或换行，无法保存。");
  files[0].push_back(mainRecord(s));
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max<int>(s.BagItemCount, 0)); ++i) {
    if (i >= s.BagItemName.size() || i >= s.BagItemInfo.size())
      return refuse("背包中的道具不完整，无法保存。");
    if (!fitsRecord(s.BagItemName[i]) || !fitsRecord(s.BagItemInfo[i]))
      return refuse("背包中的道具名称含有无法保存的字符。");
    files[1].push_back(RecordWriter().text(s.BagItemName[i]).text(s.BagItemInfo[i]).line());
  }
  for (std::size_t j = 0; j < static_cast<std::size_t>(std::max<int>(s.BagFoodCount, 0)); ++j) {
    if (j >= s.BagFoodName.size() || j >= s.BagFoodHunger.size() || j >= s.BagFoodThirst.size())
      return refuse("背包中的食物不完整，无法保存。");
    if (!fitsRecord(s.BagFoodName[j])) return refuse("背包中的食物名称含有无法保存的字符。");
    files[2].push_back(RecordWriter()
                           .text(s.BagFoodName[j])
                           .number(s.BagFoodHunger[j])
                           .number(s.BagFoodThirst[j])
                           .line());
  }
  for (std::size_t k = 0; k < s.TaskTitle.size(); ++k) {
    const bool done = k < s.TaskDone.size() && s.TaskDone[k];
    const bool open = k < s.TaskOpen.size() && s.TaskOpen[k];
    files[3].push_back(RecordWriter().boolean(done).boolean(open).line());
  }
  return true;
}

// A bag holds the same few names many times over: each text is converted once and remembered in a
// small table, found by its length and its first and last eight bytes. The texts it is given must
// outlive it. `Convert` is bool(std::string_view text, std::string& into), into empty.
template <class Convert>
class TextMemo {
 public:
  explicit TextMemo(Convert convert) : convert_(std::move(convert)) {}

  // Whether the text converts, with what it converts to (valid until the next call).
  bool convert(std::string_view t, const std::string*& out) {
    std::uint64_t head = 0, tail = 0;
    if (!t.empty()) std::memcpy(&head, t.data(), std::min<std::size_t>(t.size(), 8));
    if (t.size() > 8) std::memcpy(&tail, t.data() + t.size() - 8, 8);
    std::uint64_t key = (head ^ (tail * 0x9E3779B97F4A7C15u) ^ t.size()) * 0xFF51AFD7ED558CCDu;
    key ^= key >> 29;
    for (std::size_t probe = 0; probe < 8; ++probe) {
      Entry& e = entries_[(key + probe) % entries_.size()];
      if (!e.used) {
        e.used = true;
        e.text = t;
        e.ok = convert_(t, e.converted);
      }
      if (e.text == t) {
        out = &e.converted;
        return e.ok;
      }
    }
    // Too many texts to remember.
    scratch_.clear();
    out = &scratch_;
    return convert_(t, scratch_);
  }

 private:
  struct Entry {
    std::string_view text;
    std::string converted;
    bool ok = false;
    bool used = false;
  };
  Convert convert_;
  std::array<Entry, 256> entries_;
  std::string scratch_;
};

// Writes the records of one file of a save straight to the disk as GBK bytes, a piece at a time,
// checking them as they go: the same bytes saveLines and gbkBytes make, with no line or field of
// their own on the way and no more memory than one piece, however full the bag. ok() is false when
// a text cannot be saved as it is (a quote or a line break in it, a character GBK cannot hold):
// saveLines and gbkBytes then tell what is wrong.
class SaveEncoder {
 public:
  explicit SaveEncoder(FileWriter& file) : file_(file), piece_(new char[kPiece]) {
    cur_ = piece_.get();
    end_ = cur_ + kPiece;
  }
  SaveEncoder(const SaveEncoder&) = delete;
  SaveEncoder& operator=(const SaveEncoder&) = delete;

  SaveEncoder& text(std::string_view t) {
    separate();
    put('"');
    const std::string* bytes = nullptr;
    ok_ = gbk_.convert(t, bytes) && ok_;
    put(*bytes);
    put('"');
    return *this;
  }
  SaveEncoder& gbk(std::string_view bytes) {
    put(bytes);
    return *this;
  }
  SaveEncoder& number(long long v) {
    separate();
    room(24);
    cur_ = std::to_chars(cur_, cur_ + 24, v).ptr;
    return *this;
  }
  SaveEncoder& boolean(bool b) {
    separate();
    put(b ? "#TRUE#" : "#FALSE#");
    return *this;
  }
  void endLine() {
    put(CRLF);
    first_ = true;
  }
  bool ok() const { return ok_; }

  // Writes what is left and flushes the file to the disk; false (with error) when the file could
  // not be written. `sum` is the check of every byte written.
  bool finish(CheckEntry& sum, std::string* error) {
    flush();
    if (failed_ || !file_.finish(error)) {
      if (error && failed_) *error = why_;
      return false;
    }
    sum = {size_, crc_ ^ 0xFFFFFFFFu};
    return true;
  }

 private:
  static constexpr std::size_t kPiece = std::size_t{1} << 16;

  void separate() {
    if (!first_) put(',');
    first_ = false;
  }
  void room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cur_) < n) flush();
  }
  void put(char c) {
    room(1);
    *cur_++ = c;
  }
  void put(std::string_view bytes) {
    room(bytes.size());
    if (bytes.size() > kPiece) {  // a text longer than a piece goes as it is
      emit(bytes);
      return;
    }
    std::memcpy(cur_, bytes.data(), bytes.size());
    cur_ += bytes.size();
  }
  void flush() {
    emit(std::string_view(piece_.get(), static_cast<std::size_t>(cur_ - piece_.get())));
    cur_ = piece_.get();
  }
  void emit(std::string_view bytes) {
    if (bytes.empty() || failed_) return;
    crc_ = crc32More(crc_, bytes);
    size_ += bytes.size();
    failed_ = !file_.write(bytes, &why_);
  }
  static bool toGbk(std::string_view text, std::string& into) {
    return fitsRecord(text) && appendGbk(into, text);
  }
  FileWriter& file_;
  std::unique_ptr<char[]> piece_;  // left as it is until written: only what is used is touched
  char* cur_;
  char* end_;
  std::uint32_t crc_ = 0xFFFFFFFFu;
  unsigned long long size_ = 0;
  bool failed_ = false;
  std::string why_;
  TextMemo<decltype(&toGbk)> gbk_{&toGbk};  // the texts of the state, which outlive the encoder
  bool first_ = true;
  bool ok_ = true;
};

// Whether the bag's lists hold every entry its counts say.
bool bagWhole(const GameState& s) {
  const auto items = static_cast<std::size_t>(std::max<int>(s.BagItemCount, 0));
  const auto foods = static_cast<std::size_t>(std::max<int>(s.BagFoodCount, 0));
  return items <= s.BagItemName.size() && items <= s.BagItemInfo.size() &&
         foods <= s.BagFoodName.size() && foods <= s.BagFoodHunger.size() &&
         foods <= s.BagFoodThirst.size();
}

// Why a state cannot be saved as it is, told the careful way; nothing when it can.
std::optional<std::string> unsaveable(const GameState& s) {
  std::vector<std::string> lines[4];
  std::string why;
  if (!saveLines(s, lines, &why)) return why;
  for (int f = 0; f < 4; ++f)
    if (!gbkBytes(lines[f], &why)) return fileName(kSaveFiles[f]) + " " + why + "。";
  return std::nullopt;
}

// How writing a save's four files ended.
enum class Written { Done, Unsaveable, Failed };

// Writes the four files of a save to the given names, each straight from the state, with their
// checks. Unsaveable when something in the state cannot be saved (saveLines and gbkBytes tell
// what); Failed (with the file and the cause in error) when a file could not be
// written.
Written writeSaveFiles(const GameState& s, const std::string (&names)[4], Check& check,
                       std::string* error) {
  if (!fitsRecord(s.PlayerName) || !bagWhole(s)) return Written::Unsaveable;
  const auto items = static_cast<std::size_t>(std::max<int>(s.BagItemCount, 0));
  const auto foods = static_cast<std::size_t>(std::max<int>(s.BagFoodCount, 0));
  std::string main;  // the main record, exactly as mainRecord writes it
  if (!appendGbk(main, mainRecord(s))) return Written::Unsaveable;

  for (int f = 0; f < 4; ++f) {
    FileWriter file;
    if (!file.open(names[f], error)) return Written::Failed;
    SaveEncoder out(file);
    if (f == 0) {
      out.gbk(main).endLine();
    } else if (f == 1) {
      for (std::size_t i = 0; i < items && out.ok(); ++i)
        out.text(s.BagItemName[i]).text(s.BagItemInfo[i]).endLine();
    } else if (f == 2) {
      for (std::size_t j = 0; j < foods && out.ok(); ++j)
        out.text(s.BagFoodName[j]).number(s.BagFoodHunger[j]).number(s.BagFoodThirst[j]).endLine();
    } else {
      for (std::size_t k = 0; k < s.TaskTitle.size(); ++k)
        out.boolean(k < s.TaskDone.size() && s.TaskDone[k])
            .boolean(k < s.TaskOpen.size() && s.TaskOpen[k])
            .endLine();
    }
    if (!out.ok()) return Written::Unsaveable;
    if (!out.finish(check[static_cast<std::size_t>(f)], error)) return Written::Failed;
  }
  return Written::Done;
}

// Whether the file at `path` is there and holds exactly the bytes `want` names. False (with error)
// when a look or a read failed, and nothing can be said.
bool holds(const SavePaths& p, const std::string& path, const CheckEntry& want, bool& yes,
           std::string* error) {
  yes = false;
  FileLook l;
  if (!look(p, path, l, error)) return false;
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

// Finishes or clears what an earlier save left: a working file that the check file vouches for
// takes its ".qrsv" name (that save had been committed); any other working file is left over
// from a save that never was, and goes. False (with error) when the folder could not be put in
// order; the save that the check file names is then still whole under one of its names. Nothing
// is removed or renamed on the strength of a look or a read that failed.
bool settle(const SavePaths& p, std::string* error) {
  bool checkPresent = false;
  std::optional<Check> check;
  if (!readCheckFile(p, p.check, checkPresent, check, error)) return false;
  bool changed = false;
  FileLook l;
  if (!look(p, p.checkWorking, l, error)) return false;
  if (l.present()) {
    if (!removeFile(p.checkWorking, error)) return false;
    changed = true;
  }
  for (int f = 0; f < 4; ++f) {
    if (!look(p, p.working[f], l, error)) return false;
    if (l.absent()) continue;
    bool vouched = false;
    if (check && !holds(p, p.working[f], (*check)[static_cast<std::size_t>(f)], vouched, error))
      return false;  // it may be the one: don't throw it away unread
    if (vouched) {
      if (!renameFile(p.working[f], p.file[f], error)) return false;
    } else {
      FileLook saved;
      if (!checkPresent && !look(p, p.file[f], saved, error)) return false;
      if (!checkPresent && saved.absent()) continue;  // nothing of ours: left as it is
      if (!removeFile(p.working[f], error)) return false;
    }
    changed = true;
  }
  return !changed || syncFolder(p.folder, error);
}

// Finishes the move of a save to the backup that a save cut short after it had become the save
// left half-done: the check file of the one before waits in backup/ under its working name, its
// files partly moved there, partly still in memories/ beside the new save's working files. Until
// the move is done the backup is one save too old, and settling the save folder would throw the
// rest of the one before away. Nothing is done unless every file of both saves is found whole
// where it should be; false (with error) when a look, a read or a step failed, the move then
// still waiting as it was.
bool finishBackup(const SavePaths& p, const SavePaths& b, std::string* error) {
  // The check files of both saves, each only if the game wrote it.
  bool present = false;
  std::optional<Check> previous, current;
  if (!readCheckFile(b, b.checkWorking, present, previous, error)) return false;
  if (!previous) return true;
  if (!readCheckFile(p, p.check, present, current, error)) return false;
  // The same check in both: the save that wrote it never became the save.
  if (!current || *current == *previous) return true;
  bool moved[4] = {};
  for (std::size_t f = 0; f < 4; ++f) {
    bool yes = false;
    if (!holds(p, p.working[f], (*current)[f], yes, error)) return false;
    if (!yes) return true;
    if (!holds(b, b.working[f], (*previous)[f], moved[f], error)) return false;
    if (!moved[f] && !holds(p, p.file[f], (*previous)[f], yes, error)) return false;
    if (!moved[f] && !yes) return true;
  }
  std::string why;
  bool done = true;
  for (std::size_t f = 0; f < 4 && done; ++f)
    done = moved[f] || renameFile(p.file[f], b.working[f], &why);
  done = done && syncFolder(p.folder, &why) && syncFolder(b.folder, &why) &&
         renameFile(b.checkWorking, b.check, &why) && syncFolder(b.folder, &why);
  if (!done && error) *error = p.told(why);
  return done;
}

// Removes the working files of a save that did not happen (none of them is part of any save).
void clearWorking(const SavePaths& p) {
  for (const auto& w : p.working) removeFile(w, nullptr);
  removeFile(p.checkWorking, nullptr);
}

// Hands the values a save holds from one state to another; the rest of `to` stays.
void takeSaved(GameState& from, GameState& to) {
  to.Hunger = from.Hunger;
  to.Thirst = from.Thirst;
  to.Health = from.Health;
  to.Power = from.Power;
  to.Gold = from.Gold;
  to.PlayerName = std::move(from.PlayerName);
  to.Luck = from.Luck;
  to.CampDurability = from.CampDurability;
  to.Concealment = from.Concealment;
  to.Survivors = from.Survivors;
  to.CampLevel = from.CampLevel;
  to.Materials = from.Materials;
  to.Day = from.Day;
  to.Hour = from.Hour;
  to.Minute = from.Minute;
  to.Level = from.Level;
  to.Exp = from.Exp;
  to.SleptFlag = from.SleptFlag;
  to.InBattle = from.InBattle;
  to.KillCount = from.KillCount;
  to.ExploreCount = from.ExploreCount;
  to.PlaceExplores = from.PlaceExplores;
  to.SoundOff = from.SoundOff;
  to.BagItemName = std::move(from.BagItemName);
  to.BagItemInfo = std::move(from.BagItemInfo);
  to.BagItemCount = from.BagItemCount;
  to.BagFoodName = std::move(from.BagFoodName);
  to.BagFoodHunger = std::move(from.BagFoodHunger);
  to.BagFoodThirst = std::move(from.BagFoodThirst);
  to.BagFoodCount = from.BagFoodCount;
  to.TaskDone = std::move(from.TaskDone);
  to.TaskOpen = std::move(from.TaskOpen);
}

// Drops blank lines after the last record: they are harmless.
void dropTrailingBlanks(std::vector<std::string_view>& lines) {
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string_view::npos)
    lines.pop_back();
}

// What reading a save's files found.
enum class Found {
  Whole,      // every file read, and the check file vouches for each (or there is none)
  Unmatched,  // every file read, but the check file vouches for some of them not, or is damaged
  Missing,    // a file is not there
  Refused,    // a file is not a plain file, or too large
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

// One file of a save: its check, and its bytes when they are to be kept (otherwise each piece is
// checked as it is read and let go, so a save's size in memory is never needed for it).
bool readSaveFile(const std::string& path, bool keep, std::string& bytes, CheckEntry& sum,
                  std::string* why, bool* refused) {
  if (keep) {
    auto read = readFileBytes(path, why, kMaxLines, kMaxFileBytes, refused);
    if (!read) return false;
    bytes = std::move(*read);
    sum = checkOf(bytes);
    return true;
  }
  std::uint32_t crc = 0xFFFFFFFFu;
  unsigned long long size = 0;
  const auto take = [&](std::string_view piece) {
    crc = crc32More(crc, piece);
    size += piece.size();
  };
  if (!readFilePieces(path, why, take, kMaxLines, kMaxFileBytes, refused)) return false;
  sum = {size, crc ^ 0xFFFFFFFFu};
  return true;
}

// Reads the four files of a save with their checks; `keep` false keeps the checks only (every
// entry of `sums` is then set, and no bytes).
Found readSaveBytes(const SavePaths& p, SaveBytes& out, std::string* error, bool keep = true) {
  if (!readCheckFile(p, p.check, out.checked, out.check, error)) return Found::Unreadable;
  bool matched = true;
  for (int f = 0; f < 4; ++f) {
    const auto idx = static_cast<std::size_t>(f);
    std::string why;
    bool refused = false;
    FileLook l;
    // A committed save whose working file has not taken its name yet.
    if (out.check) {
      if (!look(p, p.working[f], l, error)) return Found::Unreadable;
      if (l.present()) {
        std::string bytes;
        CheckEntry sum;
        const bool read = readSaveFile(p.working[f], keep, bytes, sum, &why, &refused);
        if (!read && !refused) {
          if (error) *error = p.told(why);
          return Found::Unreadable;
        }
        if (read && sum == (*out.check)[idx]) {
          out.bytes[f] = std::move(bytes);
          out.sums[f] = sum;
          continue;
        }
      }
    }
    if (!look(p, p.file[f], l, error)) return Found::Unreadable;
    if (l.absent()) {
      if (error) *error = p.name(p.file[f]) + " 不存在";
      return Found::Missing;
    }
    CheckEntry sum;
    if (!readSaveFile(p.file[f], keep, out.bytes[f], sum, &why, &refused)) {
      if (error) *error = p.told(why);
      return refused ? Found::Refused : Found::Unreadable;
    }
    out.sums[f] = sum;
    if (out.checked && (!out.check || sum != (*out.check)[idx])) {
      if (matched && error) *error = p.name(p.file[f]) + " 与 " + p.name(p.check) + " 不符";
      matched = false;
    }
  }
  return matched ? Found::Whole : Found::Unmatched;
}

// The records of a save's four files from their lines, into `s`; `decode` makes the state's text
// of a text field's bytes. False, with the file and line at fault, when a record does not read.
template <class Decode>
bool parseRecords(const std::vector<std::string_view> (&lines)[4], std::size_t tasks, GameState& s,
                  const Decode& decode, int& badFile, std::size_t& badLine) {
  auto damaged = [&](int f, std::size_t line) {
    badFile = f;
    badLine = line;
    return false;
  };
  std::string main;
  if (lines[0].size() != 1 || !decode(lines[0][0], main) || !readMainRecord(main, s))
    return damaged(0, 0);

  std::string_view field;
  auto text = [&](RecordReader& r, std::string& out) {
    return r.textBytes(field) && decode(field, out);
  };
  // The bag counts are 16-bit values.
  if (lines[1].size() > 32767) return damaged(1, 32767);
  s.BagItemName.assign(lines[1].size(), "");
  s.BagItemInfo.assign(lines[1].size(), "");
  for (std::size_t i = 0; i < lines[1].size(); ++i) {
    RecordReader r(lines[1][i]);
    if (!text(r, s.BagItemName[i]) || !text(r, s.BagItemInfo[i]) || !r.atEnd())
      return damaged(1, i);
  }
  s.BagItemCount = lines[1].size();

  if (lines[2].size() > 32767) return damaged(2, 32767);
  s.BagFoodName.assign(lines[2].size(), "");
  s.BagFoodHunger.assign(lines[2].size(), 0);
  s.BagFoodThirst.assign(lines[2].size(), 0);
  for (std::size_t j = 0; j < lines[2].size(); ++j) {
    RecordReader r(lines[2][j]);
    if (!text(r, s.BagFoodName[j]) || !r.int16(s.BagFoodHunger[j]) ||
        !r.int16(s.BagFoodThirst[j]) || !r.atEnd())
      return damaged(2, j);
  }
  s.BagFoodCount = lines[2].size();

  // One line for every task of the catalogue.
  if (lines[3].size() != tasks) return damaged(3, lines[3].size());
  s.TaskDone.assign(lines[3].size(), false);
  s.TaskOpen.assign(lines[3].size(), false);
  for (std::size_t k = 0; k < lines[3].size(); ++k) {
    RecordReader r(lines[3][k]);
    bool done = false, open = false;
    if (!r.boolean(done) || !r.boolean(open) || !r.atEnd()) return damaged(3, k);
    s.TaskDone[k] = done;
    s.TaskOpen[k] = open;
  }
  return true;
}

// The saved part of a game from the bytes of its four files, into `s`; false (with the file and
// line at fault) when a file is not GBK or a field does not fit.
bool parseSave(const SavePaths& p, const SaveBytes& in, std::size_t tasks, GameState& s,
               std::string* error) {
  int badFile = 0;
  std::size_t badLine = 0;
  {
    // Read where the bytes lie: every character of the record syntax is ASCII, which GBK keeps
    // as it is and never uses inside a character of its own, so each text field is converted
    // alone and no file is ever held a second time as UTF-8.
    std::vector<std::string_view> lines[4];
    for (int f = 0; f < 4; ++f) {
      lines[f] = textLines(in.bytes[f]);
      dropTrailingBlanks(lines[f]);
    }
    const auto toUtf8 = [](std::string_view bytes, std::string& into) {
      return gbkToUtf8(bytes, into);
    };
    TextMemo<decltype(toUtf8)> memo(toUtf8);
    const auto fromGbk = [&memo](std::string_view bytes, std::string& out) {
      const std::string* text = nullptr;
      if (!memo.convert(bytes, text)) return false;
      out = *text;
      return true;
    };
    if (parseRecords(lines, tasks, s, fromGbk, badFile, badLine)) return true;
  }
  // Something does not read: each file converted whole says what (a text that is not GBK is told
  // by its line before any record is).
  std::string text[4];
  std::vector<std::string_view> lines[4];
  for (int f = 0; f < 4; ++f) {
    std::string why;
    auto read = gbkText(in.bytes[f], &why);
    if (!read) {
      if (error) *error = p.name(p.file[f]) + "：" + why;
      return false;
    }
    text[f] = std::move(*read);
    lines[f] = textLines(text[f]);
    dropTrailingBlanks(lines[f]);
  }
  const auto asIs = [](std::string_view bytes, std::string& out) {
    out.assign(bytes);
    return true;
  };
  if (parseRecords(lines, tasks, s, asIs, badFile, badLine)) return true;
  if (error)
    *error = p.name(p.file[badFile]) + " 第" + num(static_cast<long long>(badLine + 1)) + "行";
  return false;
}

// Reads one save (the current one or the backup) and, when it is Whole or Unmatched, hands what it
// holds to `into`.
Found readSave(Game& game, const char* folder, GameState& into, std::string* error) {
  const SavePaths p(game, folder);
  SaveBytes bytes;
  const Found found = readSaveBytes(p, bytes, error);
  if (found != Found::Whole && found != Found::Unmatched) return found;
  GameState s;  // the saved part, read here and handed over whole at the end
  std::string why;
  if (!parseSave(p, bytes, game.state.TaskTitle.size(), s, &why)) {
    if (error) *error = why;
    return Found::Refused;
  }
  takeSaved(s, into);
  return found;
}

// The check of the current save when it may become the backup: a save that the check file
// vouches for, or one without a check file (or with another one) that reads whole, unless the
// backup is one that its own check file vouches for: files that no check file vouched for (copied
// back by hand, or damaged so that they still read) never take the place of a whole backup.
// Nothing when there is no such save; false (with error) when it could not be told.
bool backupCandidate(Game& game, const SavePaths& p, const SavePaths& b, std::optional<Check>& out,
                     std::string* error) {
  out.reset();
  // Only checked first: a save that its check file vouches for is never held in memory here.
  SaveBytes bytes;
  Found found = readSaveBytes(p, bytes, error, false);
  if (found == Found::Unreadable) return false;
  const bool vouched = found == Found::Whole && bytes.checked;
  if (found == Found::Unmatched || (found == Found::Whole && !bytes.checked)) {
    // One that must be read whole to be told apart from a damaged one.
    bytes = SaveBytes();
    found = readSaveBytes(p, bytes, error);
    if (found == Found::Unreadable) return false;
  }
  if (found != Found::Whole && found != Found::Unmatched) return true;  // the backup stays
  if (!vouched) {
    GameState scratch;
    if (!parseSave(p, bytes, game.state.TaskTitle.size(), scratch, nullptr)) return true;
    SaveBytes backup;
    const Found kept = readSaveBytes(b, backup, error, false);
    if (kept == Found::Unreadable) return false;
    if (kept == Found::Whole && backup.checked) return true;
  }
  Check check;
  for (std::size_t f = 0; f < 4; ++f) check[f] = bytes.sums[f];
  out = check;
  return true;
}

// Why the game must not be saved, if it must not.
std::optional<std::string> refusal(const Game& game) {
  if (!game.savingRefused().empty()) return game.savingRefused();
  const GameState& s = game.state;
  if (s.Health < 1 && !s.InBattle) return "幸存者的健康值已经归零，无法保存游戏。";
  return std::nullopt;
}

// The question for a save whose files the check file does not vouch for: damaged so that they
// still read, or copied back by hand, which the game cannot tell apart.
std::string unvouchedQuestion(const std::string& ask) {
  return std::string(
             "存档文件与校验文件 ID.sum 记录的不一致，可能已经损坏，也可能是从别处复制"
             "回来的。") +
         CRLF + ask;
}

constexpr const char* kOfferBackup = "找到了上一次保存的完整存档（备份），是否载入备份？";

}  // namespace

SaveResult WriteSave(Game& game, std::string* error) {
  if (const auto why = refusal(game)) {
    if (error) *error = *why;
    return SaveResult::NotSaved;
  }
  const SavePaths p(game, kCurrentFolder), b(game, kBackupFolder);
  // What can be told at once is told before anything on the disk is looked at.
  if (!fitsRecord(game.state.PlayerName) || !bagWhole(game.state)) {
    if (error) *error = unsaveable(game.state).value_or("");
    return SaveResult::NotSaved;
  }

  // The folders and the names of the save must be what they seem before anything changes. What
  // the file layer says names the file and the cause.
  std::string why;
  auto refuse = [&](const std::string& what) {
    if (error) *error = p.told(what) + "。";
    return SaveResult::NotSaved;
  };
  FileLook l;
  if (!look(p, p.folder, l, &why)) return refuse(why);
  if (l.absent()) return refuse("存档文件夹 memories 不存在");
  if (!l.folder) return refuse("memories 不是一个文件夹");
  for (const auto& target : p.file) {
    if (!look(p, target, l, &why)) return refuse(why);
    if (l.present() && !l.regular) return refuse(p.name(target) + " 不是一个文件");
  }
  if (!look(b, b.folder, l, &why)) return refuse(why);
  const bool backupFolder = l.present();
  if (backupFolder && !l.folder) return refuse(b.shown + " 不是一个文件夹");
  // What an earlier save left is finished or cleared first: the move to the backup, then the
  // names of the save, then those of the backup.
  if (backupFolder && !finishBackup(p, b, &why)) return refuse(why);
  if (!settle(p, &why)) return refuse(why);
  if (backupFolder && !settle(b, &why)) return refuse(why);
  // The save on the disk now becomes the backup once the new one has taken its place.
  std::optional<Check> previous;
  if (!backupCandidate(game, p, b, previous, &why)) return refuse(why);

  auto notSaved = [&] {
    if (error) *error = p.told(why) + "。";
    clearWorking(p);
    removeFile(b.checkWorking, nullptr);
    return SaveResult::NotSaved;
  };
  Check check;
  switch (writeSaveFiles(game.state, p.working, check, &why)) {
    case Written::Done:
      break;
    case Written::Failed:
      return notSaved();
    case Written::Unsaveable:
      clearWorking(p);
      if (error) *error = unsaveable(game.state).value_or("背包中有无法保存的文字。");
      return SaveResult::NotSaved;
  }
  if (!writeGbkLines(p.checkWorking, checkLines(check), &why)) return notSaved();
  if (previous) {
    if (!backupFolder && !makeFolders(b.folder, &why)) return notSaved();
    if (!writeGbkLines(b.checkWorking, checkLines(*previous), &why)) return notSaved();
  }
  // Every file of the new save, and the check of the one that moves to the backup, on the disk.
  if (!syncFolder(p.folder, &why)) return notSaved();
  if (previous && !syncFolder(b.folder, &why)) return notSaved();
  // The new save becomes the save here, in one rename.
  if (!renameFile(p.checkWorking, p.check, &why)) return notSaved();

  auto unfinished = [&] {
    if (error) *error = p.told(why) + "。";
    return SaveResult::Unfinished;
  };
  if (!syncFolder(p.folder, &why)) return unfinished();
  if (previous) {
    // The previous save moves to the backup's working names, and becomes the backup in one rename
    // of its check file; until then the backup is the one before, and the next save finishes the
    // move.
    for (int f = 0; f < 4; ++f)
      if (!renameFile(p.file[f], b.working[f], &why)) return unfinished();
    if (!syncFolder(p.folder, &why) || !syncFolder(b.folder, &why)) return unfinished();
    if (!renameFile(b.checkWorking, b.check, &why)) return unfinished();
    if (!syncFolder(b.folder, &why)) return unfinished();
    for (int f = 0; f < 4; ++f)
      if (!renameFile(b.working[f], b.file[f], &why)) return unfinished();
    if (!syncFolder(b.folder, &why)) return unfinished();
  }
  for (int f = 0; f < 4; ++f)
    if (!renameFile(p.working[f], p.file[f], &why)) return unfinished();
  if (!syncFolder(p.folder, &why)) return unfinished();
  return SaveResult::Saved;
}

void SaveGame(Game& game) {
  // A survivor who has died is not saved: the death follows when the game goes on.
  if (const auto why = refusal(game)) {
    game.msgBox(*why + CRLF + "之前的存档没有改动。", "错误");
    return;
  }
  if (game.msgBox("若已经有存档将会覆盖之前的存档，是否确认保存游戏？", "提示", Buttons::YesNo) !=
      Answer::Yes)
    return;
  std::string error;
  switch (WriteSave(game, &error)) {
    case SaveResult::Saved:
      game.msgBox("游戏保存成功", "提示");
      break;
    case SaveResult::NotSaved:
      game.msgBox("保存失败：" + error + CRLF + "之前的存档没有改动。", "错误");
      break;
    case SaveResult::Unfinished:
      game.msgBox(
          "保存时出错：" + error + CRLF + "这次的存档已经完整写入，下次载入游戏时会载入它。",
          "错误");
      break;
  }
}

SavePresence FindSave(Game& game, std::string* error) {
  const SavePaths p(game, kCurrentFolder);
  FileLook l;
  if (!look(p, p.check, l, error)) return SavePresence::Unreadable;
  const bool checked = l.present();
  // 0: absent, 1: present, -1: could not tell.
  auto present = [&](int f) {
    if (!look(p, p.file[f], l, error)) return -1;
    if (l.present()) return 1;
    if (!checked) return 0;
    if (!look(p, p.working[f], l, error)) return -1;
    return l.present() ? 1 : 0;
  };
  int first = present(0);
  if (first < 0) return SavePresence::Unreadable;
  if (first == 0) return SavePresence::None;
  for (int f = 1; f < 4; ++f) {
    const int here = present(f);
    if (here < 0) return SavePresence::Unreadable;
    if (here == 0) return SavePresence::Incomplete;
  }
  return SavePresence::Whole;
}

bool ReadSave(Game& game, GameState& into, std::string* error, SaveSlot slot) {
  GameState s;
  const Found found =
      readSave(game, slot == SaveSlot::Current ? kCurrentFolder : kBackupFolder, s, error);
  if (found != Found::Whole) return false;
  takeSaved(s, into);
  return true;
}

bool BackupToOffer(Game& game) {
  GameState s;
  std::string error;
  switch (readSave(game, kBackupFolder, s, &error)) {
    case Found::Whole:
      return true;
    case Found::Unreadable:
      game.msgBox("无法读取备份：" + error, "错误");
      return false;
    default:
      return false;
  }
}

bool ReadBackup(Game& game) {
  GameState s;
  std::string error;
  switch (readSave(game, kBackupFolder, s, &error)) {
    case Found::Whole:
      break;
    case Found::Unreadable:
      game.msgBox("无法读取备份：" + error, "错误");
      return false;
    default:
      return false;
  }
  if (game.msgBox(kOfferBackup, "提示", Buttons::YesNo) != Answer::Yes) return false;
  takeSaved(s, game.state);
  return true;
}

bool ReadMemories(Game& game) {
  std::string error;
  GameState s;
  switch (readSave(game, kCurrentFolder, s, &error)) {
    case Found::Whole:
      break;
    case Found::Unmatched: {
      // The whole backup is offered first; the files no check file vouches for are loaded only
      // when the player chooses them.
      GameState backup;
      std::string why;
      const Found found = readSave(game, kBackupFolder, backup, &why);
      if (found == Found::Whole) {
        if (game.msgBox(unvouchedQuestion(kOfferBackup), "提示", Buttons::YesNo) == Answer::Yes) {
          takeSaved(backup, game.state);
          return true;
        }
        if (game.msgBox("是否仍然载入这个与校验文件不一致的存档？", "提示", Buttons::YesNo) !=
            Answer::Yes)
          return false;
        break;
      }
      if (found == Found::Unreadable) game.msgBox("无法读取备份：" + why, "错误");
      if (game.msgBox(unvouchedQuestion("是否仍然载入这个存档？"), "提示", Buttons::YesNo) !=
          Answer::Yes)
        return false;
      break;
    }
    case Found::Unreadable:
      game.msgBox("无法读取存档：" + error, "错误");
      return ReadBackup(game);
    case Found::Missing:
    case Found::Refused:
      game.msgBox("存档损坏！", "错误");
      return ReadBackup(game);
  }
  takeSaved(s, game.state);
  return true;
}

}  // namespace thl
