// The title screen: loading, the menu, the name, the bonus, loading a saved game.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frontend/title_screen.h"
#include "state/saves.h"

namespace thl::test {
namespace {

class TitleTest : public GameTest {
 protected:
  TitleScreen& title() { return loaded<TitleScreen>("登录"); }
  // The entries are joined as command plus path, with the path left off when empty, as for play
  // and close.
  std::vector<std::string> mediaCommands() const {
    std::vector<std::string> out;
    for (const auto& m : host.media)
      out.push_back(m.command + (m.path.empty() ? "" : " " + m.path));
    return out;
  }
};

TEST_F(TitleTest, LoadingResetsTheGameAndPlaysTheMusic) {
  // Gold and TaskDone are changed before start, to show that loading the title screen resets them.
  s().Gold = 500;
  s().TaskDone.assign(11, true);
  writeGbk(dir / "date/backpicture/大背景.jpg", {"picture"});
  game->start();
  ASSERT_NE(screen("登录"), nullptr);
  EXPECT_TRUE(screen("登录")->visible());
  EXPECT_EQ(screen("登录")->caption(), "拓荒录");
  EXPECT_EQ(screen("登录")->picture(), game->path("\\date\\backpicture\\大背景.jpg"));
  EXPECT_EQ(s().Gold, 0);
  EXPECT_EQ(s().ItemKinds, 17);
  EXPECT_EQ(s().TaskDone, std::vector<bool>(11, false));
  EXPECT_EQ(mediaCommands(), (std::vector<std::string>{
                                 "open " + game->path("\\date\\backmusic\\InBGM.mp3"), "play"}));
  EXPECT_TRUE(title().Timer4.enabled());
  EXPECT_EQ(title().Timer4.interval(), 32000);
  // The music restarts only once the full 32000 ms have passed. Each restart adds close, open and
  // play, so after two periods there are 2 + 3 + 3 = 8 commands.
  host.advance(31999);
  EXPECT_EQ(mediaCommands().size(), 2u);
  host.advance(1);  // the music starts over every 32 s
  EXPECT_EQ(mediaCommands(),
            (std::vector<std::string>{"open " + game->path("\\date\\backmusic\\InBGM.mp3"), "play",
                                      "close", "open " + game->path("\\date\\backmusic\\InBGM.mp3"),
                                      "play"}));
  host.advance(32000);
  EXPECT_EQ(mediaCommands().size(), 8u);
}

TEST_F(TitleTest, AMissingBackgroundKeepsTheBuiltInPicture) {
  game->start();
  // Without the background file, the built-in picture is used, with its path in forward slashes.
  EXPECT_EQ(screen("登录")->picture(), game->path("/date/ui/title_design.jpg"));
}

TEST_F(TitleTest, SoundOffKeepsTheTitleSilent) {
  s().SoundOff = true;
  game->start();
  // With sound off, even 70000 ms produce no media command, and Timer4 never runs.
  host.advance(70000);
  EXPECT_TRUE(host.media.empty());
  EXPECT_FALSE(title().Timer4.enabled());
}

TEST_F(TitleTest, TheWelcomeLineScrollsAndLoops) {
  game->start();
  Control& line = title().Label5;
  EXPECT_EQ(line.left(), 13320);
  host.advance(400);
  // 400 ms move the line by 400, one step of 40 for each 40 ms.
  EXPECT_EQ(line.left(), 13320 - 400);
  // 13320 - 40 n < -4000 first for n = 434; then it reappears at 14000.
  host.advance(40 * 433 - 400);
  // After 433 steps the left edge is exactly -4000. That is not below the limit, so the line has
  // not wrapped yet.
  EXPECT_EQ(line.left(), 13320 - 40 * 433);
  host.advance(40);
  EXPECT_EQ(line.left(), 14000);
}

TEST_F(TitleTest, TheFlickerPicksAPictureByQuarter) {
  game->start();
  struct Case {
    double rnd;
    const char* picture;
  } cases[] = {{0.0, "80"},  {0.2499, "80"}, {0.25, "60"},  {0.5, "40"},
               {0.74, "40"}, {0.75, "20"},   {0.9999, "20"}};
  for (const auto& c : cases) {
    host.randoms = {c.rnd};
    host.advance(350);
    EXPECT_EQ(title().Image2.picture(),
              game->path(std::string("/date/backpicture/背景") + c.picture + ".jpg"))
        << c.rnd;
  }
}

TEST_F(TitleTest, ANewGameAsksForANameOfAtMost8Characters) {
  game->start();
  struct Case {
    std::string name;
    bool accepted;
    const char* message;
  } cases[] = {{"", false, nullptr},
               {"一二三四五六七八九", false, "名字过长！请重试！"},
               {"say\"hi\"", false, "名字中不能有双引号或无法保存的字符！请重试！"},
               {"😀", false, "名字中不能有双引号或无法保存的字符！请重试！"},
               {"小明\U000E0041", false, "名字中不能有双引号或无法保存的字符！请重试！"},
               {"一二三四五六七八", true, nullptr}};
  for (const auto& c : cases) {
    host.boxes.clear();
    host.inputs = {c.name};
    title().Label1.click();
    // The first box is always the name prompt, even when an error box follows it.
    ASSERT_GE(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "请输入你的名字：");
    EXPECT_EQ(host.boxes[0].title, "拓荒录");
    if (c.message) {
      EXPECT_EQ(lastBox().text, c.message);
      EXPECT_EQ(lastBox().title, "错误");
    }
    EXPECT_EQ(s().PlayerName, c.accepted ? c.name : "") << c.name;
    EXPECT_EQ(title().Label1.enabled(), !c.accepted) << c.name;
    EXPECT_EQ(title().Image1.visible(), c.accepted) << c.name;
  }
  // Once a name is accepted, the food table is loaded and the flicker timer speeds up to 100 ms.
  EXPECT_EQ(s().FoodCount, 3);
  EXPECT_EQ(title().Timer1.interval(), 100);
  EXPECT_TRUE(title().Image1.enabled());
}

TEST_F(TitleTest, TheGameStartsAtTheCamp800msLater) {
  game->start();
  host.inputs = {"小明"};
  title().Label1.click();
  // The camp appears only at 800 ms. At that point the title screen is gone, and the time screen
  // exists but is hidden.
  host.advance(799);
  EXPECT_EQ(screen("营地"), nullptr);
  host.advance(1);
  EXPECT_EQ(screen("登录"), nullptr);
  ASSERT_NE(screen("营地"), nullptr);
  EXPECT_TRUE(screen("营地")->visible());
  ASSERT_NE(screen("时间"), nullptr);
  EXPECT_FALSE(screen("时间")->visible());
  EXPECT_EQ(s().PlayerName, "小明");
  // The clock started the background music; the title music ended with the title screen.
  std::vector<std::string> log;
  for (const auto& m : host.media) log.push_back(num(m.device) + " " + m.command + " " + m.path);
  // Device 1 opens and plays the camp music before device 0 closes the title music.
  EXPECT_EQ(log,
            (std::vector<std::string>{
                "0 open " + game->path("\\date\\backmusic\\InBGM.mp3"), "0 play ",
                "1 open " + game->path("\\date\\backmusic\\AllBGM.mp3"), "1 play ", "0 close "}));
}

TEST_F(TitleTest, TheEyesGiveTheBonusInANewGameOnly) {
  game->start();
  host.inputs = {"小明"};
  title().Label1.click();
  title().Image1.click();
  title().Image1.click();
  // These are the values after two clicks on Image1, which is shown once the name is accepted.
  EXPECT_EQ(s().Gold, 9999);
  EXPECT_EQ(s().Day, 3);
  EXPECT_EQ(s().Luck, 40);
  EXPECT_EQ(s().Level, 3);
  EXPECT_EQ(s().CampLevel, 3);
}

TEST_F(TitleTest, QuitEndsTheProgramFromTheIdleMenuOnly) {
  game->start();
  host.inputs = {"小明"};
  title().Label1.click();
  title().Label3.click();
  // Quit is ignored during the 800 ms start. Only after returning to the title does it set
  // quitRequested.
  EXPECT_FALSE(host.quitRequested);  // the menu is disabled while starting
  host.advance(800);
  game->show("登录");
  title().Label3.click();
  EXPECT_TRUE(host.quitRequested);
}

TEST_F(TitleTest, WithoutAFoodTableNoGameStarts) {
  fs::remove(dir / "date/game/eatting.qrsv");
  game->start();
  host.inputs = {"小明"};
  title().Label1.click();
  EXPECT_EQ(lastBox().title, "错误");
  EXPECT_NE(lastBox().text.find("eatting.qrsv"), std::string::npos);
  // The name prompt stays enabled and no name is kept, so the player can try again once the table
  // is back.
  EXPECT_TRUE(title().Label1.enabled());
  EXPECT_EQ(s().PlayerName, "");
  host.advance(2000);
  EXPECT_EQ(screen("营地"), nullptr);
}

TEST_F(TitleTest, LoadingAGameChecksTheFourFiles) {
  game->start();
  title().Label2.click();
  EXPECT_EQ(lastBox().text, "未发现存档！");
  EXPECT_EQ(lastBox().title, "错误");
  // The other three without ID are no save either.
  writeGbk(dir / "memories/IDL.qrsv", {});
  writeGbk(dir / "memories/IDF.qrsv", {});
  writeGbk(dir / "memories/IDT.qrsv", {});
  host.boxes.clear();
  title().Label2.click();
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"未发现存档！"});
  EXPECT_EQ(lastBox().title, "错误");
  writeGbk(dir / "memories/ID.qrsv", {"x"});
  fs::remove(dir / "memories/IDF.qrsv");
  title().Label2.click();
  // Once ID.qrsv exists, a missing partner file or an unreadable record is reported as a damaged
  // save. The save is not deleted and the load entry is enabled again.
  EXPECT_EQ(lastBox().text, "存档损坏！");  // IDF is missing
  EXPECT_EQ(lastBox().title, "错误");
  // All four present, but the main record is rubbish.
  writeGbk(dir / "memories/IDF.qrsv", {});
  title().Label2.click();
  EXPECT_EQ(lastBox().text, "存档损坏！");
  EXPECT_TRUE(title().Label2.enabled());
  host.advance(2000);
  EXPECT_EQ(screen("营地"), nullptr);
  EXPECT_TRUE(fs::exists(dir / "memories/ID.qrsv"));
}

