// The platform layer: texts and GBK, the record syntax, screens and timers on the headless host.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/record.h"
#include "platform/saturate.h"

namespace thl::test {
namespace {

TEST(Text, CountsAndCutsCharactersNotBytes) {
  const std::string s = "拓荒录ab小";
  EXPECT_EQ(charCount(s), 6u);
  EXPECT_EQ(charSub(s, 1, 3), "荒录a");
  EXPECT_EQ(charSub(s, 4), "b小");
  EXPECT_EQ(charSub(s, 10, 2), "");
  EXPECT_EQ(charRight(s, 2), "b小");
  EXPECT_EQ(charRight(s, 99), s);
}

TEST(Text, GbkRoundTripAndRefusals) {
  auto gbk = utf8ToGbk("饥饿值：100");
  ASSERT_TRUE(gbk);
  EXPECT_EQ(gbk->size(), 11u);  // 4 characters of 2 bytes, 3 ASCII
  EXPECT_EQ(gbkToUtf8(*gbk), "饥饿值：100");
  EXPECT_FALSE(utf8ToGbk("😀"));         // no GBK code for it
  EXPECT_FALSE(gbkToUtf8("\x81"));      // a lead byte alone
  EXPECT_FALSE(utf8ToGbk("\xff\xfe"));  // not UTF-8
}

TEST(Saturate, StopsAtTheLimits) {
  std::int16_t v = 32760;
  addSat(v, 100);
  EXPECT_EQ(v, 32767);
  addSat(v, -70000);
  EXPECT_EQ(v, -32768);
  std::int32_t g = 2147483600;
  addSat(g, 1000);
  EXPECT_EQ(g, 2147483647);
}

TEST(Record, WritesTheGameSyntax) {
  RecordWriter w;
  w.number(-5).text("精*面包  ").boolean(true).boolean(false).number(1000);
  EXPECT_EQ(w.line(), "-5,\"精*面包  \",#TRUE#,#FALSE#,1000");
}

TEST(Record, ReadsBackWhatItWrote) {
  RecordReader r(" -5 ,\"a, b \",#TRUE#,70000,#FALSE#");
  std::int16_t n = 0;
  std::string t;
  bool b1 = false, b2 = true;
  std::int32_t big = 0;
  ASSERT_TRUE(r.int16(n));
  ASSERT_TRUE(r.text(t));
  ASSERT_TRUE(r.boolean(b1));
  ASSERT_TRUE(r.int32(big));
  ASSERT_FALSE(r.atEnd());
  ASSERT_TRUE(r.boolean(b2));
  EXPECT_TRUE(r.atEnd());
  EXPECT_EQ(n, -5);
  EXPECT_EQ(t, "a, b ");
  EXPECT_TRUE(b1);
  EXPECT_EQ(big, 70000);
  EXPECT_FALSE(b2);
  EXPECT_FALSE(r.text(t));  // nothing left
}

TEST(Record, RefusesFieldsThatDoNotFit) {
  struct Case {
    const char* line;
    const char* why;
  } cases[] = {{"32768", "16-bit overflow"},
               {"-32769", "16-bit underflow"},
               {"abc", "letters"},
               {"\"12\"", "a text"},
               {"", "empty"},
               {"1.5", "a fraction"},
               {"#TRUE#", "a Boolean"}};
  for (const auto& c : cases) {
    RecordReader r(c.line);
    std::int16_t v = 7;
    EXPECT_FALSE(r.int16(v)) << c.why;
    EXPECT_EQ(v, 7) << c.why;
  }
  bool b = false;
  EXPECT_FALSE(RecordReader("TRUE").boolean(b));
  std::string t;
  EXPECT_FALSE(RecordReader("\"open").text(t));    // no closing quote
  EXPECT_FALSE(RecordReader("\"a\"b,1").text(t));  // rubbish after the quote
  EXPECT_FALSE(fitsRecord("say \"hi\""));
  EXPECT_TRUE(fitsRecord("精*面包, 好吃"));
}

// A screen for testing the platform itself.
class ProbeScreen : public Screen {
 public:
  explicit ProbeScreen(Game& g) : Screen(g, "probe", "probe", 3000, 3000) {
    button = &addButton("Command1", "x", {0, 0, 100, 100});
    frame = &addFrame("Frame1", "f", {0, 0, 1000, 1000});
    inner = &addButton("Command2", "y", {10, 10, 100, 100}, frame);
    timer = &addTimer("Timer1", 100, true);
  }
  Control* button;
  Control* frame;
  Control* inner;
  Timer* timer;
};

class PlatformTest : public GameTest {
 protected:
  PlatformTest() {
    game->registerScreen("probe", [](Game& g) { return std::make_shared<ProbeScreen>(g); });
  }
  ProbeScreen& probe() { return *game->find<ProbeScreen>("probe"); }
};

TEST_F(PlatformTest, AScreenUnloadedByItsOwnHandlerFinishesSafely) {
  game->show("probe");
  bool ranToEnd = false;
  probe().button->onClick = [this, &ranToEnd] {
    Control* self = probe().button;
    game->unload("probe");
    self->setCaption("after");  // touching the unloaded screen is harmless
    self->screen().timer("Timer1")->setInterval(50);
    ranToEnd = true;
  };
  probe().button->click();
  EXPECT_TRUE(ranToEnd);
  EXPECT_EQ(game->find("probe"), nullptr);
  host.advance(1000);  // its timer never fires again
  EXPECT_EQ(host.screenLog, (std::vector<std::string>{"load probe", "unload probe"}));
  game->unload("probe");  // unloading again does nothing
}

TEST_F(PlatformTest, ClicksReachOnlyUsableControls) {
  game->show("probe");
  int clicks = 0;
  probe().inner->onClick = [&] { ++clicks; };
  probe().inner->click();
  probe().frame->setVisible(false);
  probe().inner->click();  // inside a hidden frame
  probe().frame->setVisible(true);
  probe().inner->setEnabled(false);
  probe().inner->click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PlatformTest, ATimerIsNotReenteredWhileItsBoxIsOpen) {
  game->show("probe");
  int entered = 0;
  probe().timer->onTimer = [&] {
    ++entered;
    game->msgBox("wait", "提示");
  };
  host.whileBoxOpen = [&](const HeadlessHost::Box&) { host.advance(1000); };
  host.advance(100);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(host.now(), 1100);
  host.whileBoxOpen = nullptr;
  host.advance(100);
  EXPECT_EQ(entered, 2);
}

TEST_F(PlatformTest, TimersFireInTimeOrderAndRestartWhenEnabled) {
  game->show("probe");
  std::vector<long long> at;
  probe().timer->onTimer = [&] { at.push_back(host.now()); };
  host.advance(250);
  probe().timer->setEnabled(false);
  host.advance(30);
  probe().timer->setEnabled(true);  // counts its interval anew from 280
  host.advance(200);
  EXPECT_EQ(at, (std::vector<long long>{100, 200, 380, 480}));
}

// Showing a screen that is already loaded brings its window to the front, hidden or not.
TEST_F(PlatformTest, ShowingALoadedScreenAgainRaisesIt) {
  game->show("probe");
  game->show("probe");
  game->find("probe")->setVisible(false);
  game->show("probe");
  EXPECT_TRUE(game->find("probe")->visible());
  EXPECT_EQ(host.screenLog, (std::vector<std::string>{"load probe", "raise probe", "raise probe"}));
}

TEST_F(PlatformTest, UnknownScreensAreNotShown) {
  EXPECT_EQ(game->show("地图"), nullptr);
  EXPECT_EQ(game->find("地图"), nullptr);
}

TEST_F(PlatformTest, PathsTakeBothSlashes) {
  EXPECT_EQ(game->path("\\date\\game\\eatting.qrsv"), (dir / "date/game/eatting.qrsv").string());
  EXPECT_EQ(game->path("/memories/ID.qrsv"), (dir / "memories/ID.qrsv").string());
}

TEST_F(PlatformTest, DrawsAreIntOfRndTimesNPlusA) {
  host.randoms = {0.0, 0.999999, 0.5};
  EXPECT_EQ(game->draw(100, 1), 1);
  EXPECT_EQ(game->draw(100, 1), 100);
  EXPECT_EQ(game->draw(1000, 1), 501);
}

}  // namespace
}  // namespace thl::test
