// The console: what it shows, how it reads a typed number, what it writes back and where, the
// refusal of a name the save cannot hold, refresh and auto refresh, closing it.
#include <gtest/gtest.h>

#include "console/console_screen.h"
#include "fixture.h"

namespace thl::test {
namespace {

class ConsoleTest : public GameTest {
 protected:
  void SetUp() override {
    startNewGame();
    click("营地", "Command1");  // 设置
    host.boxes.clear();
  }
  // Opens the console by a double click on the settings screen's title line.
  ConsoleScreen& open() {
    control("设置", "Label1").dblClick();
    EXPECT_NE(screen("设置"), nullptr);  // the settings stay open beside it
    return console();
  }
  ConsoleScreen& console() { return loaded<ConsoleScreen>("控制台"); }
  // The player types into a box.
  void type(Control& box, const std::string& text) { box.setTextFromUser(text); }
  // The texts of Text1 to Text19.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (int i = 1; i <= 19; ++i)
      out.push_back(console().control("Text" + std::to_string(i))->text());
    return out;
  }
};

TEST_F(ConsoleTest, OpeningShowsEveryValueInItsBox) {
  fillDistinct(s());
  ConsoleScreen& c = open();
  EXPECT_EQ(c.caption(), "控制台");
  EXPECT_EQ(texts(),
            (std::vector<std::string>{"-250", "642", "1300", "-7", "123456", "17", "71", "88", "23",
                                      "2", "1", "3", "7", "9", "134", "6", "45", "321", "林小雨"}));
  // Each label stands beside the box it names.
  const std::pair<const char*, const char*> rows[] = {
      {"Label1", "Text1"},   {"Label2", "Text2"},  {"Label3", "Text3"},   {"Label4", "Text4"},
      {"Label5", "Text5"},   {"Label6", "Text6"},  {"Label7", "Text7"},   {"Label11", "Text14"},
      {"Label8", "Text8"},   {"Label9", "Text9"},  {"Label12", "Text15"}, {"Label13", "Text16"},
      {"Label14", "Text17"}, {"Label15", "Text18"}};
  for (const auto& [label, box] : rows) {
    EXPECT_EQ(c.control(label)->top(), c.control(box)->top()) << label;
    EXPECT_EQ(c.control(label)->left() + 720, c.control(box)->left()) << label;
  }
  EXPECT_EQ(c.Label1.caption(), "饥饿值：");
  EXPECT_EQ(c.Label11.caption(), "等级：");
  EXPECT_EQ(c.Label15.caption(), "建筑材料");
  EXPECT_EQ(c.Check1.caption(), "自动刷新 ");
  EXPECT_EQ(c.Check1.value(), 0);
  EXPECT_FALSE(c.Timer1.enabled());
  // Opening it again only brings it forward.
  type(c.Text1, "5");
  open();
  EXPECT_EQ(console().Text1.text(), "5");
}

TEST_F(ConsoleTest, ATypedNumberIsReadByItsLeadingNumberAndStopsAtItsValuesLimit) {
  ConsoleScreen& c = open();
  struct Case {
    const char* typed;
    long long hunger;  // a 16-bit value
    long long gold;    // a 32-bit value
  } cases[] = {
      {"12abc", 12, 12},
      {"abc", 0, 0},
      {"", 0, 0},
      {" 7", 7, 7},
      {"2.5", 2, 2},
      {"3.5", 4, 4},
      {"-40", -40, -40},
      {"99999", 32767, 99999},
      {"-99999", -32768, -99999},
      {"3000000000", 32767, 2147483647},
      {"-3000000000", -32768, -2147483648LL},
      {"99999999999999999999999", 32767, 2147483647},
  };
  for (const auto& k : cases) {
    type(c.Text1, k.typed);
    type(c.Text5, k.typed);
    c.Command2.click();
    EXPECT_EQ(s().Hunger, k.hunger) << k.typed;
    EXPECT_EQ(s().Gold, k.gold) << k.typed;
  }
  EXPECT_TRUE(host.boxes.empty());  // the console says nothing about numbers
}

TEST_F(ConsoleTest, WriteBackPutsEachBoxIntoItsOwnValueAndNothingElse) {
  fillDistinct(s());
  ConsoleScreen& c = open();
  const char* typed[] = {"101",
                         "102",
                         "103",
                         "104",
                         "105",
                         "106",
                         "107",
                         "108",
                         "109",
                         "2",
                         "3",
                         "5",
                         "9",
                         "114",
                         "115",
                         "116",
                         "117",
                         "118",
                         "二十个字的名字也可以"};
  for (int i = 0; i < 19; ++i) type(*c.control("Text" + std::to_string(i + 1)), typed[i]);
  c.Command2.click();
  const GameState& st = s();
  EXPECT_EQ(st.Hunger, 101);
  EXPECT_EQ(st.Thirst, 102);
  EXPECT_EQ(st.Health, 103);
  EXPECT_EQ(st.Luck, 104);
  EXPECT_EQ(st.Gold, 105);
  EXPECT_EQ(st.Power, 106);
  EXPECT_EQ(st.KillCount, 107);
  EXPECT_EQ(st.Exp, 108);
  EXPECT_EQ(st.Day, 109);
  EXPECT_EQ(st.HourTens, 2);
  EXPECT_EQ(st.HourUnits, 3);
  EXPECT_EQ(st.MinuteTens, 5);
  EXPECT_EQ(st.MinuteUnits, 9);
  EXPECT_EQ(st.Level, 114);
  EXPECT_EQ(st.ExploreCount, 115);
  EXPECT_EQ(st.CampLevel, 116);
  EXPECT_EQ(st.Survivors, 117);
  EXPECT_EQ(st.Materials, 118);
  EXPECT_EQ(st.PlayerName, "二十个字的名字也可以");
  // What the console does not show stays as it was.
  EXPECT_EQ(st.CampDurability, 964);
  EXPECT_EQ(st.Concealment, 12);
  EXPECT_EQ(st.Hour, 21);
  EXPECT_EQ(st.Minute, 37);
  EXPECT_TRUE(host.boxes.empty());

  // A name of twenty characters is taken whole: only the saved game's limits matter here.
  const std::string twenty = "一二三四五六七八九十一二三四五六七八九十";
  type(c.Text19, twenty);
  c.Command2.click();
  EXPECT_EQ(st.PlayerName, twenty);
  // An empty name too, as typed.
  type(c.Text19, "");
  c.Command2.click();
  EXPECT_EQ(st.PlayerName, "");
  EXPECT_TRUE(host.boxes.empty());
  // The clock takes the digits at its first tick once the game goes on (the settings opened at the
  // clock's loading, so no minute is due yet).
  click("设置", "Command3");
  host.advance(500);
  EXPECT_EQ(st.Hour, 23);
  EXPECT_EQ(st.Minute, 59);
}

// A name the saved game could not hold would make every later save fail: the old name stays,
// every other value is still written, and the player is told why once all of them are.
TEST_F(ConsoleTest, ANameTheSaveCannotHoldIsRefusedAndTheRestWritten) {
  ConsoleScreen& c = open();
  for (const char* name : {"小\"明", "😀"}) {
    SCOPED_TRACE(name);
    s().PlayerName = "小明";
    c.Command1.click();
    type(c.Text19, name);
    type(c.Text1, "333");
    type(c.Text18, "444");  // Materials: written after the name
    host.boxes.clear();
    std::string materialsWhenTold;
    host.whileBoxOpen = [&](const HeadlessHost::Box&) { materialsWhenTold = num(s().Materials); };
    c.Command2.click();
    host.whileBoxOpen = nullptr;
    EXPECT_EQ(s().PlayerName, "小明");
    EXPECT_EQ(s().Hunger, 333);
    EXPECT_EQ(s().Materials, 444);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "名字中不能有双引号或无法保存的字符！请重试！");
    EXPECT_EQ(host.boxes[0].title, "错误");
    EXPECT_EQ(materialsWhenTold, "444");
    EXPECT_EQ(c.Text19.text(), name);  // left as typed, to be mended
  }
}

