// Where the saved game lives: memories/ beside the program when that folder is writable (a
// build), else memories/ in the player's data folder, made when missing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <functional>
#include <optional>

#include "fixture.h"
#include "platform/files.h"
#include "state/saves.h"

namespace thl::test {
namespace {

// The fixture keeps XDG_DATA_HOME and HOME as they were, points both inside the test folder, and
// restores them when the test ends.
class SaveFolderTest : public GameTest {
 protected:
  SaveFolderTest() {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // nullopt records an unset variable, so the destructor unsets it again instead of setting it
      // to empty.
      kept_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    setenv("XDG_DATA_HOME", (dir / "data home").c_str(), 1);
    setenv("HOME", (dir / "home").c_str(), 1);
  }
  ~SaveFolderTest() override {
    // The hook is cleared first so that a hook set by a test cannot outlive it.
    setFileHook(nullptr);
    for (const auto& [name, value] : kept_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  // When no error string is asked for, the choice must give no reason at all.
  fs::path choose(std::string* error = nullptr) {
    std::string why;
    const fs::path folder = chooseSaveFolder(dir, &why);
    if (error)
      *error = why;
    else
      EXPECT_EQ(why, "");
    return folder;
  }
  // Fails the look at memories/ beside the program with an errno value.
  void failLookBeside(int error) {
    const std::string beside = (dir / "memories").string();
    // The hook returns the given errno only for a Stat of exactly that path; 0 leaves every other
    // operation alone.
    setFileHook([=](FileOp op, const std::string& path) {
      return op == FileOp::Stat && path == beside ? error : 0;
    });
  }
  // The player's folder is XDG_DATA_HOME/tuohuanglu/memories.
  fs::path playerFolder() const { return dir / "data home/tuohuanglu/memories"; }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

TEST_F(SaveFolderTest, AWritableMemoriesFolderBesideTheProgramKeepsTheSaves) {
  EXPECT_EQ(choose(), dir / "memories");
  EXPECT_FALSE(fs::exists(dir / "data home"));  // nothing is made in the player's folder
  EXPECT_FALSE(fs::exists(dir / "home"));
}

TEST_F(SaveFolderTest, OtherwiseThePlayersDataFolderIsMadeAndUsed) {
  struct Case {
    const char* why;
    std::function<void()> setUp;
    fs::path expected;
  };
  const Case cases[] = {
      {"no memories/ beside the program (an installed game)",
       [&] { fs::remove_all(dir / "memories"); }, playerFolder()},
      {"memories beside the program is a file",
       [&] {
         fs::remove_all(dir / "memories");
         writeGbk(dir / "memories", {"x"});
       },
       playerFolder()},
      {"memories/ beside the program is on a read-only disk", [&] { failLookBeside(EROFS); },
       playerFolder()},
      {"no XDG_DATA_HOME: ~/.local/share",
       [&] {
         fs::remove_all(dir / "memories");
         unsetenv("XDG_DATA_HOME");
       },
       dir / "home/.local/share/tuohuanglu/memories"},
      {"a relative XDG_DATA_HOME is no setting",
       [&] {
         fs::remove_all(dir / "memories");
         setenv("XDG_DATA_HOME", "data home", 1);
       },
       dir / "home/.local/share/tuohuanglu/memories"},
  };
  // Each case starts from a memories/ beside the program and an absolute XDG_DATA_HOME, since
  // earlier cases remove or change them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove_all(dir / "data home");
    fs::remove_all(dir / "home");
    fs::remove_all(dir / "memories");
    fs::create_directories(dir / "memories");
    setenv("XDG_DATA_HOME", (dir / "data home").c_str(), 1);
    c.setUp();
    EXPECT_EQ(choose(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
    // Made for the player alone, like the rest of a data folder.
    EXPECT_EQ(fs::status(c.expected.parent_path()).permissions(), fs::perms::owner_all);
    // Cleared so the read-only hook does not carry into the next case.
    setFileHook(nullptr);
  }
}

TEST_F(SaveFolderTest, AGameSavedInThePlayersFolderLoadsFromThere) {
  fs::remove_all(dir / "memories");
  const fs::path folder = choose();
  ASSERT_EQ(folder, playerFolder());
  game = std::make_unique<Game>(host, dir, folder);
  registerScreens(*game);
  // The saved game's own paths, as it writes them, lead there; the data stays beside the program.
  EXPECT_EQ(game->path("\\memories\\ID.qrsv"), (folder / "ID.qrsv").string());
  EXPECT_EQ(game->path("/memories"), folder.string());
  // memoriesX is a different name, so it stays beside the program.
  EXPECT_EQ(game->path("/memoriesX/ID.qrsv"), (dir / "memoriesX/ID.qrsv").string());
  EXPECT_EQ(game->path("\\date\\game\\eatting.qrsv"), (dir / "date/game/eatting.qrsv").string());

  startNewGame("老王");
  s().Gold = 4321;
  std::string error;
  // A save writes four files, and all of them go to the chosen folder.
  ASSERT_EQ(WriteSave(*game, &error), SaveResult::Saved) << error;
  for (const char* f : {"ID.qrsv", "IDL.qrsv", "IDF.qrsv", "IDT.qrsv"})
    EXPECT_TRUE(fs::is_regular_file(folder / f)) << f;
  EXPECT_FALSE(fs::exists(dir / "memories"));
  // Showing the login screen resets the state, which is why gold reads 0 before Label2 loads the
  // save back.
  game->show("登录");
  EXPECT_EQ(s().Gold, 0);
  host.boxes.clear();
  click("登录", "Label2");
  EXPECT_TRUE(host.boxes.empty()) << lastBox().text;
  EXPECT_EQ(s().Gold, 4321);
  EXPECT_EQ(s().PlayerName, "老王");
}

TEST_F(SaveFolderTest, AFolderThatCannotBeHadIsReported) {
  std::string error;
  // An EIO from the look gives no answer about whether the folder beside the program can be used,
  // so it is kept and the error is reported.
  failLookBeside(EIO);  // could not tell: no guess
  EXPECT_EQ(choose(&error), dir / "memories");
  EXPECT_EQ(error, "无法访问 " + (dir / "memories").string() + "（读写磁盘时出错）");
  EXPECT_FALSE(fs::exists(dir / "data home"));

  fs::remove_all(dir / "memories");
  const std::string refused = (dir / "data home/tuohuanglu").string();
  // Refusing to make tuohuanglu stops the chain there: data home is still made, but the folder
  // under it is not.
  setFileHook([&](FileOp op, const std::string& path) {
    return op == FileOp::MakeFolder && path == refused ? EACCES : 0;
  });
  EXPECT_EQ(choose(&error), playerFolder());
  EXPECT_EQ(error, "无法创建文件夹 " + refused + "（没有权限）");
  EXPECT_TRUE(fs::is_directory(dir / "data home"));
  EXPECT_FALSE(fs::exists(refused));
  // A failed look at a folder that is there is told as such, not as a folder made twice.
  const std::string there = (dir / "data home").string();
  setFileHook([&](FileOp op, const std::string& path) {
    return op == FileOp::Stat && path == there ? EIO : 0;
  });
  EXPECT_EQ(choose(&error), playerFolder());
  EXPECT_EQ(error, "无法访问 " + there + "（读写磁盘时出错）");
  setFileHook(nullptr);

  // With neither variable set there is no player folder, so the folder beside the program is
  // returned together with an error.
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_EQ(choose(&error), dir / "memories");
  EXPECT_EQ(error, "找不到玩家的数据文件夹（HOME 和 XDG_DATA_HOME 都没有设置为绝对路径）");
}

}  // namespace
}  // namespace thl::test