TEST_F(TitleTest, ASavedGameComesBackAndTheEyesGiveNothing) {
  startNewGame("老王");
  s().Gold = 4321;
  s().Hour = 21;
  s().Minute = 37;
  s().Day = 5;
  std::string error;
  // WriteSave must report Saved. error explains any other result.
  ASSERT_EQ(WriteSave(*game, &error), SaveResult::Saved) << error;
  game->show("登录");  // back to the title, as after a death
  // Returning to the title resets the state, so the values checked below can only come from the
  // save.
  EXPECT_EQ(s().Gold, 0);
  host.boxes.clear();
  const std::string flickerBefore = title().Image2.picture();
  title().Label2.click();
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_TRUE(title().Image1.visible());
  title().Image1.click();  // disabled after a load
  // Gold stays 4321 rather than becoming 9999, which shows the eye bonus is off after a load.
  EXPECT_EQ(s().Gold, 4321);
  EXPECT_EQ(s().PlayerName, "老王");
  EXPECT_EQ(s().FoodCount, 3);
  // The menu is off while the game starts: a second click would read the save again.
  for (Control* entry : {&title().Label1, &title().Label2, &title().Label3})
    EXPECT_FALSE(entry->enabled()) << entry->caption();
  s().Gold = 1;
  title().Label2.click();
  EXPECT_EQ(s().Gold, 1);
  EXPECT_TRUE(host.boxes.empty());
  // The flicker speeds up to every 100 ms.
  EXPECT_EQ(title().Timer1.interval(), 100);
  host.randoms = {0.0};
  // With the 100 ms interval, the picture changes at 100 ms, and the random 0.0 picks picture 80.
  host.advance(99);
  EXPECT_EQ(title().Image2.picture(), flickerBefore);
  host.advance(1);
  EXPECT_EQ(title().Image2.picture(), game->path("/date/backpicture/背景80.jpg"));
  host.advance(700);
  // 99 + 1 + 700 = 800 ms, the same start delay as a new game.
  ASSERT_NE(screen("营地"), nullptr);
  // Hour 21 and Minute 37 are split into the digits 2, 1, 3 and 7 that the camp clock shows.
  EXPECT_EQ(s().HourTens, 2);
  EXPECT_EQ(s().HourUnits, 1);
  EXPECT_EQ(s().MinuteTens, 3);
  EXPECT_EQ(s().MinuteUnits, 7);
  host.advance(200);
  EXPECT_EQ(control("营地", "Label2").caption(), "老王  生存第5天   时间：21:37");
}

}  // namespace
}  // namespace thl::test
