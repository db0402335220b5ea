#include "state/food_table.h"

#include "platform/files.h"
#include "platform/game.h"
#include "platform/record.h"
#include "platform/text.h"

namespace thl {

namespace {

// A number field: a number with optional sign, optionally surrounded by blanks and nothing else; a
// fraction goes to the nearest whole number, halves to the even one. It must fit 16 bits.
bool parseGain(std::string_view field, Integer& out) {
  // The usual field, blanks and a whole number, read at once; anything else the careful way.
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  const bool negative = i < field.size() && field[i] == '-';
  if (negative || (i < field.size() && field[i] == '+')) ++i;
  const std::size_t digits = i;
  long long v = 0;
  while (i < field.size() && field[i] >= '0' && field[i] <= '9' && i - digits < 6)
    v = v * 10 + (field[i++] - '0');
  std::size_t end = i;
  while (end < field.size() && field[end] == ' ') ++end;
  if (i > digits && end == field.size() && (i == field.size() || field[i] == ' ')) {
    v = negative ? -v : v;
    if (v < Integer::kMin || v > Integer::kMax) return false;
    out = v;
    return true;
  }
  std::size_t used = 0;
  const auto n = leadingNumber(field, &used);
  if (!n || field.find_first_not_of(" \t", used) != std::string_view::npos) return false;
  if (*n < Integer::kMin || *n > Integer::kMax) return false;
  out = *n;
  return true;
}

// Where the columns of a row of the table begin, in bytes of its UTF-8 line: the hunger column
// (character 13), the thirst column's end (character 17) and the last four characters; and
// whether the line has the 20 characters it needs at least.
struct Columns {
  explicit Columns(std::string_view line) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < line.size() && chars < 20; ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
      if (chars == 12) hunger = i;
      if (chars == 16) hungerEnd = i;
      ++chars;
    }
    enough = chars >= 20;
    thirst = line.size();
    for (int n = 4; thirst > 0 && n > 0;) {
      --thirst;
      if ((static_cast<unsigned char>(line[thirst]) & 0xC0) != 0x80) --n;
    }
  }
  bool enough = false;
  std::size_t hunger = 0, hungerEnd = 0, thirst = 0;
};

}  // namespace

bool ReadFoodTable(const std::string& path, FoodRows& rows, std::string* error) {
  const std::string where = "食物表文件 " + path;
  const FileLook look = lookAt(path);
  if (look.absent()) {
    if (error) *error = "找不到" + where + "。";
    return false;
  }
  if (look.unknown()) {
    if (error) *error = "无法读取食物表：" + look.error + "。";
    return false;
  }
  std::string why;
  // The row count is a 16-bit value.
  auto bytes = readFileBytes(path, &why, 32766);
  if (!bytes) {
    if (error) *error = "无法读取食物表：" + why + "。";
    return false;
  }
  const auto text = gbkText(*bytes, &why);
  if (!text) {
    if (error) *error = where + " " + why + "。";
    return false;
  }
  const std::vector<std::string_view> lines = textLines(*text);
  FoodRows out;
  out.name.reserve(lines.size() + 1);
  out.hunger.reserve(lines.size() + 1);
  out.thirst.reserve(lines.size() + 1);
  out.name.emplace_back();
  out.hunger.push_back(0);
  out.thirst.push_back(0);
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const std::string_view line = lines[r];
    auto refuse = [&](const char* what) {
      if (error) *error = where + " 第" + num(static_cast<long long>(r + 1)) + "行" + what;
      return false;
    };
    const Columns at(line);
    Integer hunger = 0, thirst = 0;
    // Characters 1-20 at least: the name, the hunger and the thirst columns.
    if (!at.enough) return refuse("：一行至少要有20个字符（名字12个、饥饿值4个、口渴值4个）。");
    if (!parseGain(line.substr(at.hunger, at.hungerEnd - at.hunger), hunger))
      return refuse("：第13至16个字符应为饥饿值（-32768至32767的数字）。");
    if (!parseGain(line.substr(at.thirst), thirst))
      return refuse("：最后4个字符应为口渴值（-32768至32767的数字）。");
    const std::string_view name = line.substr(0, at.hunger);
    // Foods go into the bag and the bag into the saved game: its names must be ones it can hold.
    if (!fitsRecord(name)) return refuse("：名字中不能有双引号。");
    out.name.emplace_back(name);
    out.hunger.push_back(hunger);
    out.thirst.push_back(thirst);
  }
  rows = std::move(out);
  return true;
}

void ApplyFoodTable(GameState& s, FoodRows&& rows) {
  s.FoodCount = rows.name.size() - 1;
  s.FoodName = std::move(rows.name);
  s.FoodHunger = std::move(rows.hunger);
  s.FoodThirst = std::move(rows.thirst);
}

bool LoadFoodTable(Game& game) {
  FoodRows rows;
  std::string error;
  if (!ReadFoodTable(game.path(kFoodTablePath), rows, &error)) {
    game.msgBox(error, "错误");
    return false;
  }
  ApplyFoodTable(game.state, std::move(rows));
  return true;
}

}  // namespace thl
