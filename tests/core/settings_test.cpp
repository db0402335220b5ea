// The settings screen: the pause, the sound switch, the way back to the game or to the title,
// help, and saving from here then loading from the title.
#include <gtest/gtest.h>

#include <cerrno>

#include "clock/clock_screen.h"
#include "fixture.h"
#include "frontend/settings_screen.h"
#include "platform/files.h"

namespace thl::test {
namespace {

class SettingsTest : public GameTest {
 protected:
  void SetUp() override {
    startNewGame();
    host.boxes.clear();
  }
  ~SettingsTest() override { setFileHook(nullptr); }
  ClockScreen& clock() { return loaded<ClockScreen>("时间"); }
  SettingsScreen& settings() { return loaded<SettingsScreen>("设置"); }
  // Opens the settings from the camp, as the player does.
  SettingsScreen& open() {
    click("营地", "Command1");
    EXPECT_NE(screen("设置"), nullptr);
    return settings();
  }
  std::string time() const {
    const GameState& st = game->state;
    return num(st.HourTens) + num(st.HourUnits) + ":" + num(st.MinuteTens) + num(st.MinuteUnits);
  }
  // "1111": which of the clock's timers 1 to 4 are on.
  std::string clockTimers() {
    std::string out;
    for (Timer* t : {&clock().Timer1, &clock().Timer2, &clock().Timer3, &clock().Timer4})
      out += t->enabled() ? "1" : "0";
    return out;
  }
};

TEST_F(SettingsTest, AMinuteInTheSettingsLeavesTheClockAndTheNeedsWhereTheyWere) {
  s().HourTens = 2;
  s().HourUnits = 1;
  s().MinuteTens = 5;
  s().MinuteUnits = 9;
  s().Hunger = 300;  // low enough to cost health every 8 s
  s().Thirst = 350;
  s().Health = 700;
  clock().Timer5.setEnabled(true);  // a midnight just passed without sleep
  open();
  EXPECT_EQ(clockTimers(), "0000");
  host.finishSounds();  // the music comes to its end meanwhile
  host.media.clear();
  host.advance(60000);
  EXPECT_EQ(time(), "21:59");
  EXPECT_EQ(s().Hunger, 300);
  EXPECT_EQ(s().Thirst, 350);
  EXPECT_EQ(s().Health, 600);  // only the stay-up penalty, once
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].title, "你熬夜了");
  EXPECT_EQ(sounds(), std::vector<std::string>{game->path(ClockScreen::kMusic)});  // looped once

  click("设置", "Command3");
  EXPECT_EQ(clockTimers(), "1111");  // health regain too, though it was off before
  host.advance(4000);
  EXPECT_EQ(s().Hunger, 299);
  host.advance(1000);  // ten ticks are one minute, whatever the tick count was when it paused
  EXPECT_EQ(time(), "22:00");
}

