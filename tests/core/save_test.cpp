// The saved game: its four files byte for byte, loading, damaged saves, and saves cut short by an
// error or a crash at every step.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>

#include "camp/tasks.h"
#include "fixture.h"
#include "platform/files.h"
#include "player/items.h"
#include "state/saves.h"

namespace thl::test {
namespace {

class SaveTest : public GameTest {
 protected:
  SaveTest() { fillDistinct(s()); }
  ~SaveTest() override { setFileHook(nullptr); }
  fs::path file(const char* name) const { return dir / "memories" / name; }
  bool save() {
    std::string error;
    const SaveResult r = WriteSave(*game, &error);
    EXPECT_EQ(r, SaveResult::Saved) << error;
    return r == SaveResult::Saved;
  }
  // A fresh state as the title screen leaves it, then the saved game read into it.
  std::optional<std::string> load() {
    GameState fresh;
    BuildItems(fresh);
    BuildTasks(fresh);
    Empet(fresh);
    std::string error;
    if (!ReadSave(*game, fresh, &error)) return std::nullopt;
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
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir / "memories"))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

const std::vector<std::string> kWhole = {"ID.qrsv", "ID.sum", "IDF.qrsv", "IDL.qrsv", "IDT.qrsv"};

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

TEST_F(SaveTest, AFailedReadOrAFolderIsADamagedSaveNotAnEmptyBag) {
  ASSERT_TRUE(save());
  s().Gold = 77;
  setFileHook([](FileOp op, const std::string& path) {
    return op == FileOp::Read && path.ends_with("IDL.qrsv") ? EIO : 0;
  });
  EXPECT_FALSE(ReadMemories(*game));
  EXPECT_EQ(lastBox().text, "存档损坏！");
  setFileHook(nullptr);
  fs::remove(file("ID.sum"));
  fs::remove(file("IDF.qrsv"));
  fs::create_directory(file("IDF.qrsv"));
  EXPECT_FALSE(ReadMemories(*game));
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
  EXPECT_NE(error.find("行数过多"), std::string::npos) << error;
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

TEST_F(SaveTest, AMissingFolderIsAFailedSaveAndSaid) {
  fs::remove_all(dir / "memories");
  SaveGame(*game);
  EXPECT_EQ(lastBox().title, "错误");
  EXPECT_EQ(lastBox().text, "保存失败：存档文件夹 memories 不存在。\r\n之前的存档没有改动。");
}

// An old game whole on the disk and a new one, different in every file, being saved over it.
class CutShortTest : public SaveTest {
 protected:
  CutShortTest() {
    oldSave = saved(s());
    EXPECT_TRUE(save());
    changeEverything();
    newSave = saved(s());
  }
  // The old game whole on the disk again, the new one in memory.
  void restoreOldSave() {
    s() = GameState{};
    fillDistinct(s());
    ASSERT_TRUE(save());
    changeEverything();
  }
  std::string oldSave, newSave;
};

// The order that makes a save all-or-nothing: every new file whole on the disk, then the folder,
// then the one rename that commits, then the folder again, the four names, the folder.
TEST_F(CutShortTest, TheSaveFlushesEveryFileAndTheFolderBeforeItCommits) {
  std::vector<std::string> ops;
  setFileHook([&](FileOp op, const std::string& path) {
    static const char* names[] = {"open",  "stat",   "read",   "write",       "sync",
                                  "close", "rename", "remove", "open-folder", "sync-folder"};
    std::string file = path.substr(path.rfind('/') + 1);
    const std::string line = std::string(names[static_cast<int>(op)]) + " " + file;
    if (ops.empty() || ops.back() != line) ops.push_back(line);  // one write of many
    return 0;
  });
  std::string error;
  ASSERT_EQ(WriteSave(*game, &error), SaveResult::Saved) << error;
  std::vector<std::string> expected = {"open ID.sum", "stat ID.sum", "read ID.sum", "close ID.sum"};
  for (const char* f : {"ID.txt", "IDL.txt", "IDF.txt", "IDT.txt", "ID.sum.txt"})
    for (const char* op : {"open ", "write ", "sync ", "close "})
      expected.push_back(op + std::string(f));
  for (const char* step :
       {"open-folder memories", "sync-folder memories", "rename ID.sum.txt", "open-folder memories",
        "sync-folder memories", "rename ID.txt", "rename IDL.txt", "rename IDF.txt",
        "rename IDT.txt", "open-folder memories", "sync-folder memories"})
    expected.push_back(step);
  EXPECT_EQ(ops, expected);
}

TEST_F(CutShortTest, FailingEachFileOperationInTurnLeavesOneWholeSaveAndTellsTheTruth) {
  int total = 0;
  setFileHook([&](FileOp, const std::string&) { return ++total, 0; });
  std::string error;
  ASSERT_EQ(WriteSave(*game, &error), SaveResult::Saved);
  setFileHook(nullptr);
  ASSERT_GT(total, 20);
  int notSaved = 0, unfinished = 0, mixed = 0;
  for (int n = 1; n <= total; ++n) {
    restoreOldSave();
    int count = 0;
    setFileHook([&](FileOp, const std::string&) { return ++count == n ? EIO : 0; });
    host.boxes.clear();
    host.answers = {Answer::Yes};
    SaveGame(*game);
    setFileHook(nullptr);
    ASSERT_EQ(host.boxes.size(), 2u) << n;
    const std::string told = host.boxes[1].text;
    const auto loaded = load();
    ASSERT_TRUE(loaded) << "no whole save after failing operation " << n;
    mixed += *loaded != oldSave && *loaded != newSave;
    if (told.ends_with("之前的存档没有改动。")) {
      ++notSaved;
      EXPECT_EQ(*loaded, oldSave) << "operation " << n << ": " << told;
    } else if (told.ends_with("下次载入游戏时会载入它。") || told == "游戏保存成功") {
      ++unfinished;
      EXPECT_EQ(*loaded, newSave) << "operation " << n << ": " << told;
    } else {
      ADD_FAILURE() << "operation " << n << " told: " << told;
    }
    // The next save finishes or clears what was left, and is whole.
    ASSERT_EQ(WriteSave(*game, &error), SaveResult::Saved) << n << ": " << error;
    EXPECT_EQ(load(), newSave);
    EXPECT_EQ(files(), kWhole) << n;
  }
  EXPECT_EQ(mixed, 0);
  EXPECT_GT(notSaved, 0);
  EXPECT_GT(unfinished, 0);
  RecordProperty("operations", total);
  RecordProperty("previous_kept", notSaved);
  RecordProperty("new_kept", unfinished);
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
    ASSERT_TRUE(loaded) << "no whole save after a crash before operation " << n;
    EXPECT_TRUE(*loaded == oldSave || *loaded == newSave) << "mixed after a crash before " << n;
    if (WEXITSTATUS(status) == 0) {
      EXPECT_EQ(*loaded, newSave);
      break;
    }
    total = n;
    restoreOldSave();
  }
  EXPECT_GT(total, 20);
  RecordProperty("crashes", total);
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
