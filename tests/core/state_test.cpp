// The game state, the food table file and the saved game.
#include <gtest/gtest.h>

#include <cerrno>

#include "camp/tasks.h"
#include "fixture.h"
#include "platform/files.h"
#include "player/items.h"
#include "state/food_table.h"

namespace thl::test {
namespace {

// before is copied after the fields are filled and InBattle is set, so each comparison with before
// below shows that Empet left that field exactly as it was.
TEST(Empet, StartsANewGameAt0800OfDay1) {
  GameState s;
  fillDistinct(s);
  s.InBattle = true;
  const GameState before = s;
  Empet(s);
  EXPECT_EQ(s.Hunger, 1000);
  EXPECT_EQ(s.Thirst, 1000);
  EXPECT_EQ(s.Health, 1000);
  EXPECT_EQ(s.Power, 1);
  EXPECT_EQ(s.Gold, 0);
  EXPECT_EQ(s.Luck, 1);
  EXPECT_EQ(s.PlayerName, "");
  EXPECT_EQ(s.Level, 1);
  EXPECT_EQ(s.Exp, 0);
  EXPECT_EQ(s.CampDurability, 1000);
  EXPECT_EQ(s.Concealment, 0);
  EXPECT_EQ(s.Survivors, 0);
  EXPECT_EQ(s.CampLevel, 1);
  EXPECT_EQ(s.Materials, 0);
  EXPECT_EQ(s.Day, 1);
  EXPECT_EQ(s.Hour, 8);
  EXPECT_EQ(s.Minute, 0);
  // The four clock digit fields must agree with Hour 8 and Minute 0: tens 0 and units 8 for the
  // hour, and 0 and 0 for the minute.
  EXPECT_EQ(s.HourTens, 0);
  EXPECT_EQ(s.HourUnits, 8);
  EXPECT_EQ(s.MinuteTens, 0);
  EXPECT_EQ(s.MinuteUnits, 0);
  EXPECT_EQ(s.ReturnScreen, "");
  EXPECT_EQ(s.CurrentPlace, "");
  EXPECT_EQ(s.BattleSeconds, 0);
  EXPECT_EQ(s.BattleTargets, 0);
  EXPECT_TRUE(s.FoodName.empty());
  EXPECT_TRUE(s.FoodHunger.empty());
  EXPECT_TRUE(s.FoodThirst.empty());
  EXPECT_EQ(s.FoodCount, 0);
  EXPECT_TRUE(s.BagFoodName.empty());
  EXPECT_TRUE(s.BagFoodHunger.empty());
  EXPECT_TRUE(s.BagFoodThirst.empty());
  EXPECT_EQ(s.BagFoodCount, 0);
  EXPECT_TRUE(s.BagItemName.empty());
  EXPECT_EQ(s.BagItemCount, 0);
  EXPECT_FALSE(s.SleptFlag);
  // Each entry of PlaceExplores is checked, however many places there are.
  for (Integer n : s.PlaceExplores) EXPECT_EQ(n, 0);
  EXPECT_EQ(s.KillCount, 0);
  EXPECT_EQ(s.ExploreCount, 0);
  // Left alone: the battle flag, the sound setting, the prop descriptions and the catalogues.
  EXPECT_TRUE(s.InBattle);
  EXPECT_TRUE(s.SoundOff);
  EXPECT_EQ(s.BagItemInfo, before.BagItemInfo);
  EXPECT_EQ(s.ItemName, before.ItemName);
  EXPECT_EQ(s.ItemInfo, before.ItemInfo);
  EXPECT_EQ(s.ItemPrice, before.ItemPrice);
  EXPECT_EQ(s.ItemInShop, before.ItemInShop);
  // ItemKinds is compared with the fixed count 17, not with before, so the catalogue size after
  // Empet is pinned directly.
  EXPECT_EQ(s.ItemKinds, 17);
  EXPECT_EQ(s.TaskTitle, before.TaskTitle);
  EXPECT_EQ(s.TaskNeed, before.TaskNeed);
  EXPECT_EQ(s.TaskDone, before.TaskDone);
  EXPECT_EQ(s.TaskOpen, before.TaskOpen);
}

TEST(Catalogues, CheckTaskComparesTheRequirementVector) {
  GameState s;
  Empet(s);
  BuildTasks(s);
  EXPECT_FALSE(CheckTask(s, 0));  // one exploration needed
  s.ExploreCount = 1;
  EXPECT_TRUE(CheckTask(s, 0));
  EXPECT_TRUE(CheckTask(s, 5));  // "0,0,0,0": complete at once
  s.Level = 3;
  s.Power = 5;
  // With Level 3 and Power 5 set, only the day changes the result here: day 6 fails and day 7
  // passes, so the day entry is compared as at least.
  s.Day = 6;
  EXPECT_FALSE(CheckTask(s, 4));
  s.Day = 7;
  EXPECT_TRUE(CheckTask(s, 4));
  s.TaskNeed[7] = "0,0,0,0,0,0,99999";  // an out-of-range number stops at the limit
  EXPECT_FALSE(CheckTask(s, 7));
  // Tasks run from 0 to 10, and index 11 is rejected instead of being read past the end.
  EXPECT_FALSE(CheckTask(s, 11));  // no such task
}

class FoodTableTest : public GameTest {
 protected:
  // The same file that read() reaches through game->path(kFoodTablePath); the tests only hold
  // while both name it.
  fs::path table() const { return dir / "date/game/eatting.qrsv"; }
  bool read(FoodRows& rows, std::string* error) {
    return ReadFoodTable(game->path(kFoodTablePath), rows, error);
  }
};

TEST_F(FoodTableTest, ReadsRowsFromOneWithCharacterColumns) {
  writeGbk(table(),
           {foodLine("面包", "  20", "   5"), foodLine("红烧狮子头", "-100", " 100"),
            foodLine("一二三四五六七八九十一二", " 1.5", " 2.5"),
            foodLine("长行", " 30 ", "  11") + "   6"},  // thirst is the last 4 characters
           false);
  // The fourth row has four extra characters after the usual columns. Its thirst is read as 6, not
  // 11, so thirst always comes from the end of the line.
  ASSERT_TRUE(LoadFoodTable(*game));
  const GameState& st = s();
  ASSERT_EQ(st.FoodCount, 4);
  // Slot 0 stays empty and rows start at 1, so FoodCount 4 covers entries 1 to 4.
  EXPECT_EQ(st.FoodName[0], "");
  EXPECT_EQ(st.FoodName[1], "面包          ");  // the filler blanks belong to the name
  EXPECT_EQ(st.FoodHunger[1], 20);
  EXPECT_EQ(st.FoodThirst[1], 5);
  EXPECT_EQ(st.FoodName[2], "红烧狮子头       ");
  EXPECT_EQ(st.FoodHunger[2], -100);
  EXPECT_EQ(st.FoodThirst[2], 100);
  EXPECT_EQ(st.FoodName[3], "一二三四五六七八九十一二");
  EXPECT_EQ(st.FoodHunger[3], 2);  // halves go to the even neighbour
  EXPECT_EQ(st.FoodThirst[3], 2);
  EXPECT_EQ(st.FoodHunger[4], 30);
  EXPECT_EQ(st.FoodThirst[4], 6);
  // A good table raises no message box.
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_TRUE(fs::exists(table()));  // the file keeps its name
}

// An empty file counts as a valid table with no rows, and a null error pointer is accepted.
TEST_F(FoodTableTest, AnEmptyFileIsAnEmptyTable) {
  writeGbk(table(), {});
  FoodRows rows;
  ASSERT_TRUE(read(rows, nullptr));
  ApplyFoodTable(s(), std::move(rows));
  EXPECT_EQ(s().FoodCount, 0);
}

TEST_F(FoodTableTest, AFaultyTableIsReportedWithFileAndLine) {
  struct Case {
    std::vector<std::string> lines;
    std::string expected;
  } cases[] = {
      {{foodLine("面包", "  20", "   5"), foodLine("坏", "  20", "abcd")},
       "第2行：最后4个字符应为口渴值"},
      {{foodLine("坏", "    ", "   5")}, "第1行：第13至16个字符应为饥饿值"},
      {{"面包"}, "第1行"},
      {{foodLine("面包", "  20", "   5"), ""}, "第2行"},
      // The last line cut short: " 190  20" losing its last two characters must not read 19/19.
      {{foodLine("面包", "  20", "   5"), foodLine("红烧肉", " 190", "  20").substr(0, 24)},
       "第2行：一行至少要有20个字符"},
      {{foodLine("面包", "  2x", "   5")}, "第1行：第13至16个字符应为饥饿值"},
      {{foodLine("面包", "  20", "   5"), foodLine("面包", "  20", "1e9 ")}, "第2行：最后4个字符"},
      // A name the saved game could not hold once the food is in the bag.
      {{foodLine("\"面包\"", "  20", "   5")}, "第1行：名字中不能有双引号"},
  };
  // Each case overwrites the same file. It must fail and name both the file and the 1-based line
  // in the error text.
  for (const auto& c : cases) {
    writeGbk(table(), c.lines);
    std::string error;
    FoodRows rows;
    EXPECT_FALSE(read(rows, &error));
    EXPECT_NE(error.find("eatting.qrsv"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // A failed read leaves the file in place.
    EXPECT_TRUE(fs::exists(table()));
  }
}

TEST_F(FoodTableTest, MissingOrBadGbkOrTooLong) {
  std::string error;
  FoodRows rows;
  {
    std::ofstream out(table(), std::ios::binary);
    out << "ok          10  10\r\n\x81\r\n";
  }
  EXPECT_FALSE(read(rows, &error));
  EXPECT_NE(error.find("第2行"), std::string::npos) << error;
  // Rows include the empty slot 0. With 32767 lines the total would be 32768 and the read fails;
  // with 32766 lines it is exactly 32767 and passes.
  std::vector<std::string> many(32767, foodLine("面包", "  20", "   5"));
  writeGbk(table(), many);
  EXPECT_FALSE(read(rows, &error));
  many.pop_back();
  writeGbk(table(), many);
  ASSERT_TRUE(read(rows, &error));
  EXPECT_EQ(rows.name.size(), 32767u);
  fs::remove(table());
  // Without the file, LoadFoodTable fails and shows an error box rather than starting with an
  // empty table.
  EXPECT_FALSE(LoadFoodTable(*game));
  EXPECT_EQ(lastBox().title, "错误");
  // The path as the player finds it on the disk: forward slashes only.
  EXPECT_EQ(lastBox().text, "找不到食物表文件 " + table().string() + "。");
}

TEST_F(FoodTableTest, AFolderOrAFailedReadIsNoEmptyTable) {
  fs::remove(table());
  // A folder at the table's path is refused as not a regular file, rather than read as an empty
  // table.
  fs::create_directory(table());
  std::string error;
  FoodRows rows;
  EXPECT_FALSE(read(rows, &error));
  EXPECT_NE(error.find("不是一个普通文件"), std::string::npos) << error;
  fs::remove(table());
  writeGbk(table(), {foodLine("面包", "  20", "   5")});
  // Only Read operations get EIO, so writeGbk above has already succeeded. The hook is cleared
  // right after the read so later file access is not affected.
  setFileHook([](FileOp op, const std::string&) { return op == FileOp::Read ? EIO : 0; });
  EXPECT_FALSE(read(rows, &error));
  setFileHook(nullptr);
  EXPECT_EQ(error, "无法读取食物表：无法读取 " + table().string() + "（读写磁盘时出错）。");
}

}  // namespace
}  // namespace thl::test