TEST_F(SettingsTest, BackToTheGameReloadsTheScreenItCameFromAndResumesTheClock) {
  struct Case {
    const char* from;
    const char* reach;  // the camp's label that leads there; empty for the camp itself
    bool closeWindow;   // go back with the window manager's close button instead of 返回游戏
  } cases[] = {{"营地", "", false}, {"地图", "Label4", false}, {"玩家", "Label1", false},
               {"营地", "", true},  {"地图", "Label4", true},  {"玩家", "Label1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.closeWindow ? " closed" : ""));
    if (*c.reach != '\0') click("营地", c.reach);
    ASSERT_NE(screen(c.from), nullptr);
    EXPECT_EQ(s().ReturnScreen, c.from);
    click(c.from, "Command1");  // 设置
    ASSERT_NE(screen("设置"), nullptr);
    EXPECT_EQ(screen(c.from), nullptr);
    EXPECT_TRUE(screen("设置")->visible());
    EXPECT_EQ(clockTimers(), "0000");
    host.screenLog.clear();
    if (c.closeWindow) {
      ASSERT_EQ(settings().closeAction(), CloseAction::Handler);
      game->runHandler(settings(), [&] { settings().closeRequested(); });
    } else {
      click("设置", "Command3");
    }
    EXPECT_EQ(host.screenLog,
              (std::vector<std::string>{std::string("load ") + c.from, "unload 设置"}));
    EXPECT_EQ(clockTimers(), "1111");
    if (std::string(c.from) != "营地")
      click(c.from, c.from == std::string("地图") ? "Image2" : "Label9");
    ASSERT_NE(screen("营地"), nullptr);
  }
}

TEST_F(SettingsTest, BackToTheTitleAsksAndNoKeepsTheGamePaused) {
  s().Gold = 4321;
  open();
  click("设置", "Label1");  // not a double click: nothing
  settings().Label1.dblClick();
  ASSERT_NE(screen("控制台"), nullptr);
  host.answers = {Answer::No};
  click("设置", "Command2");
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "未保存的进度将会丢失，是否确认返回主菜单？");
  EXPECT_EQ(host.boxes[0].title, "提示");
  EXPECT_EQ(host.boxes[0].buttons, Buttons::YesNo);
  ASSERT_NE(screen("设置"), nullptr);
  ASSERT_EQ(screen("登录"), nullptr);
  host.advance(30000);
  EXPECT_EQ(time(), "08:00");
  EXPECT_EQ(clockTimers(), "0000");

  host.answers = {Answer::Yes};
  click("设置", "Command2");
  std::vector<std::string> loaded;
  for (Screen* sc : game->loadedScreens()) loaded.push_back(sc->name());
  EXPECT_EQ(loaded, std::vector<std::string>{"登录"});  // the clock and the console too are gone
  EXPECT_EQ(s().Gold, 0);
  EXPECT_EQ(s().PlayerName, "");
}

TEST_F(SettingsTest, TheSoundSwitchStopsTheMusicAtOnceAndTheLoopBringsItBack) {
  SettingsScreen& set = open();
  EXPECT_EQ(set.Command5.caption(), "游戏音效:开");
  host.media.clear();
  set.Command5.click();
  EXPECT_TRUE(s().SoundOff);
  EXPECT_EQ(set.Command5.caption(), "游戏音效:关");
  ASSERT_EQ(host.media.size(), 1u);
  EXPECT_EQ(host.media[0].command, "stop");
  EXPECT_EQ(clock().MMControl1.mode(), MediaPlayer::ModeStopped);
  PlaySound(*game, "\\date\\backmusic\\get1.wav");
  host.advance(20000);  // the loop leaves the music stopped
  EXPECT_EQ(host.media.size(), 1u);

  // The caption follows the switch each time the screen opens.
  click("设置", "Command3");
  EXPECT_EQ(open().Command5.caption(), "游戏音效:关");
  settings().Command5.click();
  EXPECT_FALSE(s().SoundOff);
  EXPECT_EQ(settings().Command5.caption(), "游戏音效:开");
  EXPECT_EQ(host.media.size(), 1u);  // nothing is started here
  // The music loop (every 5 s from the clock's loading at 800 ms) brings the music back.
  const long long next = host.now() + 5000 - (host.now() - 800) % 5000;
  host.advance(next - host.now() - 1);
  EXPECT_EQ(host.media.size(), 1u);
  host.advance(1);
  EXPECT_EQ(sounds(), std::vector<std::string>{game->path(ClockScreen::kMusic)});
  EXPECT_EQ(clock().MMControl1.mode(), MediaPlayer::ModePlaying);
  click("设置", "Command3");
  EXPECT_EQ(open().Command5.caption(), "游戏音效:开");
}

// Sound off when the game began: the clock never started its music loop, so switching sound on
// leaves the game silent.
class SilentStartTest : public GameTest {};

TEST_F(SilentStartTest, SwitchingSoundOnLaterLeavesTheGameSilent) {
  s().SoundOff = true;  // kept from an earlier game
  startNewGame();
  EXPECT_FALSE(game->find<ClockScreen>("时间")->Timer6.enabled());
  click("营地", "Command1");
  EXPECT_EQ(control("设置", "Command5").caption(), "游戏音效:关");
  host.media.clear();
  click("设置", "Command5");
  EXPECT_FALSE(s().SoundOff);
  host.advance(60000);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(SettingsTest, HelpOnlySaysItIsNotThereYet) {
  open();
  host.screenLog.clear();
  click("设置", "Command4");
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "暂未开放，敬请期待。");
  EXPECT_EQ(host.boxes[0].title, "错误");
  EXPECT_TRUE(host.screenLog.empty());
  EXPECT_EQ(clockTimers(), "0000");
  // The help page is there all the same, though nothing opens it yet.
  Screen* help = game->show("帮助");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->caption(), "游戏帮助");
  EXPECT_EQ(help->control("Text1")->text(),
            std::string(20, ' ') + "拓荒录\r\n游戏玩法：\r\n关于游戏：\r\n");
}

