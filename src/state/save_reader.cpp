#include "state/save_reader.h"

#include <vector>

#include "platform/files.h"
#include "platform/game.h"
#include "platform/record.h"
#include "platform/text.h"
#include "state/crc32.h"
#include "state/saves.h"
#include "state/text_memo.h"

namespace thl {
namespace saves {

namespace {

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

// Drops blank lines after the last record: they are harmless.
void dropTrailingBlanks(std::vector<std::string_view>& lines) {
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string_view::npos)
    lines.pop_back();
}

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

}  // namespace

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

Found readSaveBytes(const SavePaths& p, SaveBytes& out, std::string* error, bool keep) {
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

}  // namespace saves

using namespace saves;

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

}  // namespace thl
