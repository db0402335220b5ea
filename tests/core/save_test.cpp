// The saved game: its four files byte for byte, loading, damaged saves, the backup, files copied
// back by hand, and saves and loads cut short by an error or a crash at every step.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

#include "camp/tasks.h"
#include "fixture.h"
#include "platform/files.h"
#include "player/items.h"
#include "state/save_lock.h"
#include "state/saves.h"

namespace thl::test {
namespace {

// A folder in memory where there is one: the sweeps below flush thousands of saves to the disk.
fs::path memoryFolder() {
  std::error_code ec;
  return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

class SaveTest : public GameTest {
 protected:
  explicit SaveTest(const fs::path& base = fs::temp_directory_path()) : GameTest(base) {
    fillDistinct(s());
  }
  ~SaveTest() override { setFileHook(nullptr); }
  fs::path file(const char* name) const { return dir / "memories" / name; }
  bool save() {
    std::string error;
    const SaveResult r = WriteSave(*game, &error);
    EXPECT_EQ(r, SaveResult::Saved) << error;
    return r == SaveResult::Saved;
  }
  // A fresh state as the title screen leaves it, then the saved game (or its backup) read into it.
  std::optional<std::string> load(SaveSlot slot = SaveSlot::Current) {
    GameState fresh;
    BuildItems(fresh);
    BuildTasks(fresh);
    Empet(fresh);
    std::string error;
    if (!ReadSave(*game, fresh, &error, slot)) return std::nullopt;
    return saved(fresh);
  }
  // Another game, different in every saved file from the one fillDistinct makes.
  void changeEverything() {
    GameState& st = s();
    st.Gold = 999;
    st.PlayerName = "老王";
    st.BagItemName.push_back(st.ItemName[4]);
    st.BagItemInfo.push_back(st.ItemInfo[4]);
    st.BagItemCount = 3;
    st.BagFoodThirst[0] = 8;
    st.TaskDone[3] = true;
  }
  // A third game, different in every file from both.
  void changeEverythingAgain() {
    GameState& st = s();
    st.Gold = 31337;
    st.PlayerName = "阿强";
    st.BagItemCount = 1;
    st.BagFoodCount = 2;
    st.TaskOpen[9] = true;
  }
  // A fourth game, different in every file from the third.
  void changeEverythingOnceMore() {
    changeEverythingAgain();
    GameState& st = s();
    st.Gold = 4444;
    st.BagItemCount = 2;
    st.BagFoodThirst[1] = -9;
    st.TaskDone[6] = true;
  }
  // Snapshots of the save folder put a state back in a moment.
  void snapshot(const std::string& name) {
    fs::copy(dir / "memories", dir / ("snap-" + name), fs::copy_options::recursive);
  }
  void restore(const std::string& name) {
    fs::remove_all(dir / "memories");
    fs::copy(dir / ("snap-" + name), dir / "memories", fs::copy_options::recursive);
  }
  // Every file under memories/, "backup/ID.qrsv" for one in the backup.
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir / "memories"))
      if (!e.is_directory()) out.push_back(fs::relative(e.path(), dir / "memories").string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

const std::vector<std::string> kWhole = {"ID.qrsv", "ID.sum", "IDF.qrsv", "IDL.qrsv", "IDT.qrsv"};
const std::vector<std::string> kWholeWithBackup = {
    "ID.qrsv",        "ID.sum",        "IDF.qrsv",        "IDL.qrsv",        "IDT.qrsv",
    "backup/ID.qrsv", "backup/ID.sum", "backup/IDF.qrsv", "backup/IDL.qrsv", "backup/IDT.qrsv"};

TEST_F(SaveTest, TheFilesOfARichGameByteForByte) {
  ASSERT_TRUE(save());
  EXPECT_EQ(readBytes(file("ID.qrsv")),
            *utf8ToGbk("-250,642,1300,17,123456,\"林小雨\",-7,964,12,45,6,321,23,21,37,9,88,#TRUE#,"
                       "#FALSE#,71,134,31,42,53,64,5,#TRUE#\r\n"));
  EXPECT_EQ(readBytes(file("IDL.qrsv")),
            *utf8ToGbk("\"医疗包\",\"医院急救室普遍使用的医疗包。---回复100健康值\"\r\n"
                       "\"1级食品箱子\",\"里面好像放着什么好吃的呢！---获得1级食物\"\r\n"));
  EXPECT_EQ(readBytes(file("IDF.qrsv")),
            *utf8ToGbk("\"精*面包          \",30,7\r\n\"良*可乐          \",10,-80\r\n"
                       "\"优*烤全鸡        \",192,24\r\n"));
  std::string tasks;
  for (int k = 0; k < 11; ++k) {
    tasks += (k == 0 || k == 8) ? "#TRUE#," : "#FALSE#,";
    tasks += (k == 0 || k == 1 || k == 7 || k == 8) ? "#TRUE#\r\n" : "#FALSE#\r\n";
  }
  EXPECT_EQ(readBytes(file("IDT.qrsv")), tasks);
  // The check file: each file's size and CRC-32.
  EXPECT_EQ(readBytes(file("ID.sum")),
            *utf8ToGbk("拓荒录存档校验 1\r\nID.qrsv 110 f119c7f2\r\nIDL.qrsv 115 4d46a1ce\r\n"
                       "IDF.qrsv 82 d5e37f13\r\nIDT.qrsv 181 120d0ec4\r\n"));
  EXPECT_EQ(files(), kWhole);  // no working file is left
}

// Names that repeat are converted once and written again; names alike in length, first and last
// byte but not in between must each keep their own bytes, in any order.
TEST_F(SaveTest, RepeatedAndLookAlikeNamesKeepTheirOwnBytes) {
  GameState& st = s();
  st.BagItemName = {"甲乙丙", "甲丁丙", "甲乙丙", "甲丁丙"};
  st.BagItemInfo = {"说明一", "说明二", "说明一", "说明三"};
  st.BagItemCount = 4;
  st.BagFoodName = {"精*甲乙丙", "精*甲丁丙", "精*甲丁丙", "精*甲乙丙"};
  st.BagFoodHunger = {1, 2, 3, 4};
  st.BagFoodThirst = {-1, -2, -3, -4};
  st.BagFoodCount = 4;
  ASSERT_TRUE(save());
  EXPECT_EQ(readBytes(file("IDL.qrsv")),
            *utf8ToGbk("\"甲乙丙\",\"说明一\"\r\n\"甲丁丙\",\"说明二\"\r\n\"甲乙丙\",\"说明一\"\r\n"
                       "\"甲丁丙\",\"说明三\"\r\n"));
  EXPECT_EQ(readBytes(file("IDF.qrsv")),
            *utf8ToGbk("\"精*甲乙丙\",1,-1\r\n\"精*甲丁丙\",2,-2\r\n\"精*甲丁丙\",3,-3\r\n"
                       "\"精*甲乙丙\",4,-4\r\n"));
}

TEST_F(SaveTest, TheMainRecordOfANewGame) {
  Empet(s());
  BuildTasks(s());
  s().SoundOff = false;
  s().PlayerName = "小明";
  ASSERT_TRUE(save());
  EXPECT_EQ(readBytes(file("ID.qrsv")),
            *utf8ToGbk("1000,1000,1000,1,0,\"小明\",1,1000,0,0,1,0,1,8,0,1,0,#FALSE#,#FALSE#,0,0,"
                       "0,0,0,0,0,#FALSE#\r\n"));
  EXPECT_EQ(readBytes(file("IDL.qrsv")), "");
  EXPECT_EQ(readBytes(file("IDF.qrsv")), "");
  const auto loaded = load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, saved(s()));
}

TEST_F(SaveTest, EverythingSavedComesBack) {
  const std::string before = saved(s());
  ASSERT_TRUE(save());
  game->state = GameState{};
  BuildItems(s());
  BuildTasks(s());
  Empet(s());
  ASSERT_TRUE(ReadMemories(*game));
  EXPECT_EQ(saved(s()), before);
  // Loading leaves the save as it was, and what loaded saves again to the same bytes.
  EXPECT_EQ(files(), kWhole);
  const std::string id = readBytes(file("ID.qrsv")), bag = readBytes(file("IDL.qrsv"));
  ASSERT_TRUE(save());
  EXPECT_EQ(readBytes(file("ID.qrsv")), id);
  EXPECT_EQ(readBytes(file("IDL.qrsv")), bag);
}

TEST_F(SaveTest, TheQuestionComesFirstAndNoWritesNothing) {
  host.answers = {Answer::No};
  SaveGame(*game);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "若已经有存档将会覆盖之前的存档，是否确认保存游戏？");
  EXPECT_EQ(host.boxes[0].title, "提示");
  EXPECT_EQ(host.boxes[0].buttons, Buttons::YesNo);
  EXPECT_TRUE(files().empty());
  SaveGame(*game);
  EXPECT_EQ(lastBox().text, "游戏保存成功");
  EXPECT_EQ(lastBox().title, "提示");
}

TEST_F(SaveTest, ADamagedSaveIsRefusedAndTheStateKept) {
  const std::string good =
      "1000,1000,1000,1,0,\"a\",1,1000,0,0,1,0,1,8,0,1,0,#FALSE#,#FALSE#,0,0,0,0,0,0,0,#FALSE#";
  struct Case {
    const char* file;
    std::vector<std::string> lines;
    const char* why;
  } cases[] = {
      {"ID.qrsv", {"1000,1000"}, "too few fields"},
      {"ID.qrsv", {}, "no main record"},
      {"ID.qrsv", {"4" + good}, "hunger out of range"},
      {"ID.qrsv", {good + ",1"}, "a field too many"},
      {"ID.qrsv", {good, good}, "two main records"},
      {"ID.qrsv", {good, "", "x"}, "something after a blank line"},
      {"ID.qrsv",
       {"1000,1000,1000,1,0,a\"b,1,1000,0,0,1,0,1,8,0,1,0,#FALSE#,#FALSE#,0,0,0,0,0,0,0,#FALSE#"},
       "an unquoted name with a double quote, which could never be saved again"},
      {"IDT.qrsv", {"#FALSE#,#TRUE#"}, "too few task lines"},
      {"IDF.qrsv", {"\"面包\",abc,1"}, "text for a number"},
      {"IDL.qrsv", {"\"医疗包\""}, "a prop line without its description"},
      {"IDL.qrsv", {"\"医疗包\","}, "a prop line cut after its comma"},
      {"IDL.qrsv", {"\"医疗包\",\"回复"}, "a prop line cut inside its description"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(save());
    fs::remove(file("ID.sum"));  // written by hand: no check file
    writeGbk(file(c.file), c.lines);
    s().Gold = 77;
    EXPECT_FALSE(ReadMemories(*game)) << c.why;
    EXPECT_EQ(lastBox().text, "存档损坏！") << c.why;
    EXPECT_EQ(lastBox().title, "错误") << c.why;
    EXPECT_EQ(s().Gold, 77) << c.why;  // nothing was loaded half-way
    EXPECT_TRUE(fs::exists(file(c.file))) << c.why;
  }
  // Not GBK.
  ASSERT_TRUE(save());
  fs::remove(file("ID.sum"));
  {
    std::ofstream out(file("ID.qrsv"), std::ios::binary);
    out << "\x81\x20";
  }
  EXPECT_FALSE(ReadMemories(*game));
}

// Each text is read where it lies in the GBK bytes; whatever is wrong, anywhere in a line, is
// still told by its file and line, a byte that is not GBK before a record that does not read.
TEST_F(SaveTest, AFaultAnywhereIsToldByItsFileAndLine) {
  const std::string main = *utf8ToGbk(
      "1000,1000,1000,1,0,\"林\",1,1000,0,0,1,0,1,8,0,1,0,#FALSE#,#FALSE#,0,0,0,0,0,0,0,#FALSE#");
  const std::string prop = *utf8ToGbk("\"医疗包\",\"回复\"");
  struct Case {
    const char* file;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"IDL.qrsv", prop + "\r\n\"\x81\",\"回复\"\r\n", "memories/IDL.qrsv：第2行不是有效的GBK文字"},
      {"IDL.qrsv", prop + "\r\n\"医疗包\",\"\xff\"\r\n",
       "memories/IDL.qrsv：第2行不是有效的GBK文字"},
      {"IDL.qrsv", prop + "\x81\r\n", "memories/IDL.qrsv：第1行不是有效的GBK文字"},
      {"IDF.qrsv", *utf8ToGbk("\"面包\",1,2\r\n\"面包\",一,2\r\n"), "memories/IDF.qrsv 第2行"},
      {"IDF.qrsv", *utf8ToGbk("\"面包\",1,") + "\xfe\r\n",
       "memories/IDF.qrsv：第1行不是有效的GBK文字"},
      {"IDF.qrsv", *utf8ToGbk("\"面包\",1,2\r\n  \r\n\"面包\",1,2"), "memories/IDF.qrsv 第2行"},
      {"ID.qrsv", main.substr(0, 25) + "\x80\x81" + main.substr(25),
       "memories/ID.qrsv：第1行不是有效的GBK文字"},
      {"ID.qrsv", main + ",\x80", "memories/ID.qrsv 第1行"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(save());
    fs::remove(file("ID.sum"));  // written by hand: no check file
    {
      std::ofstream out(file(c.file), std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    std::string error;
    GameState into;
    BuildTasks(into);
    EXPECT_FALSE(ReadSave(*game, into, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// Texts of every kind come back as they went: ASCII among the characters, the single-byte euro
// sign, and a description longer than the pieces a save is written in.
TEST_F(SaveTest, LongAndMixedTextsComeBack) {
  GameState& st = s();
  std::string longInfo;
  for (int i = 0; i < 40000; ++i) longInfo += i % 3 ? "营" : "a1";
  st.BagItemName = {"€100 的 3号箱", "医疗包"};
  st.BagItemInfo = {longInfo, "x"};
  st.BagItemCount = 2;
  const std::string before = saved(s());
  ASSERT_TRUE(save());
  EXPECT_EQ(readBytes(file("IDL.qrsv")),
            *utf8ToGbk("\"€100 的 3号箱\",\"" + longInfo + "\"\r\n\"医疗包\",\"x\"\r\n"));
  const auto loaded = load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, before);
}

TEST_F(SaveTest, BlankLinesAfterTheLastRecordAreHarmless) {
  const std::string before = saved(s());
  ASSERT_TRUE(save());
  fs::remove(file("ID.sum"));
  for (const char* f : {"ID.qrsv", "IDL.qrsv", "IDF.qrsv", "IDT.qrsv"}) {
    std::ofstream out(file(f), std::ios::binary | std::ios::app);
    out << "\r\n  \r\n";
  }
  const auto loaded = load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, before);
}

TEST_F(SaveTest, AFileThatDoesNotMatchTheCheckFileIsDamaged) {
  ASSERT_TRUE(save());
  const std::string id = readBytes(file("ID.qrsv"));
  // Cut at a line end: the four files alone would load, one prop short.
  {
    const std::string bag = readBytes(file("IDL.qrsv"));
    std::ofstream out(file("IDL.qrsv"), std::ios::binary | std::ios::trunc);
    out << bag.substr(0, bag.find("\r\n") + 2);
  }
  std::string error;
  GameState into;
  BuildTasks(into);
  EXPECT_FALSE(ReadSave(*game, into, &error));
  EXPECT_NE(error.find("IDL.qrsv"), std::string::npos) << error;
  // The same bytes in another order are no match either.
  ASSERT_TRUE(save());
  {
    std::string changed = id;
    std::swap(changed[0], changed[1]);
    std::ofstream out(file("ID.qrsv"), std::ios::binary | std::ios::trunc);
    out << changed;
  }
  EXPECT_FALSE(ReadSave(*game, into, &error));
  // A damaged check file is a damaged save.
  ASSERT_TRUE(save());
  writeGbk(file("ID.sum"), {"拓荒录存档校验 1", "ID.qrsv 1 0"});
  EXPECT_FALSE(ReadSave(*game, into, &error));
  EXPECT_NE(error.find("ID.sum"), std::string::npos) << error;
}

// A read that fails says so; a folder where a file should be is a damaged save. Neither is an
// empty bag.
TEST_F(SaveTest, AFailedReadIsAnErrorAndAFolderADamagedSave) {
  ASSERT_TRUE(save());
  s().Gold = 77;
  setFileHook([](FileOp op, const std::string& path) {
    return op == FileOp::Read && path.ends_with("IDL.qrsv") ? EIO : 0;
  });
  EXPECT_FALSE(ReadMemories(*game));
  EXPECT_EQ(lastBox().text, "无法读取存档：无法读取 memories/IDL.qrsv（读写磁盘时出错）");
  EXPECT_EQ(lastBox().title, "错误");
  setFileHook(nullptr);
  fs::remove(file("ID.sum"));
  fs::remove(file("IDF.qrsv"));
  fs::create_directory(file("IDF.qrsv"));
  EXPECT_FALSE(ReadMemories(*game));
  EXPECT_EQ(lastBox().text, "存档损坏！");
  EXPECT_EQ(s().Gold, 77);
}

TEST_F(SaveTest, AHugeFileIsRefusedWithoutReadingItWhole) {
  ASSERT_TRUE(save());
  fs::remove(file("ID.sum"));
  {
    std::ofstream out(file("IDL.qrsv"), std::ios::binary);
    const std::string line =
        *utf8ToGbk("\"医疗包\",\"医院急救室普遍使用的医疗包。---回复100健康值\"\r\n");
    for (int i = 0; i < 400000; ++i) out << line;  // about 21 MB
  }
  int reads = 0;
  setFileHook([&](FileOp op, const std::string& path) {
    reads += op == FileOp::Read && path.ends_with("IDL.qrsv");
    return 0;
  });
  std::string error;
  GameState into;
  EXPECT_FALSE(ReadSave(*game, into, &error));
  EXPECT_EQ(error, "memories/IDL.qrsv 的行数太多（超过32768行）");
  // 32,768 lines of 54 bytes are about 27 reads of 64 KiB; the whole file would be 330.
  EXPECT_LE(reads, 30);
}

TEST_F(SaveTest, TextsTheFileCannotHoldAreRefusedBeforeWriting) {
  ASSERT_TRUE(save());
  const std::string before = readBytes(file("ID.qrsv"));
  for (const char* name : {"a\"b", "😀", "小明\U000E0041"}) {
    s().PlayerName = name;
    std::string error;
    EXPECT_EQ(WriteSave(*game, &error), SaveResult::NotSaved) << name;
    EXPECT_EQ(readBytes(file("ID.qrsv")), before) << name;
    EXPECT_EQ(files(), kWhole) << name;
  }
}

// A text of the bag that the file cannot hold is found while the save is being written: the
// player is told which and where, and the save on the disk is as it was, nothing left beside it.
TEST_F(SaveTest, ABagTextTheFileCannotHoldLeavesTheSaveAsItWas) {
  ASSERT_TRUE(save());
  const std::string id = readBytes(file("ID.qrsv")), bag = readBytes(file("IDL.qrsv"));
  struct Case {
    int row;
    const char* name;
    const char* info;
    const char* error;
  } cases[] = {
      {1, "手电筒", "照亮😀", "IDL.qrsv 第2行含有无法保存的字符。"},
      {0, "小\"刀", "锋利", "背包中的道具名称含有无法保存的字符。"},
      {1, "绳子\U000E0041", "结实", "IDL.qrsv 第2行含有无法保存的字符。"},
  };
  for (const auto& c : cases) {
    GameState& st = s();
    const GameState kept = st;
    st.BagItemName[static_cast<std::size_t>(c.row)] = c.name;
    st.BagItemInfo[static_cast<std::size_t>(c.row)] = c.info;
    std::string error;
    EXPECT_EQ(WriteSave(*game, &error), SaveResult::NotSaved) << c.name;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(readBytes(file("ID.qrsv")), id) << c.name;
    EXPECT_EQ(readBytes(file("IDL.qrsv")), bag) << c.name;
    EXPECT_EQ(files(), kWhole) << c.name;
    st = kept;
  }
}

TEST_F(SaveTest, AMissingFolderIsAFailedSaveAndSaid) {
  fs::remove_all(dir / "memories");
  SaveGame(*game);
  EXPECT_EQ(lastBox().title, "错误");
  EXPECT_EQ(lastBox().text, "保存失败：存档文件夹 memories 不存在。\r\n之前的存档没有改动。");
}

// What a failed save says names the file it was working on and the real cause: a look that failed
// is neither a missing folder nor "not a file".
TEST_F(SaveTest, AFailedSaveNamesTheRealFileAndCause) {
  ASSERT_TRUE(save());
  const std::string kept = "\r\n之前的存档没有改动。";
  struct Case {
    FileOp op;
    const char* path;  // under the program folder
    std::string told;
  } cases[] = {
      {FileOp::Stat, "memories", "保存失败：无法访问 memories（读写磁盘时出错）。" + kept},
      {FileOp::Stat, "memories/ID.qrsv",
       "保存失败：无法访问 memories/ID.qrsv（读写磁盘时出错）。" + kept},
      {FileOp::Stat, "memories/ID.sum",
       "保存失败：无法访问 memories/ID.sum（读写磁盘时出错）。" + kept},
      {FileOp::Stat, "memories/backup/ID.sum.txt",
       "保存失败：无法访问 memories/backup/ID.sum.txt（读写磁盘时出错）。" + kept},
      {FileOp::Remove, "memories/ID.sum.txt",
       "保存失败：无法删除 memories/ID.sum.txt（读写磁盘时出错）。" + kept},
      {FileOp::Read, "memories/IDT.qrsv",
       "保存失败：无法读取 memories/IDT.qrsv（读写磁盘时出错）。" + kept},
      {FileOp::Open, "memories/ID.txt",
       "保存失败：无法创建 memories/ID.txt（读写磁盘时出错）。" + kept},
      {FileOp::Write, "memories/IDF.txt",
       "保存失败：无法写入 memories/IDF.txt（读写磁盘时出错）。" + kept},
      {FileOp::Sync, "memories/ID.sum.txt",
       "保存失败：无法把 memories/ID.sum.txt 写到磁盘上（读写磁盘时出错）。" + kept},
      {FileOp::Rename, "memories/ID.sum.txt",
       "保存失败：无法把 memories/ID.sum.txt 改名为 memories/ID.sum（读写磁盘时出错）。" + kept},
      {FileOp::Rename, "memories/IDL.txt",
       "保存时出错：无法把 memories/IDL.txt 改名为 memories/IDL.qrsv（读写磁盘时出错）。\r\n"
       "这次的存档已经完整写入，下次载入游戏时会载入它。"},
  };
  for (const auto& c : cases) {
    const std::string target = (dir / c.path).string();
    // A working check file left by an earlier save, for settling to remove.
    if (c.op == FileOp::Remove) writeGbk(file("ID.sum.txt"), {"x"});
    setFileHook(
        [&](FileOp op, const std::string& path) { return op == c.op && path == target ? EIO : 0; });
    host.boxes.clear();
    host.answers = {Answer::Yes};
    SaveGame(*game);
    setFileHook(nullptr);
    ASSERT_EQ(host.boxes.size(), 2u) << c.path;
    EXPECT_EQ(host.boxes[1].text, c.told);
    EXPECT_EQ(host.boxes[1].title, "错误");
    ASSERT_TRUE(save());  // tidy again for the next case
  }
  // A folder where a file should be, and files where the folders should be.
  fs::remove(file("IDT.qrsv"));
  fs::create_directory(file("IDT.qrsv"));
  std::string error;
  EXPECT_EQ(WriteSave(*game, &error), SaveResult::NotSaved);
  EXPECT_EQ(error, "memories/IDT.qrsv 不是一个文件。");
  fs::remove(file("IDT.qrsv"));
  fs::remove_all(file("backup"));
  writeGbk(file("backup"), {});
  EXPECT_EQ(WriteSave(*game, &error), SaveResult::NotSaved);
  EXPECT_EQ(error, "memories/backup 不是一个文件夹。");
  fs::remove_all(dir / "memories");
  writeGbk(dir / "memories", {});
  EXPECT_EQ(WriteSave(*game, &error), SaveResult::NotSaved);
  EXPECT_EQ(error, "memories 不是一个文件夹。");
}

// A survivor whose health is below 1 has died, even if the game has not noticed yet: such a game
// is never saved, and the save on the disk stays as it was. In a battle, health below 1 is no
// death yet.
TEST_F(SaveTest, ADeadSurvivorIsNotSaved) {
  ASSERT_TRUE(save());
  const std::string before = readBytes(file("ID.qrsv"));
  s().Health = 0;
  s().InBattle = false;
  host.boxes.clear();
  SaveGame(*game);
  ASSERT_EQ(host.boxes.size(), 1u);  // not even the question
  EXPECT_EQ(host.boxes[0].text, "幸存者的健康值已经归零，无法保存游戏。\r\n之前的存档没有改动。");
  EXPECT_EQ(host.boxes[0].title, "错误");
  std::string error;
  EXPECT_EQ(WriteSave(*game, &error), SaveResult::NotSaved);
  EXPECT_EQ(readBytes(file("ID.qrsv")), before);
  EXPECT_EQ(files(), kWhole);
  s().Health = 1;
  EXPECT_TRUE(save());
  s().Health = -20;
  s().InBattle = true;
  EXPECT_TRUE(save());
}

// Files that read but are not the ones the check file names may have been copied back by hand or
// damaged so that they still read: the game cannot tell. The player is told so, offered the whole
// backup first, and decides; no box calls them whole.
TEST_F(SaveTest, FilesTheCheckFileDoesNotVouchForLoadOnlyIfThePlayerChoosesThem) {
  ASSERT_TRUE(save());
  const std::string earlier = saved(s());
  fs::create_directory(dir / "copy");
  for (const char* f : {"ID.qrsv", "IDL.qrsv", "IDF.qrsv", "IDT.qrsv"})
    fs::copy_file(file(f), dir / "copy" / f);
  changeEverything();
  ASSERT_TRUE(save());  // the earlier game is the backup
  for (const char* f : {"ID.qrsv", "IDL.qrsv", "IDF.qrsv", "IDT.qrsv"})
    fs::copy_file(dir / "copy" / f, file(f), fs::copy_options::overwrite_existing);
  s().Gold = 77;
  const std::string head =
      "存档文件与校验文件 ID.sum 记录的不一致，可能已经损坏，也可能是从别处复制回来的。\r\n";
  const std::vector<std::string> asked = {
      head + "找到了上一次保存的完整存档（备份），是否载入备份？",
      "是否仍然载入这个与校验文件不一致的存档？"};
  host.boxes.clear();
  host.answers = {Answer::No, Answer::No};
  EXPECT_FALSE(ReadMemories(*game));
  EXPECT_EQ(boxTexts(), asked);
  for (const auto& box : host.boxes) {
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(box.buttons, Buttons::YesNo);
  }
  EXPECT_EQ(s().Gold, 77);
  host.answers = {Answer::No, Answer::Yes};
  EXPECT_TRUE(ReadMemories(*game));
  EXPECT_EQ(saved(s()), earlier);
  // Saved again, they have a check file of their own, and the next load asks nothing.
  ASSERT_TRUE(save());
  EXPECT_EQ(load(SaveSlot::Backup), earlier);
  host.boxes.clear();
  EXPECT_TRUE(ReadMemories(*game));
  EXPECT_TRUE(host.boxes.empty());
  // Without a whole backup, the question is the one.
  writeGbk(file("IDL.qrsv"), {});
  fs::remove_all(dir / "memories/backup");
  host.boxes.clear();
  host.answers = {Answer::No};
  EXPECT_FALSE(ReadMemories(*game));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{head + "是否仍然载入这个存档？"});
  // Files that do not read are damaged, check file or not.
  writeGbk(file("IDF.qrsv"), {"\"面包\",abc,1"});
  host.boxes.clear();
  EXPECT_FALSE(ReadMemories(*game));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"存档损坏！"});
}

// A damaged save offers the backup when the backup is whole: Yes loads it, No changes nothing.
TEST_F(SaveTest, ADamagedSaveOffersTheWholeBackup) {
  const std::string first = saved(s());
  ASSERT_TRUE(save());
  changeEverything();
  ASSERT_TRUE(save());
  {
    std::ofstream out(file("IDL.qrsv"), std::ios::binary | std::ios::app);
    out << "\"半行";
  }
  s().Gold = 77;
  const std::vector<std::string> told = {"存档损坏！",
                                         "找到了上一次保存的完整存档（备份），是否载入备份？"};
  host.boxes.clear();
  host.answers = {Answer::No};
  EXPECT_FALSE(ReadMemories(*game));
  EXPECT_EQ(boxTexts(), told);
  EXPECT_EQ(host.boxes[1].title, "提示");
  EXPECT_EQ(host.boxes[1].buttons, Buttons::YesNo);
  EXPECT_EQ(s().Gold, 77);
  host.boxes.clear();
  host.answers = {Answer::Yes};
  EXPECT_TRUE(ReadMemories(*game));
  EXPECT_EQ(boxTexts(), told);
  EXPECT_EQ(saved(s()), first);
  // From the title, with a file of the save missing: the game starts from the backup.
  fs::remove(file("IDF.qrsv"));
  game->start();
  host.boxes.clear();
  host.answers = {Answer::Yes};
  click("登录", "Label2");
  EXPECT_EQ(boxTexts(), told);
  host.advance(800);
  ASSERT_NE(screen("营地"), nullptr);
  EXPECT_EQ(saved(s()), first);
  // A backup that is damaged too is not offered.
  writeGbk(file("backup/ID.qrsv"), {"1000"});
  host.boxes.clear();
  EXPECT_FALSE(ReadMemories(*game));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"存档损坏！"});
}

// Damage that leaves files that still read (cut at a line end, a file emptied, its first line
// gone) is never called whole: the whole backup is offered first, and whatever the player answers,
// the next save keeps that backup, which no unvouched files replace.
TEST_F(SaveTest, DamageThatStillReadsNeverTakesTheWholeBackupsPlace) {
  const std::string first = saved(s());
  ASSERT_TRUE(save());
  changeEverything();
  const std::string second = saved(s());
  ASSERT_TRUE(save());
  snapshot("two saves");
  auto firstLineGone = [](const std::string& bytes) { return bytes.substr(bytes.find('\n') + 1); };
  auto cutAtALineEnd = [](const std::string& bytes) {
    return bytes.substr(0, bytes.find('\n', bytes.find('\n') + 1) + 1);
  };
  struct Damage {
    const char* file;
    std::function<std::string(const std::string&)> change;
  } damages[] = {
      {"IDF.qrsv", [](const std::string&) { return std::string(); }},
      {"IDL.qrsv", [](const std::string&) { return std::string(); }},
      {"IDL.qrsv", firstLineGone},
      {"IDF.qrsv", cutAtALineEnd},
  };
  const std::vector<Answer> answers[] = {
      {Answer::Yes}, {Answer::No, Answer::Yes}, {Answer::No, Answer::No}};
  const std::string offer =
      "存档文件与校验文件 ID.sum 记录的不一致，可能已经损坏，也可能是从别处复制回来的。\r\n"
      "找到了上一次保存的完整存档（备份），是否载入备份？";
  for (const auto& d : damages) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(d.file) + ", " + std::to_string(a.size()) + " answers");
      restore("two saves");
      const std::string bytes = readBytes(file(d.file));
      {
        std::ofstream out(file(d.file), std::ios::binary | std::ios::trunc);
        out << d.change(bytes);
      }
      host.boxes.clear();
      host.answers.assign(a.begin(), a.end());
      s().Gold = 77;
      const bool loaded = ReadMemories(*game);
      ASSERT_FALSE(host.boxes.empty());
      EXPECT_EQ(host.boxes[0].text, offer);
      for (const auto& box : host.boxes) EXPECT_EQ(box.text.find("完好"), std::string::npos);
      EXPECT_EQ(loaded, a != answers[2]);
      if (a == answers[0]) {
        EXPECT_EQ(saved(s()), first);
      }
      if (!loaded) {
        EXPECT_EQ(s().Gold, 77);
      }
      ASSERT_TRUE(save());
      EXPECT_EQ(load(SaveSlot::Backup), first);
    }
  }
  // Files without any check file, written by hand, load as they are, and take no whole backup's
  // place either.
  restore("two saves");
  fs::remove(file("ID.sum"));
  host.boxes.clear();
  EXPECT_TRUE(ReadMemories(*game));
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(saved(s()), second);
  ASSERT_TRUE(save());
  EXPECT_EQ(load(SaveSlot::Backup), first);
}

