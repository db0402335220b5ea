// The game state, the food table file and the saved game.
#include <gtest/gtest.h>

#include "camp/tasks.h"
#include "fixture.h"
#include "player/items.h"
#include "state/food_table.h"
#include "state/saves.h"

namespace thl::test {
namespace {

TEST(Empet, StartsANewGameAt0800OfDay1) {
  GameState s;
  s.SoundOff = true;
  s.InBattle = true;
  s.BagItemInfo = {"old description"};
  s.BagItemName = {"医疗包"};
  s.BagItemCount = 1;
  s.PlaceExplores = {1, 2, 3, 4, 5};
  Empet(s);
  EXPECT_EQ(s.Hunger, 1000);
  EXPECT_EQ(s.Thirst, 1000);
  EXPECT_EQ(s.Health, 1000);
  EXPECT_EQ(s.Power, 1);
  EXPECT_EQ(s.Luck, 1);
  EXPECT_EQ(s.Level, 1);
  EXPECT_EQ(s.CampLevel, 1);
  EXPECT_EQ(s.CampDurability, 1000);
  EXPECT_EQ(s.Day, 1);
  EXPECT_EQ(s.Hour, 8);
  EXPECT_EQ(s.HourUnits, 8);
  EXPECT_EQ(s.HourTens + s.MinuteTens + s.MinuteUnits + s.Minute, 0);
  EXPECT_EQ(s.BagItemCount, 0);
  EXPECT_TRUE(s.BagItemName.empty());
  EXPECT_EQ(s.PlaceExplores, (std::array<std::int16_t, 5>{}));
  // Left alone: the sound setting, the battle flag and the prop descriptions.
  EXPECT_TRUE(s.SoundOff);
  EXPECT_TRUE(s.InBattle);
  EXPECT_EQ(s.BagItemInfo, std::vector<std::string>{"old description"});
}

TEST(Catalogues, ItemsAndTasksAsTheGameKnowsThem) {
  GameState s;
  BuildItems(s);
  BuildTasks(s);
  ASSERT_EQ(s.ItemKinds, 17);
  ASSERT_EQ(s.ItemName.size(), 18u);
  EXPECT_EQ(s.ItemName[13], "1级食品箱子");
  EXPECT_EQ(s.ItemPrice[3], 188);
  EXPECT_EQ(s.ItemInfo[0], "医院急救室普遍使用的医疗包。---回复100健康值");
  EXPECT_EQ(std::count(s.ItemInShop.begin(), s.ItemInShop.end(), true), 12);
  EXPECT_EQ(s.ItemName[17], "");
  ASSERT_EQ(s.TaskTitle.size(), 11u);
  EXPECT_EQ(s.TaskTitle[7], "[支线任务][日常]探索1");
  EXPECT_EQ(s.TaskText[5], "任务概要：\r\n任务要求：\r\n任务奖励：");
  EXPECT_EQ(s.TaskReward[4], "1,8,8,");
  std::vector<bool> open(11, false);
  open[0] = open[7] = open[8] = true;
  EXPECT_EQ(s.TaskOpen, open);
  EXPECT_EQ(s.TaskDone, std::vector<bool>(11, false));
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
  s.Day = 6;
  EXPECT_FALSE(CheckTask(s, 4));
  s.Day = 7;
  EXPECT_TRUE(CheckTask(s, 4));
  s.TaskNeed[7] = "0,0,0,0,0,0,99999";  // an out-of-range number stops at the limit
  EXPECT_FALSE(CheckTask(s, 7));
  EXPECT_FALSE(CheckTask(s, 11));  // no such task
}

class FoodTableTest : public GameTest {
 protected:
  fs::path table() const { return dir / "date/game/eatting.qrsv"; }
  bool read(FoodRows& rows, std::string* error) {
    return ReadFoodTable(game->path(kFoodTablePath), rows, error);
  }
};

TEST_F(FoodTableTest, ReadsRowsFromOneWithCharacterColumns) {
  writeGbk(table(),
           {foodLine("面包", "  20", "   5"), foodLine("红烧狮子头", "-100", " 100"),
            foodLine("一二三四五六七八九十一二", " 1.5", " 2.5")},
           false);
  ASSERT_TRUE(LoadFoodTable(*game));
  const GameState& st = s();
  ASSERT_EQ(st.FoodCount, 3);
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
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_TRUE(fs::exists(table()));  // the file keeps its name
}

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
  };
  for (const auto& c : cases) {
    writeGbk(table(), c.lines);
    std::string error;
    FoodRows rows;
    EXPECT_FALSE(read(rows, &error));
    EXPECT_NE(error.find("eatting.qrsv"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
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
  std::vector<std::string> many(32767, foodLine("面包", "  20", "   5"));
  writeGbk(table(), many);
  EXPECT_FALSE(read(rows, &error));
  many.pop_back();
  writeGbk(table(), many);
  ASSERT_TRUE(read(rows, &error));
  EXPECT_EQ(rows.name.size(), 32767u);
  fs::remove(table());
  EXPECT_FALSE(LoadFoodTable(*game));
  EXPECT_EQ(lastBox().title, "错误");
  EXPECT_NE(lastBox().text.find("找不到"), std::string::npos);
}

class SaveTest : public GameTest {
 protected:
  SaveTest() {
    BuildItems(s());
    BuildTasks(s());
    Empet(s());
    s().PlayerName = "小明";
  }
  fs::path file(const char* name) const { return dir / "memories" / name; }
  void addProp(int index) {
    s().BagItemName.push_back(s().ItemName[static_cast<std::size_t>(index)]);
    s().BagItemInfo.push_back(s().ItemInfo[static_cast<std::size_t>(index)]);
    ++s().BagItemCount;
  }
  void addFood(const std::string& name, std::int16_t h, std::int16_t t) {
    s().BagFoodName.push_back(name);
    s().BagFoodHunger.push_back(h);
    s().BagFoodThirst.push_back(t);
    ++s().BagFoodCount;
  }
  bool save() {
    std::string error;
    bool ok = WriteSave(*game, &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  // A fresh state as the title screen leaves it, then the saved game read into it.
  bool reload() {
    GameState fresh;
    BuildItems(fresh);
    BuildTasks(fresh);
    Empet(fresh);
    game->state = fresh;
    return ReadMemories(*game);
  }
};

TEST_F(SaveTest, TheMainRecordOfANewGame) {
  ASSERT_TRUE(save());
  EXPECT_EQ(readBytes(file("ID.qrsv")),
            *utf8ToGbk("1000,1000,1000,1,0,\"小明\",1,1000,0,0,1,0,1,8,0,1,0,#FALSE#,#FALSE#,0,0,"
                       "0,0,0,0,0,#FALSE#\r\n"));
  EXPECT_EQ(readBytes(file("IDL.qrsv")), "");
  EXPECT_EQ(readBytes(file("IDF.qrsv")), "");
  std::string tasks;
  for (int k = 0; k < 11; ++k)
    tasks += (k == 0 || k == 7 || k == 8) ? "#FALSE#,#TRUE#\r\n" : "#FALSE#,#FALSE#\r\n";
  EXPECT_EQ(readBytes(file("IDT.qrsv")), tasks);
  for (const char* working : {"ID.txt", "IDL.txt", "IDF.txt", "IDT.txt"})
    EXPECT_FALSE(fs::exists(file(working)));
}

TEST_F(SaveTest, EverythingSavedComesBack) {
  addProp(0);
  addProp(13);
  addFood("精*面包          ", 30, 7);
  addFood("良*可乐          ", 10, -80);
  addFood("优*烤全鸡        ", 192, 24);
  s().Gold = 123456;
  s().Hunger = -250;
  s().Health = 1300;
  s().Luck = -7;
  s().Hour = 23;
  s().Minute = 59;
  s().SleptFlag = true;
  s().SoundOff = true;
  s().PlaceExplores = {3, 2, 1, 4, 0};
  s().TaskDone[0] = true;
  s().TaskOpen[1] = true;
  const GameState before = s();
  ASSERT_TRUE(save());
  ASSERT_TRUE(reload());
  const GameState& after = s();
  EXPECT_EQ(after.BagItemName, before.BagItemName);
  EXPECT_EQ(after.BagItemInfo, before.BagItemInfo);
  EXPECT_EQ(after.BagItemCount, 2);
  EXPECT_EQ(after.BagFoodName, before.BagFoodName);
  EXPECT_EQ(after.BagFoodHunger, before.BagFoodHunger);
  EXPECT_EQ(after.BagFoodThirst, before.BagFoodThirst);
  EXPECT_EQ(after.BagFoodCount, 3);
  EXPECT_EQ(after.PlayerName, "小明");
  EXPECT_EQ(after.Gold, 123456);
  EXPECT_EQ(after.Hunger, -250);
  EXPECT_EQ(after.Health, 1300);
  EXPECT_EQ(after.Luck, -7);
  EXPECT_EQ(after.Hour, 23);
  EXPECT_EQ(after.Minute, 59);
  EXPECT_TRUE(after.SleptFlag);
  EXPECT_TRUE(after.SoundOff);
  EXPECT_EQ(after.PlaceExplores, before.PlaceExplores);
  EXPECT_EQ(after.TaskDone, before.TaskDone);
  EXPECT_EQ(after.TaskOpen, before.TaskOpen);
  EXPECT_TRUE(fs::exists(file("ID.qrsv")));  // loading leaves the save as it was
  EXPECT_FALSE(fs::exists(file("ID.txt")));
}

TEST_F(SaveTest, TheQuestionComesFirstAndNoWritesNothing) {
  host.answers = {Answer::No};
  SaveGame(*game);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "若已经有存档将会覆盖之前的存档，是否确认保存游戏？");
  EXPECT_EQ(host.boxes[0].buttons, Buttons::YesNo);
  EXPECT_FALSE(fs::exists(file("ID.qrsv")));
  SaveGame(*game);
  EXPECT_EQ(lastBox().text, "游戏保存成功");
  EXPECT_EQ(lastBox().title, "提示");
}

TEST_F(SaveTest, ADamagedSaveIsRefusedAndTheStateKept) {
  ASSERT_TRUE(save());
  const std::string good = readBytes(file("ID.qrsv"));
  struct Case {
    const char* file;
    std::vector<std::string> lines;
    const char* why;
  } cases[] = {
      {"ID.qrsv", {"1000,1000"}, "too few fields"},
      {"ID.qrsv", {}, "no main record"},
      {"ID.qrsv",
       {"40000,1000,1000,1,0,\"a\",1,1000,0,0,1,0,1,8,0,1,0,#FALSE#,#FALSE#,0,0,0,0,0,0,0,#FALSE#"},
       "hunger out of range"},
      {"ID.qrsv",
       {"1000,1000,1000,1,0,\"a\",1,1000,0,0,1,0,1,8,0,1,0,#FALSE#,#FALSE#,0,0,0,0,0,0,0,#FALSE#,"
        "1"},
       "a field too many"},
      {"IDT.qrsv", {"#FALSE#,#TRUE#"}, "too few task lines"},
      {"IDF.qrsv", {"\"面包\",abc,1"}, "text for a number"},
      {"IDL.qrsv", {"\"医疗包\""}, "a prop line without its description"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(save());
    writeGbk(file(c.file), c.lines);
    s().Gold = 77;
    EXPECT_FALSE(ReadMemories(*game)) << c.why;
    EXPECT_EQ(lastBox().text, "存档损坏！") << c.why;
    EXPECT_EQ(s().Gold, 77) << c.why;  // nothing was loaded half-way
    EXPECT_TRUE(fs::exists(file(c.file))) << c.why;
  }
  ASSERT_TRUE(save());
  {
    std::ofstream out(file("ID.qrsv"), std::ios::binary);
    out << "\x81\x20";
  }
  EXPECT_FALSE(ReadMemories(*game));
}

TEST_F(SaveTest, AFailedSaveLeavesThePreviousOneWhole) {
  s().Gold = 5;
  ASSERT_TRUE(save());
  const std::string before = readBytes(file("ID.qrsv"));
  s().Gold = 6;
  // The working name of the props file is taken by a folder: that file cannot be written.
  fs::create_directory(file("IDL.txt"));
  SaveGame(*game);
  EXPECT_EQ(lastBox().title, "错误");
  EXPECT_NE(lastBox().text.find("保存失败"), std::string::npos);
  EXPECT_EQ(readBytes(file("ID.qrsv")), before);
  EXPECT_FALSE(fs::exists(file("ID.txt")));
  fs::remove(file("IDL.txt"));
  // Without the memories folder nothing can be saved, and the player is told.
  fs::remove_all(dir / "memories");
  SaveGame(*game);
  EXPECT_NE(lastBox().text.find("memories"), std::string::npos);
}

TEST_F(SaveTest, TextsTheFileCannotHoldAreRefusedBeforeWriting) {
  ASSERT_TRUE(save());
  const std::string before = readBytes(file("ID.qrsv"));
  s().PlayerName = "a\"b";
  std::string error;
  EXPECT_FALSE(WriteSave(*game, &error));
  s().PlayerName = "😀";
  EXPECT_FALSE(WriteSave(*game, &error));
  EXPECT_EQ(readBytes(file("ID.qrsv")), before);
}

}  // namespace
}  // namespace thl::test
