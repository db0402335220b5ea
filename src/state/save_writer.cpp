#include "state/save_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/record.h"
#include "platform/text.h"
#include "state/crc32.h"
#include "state/saves.h"
#include "state/text_memo.h"

namespace thl::saves {

namespace {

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

}  // namespace

bool bagWhole(const GameState& s) {
  const auto items = static_cast<std::size_t>(std::max<int>(s.BagItemCount, 0));
  const auto foods = static_cast<std::size_t>(std::max<int>(s.BagFoodCount, 0));
  return items <= s.BagItemName.size() && items <= s.BagItemInfo.size() &&
         foods <= s.BagFoodName.size() && foods <= s.BagFoodHunger.size() &&
         foods <= s.BagFoodThirst.size();
}

std::optional<std::string> unsaveable(const GameState& s) {
  std::vector<std::string> lines[4];
  std::string why;
  if (!saveLines(s, lines, &why)) return why;
  for (int f = 0; f < 4; ++f)
    if (!gbkBytes(lines[f], &why)) return fileName(kSaveFiles[f]) + " " + why + "。";
  return std::nullopt;
}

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

}  // namespace thl::saves