// Whenever the save does not load and the backup is whole, the backup is offered: the save gone
// ("未发现存档！"), a file of it gone ("存档损坏！"), or a look at it failed. A backup whose files
// do not match its own check file is not whole; a backup that cannot be read is said to be so.
TEST_F(SaveTest, TheWholeBackupIsOfferedWheneverTheSaveDoesNotLoad) {
  const std::string first = saved(s());
  ASSERT_TRUE(save());
  changeEverything();
  ASSERT_TRUE(save());
  snapshot("two saves");
  const std::string offer = "找到了上一次保存的完整存档（备份），是否载入备份？";
  const std::string statFails = (dir / "memories/ID.sum").string();
  struct Case {
    const char* why;
    std::vector<const char*> removed;
    std::vector<std::string> told;
  } cases[] = {
      {"ID.qrsv removed", {"ID.qrsv"}, {"未发现存档！", offer}},
      {"all four removed",
       {"ID.qrsv", "IDL.qrsv", "IDF.qrsv", "IDT.qrsv"},
       {"未发现存档！", offer}},
      {"everything removed",
       {"ID.qrsv", "IDL.qrsv", "IDF.qrsv", "IDT.qrsv", "ID.sum"},
       {"未发现存档！", offer}},
      {"IDT.qrsv removed", {"IDT.qrsv"}, {"存档损坏！", offer}},
      {"a look that fails",
       {},
       {"无法读取存档：无法访问 memories/ID.sum（读写磁盘时出错）", offer}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    for (const Answer answer : {Answer::No, Answer::Yes}) {
      restore("two saves");
      for (const char* f : c.removed) fs::remove(file(f));
      game->show("登录");
      host.boxes.clear();
      host.answers = {answer};
      bool failed = c.removed.empty();
      setFileHook([&](FileOp op, const std::string& path) {
        const bool now = failed && op == FileOp::Stat && path == statFails;
        failed = failed && !now;  // once
        return now ? EIO : 0;
      });
      click("登录", "Label2");
      setFileHook(nullptr);
      EXPECT_EQ(boxTexts(), c.told);
      host.advance(800);
      EXPECT_EQ(screen("营地") != nullptr, answer == Answer::Yes);
      if (answer == Answer::Yes) {
        EXPECT_EQ(saved(s()), first);
      }
    }
  }
  // Without a whole backup nothing is offered: the backup's files do not match its check file,
  // or it cannot be read.
  struct Backup {
    const char* why;
    bool unmatched, unreadable;
    std::vector<std::string> told;
  } backups[] = {
      {"unmatched", true, false, {"存档损坏！"}},
      {"unreadable",
       false,
       true,
       {"存档损坏！", "无法读取备份：无法读取 memories/backup/IDF.qrsv（读写磁盘时出错）"}},
  };
  for (const auto& b : backups) {
    // The save found incomplete from the title, or found damaged only as it is read.
    for (const bool removed : {true, false}) {
      SCOPED_TRACE(std::string(b.why) + (removed ? ", IDL.qrsv removed" : ", IDL.qrsv damaged"));
      restore("two saves");
      if (removed)
        fs::remove(file("IDL.qrsv"));
      else
        writeGbk(file("IDL.qrsv"), {"\"半行"});
      if (b.unmatched) writeGbk(file("backup/IDF.qrsv"), {"\"面包\",1,2"});  // reads, but not whole
      const std::string failing = (dir / "memories/backup/IDF.qrsv").string();
      setFileHook([&](FileOp op, const std::string& path) {
        return b.unreadable && op == FileOp::Read && path == failing ? EIO : 0;
      });
      game->show("登录");
      host.boxes.clear();
      host.answers = {Answer::Yes};
      click("登录", "Label2");
      setFileHook(nullptr);
      EXPECT_EQ(boxTexts(), b.told);
      host.advance(800);
      EXPECT_EQ(screen("营地"), nullptr);
    }
  }
}

// The first save, committed but cut short before its files took their names: the save is there
// under its working names, and loads.
TEST_F(SaveTest, AFirstSaveCutShortBeforeItsNamesLoads) {
  const std::string being = saved(s());
  const std::string first = (dir / "memories/ID.txt").string();
  setFileHook([&](FileOp op, const std::string& path) {
    return op == FileOp::Rename && path == first ? EIO : 0;
  });
  std::string error;
  ASSERT_EQ(WriteSave(*game, &error), SaveResult::Unfinished) << error;
  setFileHook(nullptr);
  ASSERT_FALSE(fs::exists(file("ID.qrsv")));
  game->show("登录");
  host.boxes.clear();
  click("登录", "Label2");
  EXPECT_TRUE(host.boxes.empty()) << lastBox().text;
  host.advance(800);
  ASSERT_NE(screen("营地"), nullptr);
  EXPECT_EQ(saved(s()), being);
}

// Games different in every saved file: the one in the backup, the one on the disk, and a new one
// being saved over them. Snapshots of the save folder put a state back in a moment.
class CutShortTest : public SaveTest {
 protected:
  CutShortTest() : SaveTest(memoryFolder()) {
    backupSave = saved(s());
    EXPECT_TRUE(save());
    changeEverything();
    oldSave = saved(s());
    EXPECT_TRUE(save());  // the first game is now the backup
    EXPECT_EQ(files(), kWholeWithBackup);
    snapshot("settled");
    changeEverythingAgain();
    newSave = saved(s());
  }
  // Counts the file operations of a run.
  int countOps(const std::function<void()>& run) {
    int total = 0;
    setFileHook([&](FileOp, const std::string&) { return ++total, 0; });
    run();
    setFileHook(nullptr);
    return total;
  }
  // The save action from the settings, with the operations numbered in `fail` failing with EIO;
  // what it told the player at its end.
  std::string saveFailing(const std::vector<int>& fail) {
    int count = 0;
    setFileHook([&](FileOp, const std::string&) {
      ++count;
      return std::find(fail.begin(), fail.end(), count) != fail.end() ? EIO : 0;
    });
    host.boxes.clear();
    host.answers = {Answer::Yes};
    SaveGame(*game);
    setFileHook(nullptr);
    return host.boxes.size() == 2 ? host.boxes[1].text
                                  : "(" + std::to_string(host.boxes.size()) + " boxes)";
  }
  // A save that is committed but whose files have not taken their names yet: the new game's
  // check file is in place, its files are still under their working names beside the old ones.
  void makeCommittedSave() {
    restore("settled");
    int n = 0, commit = 0;
    setFileHook([&](FileOp op, const std::string& path) {
      ++n;
      if (op == FileOp::Rename && path.ends_with("memories/ID.sum.txt")) commit = n;
      return commit != 0 && n == commit + 1 ? EIO : 0;  // the flush right after it fails
    });
    std::string error;
    ASSERT_EQ(WriteSave(*game, &error), SaveResult::Unfinished) << error;
    setFileHook(nullptr);
    ASSERT_TRUE(fs::exists(file("ID.txt")));
    ASSERT_EQ(load(), newSave);
  }

  // What a save that was told `told` must leave, from a folder whose save was `was` and whose
  // backup was `backupWas` (or `pending`, the save before `was`, when the move of that one to the
  // backup was left half-done), saving `being`. Empty when all is as told.
  std::string untrue(const std::string& told, const std::string& was, const std::string& backupWas,
                     const std::string& being, const std::string* pending = nullptr) {
    const auto loaded = load();
    const auto backup = load(SaveSlot::Backup);
    if (!loaded) return "no whole save";
    if (!backup) return "no whole backup";
    const bool kept = told.starts_with("保存失败：") && told.ends_with("之前的存档没有改动。");
    const bool done = told == "游戏保存成功";
    const bool written = told.starts_with("保存时出错：") &&
                         told.ends_with("这次的存档已经完整写入，下次载入游戏时会载入它。");
    const bool finished = pending && *backup == *pending;  // the half-done move, finished
    if (kept && *loaded != was) return "the previous save was changed";
    if (kept && *backup != backupWas && !finished) return "the backup was changed";
    if ((done || written) && *loaded != being) return "the new save is not the save";
    if (done && *backup != was) return "the previous save is not the backup";
    if (written && *backup != backupWas && *backup != was && !finished)
      return "the backup is mixed";
    if (!kept && !done && !written) return "unexpected message";
    return "";
  }
  std::string backupSave, oldSave, newSave;
};

// The order that makes a save all-or-nothing: everything looked at and read before anything is
// written; every new file whole on the disk, then the folder, then the one rename that commits;
// then the previous save moves to the backup, which it becomes in one rename; then the new names.
TEST_F(CutShortTest, TheSaveFlushesEveryFileAndTheFolderBeforeItCommits) {
  std::vector<std::string> ops;
  bool writing = false, lookedLate = false;
  setFileHook([&](FileOp op, const std::string& path) {
    static const char* names[] = {"open",        "stat",        "read",        "write",
                                  "sync",        "close",       "rename",      "remove",
                                  "open-folder", "sync-folder", "make-folder", "lock"};
    const std::string file = fs::relative(path, dir / "memories").string();
    writing = writing || op == FileOp::Write;
    lookedLate = lookedLate || (writing && (op == FileOp::Stat || op == FileOp::Read));
    // Reading (the looks, and the opens of files that are read) is left out.
    if (op == FileOp::Stat || op == FileOp::Read) return 0;
    if ((op == FileOp::Open || op == FileOp::Close) && !file.ends_with(".txt")) return 0;
    const std::string line = std::string(names[static_cast<int>(op)]) + " " + file;
    if (ops.empty() || ops.back() != line) ops.push_back(line);  // one write of many
    return 0;
  });
  std::string error;
  ASSERT_EQ(WriteSave(*game, &error), SaveResult::Saved) << error;
  EXPECT_FALSE(lookedLate);
  std::vector<std::string> expected;
  for (const char* f :
       {"ID.txt", "IDL.txt", "IDF.txt", "IDT.txt", "ID.sum.txt", "backup/ID.sum.txt"})
    for (const char* op : {"open ", "write ", "sync ", "close "})
      expected.push_back(op + std::string(f));
  for (const char* step : {"open-folder .",
                           "sync-folder .",
                           "open-folder backup",
                           "sync-folder backup",
                           "rename ID.sum.txt",  // the new save is the save
                           "open-folder .",
                           "sync-folder .",  //
                           "rename ID.qrsv",
                           "rename IDL.qrsv",
                           "rename IDF.qrsv",
                           "rename IDT.qrsv",
                           "open-folder .",
                           "sync-folder .",
                           "open-folder backup",
                           "sync-folder backup",
                           "rename backup/ID.sum.txt",  // the previous save is the backup
                           "open-folder backup",
                           "sync-folder backup",  //
                           "rename backup/ID.txt",
                           "rename backup/IDL.txt",
                           "rename backup/IDF.txt",
                           "rename backup/IDT.txt",
                           "open-folder backup",
                           "sync-folder backup",  //
                           "rename ID.txt",
                           "rename IDL.txt",
                           "rename IDF.txt",
                           "rename IDT.txt",
                           "open-folder .",
                           "sync-folder ."})
    expected.push_back(step);
  EXPECT_EQ(ops, expected);
  EXPECT_EQ(files(), kWholeWithBackup);
  EXPECT_EQ(load(), newSave);
  EXPECT_EQ(load(SaveSlot::Backup), oldSave);
}

// The first save makes no backup; the second keeps the first one.
TEST_F(SaveTest, EachSaveKeepsTheOneBeforeAsTheBackup) {
  const std::string first = saved(s());
  ASSERT_TRUE(save());
  EXPECT_EQ(files(), kWhole);
  EXPECT_EQ(load(SaveSlot::Backup), std::nullopt);
  changeEverything();
  const std::string second = saved(s());
  ASSERT_TRUE(save());
  EXPECT_EQ(files(), kWholeWithBackup);
  EXPECT_EQ(load(), second);
  EXPECT_EQ(load(SaveSlot::Backup), first);
  ASSERT_TRUE(save());
  EXPECT_EQ(load(SaveSlot::Backup), second);
  // A damaged save never becomes the backup: the whole one before stays.
  writeGbk(file("IDF.qrsv"), {"\"面包\",abc,1"});
  ASSERT_TRUE(save());
  EXPECT_EQ(load(SaveSlot::Backup), second);
  EXPECT_EQ(load(), second);
}

// Each file operation of a save failing in turn, from a save at rest and from one that was
// committed but not renamed: the player is told the truth, and the save and the backup are each
// whole, never mixed. The next save finishes or clears what was left.
TEST_F(CutShortTest, FailingEachFileOperationInTurnLeavesOneWholeSaveAndTellsTheTruth) {
  makeCommittedSave();
  snapshot("committed");
  const GameState third = s();
  changeEverythingOnceMore();
  const std::string fourth = saved(s());
  const GameState fourthGame = s();
  struct Start {
    const char* snap;
    GameState game;
    const std::string *was, *backupWas, *being, *pending;
  } starts[] = {{"settled", third, &oldSave, &backupSave, &newSave, nullptr},
                {"committed", fourthGame, &newSave, &backupSave, &fourth, &oldSave}};
  for (auto& start : starts) {
    s() = start.game;
    restore(start.snap);
    const int total = countOps([&] {
      std::string error;
      WriteSave(*game, &error);
    });
    ASSERT_GT(total, 40);
    int kept = 0, written = 0;
    for (int n = 1; n <= total; ++n) {
      restore(start.snap);
      const std::string told = saveFailing({n});
      const std::string why =
          untrue(told, *start.was, *start.backupWas, *start.being, start.pending);
      EXPECT_EQ(why, "") << start.snap << ", operation " << n << " failed: " << told;
      const bool wasKept = told.ends_with("之前的存档没有改动。");
      (wasKept ? kept : written) += 1;
      if (!wasKept) {
        // The new save is the save: from now on the one before is the backup, even when the next
        // save fails before it has written anything.
        const std::string first = (dir / "memories/ID.txt").string();
        setFileHook([&](FileOp op, const std::string& path) {
          return op == FileOp::Write && path == first ? EIO : 0;
        });
        std::string error;
        EXPECT_EQ(WriteSave(*game, &error), SaveResult::NotSaved) << n;
        EXPECT_EQ(error, "无法写入 memories/ID.txt（读写磁盘时出错）。") << n;
        setFileHook(nullptr);
        EXPECT_EQ(load(SaveSlot::Backup), *start.was) << start.snap << ", operation " << n;
        EXPECT_EQ(load(), *start.being) << start.snap << ", operation " << n;
      }
      // The next save finishes or clears what was left, and is whole.
      std::string error;
      ASSERT_EQ(WriteSave(*game, &error), SaveResult::Saved) << n << ": " << error;
      EXPECT_EQ(load(), *start.being);
      EXPECT_EQ(load(SaveSlot::Backup), wasKept ? *start.was : *start.being) << n;
      EXPECT_EQ(files(), kWholeWithBackup) << n;
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(written, 0);
    RecordProperty(std::string(start.snap) + "_operations", total);
    RecordProperty(std::string(start.snap) + "_previous_kept", kept);
  }
}

// Every pair of failures in a save from a committed save: whatever the player is told is true.
TEST_F(CutShortTest, FailingEveryPairOfOperationsNeverTellsAnUntruth) {
  makeCommittedSave();
  snapshot("committed");
  changeEverythingOnceMore();
  const std::string fourth = saved(s());
  int pairs = 0, untruths = 0;
  const int total = countOps([&] {
    std::string error;
    WriteSave(*game, &error);
  });
  for (int i = 1; i <= total; ++i) {
    restore("committed");
    // The operations of a save whose i-th fails: the second failure falls on each later one.
    int opsWithI = 0;
    {
      int count = 0;
      setFileHook([&](FileOp, const std::string&) { return ++count == i ? EIO : 0; });
      std::string error;
      WriteSave(*game, &error);
      setFileHook(nullptr);
      opsWithI = count;
    }
    for (int j = i + 1; j <= opsWithI; ++j) {
      restore("committed");
      const std::string told = saveFailing({i, j});
      const std::string why = untrue(told, newSave, backupSave, fourth, &oldSave);
      ++pairs;
      if (!why.empty()) {
        ++untruths;
        ADD_FAILURE() << "operations " << i << " and " << j << ": " << why << " (" << told << ")";
      }
    }
  }
  EXPECT_EQ(untruths, 0);
  EXPECT_GT(pairs, 100);
  RecordProperty("pairs", pairs);
}

// A crash just before each operation: the child process saves and dies there.
TEST_F(CutShortTest, ACrashBeforeEachOperationLeavesOneWholeSave) {
  int total = 0;
  for (int n = 1;; ++n) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int count = 0;
      setFileHook([&](FileOp, const std::string&) {
        if (++count == n) _exit(3);
        return 0;
      });
      std::string error;
      WriteSave(*game, &error);
      _exit(0);  // the save ran to its end before the n-th operation
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const auto loaded = load();
    const auto backup = load(SaveSlot::Backup);
    ASSERT_TRUE(loaded) << "no whole save after a crash before operation " << n;
    ASSERT_TRUE(backup) << "no whole backup after a crash before operation " << n;
    EXPECT_TRUE(*loaded == oldSave || *loaded == newSave) << "mixed after a crash before " << n;
    EXPECT_TRUE(*backup == backupSave || *backup == oldSave) << "mixed backup before " << n;
    if (WEXITSTATUS(status) == 0) {
      EXPECT_EQ(*loaded, newSave);
      EXPECT_EQ(*backup, oldSave);
      break;
    }
    total = n;
    restore("settled");
  }
  EXPECT_GT(total, 40);
  RecordProperty("crashes", total);
}

// Loading with each file operation failing in turn (the looks, opens, reads and closes of the
// title's 载入游戏), from a save at rest and from a committed one: the load is refused with a
// message that says the save could not be read, or it loads the right game; never another one,
// and no question but the offer of the whole backup (answered No here).
TEST_F(CutShortTest, ALoadWithAFailedLookOrReadIsRefusedNeverWrong) {
  makeCommittedSave();
  snapshot("committed");
  struct Start {
    const char* snap;
    const std::string* expected;
  } starts[] = {{"settled", &oldSave}, {"committed", &newSave}};
  host.defaultAnswer = Answer::No;
  for (const auto& start : starts) {
    restore(start.snap);
    auto loadFromTitle = [&](int failing, int* ops) {
      game->show("登录");
      host.boxes.clear();
      int count = 0;
      setFileHook([&](FileOp, const std::string&) { return ++count == failing ? EIO : 0; });
      click("登录", "Label2");
      setFileHook(nullptr);
      if (ops) *ops = count;
      host.advance(800);
      return screen("营地") != nullptr;
    };
    int total = 0;
    ASSERT_TRUE(loadFromTitle(0, &total));
    ASSERT_EQ(saved(s()), *start.expected);
    int refused = 0, whole = 0, wrong = 0;
    for (int n = 1; n <= total; ++n) {
      if (loadFromTitle(n, nullptr)) {
        (saved(s()) == *start.expected ? whole : wrong) += 1;
        EXPECT_EQ(saved(s()), *start.expected) << start.snap << ", operation " << n;
        continue;
      }
      ++refused;
      ASSERT_GE(host.boxes.size(), 1u) << start.snap << ", operation " << n;
      ASSERT_LE(host.boxes.size(), 2u) << start.snap << ", operation " << n;
      EXPECT_EQ(host.boxes[0].buttons, Buttons::Ok);
      if (host.boxes.size() == 2) {
        EXPECT_EQ(host.boxes[1].text, "找到了上一次保存的完整存档（备份），是否载入备份？");
      }
      const std::string& told = host.boxes[0].text;
      EXPECT_TRUE(told.starts_with("无法读取存档：") || told.starts_with("无法读取食物表："))
          << start.snap << ", operation " << n << ": " << told;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(refused + whole, total);
    RecordProperty(std::string(start.snap) + "_load_operations", total);
    RecordProperty(std::string(start.snap) + "_refused", refused);
  }
}

// Whatever makes a file operation of a save or a load fail, the player is told which file and why,
// in Chinese: never the system's English, never a chain of colons. (A look that finds nothing is
// no failure: ENOENT and ENOTDIR there mean the file is not there.)
TEST_F(CutShortTest, EveryFailureNamesItsFileAndItsCauseInChinese) {
  makeCommittedSave();
  snapshot("committed");
  changeEverythingOnceMore();
  const struct Cause {
    int value;
    const char* text;
  } causes[] = {
      {EIO, "读写磁盘时出错"},
      {ENOSPC, "磁盘空间不足"},
      {EDQUOT, "超出了磁盘配额"},
      {EROFS, "磁盘是只读的"},
      {EACCES, "没有权限"},
      {EPERM, "没有权限"},
      {EMFILE, "游戏打开的文件太多"},
      {ENFILE, "系统打开的文件太多"},
      {ENAMETOOLONG, "文件名太长"},
      {ENOMEM, "内存不足"},
      {EFBIG, "文件太大"},
      {EBUSY, "文件正被占用"},
      {ESTALE, "网络上的文件已经失效"},
      {ELOOP, "符号链接太多或成环"},
  };
  // What is left of a message without its file names must hold no Latin letter.
  auto english = [](std::string text) {
    for (const char* name : {"memories", "backup", "eatting", "date", "game", "qrsv", "txt", "sum",
                             "IDL", "IDF", "IDT", "ID"})
      for (std::size_t at; (at = text.find(name)) != std::string::npos;)
        text.erase(at, std::strlen(name));
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
  };
  auto check = [&](const std::string& told, const Cause& c, const std::string& where) {
    SCOPED_TRACE(where + ": " + told);
    EXPECT_NE(told.find(std::string("（") + c.text + "）"), std::string::npos);
    EXPECT_TRUE(told.find("memories") != std::string::npos ||
                told.find("eatting.qrsv") != std::string::npos);
    EXPECT_FALSE(english(told.substr(told.find(dir.string()) == std::string::npos
                                         ? 0
                                         : told.find(dir.string()) + dir.string().size())));
    EXPECT_EQ(told.find("："), told.rfind("："));
  };
  int told = 0;
  for (const char* snap : {"settled", "committed"}) {
    restore(snap);
    const int total = countOps([&] {
      std::string error;
      WriteSave(*game, &error);
    });
    for (const Cause& c : causes) {
      for (int n = 1; n <= total; ++n) {
        restore(snap);
        int count = 0;
        setFileHook([&](FileOp, const std::string&) { return ++count == n ? c.value : 0; });
        host.boxes.clear();
        host.answers = {Answer::Yes};
        SaveGame(*game);
        setFileHook(nullptr);
        ASSERT_EQ(host.boxes.size(), 2u);
        const std::string& text = host.boxes[1].text;
        if (text == "游戏保存成功") continue;
        ++told;
        check(text, c, std::string(snap) + " save, operation " + std::to_string(n));
      }
    }
  }
  // The loads from the title, the backup offered when the save cannot be read answered No.
  host.defaultAnswer = Answer::No;
  for (const char* snap : {"settled", "committed"}) {
    restore(snap);
    for (const Cause& c : causes) {
      for (int n = 1;; ++n) {
        game->show("登录");
        host.boxes.clear();
        int count = 0;
        setFileHook([&](FileOp, const std::string&) { return ++count == n ? c.value : 0; });
        click("登录", "Label2");
        setFileHook(nullptr);
        if (count < n) break;  // every operation has failed once
        host.advance(800);
        if (screen("营地") != nullptr) continue;
        ASSERT_FALSE(host.boxes.empty());
        ++told;
        check(host.boxes[0].text, c, std::string(snap) + " load, operation " + std::to_string(n));
      }
    }
  }
  EXPECT_GT(told, 1000);
  RecordProperty("failures_told", told);
}

// Two children started at one moment, each running `attempt` with its number (0 or 1), which says
// whether it took the folder; what it took is held, as a running game holds it, until both have
// tried. How many took it, or -1 when a child could not be run or did not end well.
int takenByTwoAtOnce(const std::function<bool(int)>& attempt) {
  int results[2], go[2], release[2];
  if (::pipe(results) != 0 || ::pipe(go) != 0 || ::pipe(release) != 0) return -1;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    if (children[c] < 0) return -1;
    if (children[c] == 0) {
      char x = 0;
      if (::read(go[0], &x, 1) != 1) _exit(2);  // both start together
      const char taken = attempt(c) ? 1 : 0;
      if (::write(results[1], &taken, 1) != 1) _exit(2);
      if (::read(release[0], &x, 1) != 1) _exit(2);
      _exit(0);
    }
  }
  const char both[2] = {1, 1};
  char taken[2] = {};
  bool ran = ::write(go[1], both, 2) == 2 && ::read(results[0], &taken[0], 1) == 1 &&
             ::read(results[0], &taken[1], 1) == 1 && ::write(release[1], both, 2) == 2;
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    ran = ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  for (int fd : {results[0], results[1], go[0], go[1], release[0], release[1]}) ::close(fd);
  return ran ? taken[0] + taken[1] : -1;
}

// Two copies of the game starting on one save folder at the same moment: one of them gets the
// folder, every time.
TEST_F(SaveTest, TwoGamesStartingAtOnceNeverShareTheFolder) {
  const std::string lock = game->path(kSaveLockFile);
  int bothOrNeither = 0;
  for (int round = 0; round < 200; ++round) {
    const int taken = takenByTwoAtOnce([&](int) {
      // Left to the end of the child, which holds it until then.
      return (new FileLock)->take(lock, nullptr) == FileLock::Result::Taken;
    });
    ASSERT_GE(taken, 0);
    bothOrNeither += taken != 1;
  }
  EXPECT_EQ(bothOrNeither, 0);
  // The lock of a game that has ended is free.
  FileLock next;
  EXPECT_EQ(next.take(lock, nullptr), FileLock::Result::Taken);
  // A folder in the lock file's place, which cannot be opened for writing, locks all the same.
  next.release();
  fs::remove(lock);
  fs::create_directory(lock);
  FileLock first, second;
  EXPECT_EQ(first.take(lock, nullptr), FileLock::Result::Taken);
  EXPECT_EQ(second.take(lock, nullptr), FileLock::Result::Held);
}

// Two copies starting at once on one folder whose lock file is a folder, or cannot be opened at
// all, each saving its own game the moment it holds the folder: one holds it every time, and the
// folder always holds one whole save of one of them.
class LockRaceTest : public SaveTest {
 protected:
  LockRaceTest() : SaveTest(memoryFolder()) {}
};

TEST_F(LockRaceTest, TwoGamesNeverShareAFolderWhoseLockFileCannotBeOpened) {
  // The player's own lock lies in a runtime folder of the test's.
  const fs::path runtime = dir / "runtime";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const char* had = std::getenv("XDG_RUNTIME_DIR");
  const std::optional<std::string> before = had ? std::optional<std::string>(had) : std::nullopt;
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const std::string folder = game->path("/memories"), lock = game->path(kSaveLockFile);
  GameState games[2] = {s(), s()};
  games[1].Gold = 999;
  games[1].PlayerName = "老王";
  const std::string expected[2] = {saved(games[0]), saved(games[1])};
  for (const bool lockIsAFolder : {true, false}) {
    SCOPED_TRACE(lockIsAFolder ? "game.lock is a folder" : "game.lock cannot be opened");
    fs::remove_all(lock);
    if (lockIsAFolder) fs::create_directory(lock);
    setFileHook([&](FileOp op, const std::string& path) {
      return !lockIsAFolder && op == FileOp::Open && path == lock ? EACCES : 0;
    });
    int shared = 0, lost = 0;
    for (int round = 0; round < 200; ++round) {
      fs::remove_all(dir / "memories/backup");
      for (const char* f : {"ID.qrsv", "IDL.qrsv", "IDF.qrsv", "IDT.qrsv", "ID.sum"})
        fs::remove(file(f));
      const int taken = takenByTwoAtOnce([&](int c) {
        auto* mine = new SaveFolderLock;  // held to the end of the child
        if (mine->take(folder, lock, nullptr) != SaveFolderLock::Result::Taken) return false;
        game->state = games[c];
        std::string error;
        WriteSave(*game, &error);  // a save that failed is a save lost below
        return true;
      });
      ASSERT_GE(taken, 0);
      shared += taken != 1;
      const auto loaded = load();
      lost += !loaded || (*loaded != expected[0] && *loaded != expected[1]);
    }
    setFileHook(nullptr);
    EXPECT_EQ(shared, 0);
    EXPECT_EQ(lost, 0);
  }
  if (before)
    setenv("XDG_RUNTIME_DIR", before->c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
}

// A game that may not be saved (its folder could not be kept to it alone) says why at each try,
// asks nothing, and writes nothing.
TEST_F(SaveTest, AGameThatMayNotBeSavedSaysWhyAndWritesNothing) {
  ASSERT_TRUE(save());
  const std::string before = readBytes(file("ID.qrsv"));
  game->refuseSaving("这次游戏不能保存。");
  s().Gold = 5;
  host.boxes.clear();
  SaveGame(*game);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"这次游戏不能保存。\r\n之前的存档没有改动。"});
  std::string error;
  EXPECT_EQ(WriteSave(*game, &error), SaveResult::NotSaved);
  EXPECT_EQ(readBytes(file("ID.qrsv")), before);
  EXPECT_EQ(files(), kWhole);
}

