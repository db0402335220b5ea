// The platform layer: texts and GBK, the record syntax, screens and timers on the headless host.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "fixture.h"
#include "platform/record.h"
#include "platform/saturate.h"

namespace thl::test {
namespace {

TEST(Text, CountsCharactersNotBytes) {
  EXPECT_EQ(charCount("拓荒录ab小"), 6u);
}

TEST(Text, GbkRoundTripAndRefusals) {
  auto gbk = utf8ToGbk("饥饿值：100");
  ASSERT_TRUE(gbk);
  EXPECT_EQ(gbk->size(), 11u);  // 4 characters of 2 bytes, 3 ASCII
  EXPECT_EQ(gbkToUtf8(*gbk), "饥饿值：100");
  // The euro sign is one byte that grows to three: a text of nothing else triples in size.
  EXPECT_EQ(gbkToUtf8("\x80\x80\x80"), "€€€");
  EXPECT_EQ(utf8ToGbk("€"), "\x80");
  EXPECT_FALSE(utf8ToGbk("😀"));         // no GBK code for it
  EXPECT_FALSE(gbkToUtf8("\x81"));      // a lead byte alone
  EXPECT_FALSE(utf8ToGbk("\xff\xfe"));  // not UTF-8
}

TEST(Text, GbkRefusesWhatWouldNotComeBack) {
  // The tag characters U+E0000-U+E007F vanish in the converter: 小明 followed by one of them must
  // not be stored as 小明.
  EXPECT_FALSE(utf8ToGbk("小明\U000E0041"));
  EXPECT_FALSE(utf8ToGbk("\U000E007F"));
  EXPECT_EQ(utf8ToGbk("abc ,\"#"), "abc ,\"#");  // ASCII is written as it is
  EXPECT_EQ(utf8ToGbk("小明"), "\xD0\xA1\xC3\xF7");
}

TEST(Text, TheLeadingNumberOfATypedText) {
  struct Case {
    const char* text;
    std::optional<long long> value;
    std::size_t used;
  } cases[] = {
      {"12abc", 12, 2},
      {"abc", std::nullopt, 0},
      {" 7", 7, 2},
      {"\t-8x", -8, 3},
      {"2.5", 2, 3},
      {"3.5", 4, 3},
      {"-2.5", -2, 4},
      {"0.5", 0, 3},
      {"1.5", 2, 3},
      {".75", 1, 3},
      {"5.", 5, 2},
      {"+40", 40, 3},
      {"1e3", 1000, 3},
      {"2E+2z", 200, 4},
      {"7e", 7, 1},
      {"7e-", 7, 1},
      {"1e-400", 0, 6},
      {"99999", 99999, 5},
      {"1e400", LLONG_MAX, 5},
      {"-99999999999999999999", LLONG_MIN, 21},
      {"-", std::nullopt, 0},
      {".", std::nullopt, 0},
      {"", std::nullopt, 0},
      {"１２", std::nullopt, 0},  // full-width digits are not digits
  };
  for (const auto& c : cases) {
    std::size_t used = 99;
    EXPECT_EQ(leadingNumber(c.text, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
}

TEST(Saturate, GameValuesStopAtTheirLimits) {
  struct Case {
    long long start, delta, integer, wide;
  } cases[] = {
      {32760, 100, 32767, 32860},
      {-32760, -100, -32768, -32860},
      {32767, 1, 32767, 32768},
      {0, LLONG_MAX, 32767, 2147483647},
      {0, LLONG_MIN, -32768, -2147483647 - 1LL},
      {-5, LLONG_MIN, -32768, -2147483647 - 1LL},
      {5, -70000, -32768, -69995},
  };
  for (const auto& c : cases) {
    Integer v = c.start;
    Long w = c.start;
    v += c.delta;
    w += c.delta;
    EXPECT_EQ(v, c.integer) << c.start << " + " << c.delta;
    EXPECT_EQ(w, c.wide) << c.start << " + " << c.delta;
    if (c.delta != LLONG_MIN) {
      Integer u = c.start;
      u -= -c.delta;
      EXPECT_EQ(u, c.integer) << c.start << " - " << -c.delta;
    }
  }
  Integer big = std::size_t{70000};  // a count too large for 16 bits
  EXPECT_EQ(big, 32767);
  Long g = 3000000000LL;
  EXPECT_EQ(g, 2147483647);
  Integer top = 32767;
  ++top;
  EXPECT_EQ(top, 32767);
  Integer bottom = -32768;
  --bottom;
  EXPECT_EQ(bottom, -32768);
}

TEST(Record, WritesTheGameSyntax) {
  RecordWriter w;
  w.number(-5).text("精*面包  ").boolean(true).boolean(false).number(1000);
  EXPECT_EQ(w.line(), "-5,\"精*面包  \",#TRUE#,#FALSE#,1000");
}

TEST(Record, ReadsBackWhatItWrote) {
  RecordReader r(" -5 ,\"a, b \",#TRUE#,70000,#FALSE#");
  Integer n = 0;
  std::string t;
  bool b1 = false, b2 = true;
  Long big = 0;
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
    Integer v = 7;
    EXPECT_FALSE(r.int16(v)) << c.why;
    EXPECT_EQ(v, 7) << c.why;
  }
  Long w = 7;
  EXPECT_FALSE(RecordReader("2147483648").int32(w));
  EXPECT_TRUE(RecordReader("-2147483648").int32(w));
  EXPECT_EQ(w, -2147483647 - 1);
  bool b = false;
  EXPECT_FALSE(RecordReader("TRUE").boolean(b));
  std::string t;
  EXPECT_FALSE(RecordReader("\"open").text(t));    // no closing quote
  EXPECT_FALSE(RecordReader("\"a\"b,1").text(t));  // rubbish after the quote
  // An unquoted text is taken up to the comma, but one holding a double quote could never be
  // written back.
  EXPECT_TRUE(RecordReader(" plain text ,1").text(t));
  EXPECT_EQ(t, "plain text");
  t = "kept";
  EXPECT_FALSE(RecordReader("a\"b,1").text(t));
  EXPECT_FALSE(RecordReader("\"a\rb\",1").text(t));  // a lone carriage return inside
  EXPECT_EQ(t, "kept");
  RecordReader missing("\"a\",,1");  // an empty field where a text should be
  EXPECT_TRUE(missing.text(t));
  EXPECT_FALSE(missing.text(t));
  EXPECT_EQ(t, "a");
  // A quote or a line break anywhere, past the first characters too, keeps a text out of a record.
  for (const char* bad :
       {"say \"hi\"", "a\rb", "a\nb", "精*面包精*面包精*面包精*面包精*面包\"", "\n"})
    EXPECT_FALSE(fitsRecord(bad)) << bad;
  EXPECT_TRUE(fitsRecord("精*面包, 好吃"));
  EXPECT_TRUE(fitsRecord(""));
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
  ProbeScreen& probe() { return loaded<ProbeScreen>("probe"); }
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

// While a box waits, the timers fire; when the game ends meanwhile, the rest of the handler that
// opened the box must not run in the next game.
TEST_F(PlatformTest, AHandlerEndsWhenItsGameEndedWhileItsBoxWasOpen) {
  struct Case {
    const char* why;
    std::function<void(Game&)> meanwhile;
    bool goesOn;
  } cases[] = {
      {"nothing happened", [](Game&) {}, true},
      {"its screen was unloaded", [](Game& g) { g.unload("probe"); }, false},
      {"the state was reset", [](Game& g) { g.resetState(); }, false},
      {"it was unloaded and loaded again", [](Game& g) { g.unload("probe"), g.show("probe"); },
       false},
  };
  for (const auto& c : cases) {
    game->show("probe");
    int after = 0;
    probe().button->onClick = [&] {
      game->msgBox("wait", "提示");
      ++after;
      game->inputBox("name?", "拓荒录");
      ++after;
    };
    host.whileBoxOpen = [&](const HeadlessHost::Box& b) {
      if (b.text == "wait") c.meanwhile(*game);
    };
    probe().button->click();
    EXPECT_EQ(after, c.goesOn ? 2 : 0) << c.why;
    game->unload("probe");
  }
}

TEST_F(PlatformTest, AnInputBoxEndsItsHandlerToo) {
  game->show("probe");
  bool after = false;
  probe().button->onClick = [&] {
    game->inputBox("name?", "拓荒录");
    after = true;
  };
  host.whileBoxOpen = [&](const HeadlessHost::Box&) { game->resetState(); };
  probe().button->click();
  EXPECT_FALSE(after);
}

TEST_F(PlatformTest, AHandlerThatLeavesItsScreenBeforeABoxGoesOn) {
  // Leaving a screen for another and then asking something is how screens change: it is no end.
  game->show("probe");
  bool after = false;
  probe().button->onClick = [&] {
    game->unload("probe");
    game->msgBox("next screen asks", "提示");
    after = true;
  };
  probe().button->click();
  EXPECT_TRUE(after);
}

TEST_F(PlatformTest, ATimerWhoseHandlerEndedFiresAgain) {
  game->show("probe");
  int fired = 0, finished = 0;
  probe().timer->onTimer = [&] {
    ++fired;
    game->msgBox("tick", "提示");
    ++finished;
  };
  host.whileBoxOpen = [&](const HeadlessHost::Box&) {
    if (fired == 1) game->resetState();  // the screen stays loaded
  };
  host.advance(100);
  host.advance(100);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(finished, 1);
}

TEST_F(PlatformTest, ScriptedAnswersLetVirtualTimePass) {
  game->show("probe");
  std::vector<long long> ticks;
  probe().timer->onTimer = [&] { ticks.push_back(host.now()); };
  Answer got = Answer::Ok;
  std::string typed;
  probe().button->onClick = [&] {
    got = game->msgBox("?", "提示", Buttons::YesNo);
    typed = game->inputBox("name?", "拓荒录");
  };
  host.answers = {{Answer::No, 250}};
  host.inputs = {{"小明", 100}};
  probe().button->click();
  EXPECT_EQ(got, Answer::No);
  EXPECT_EQ(typed, "小明");
  EXPECT_EQ(host.now(), 350);
  EXPECT_EQ(ticks, (std::vector<long long>{100, 200, 300}));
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
  EXPECT_EQ(game->show("没有的画面"), nullptr);
  EXPECT_EQ(game->find("没有的画面"), nullptr);
}

TEST_F(PlatformTest, PathsTakeBothSlashes) {
  EXPECT_EQ(game->path("\\date\\game\\eatting.qrsv"), (dir / "date/game/eatting.qrsv").string());
  EXPECT_EQ(game->path("/memories/ID.qrsv"), (dir / "memories/ID.qrsv").string());
}

// The generator is never seeded from anything that varies (the clock, an address): two games
// started one after the other draw the same numbers, and the same as every earlier start.
TEST(RandomDraws, EveryStartReplaysTheSameSequence) {
  HeadlessHost first;
  HeadlessHost second;
  std::vector<double> a, b;
  for (int i = 0; i < 1000; ++i) {
    a.push_back(first.random());
    b.push_back(second.random());
  }
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[0], 0x1.21d83c701e572p-1);
  EXPECT_EQ(a[1], 0x1.23f1ee94a2155p-1);
  EXPECT_EQ(a[2], 0x1.e569d6ef82c4ap-1);
}

TEST_F(PlatformTest, DrawsAreIntOfRndTimesNPlusA) {
  host.randoms = {0.0, 0.999999, 0.5};
  EXPECT_EQ(game->draw(100, 1), 1);
  EXPECT_EQ(game->draw(100, 1), 100);
  EXPECT_EQ(game->draw(1000, 1), 501);
}

}  // namespace
}  // namespace thl::test

namespace thl::test {
namespace {

// A front end that keeps what it is told of lists and captions, and acknowledges nothing.
class ListeningHost : public HeadlessHost {
 public:
  void rowsChanged(Control&, std::size_t first, std::size_t end) override {
    rowsTold.emplace_back(first, end);
  }
  void controlChanged(Control&, Prop what) override { captionsTold += what == Prop::Caption; }
  std::vector<std::pair<std::size_t, std::size_t>> rowsTold;
  int captionsTold = 0;
};

class ListScreen : public Screen {
 public:
  explicit ListScreen(Game& g)
      : Screen(g, "list", "list", 3000, 3000),
        list(addList("List1", {0, 0, 1000, 1000})),
        label(addLabel("Label1", "", {0, 1000, 1000, 300})) {}
  Control& list;
  Control& label;
};

TEST(FrontEnd, HearsOfEveryRowWrittenAndOfACaptionOnlyWhenItChanges) {
  ListeningHost host;
  Game game(host, fs::temp_directory_path());
  game.registerScreen("list", [](Game& g) { return std::make_shared<ListScreen>(g); });
  auto& s = *static_cast<ListScreen*>(game.show("list"));

  // Every write, in any order, is told with its own row; nothing is to be acknowledged before
  // the next one is heard, however many come.
  using Span = std::pair<std::size_t, std::size_t>;
  for (std::size_t i : {7u, 3u, 9u, 4u}) s.list.setRow(i, "行" + std::to_string(i));
  s.list.setRow(3, "三");
  s.list.setRow(9, "行9");  // what it shows already: nothing to tell
  s.list.setRow(2, "");     // a blank row made one by the growth: the same
  EXPECT_EQ(host.rowsTold, (std::vector<Span>{{7, 8}, {3, 4}, {9, 10}, {4, 5}, {3, 4}}));
  EXPECT_EQ(s.list.rows().size(), 10u);
  EXPECT_EQ(s.list.rows()[3], "三");

  // The same caption again reaches no window, but its change event fires every time.
  int changes = 0;
  s.label.onChange = [&] { ++changes; };
  const int before = host.captionsTold;
  s.label.setCaption("状态");
  s.label.setCaption("状态");
  s.label.setCaption("状态 ");
  EXPECT_EQ(host.captionsTold - before, 2);
  EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace thl::test
