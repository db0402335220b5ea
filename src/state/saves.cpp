#include "state/saves.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/game.h"
#include "platform/record.h"
#include "platform/text.h"

namespace thl {

namespace {

namespace fs = std::filesystem;

// No file of a save holds more than 32,767 entries: one line more is already too many.
constexpr std::size_t kMaxLines = 32768;
constexpr const char* kCheckHeader = "拓荒录存档校验 1";

std::string workingName(const std::string& path) {
  return path.substr(0, path.rfind('.')) + ".txt";
}

std::string fileName(const char* savePath) {
  return std::string(savePath).substr(std::string(savePath).rfind('/') + 1);
}

// CRC-32 (the polynomial of zip and PNG), four bytes a step.
std::uint32_t crc32(std::string_view bytes) {
  static const auto table = [] {
    std::array<std::array<std::uint32_t, 256>, 4> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i)
      for (std::size_t k = 1; k < 4; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  for (; n >= 4; n -= 4, p += 4) {
    c ^= std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
    c = table[3][c & 0xFF] ^ table[2][(c >> 8) & 0xFF] ^ table[1][(c >> 16) & 0xFF] ^
        table[0][c >> 24];
  }
  for (; n > 0; --n, ++p) c = table[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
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

// The paths of one save.
struct SavePaths {
  explicit SavePaths(const Game& game)
      : folder(game.path("/memories")),
        check(game.path(kSaveCheckFile)),
        checkWorking(check + ".txt") {
    for (int f = 0; f < 4; ++f) {
      file[f] = game.path(kSaveFiles[f]);
      working[f] = workingName(file[f]);
    }
  }
  std::string folder, check, checkWorking;
  std::string file[4], working[4];
};

// The check file of the save, if there is one: nothing when there is none; an error when it is
// there but cannot be read or is not one the game wrote.
struct CheckFile {
  bool present = false;
  bool unreadable = false;  // there, but reading it failed
  std::optional<Check> check;
  std::string error;
};

CheckFile readCheckFile(const SavePaths& p) {
  CheckFile out;
  out.present = fileExists(p.check);
  if (!out.present) return out;
  std::string why;
  auto lines = readGbkLines(p.check, &why, 8);
  if (!lines) {
    out.error = "ID.sum：" + why;
    out.unreadable = true;
    return out;
  }
  out.check = parseCheck(*lines);
  if (!out.check) out.error = "ID.sum 的内容不对";
  return out;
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

// Finishes or clears what an earlier save left: a working file that the check file vouches for
// takes its ".qrsv" name (that save had been committed); any other working file is left over
// from a save that never was, and goes. False (with error) when the folder could not be put in
// order; the save that the check file names is then still whole under one of its names.
bool settle(const SavePaths& p, std::string* error) {
  const CheckFile cf = readCheckFile(p);
  // Unread, it cannot tell a committed working file from a stray one. (One the game did not write,
  // on the other hand, vouches for nothing.)
  if (cf.unreadable) {
    if (error) *error = cf.error;
    return false;
  }
  bool changed = false;
  if (fileExists(p.checkWorking)) {
    if (!removeFile(p.checkWorking, error)) return false;
    changed = true;
  }
  for (int f = 0; f < 4; ++f) {
    if (!fileExists(p.working[f])) continue;
    bool vouched = false;
    if (cf.check) {
      const CheckEntry& want = (*cf.check)[static_cast<std::size_t>(f)];
      std::error_code ec;
      const auto size = fs::file_size(fs::path(p.working[f]), ec);
      if (!ec && size == want.size) {
        const auto bytes = readFileBytes(p.working[f], error, kMaxLines);
        if (!bytes) return false;  // it may be the one: don't throw it away unread
        vouched = checkOf(*bytes) == want;
      }
    }
    if (vouched) {
      if (!renameFile(p.working[f], p.file[f], error)) return false;
    } else if (cf.present || fileExists(p.file[f])) {
      if (!removeFile(p.working[f], error)) return false;
    } else {
      continue;  // nothing of ours: left as it is
    }
    changed = true;
  }
  return !changed || syncFolder(p.folder, error);
}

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
void dropTrailingBlanks(std::vector<std::string>& lines) {
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos)
    lines.pop_back();
}

}  // namespace

SaveResult WriteSave(Game& game, std::string* error) {
  const SavePaths p(game);
  std::vector<std::string> lines[4];
  if (!saveLines(game.state, lines, error)) return SaveResult::NotSaved;
  std::string bytes[4];
  Check check;
  for (int f = 0; f < 4; ++f) {
    std::string why;
    auto gbk = gbkBytes(lines[f], &why);
    if (!gbk) {
      if (error) *error = fileName(kSaveFiles[f]) + " " + why + "。";
      return SaveResult::NotSaved;
    }
    bytes[f] = std::move(*gbk);
    check[static_cast<std::size_t>(f)] = checkOf(bytes[f]);
  }

  std::error_code ec;
  if (!fs::is_directory(fs::path(p.folder), ec)) {
    if (error) *error = "存档文件夹 memories 不存在。";
    return SaveResult::NotSaved;
  }
  for (const auto& target : p.file) {
    if (fileExists(target) && !fs::is_regular_file(fs::path(target), ec)) {
      if (error) *error = target + " 不是一个文件。";
      return SaveResult::NotSaved;
    }
  }
  auto notSaved = [&](const std::string& what, const std::string& why) {
    if (error) *error = what + "：" + why;
    clearWorking(p);
    return SaveResult::NotSaved;
  };
  std::string why;
  if (!settle(p, &why)) {
    if (error) *error = "无法整理存档文件夹：" + why;
    return SaveResult::NotSaved;
  }
  for (int f = 0; f < 4; ++f)
    if (!writeFileBytes(p.working[f], bytes[f], &why))
      return notSaved("无法写入 " + fileName(kSaveFiles[f]) + ".txt", why);
  if (!writeGbkLines(p.checkWorking, checkLines(check), &why))
    return notSaved("无法写入 ID.sum.txt", why);
  if (!syncFolder(p.folder, &why)) return notSaved("无法写入存档文件夹", why);
  // The new save becomes the save here, in one rename.
  if (!renameFile(p.checkWorking, p.check, &why)) return notSaved("无法替换 ID.sum", why);

  auto unfinished = [&](const std::string& what) {
    if (error) *error = what + "：" + why;
    return SaveResult::Unfinished;
  };
  if (!syncFolder(p.folder, &why)) return unfinished("无法写入存档文件夹");
  for (int f = 0; f < 4; ++f)
    if (!renameFile(p.working[f], p.file[f], &why))
      return unfinished("无法替换 " + fileName(kSaveFiles[f]));
  if (!syncFolder(p.folder, &why)) return unfinished("无法写入存档文件夹");
  return SaveResult::Saved;
}

void SaveGame(Game& game) {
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

SavePresence FindSave(Game& game) {
  const SavePaths p(game);
  const bool checked = fileExists(p.check);
  auto present = [&](int f) {
    return fileExists(p.file[f]) || (checked && fileExists(p.working[f]));
  };
  if (!present(0)) return SavePresence::None;
  for (int f = 1; f < 4; ++f)
    if (!present(f)) return SavePresence::Incomplete;
  return SavePresence::Whole;
}

bool ReadSave(Game& game, GameState& into, std::string* error) {
  const SavePaths p(game);
  const CheckFile cf = readCheckFile(p);
  if (!cf.error.empty()) {
    if (error) *error = cf.error;
    return false;
  }
  std::vector<std::string> lines[4];
  for (int f = 0; f < 4; ++f) {
    const auto idx = static_cast<std::size_t>(f);
    std::string why;
    std::optional<std::string> bytes;
    // A committed save whose working file has not taken its name yet.
    if (cf.check && fileExists(p.working[f])) {
      bytes = readFileBytes(p.working[f], &why, kMaxLines);
      if (bytes && checkOf(*bytes) != (*cf.check)[idx]) bytes.reset();
    }
    if (!bytes) {
      bytes = readFileBytes(p.file[f], &why, kMaxLines);
      if (bytes && cf.check && checkOf(*bytes) != (*cf.check)[idx]) {
        bytes.reset();
        why = "与 ID.sum 不符";
      }
    }
    auto read = bytes ? gbkLines(*bytes, &why) : std::nullopt;
    if (!read) {
      if (error) *error = std::string(kSaveFiles[f]) + "：" + why;
      return false;
    }
    lines[f] = std::move(*read);
    dropTrailingBlanks(lines[f]);
  }

  GameState s;  // the saved part, read here and handed over whole at the end
  auto damaged = [&](int f, std::size_t line) {
    if (error)
      *error = std::string(kSaveFiles[f]) + " 第" + num(static_cast<long long>(line + 1)) + "行";
    return false;
  };
  if (lines[0].size() != 1 || !readMainRecord(lines[0][0], s)) return damaged(0, 0);

  // The bag counts are 16-bit values.
  if (lines[1].size() > 32767) return damaged(1, 32767);
  s.BagItemName.assign(lines[1].size(), "");
  s.BagItemInfo.assign(lines[1].size(), "");
  for (std::size_t i = 0; i < lines[1].size(); ++i) {
    RecordReader r(lines[1][i]);
    if (!r.text(s.BagItemName[i]) || !r.text(s.BagItemInfo[i]) || !r.atEnd()) return damaged(1, i);
  }
  s.BagItemCount = lines[1].size();

  if (lines[2].size() > 32767) return damaged(2, 32767);
  s.BagFoodName.assign(lines[2].size(), "");
  s.BagFoodHunger.assign(lines[2].size(), 0);
  s.BagFoodThirst.assign(lines[2].size(), 0);
  for (std::size_t j = 0; j < lines[2].size(); ++j) {
    RecordReader r(lines[2][j]);
    if (!r.text(s.BagFoodName[j]) || !r.int16(s.BagFoodHunger[j]) || !r.int16(s.BagFoodThirst[j]) ||
        !r.atEnd())
      return damaged(2, j);
  }
  s.BagFoodCount = lines[2].size();

  // One line for every task of the catalogue.
  if (lines[3].size() != game.state.TaskTitle.size()) return damaged(3, lines[3].size());
  s.TaskDone.assign(lines[3].size(), false);
  s.TaskOpen.assign(lines[3].size(), false);
  for (std::size_t k = 0; k < lines[3].size(); ++k) {
    RecordReader r(lines[3][k]);
    bool done = false, open = false;
    if (!r.boolean(done) || !r.boolean(open) || !r.atEnd()) return damaged(3, k);
    s.TaskDone[k] = done;
    s.TaskOpen[k] = open;
  }
  takeSaved(s, into);
  return true;
}

bool ReadMemories(Game& game) {
  std::string error;
  if (!ReadSave(game, game.state, &error)) {
    game.msgBox("存档损坏！", "错误");
    return false;
  }
  return true;
}

}  // namespace thl