// kill -9 at random moments of the largest save: the next load is whole, the old or the new.
TEST_F(SaveTest, KilledAtRandomMomentsTheSaveIsOldOrNewNeverMixed) {
  auto fill = [&](int variant) {
    GameState& st = s();
    st.Gold = 1000 + variant;
    st.BagItemName.assign(32767, st.ItemName[static_cast<std::size_t>(variant)]);
    st.BagItemInfo.assign(32767, st.ItemInfo[static_cast<std::size_t>(variant)]);
    st.BagItemCount = 32767;
    st.BagFoodName.assign(32767, variant ? "良*矿泉水      " : "精*牛肉罐头    ");
    st.BagFoodHunger.assign(32767, 120 + variant);
    st.BagFoodThirst.assign(32767, -5 - variant);
    st.BagFoodCount = 32767;
    st.TaskDone[5] = variant != 0;
  };
  fill(0);
  const std::string a = saved(s());
  fill(1);
  const std::string b = saved(s());
  ASSERT_TRUE(save());
  // How long a saving child takes from fork to its end: the kills fall anywhere in that time.
  auto saveInChild = [&] {
    const pid_t child = fork();
    if (child == 0) {
      std::string error;
      WriteSave(*game, &error);
      _exit(0);
    }
    return child;
  };
  long long saveUs = 0;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t child = saveInChild();
    ASSERT_GE(child, 0);
    waitpid(child, nullptr, 0);
    saveUs = std::max<long long>(saveUs, std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::steady_clock::now() - t0)
                                             .count());
  }
  std::mt19937 draw(20261213);
  // The sanitizer build is several times slower: it may ask for fewer rounds.
  const char* rounds = std::getenv("THL_SAVE_KILLS");
  const int n = rounds != nullptr ? std::atoi(rounds) : 200;
  int onDisk = 1, olds = 0, news = 0;
  fill(0);
  for (int round = 0; round < n; ++round) {
    const pid_t child = saveInChild();
    ASSERT_GE(child, 0);
    usleep(static_cast<useconds_t>(draw() % static_cast<unsigned>(saveUs + saveUs / 4 + 1)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const auto loaded = load();
    ASSERT_TRUE(loaded) << "round " << round;
    const std::string& was = onDisk == 0 ? a : b;
    const std::string& being = onDisk == 0 ? b : a;
    ASSERT_TRUE(*loaded == was || *loaded == being) << "mixed save in round " << round;
    if (*loaded == was) {
      ++olds;  // the same save is tried again
    } else {
      ++news;
      onDisk = 1 - onDisk;
      fill(1 - onDisk);
    }
  }
  // The kills fell on both sides of the commit.
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);
  RecordProperty("kept_old", olds);
  RecordProperty("got_new", news);
}

}  // namespace
}  // namespace thl::test
