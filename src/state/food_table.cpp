#include "state/food_table.h"

#include "platform/files.h"
#include "platform/game.h"
#include "platform/record.h"
#include "platform/text.h"

namespace thl {

namespace {

// A number field: a number with optional sign, optionally surrounded by blanks and nothing else; a
// fraction goes to the nearest whole number, halves to the even one. It must fit 16 bits.
bool parseGain(const std::string& field, Integer& out) {
  std::size_t used = 0;
  const auto v = leadingNumber(field, &used);
  if (!v || field.find_first_not_of(" \t", used) != std::string::npos) return false;
  if (*v < Integer::kMin || *v > Integer::kMax) return false;
  out = *v;
  return true;
}

}  // namespace

bool ReadFoodTable(const std::string& path, FoodRows& rows, std::string* error) {
  const std::string where = "食物表文件 " + path;
  const FileLook look = lookAt(path);
  if (look.absent()) {
    if (error) *error = "找不到" + where + "。";
    return false;
  }
  if (look.unknown()) {
    if (error) *error = where + " 无法读取：" + look.error + "。";
    return false;
  }
  std::string why;
  auto lines = readGbkLines(path, &why, 32766);  // the row count is a 16-bit value
  if (!lines) {
    if (error) *error = where + " 无法读取：" + why + "。";
    return false;
  }
  FoodRows out;
  out.name.reserve(lines->size() + 1);
  out.hunger.reserve(lines->size() + 1);
  out.thirst.reserve(lines->size() + 1);
  out.name.emplace_back();
  out.hunger.push_back(0);
  out.thirst.push_back(0);
  for (std::size_t r = 0; r < lines->size(); ++r) {
    const std::string& line = (*lines)[r];
    const std::string at = where + " 第" + num(static_cast<long long>(r + 1)) + "行";
    Integer hunger = 0, thirst = 0;
    // Characters 1-20 at least: the name, the hunger and the thirst columns.
    if (charCount(line) < 20) {
      if (error) *error = at + "：一行至少要有20个字符（名字12个、饥饿值4个、口渴值4个）。";
      return false;
    }
    if (!parseGain(charSub(line, 12, 4), hunger)) {
      if (error) *error = at + "：第13至16个字符应为饥饿值（-32768至32767的数字）。";
      return false;
    }
    if (!parseGain(charRight(line, 4), thirst)) {
      if (error) *error = at + "：最后4个字符应为口渴值（-32768至32767的数字）。";
      return false;
    }
    std::string name = charSub(line, 0, 12);
    // Foods go into the bag and the bag into the saved game: its names must be ones it can hold.
    if (!fitsRecord(name)) {
      if (error) *error = at + "：名字中不能有双引号。";
      return false;
    }
    out.name.push_back(std::move(name));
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