// The stay-up penalty goes on while the game is paused: a survivor it kills is not saved, and dies
// as soon as the game goes on. Health written to 0 at the console is the same.
TEST_F(SettingsTest, ASurvivorWhoDiedWhilePausedIsNotSavedAndDiesWhenTheGameGoesOn) {
  const std::string refused = "幸存者的健康值已经归零，无法保存游戏。\r\n之前的存档没有改动。";
  open();
  host.answers = {Answer::Yes};
  click("设置", "Command1");
  ASSERT_EQ(lastBox().text, "游戏保存成功");
  const std::string onDisk = readBytes(dir / "memories/ID.qrsv");

  control("设置", "Label1").dblClick();  // the console
  control("控制台", "Text3").setTextFromUser("0");
  click("控制台", "Command2");  // 更改
  ASSERT_EQ(s().Health, 0);
  host.boxes.clear();
  click("设置", "Command1");
  EXPECT_EQ(boxTexts(), std::vector<std::string>{refused});
  s().Health = 80;  // alive again, until the penalty
  clock().Timer5.setEnabled(true);
  host.advance(800);
  ASSERT_EQ(s().Health, -20);
  host.boxes.clear();
  click("设置", "Command1");
  EXPECT_EQ(boxTexts(), std::vector<std::string>{refused});
  EXPECT_EQ(readBytes(dir / "memories/ID.qrsv"), onDisk);

  click("设置", "Command3");  // 返回游戏
  host.advance(499);
  EXPECT_NE(screen("营地"), nullptr);
  host.advance(1);  // the clock's first tick
  EXPECT_EQ(lastBox().text, "小明你死了！");
  EXPECT_NE(screen("登录"), nullptr);
  EXPECT_EQ(screen("营地"), nullptr);
}

// A rich game saved from the settings comes back whole through the title's 载入游戏; a save that
// fails says so and leaves that save loadable.
TEST_F(SettingsTest, SavedHereLoadedFromTheTitleEveryFieldComesBack) {
  open();
  fillDistinct(s());  // 21:37; the clock is paused, so nothing moves on while it is saved
  const std::string before = saved(s());
  host.answers = {Answer::Yes};
  click("设置", "Command1");
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                            "若已经有存档将会覆盖之前的存档，是否确认保存游戏？", "游戏保存成功"}));
  EXPECT_NE(screen("设置"), nullptr);  // the screen stays open

  // Another game, and a save of it that fails on the disk.
  s().Gold = 5;
  s().PlayerName = "老王";
  s().BagFoodCount = 1;
  s().TaskDone[4] = true;
  setFileHook([](FileOp op, const std::string& path) {
    return op == FileOp::Write && path.ends_with("IDF.txt") ? EIO : 0;
  });
  host.boxes.clear();
  host.answers = {Answer::Yes};
  click("设置", "Command1");
  setFileHook(nullptr);
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[1].title, "错误");
  EXPECT_TRUE(host.boxes[1].text.starts_with("保存失败：")) << host.boxes[1].text;
  EXPECT_TRUE(host.boxes[1].text.ends_with("之前的存档没有改动。")) << host.boxes[1].text;

  host.answers = {Answer::Yes};
  click("设置", "Command2");  // 返回主菜单
  ASSERT_NE(screen("登录"), nullptr);
  EXPECT_NE(saved(s()), before);
  click("登录", "Label2");  // 载入游戏
  host.advance(800);
  ASSERT_NE(screen("营地"), nullptr);
  EXPECT_EQ(saved(s()), before);
  EXPECT_EQ(time(), "21:37");  // the clock took the saved time
}

}  // namespace
}  // namespace thl::test