TEST_F(ConsoleTest, RefreshAndAutoRefreshOverwriteWhatIsTyped) {
  ConsoleScreen& c = open();
  // Auto refresh off: an edit stays until a refresh.
  type(c.Text3, "1");
  host.advance(10000);
  EXPECT_EQ(c.Text3.text(), "1");
  c.Command1.click();
  EXPECT_EQ(c.Text3.text(), "1000");

  // On: the edit is lost at the next round, 500 ms after it was switched on.
  c.Check1.toggle();
  EXPECT_TRUE(c.Timer1.enabled());
  type(c.Text3, "1");
  host.advance(499);
  EXPECT_EQ(c.Text3.text(), "1");
  host.advance(1);
  EXPECT_EQ(c.Text3.text(), "1000");

  // Back in the game the clock runs, and the console shows the live values.
  click("设置", "Command3");
  ASSERT_NE(screen("控制台"), nullptr);
  host.advance(4000 + 500);  // hunger falls 4 s after the clock resumed; the next round shows it
  EXPECT_EQ(c.Text1.text(), "999");

  c.Check1.toggle();
  EXPECT_FALSE(c.Timer1.enabled());
  type(c.Text3, "1");
  host.advance(10000);
  EXPECT_EQ(c.Text3.text(), "1");
}

TEST_F(ConsoleTest, ClosingTheWindowJustClosesItAndItOpensAfreshWithAutoRefreshOff) {
  ConsoleScreen& c = open();
  c.Check1.toggle();
  ASSERT_EQ(c.closeAction(), CloseAction::Handler);
  game->runHandler(c, [&] { c.closeRequested(); });
  EXPECT_EQ(screen("控制台"), nullptr);
  EXPECT_NE(screen("设置"), nullptr);  // the game stays paused
  EXPECT_FALSE(host.quitRequested);
  EXPECT_TRUE(host.boxes.empty());
  s().Hunger = 321;
  ConsoleScreen& again = open();
  EXPECT_EQ(again.Check1.value(), 0);
  EXPECT_FALSE(again.Timer1.enabled());
  EXPECT_EQ(again.Text1.text(), "321");
}

}  // namespace
}  // namespace thl::test
