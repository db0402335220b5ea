// Writes the first inputs of the fuzz targets, built from the games and files the core tests use:
//   make_seeds <folder>   fills <folder>/save, food_table, gbk and record.
// The saved games are written by WriteSave itself, so they follow the saved game as it is now.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "camp/tasks.h"
#include "platform/game.h"
#include "platform/headless_host.h"
#include "platform/text.h"
#include "player/items.h"
#include "state/saves.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "make_seeds: %s\n", why.c_str());
  std::exit(1);
}

void put(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) die("cannot write " + file.string());
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string gbk(const std::string& text) {
  auto g = thl::utf8ToGbk(text);
  if (!g) die("no GBK for " + text);
  return *g;
}

// GBK lines ended by CR LF, as the game writes its files.
std::string gbkLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += gbk(l) + "\r\n";
  return out;
}

// A food-table line: the name filled to 12 characters, then two 4-character numbers.
std::string foodLine(const std::string& name, const std::string& hunger,
                     const std::string& thirst) {
  return name + std::string(12 - thl::charCount(name), ' ') + hunger + thirst;
}

// The saved game of the game's state, as one input of the save target: the four files and the
// check file joined by 0xFF.
std::string savedGame(thl::Game& game) {
  std::string error;
  if (thl::WriteSave(game, &error) != thl::SaveResult::Saved) die("cannot save: " + error);
  std::string out;
  for (std::size_t f = 0; f < std::size(thl::kSaveFiles); ++f) {
    if (f > 0) out += '\xff';
    out += readAll(game.path(thl::kSaveFiles[f]));
  }
  return out + '\xff' + readAll(game.path(thl::kSaveCheckFile));
}

void saveSeeds(const fs::path& out, const fs::path& scratch) {
  thl::HeadlessHost host;
  thl::Game game(host, scratch);
  thl::GameState& s = game.state;
  thl::BuildItems(s);
  thl::BuildTasks(s);
  thl::Empet(s);
  s.PlayerName = "小明";
  const std::string newGame = savedGame(game);
  put(out / "new-game", newGame);

  // Every field a different value, props and foods in the bag, tasks done and open.
  for (int index : {0, 13}) {
    s.BagItemName.push_back(s.ItemName[static_cast<std::size_t>(index)]);
    s.BagItemInfo.push_back(s.ItemInfo[static_cast<std::size_t>(index)]);
    ++s.BagItemCount;
  }
  const struct {
    const char* name;
    std::int16_t hunger, thirst;
  } foods[] = {
      {"精*面包          ", 30, 7}, {"良*可乐          ", 10, -80}, {"优*烤全鸡        ", 192, 24}};
  for (const auto& f : foods) {
    s.BagFoodName.push_back(f.name);
    s.BagFoodHunger.push_back(f.hunger);
    s.BagFoodThirst.push_back(f.thirst);
    ++s.BagFoodCount;
  }
  s.Gold = 123456;
  s.Hunger = -250;
  s.Health = 1300;
  s.Luck = -7;
  s.Hour = 23;
  s.Minute = 59;
  s.SleptFlag = true;
  s.SoundOff = true;
  s.PlaceExplores = {3, 2, 1, 4, 0};
  s.TaskDone[0] = true;
  s.TaskOpen[1] = true;
  put(out / "full-bag", savedGame(game));

  // Damaged saves the reader refuses: a main record a field short, and one too long.
  const std::string tail = newGame.substr(newGame.find('\xff'));
  put(out / "short-record", "1000,1000\r\n" + tail);
  put(out / "long-record",
      gbk("1000,1000,1000,1,0,\"a\",1,1000,0,0,1,0,1,8,0,1,0,#FALSE#,#FALSE#,0,0,0,0,0,0,0,"
          "#FALSE#,1\r\n") +
          tail);
}

void foodTableSeeds(const fs::path& out) {
  put(out / "three-foods",
      gbkLines({foodLine("面包", "  20", "   5"), foodLine("矿泉水", "   0", " 100"),
                foodLine("烤全鸡", " 160", "  20")}));
  // Filler blanks, a negative gain, fractions, and no line break after the last line.
  std::string odd =
      gbkLines({foodLine("面包", "  20", "   5"), foodLine("红烧狮子头", "-100", " 100")});
  put(out / "odd-numbers", odd + gbk(foodLine("一二三四五六七八九十一二", " 1.5", " 2.5")));
  put(out / "bad-thirst",
      gbkLines({foodLine("面包", "  20", "   5"), foodLine("坏", "  20", "abcd")}));
  put(out / "bad-gbk", "ok          10  10\r\n\x81\r\n");
}

void gbkSeeds(const fs::path& out) {
  const std::string texts[] = {"饥饿值：100", "精*面包, 好吃", "幸存者广播",
                               "从尽头山脉被魔王守护的神草，据说食用可以更幸运。---增加1点幸运值"};
  int n = 0;
  for (const auto& t : texts) {
    put(out / ("text-" + std::to_string(n)), t);
    put(out / ("gbk-" + std::to_string(n)), gbk(t));
    ++n;
  }
}

void recordSeeds(const fs::path& out, const std::string& mainRecord) {
  // The line, "\n", then the kinds of the fields read: 0 text, 1 16-bit, 2 32-bit, 3 Boolean.
  put(out / "mixed", std::string(" -5 ,\"a, b \",#TRUE#,70000,#FALSE#\n") + "\1\0\3\2\3"s);
  // The main record as the saved game reads it: 27 fields.
  const std::string mainKinds =
      "\1\1\1\1\2\0\2"s + std::string(10, '\1') + "\3\3" + std::string(7, '\1') + "\3";
  put(out / "main-record", mainRecord + "\n" + mainKinds);
  put(out / "bag-food", "\"精*面包          \",30,7\n\0\1\1"s);
  put(out / "bag-prop", "\"医疗包\",\"医院急救室普遍使用的医疗包。---回复100健康值\"\n\0\0"s);
  put(out / "no-closing-quote", "\"open\n\0\0"s);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) die("usage: make_seeds <folder>");
  const fs::path out = argv[1];
  const fs::path scratch = out / "scratch";
  fs::remove_all(scratch);
  fs::create_directories(scratch / "memories");
  saveSeeds(out / "save", scratch);
  const std::string mainRecord = readAll(scratch / "memories/ID.qrsv");  // the full bag's
  fs::remove_all(scratch);
  foodTableSeeds(out / "food_table");
  gbkSeeds(out / "gbk");
  recordSeeds(out / "record", mainRecord.substr(0, mainRecord.find('\r')));
  return 0;
}
