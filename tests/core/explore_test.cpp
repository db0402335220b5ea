// Exploring a place and the map screen: the bands at their edges, the costs around each power
// threshold, the order of the draws, the finds and their texts, the monster, the level lock, the
// cabin, the way back.
#include "exploration/explore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "exploration/map_screen.h"
#include "fixture.h"
#include "platform/text.h"

namespace thl::test {
namespace {

// The random number that makes Int(rnd * n) + a give v.
double drawOf(int v, int n, int a = 1) {
  return (v - a + 0.5) / n;
}

TEST(ExploreBands, TheRollPicksTheFirstBandWhoseBoundIsReached) {
  constexpr int kNothing = 0, kMonster = 1, kOne = 2, kTwo = 3, kThree = 4;
  struct Case {
    Place place;
    long long luck;
    int roll, outcome;
  } cases[] = {
      {Place::CityCentre, 0, 250, kNothing},
      {Place::CityCentre, 0, 251, kMonster},
      {Place::CityCentre, 0, 450, kMonster},
      {Place::CityCentre, 0, 451, kOne},
      {Place::CityCentre, 0, 900, kOne},
      {Place::CityCentre, 0, 901, kTwo},
      {Place::CityCentre, 1, 247, kNothing},
      {Place::CityCentre, 1, 248, kMonster},
      {Place::CityCentre, 1, 446, kMonster},
      {Place::CityCentre, 1, 447, kOne},
      {Place::CityCentre, 1, 898, kOne},
      {Place::CityCentre, 1, 899, kTwo},
      {Place::CityCentre, 1, 1000, kTwo},
      {Place::Forest, 0, 850, kOne},
      {Place::Forest, 0, 851, kTwo},
      {Place::Forest, 0, 950, kTwo},
      {Place::Forest, 0, 951, kThree},
      {Place::Town, 0, 300, kNothing},
      {Place::Town, 0, 700, kOne},
      {Place::Town, 0, 901, kThree},
      {Place::Mountains, 0, 200, kNothing},
      {Place::Mountains, 0, 201, kMonster},
      {Place::Mountains, 0, 601, kOne},
      {Place::Mountains, 0, 651, kTwo},
      {Place::Mountains, 0, 801, kThree},
      // Luck 10 moves every bound by its own coefficient: both sides of each.
      {Place::Forest, 10, 380, kNothing},  // 400 - 2L
      {Place::Forest, 10, 381, kMonster},
      {Place::Forest, 10, 650, kMonster},  // 700 - 5L
      {Place::Forest, 10, 651, kOne},
      {Place::Forest, 10, 830, kOne},  // 850 - 2L
      {Place::Forest, 10, 831, kTwo},
      {Place::Forest, 10, 940, kTwo},  // 950 - L
      {Place::Forest, 10, 941, kThree},
      {Place::Town, 10, 280, kNothing},  // 300 - 2L
      {Place::Town, 10, 281, kMonster},
      {Place::Town, 10, 560, kMonster},  // 600 - 4L
      {Place::Town, 10, 561, kOne},
      {Place::Town, 10, 650, kOne},  // 700 - 5L
      {Place::Town, 10, 651, kTwo},
      {Place::Town, 10, 870, kTwo},  // 900 - 3L
      {Place::Town, 10, 871, kThree},
      {Place::Mountains, 10, 190, kNothing},  // 200 - L
      {Place::Mountains, 10, 191, kMonster},
      {Place::Mountains, 10, 590, kMonster},  // 600 - L
      {Place::Mountains, 10, 591, kOne},
      {Place::Mountains, 10, 640, kOne},  // 650 - L
      {Place::Mountains, 10, 641, kTwo},
      {Place::Mountains, 10, 790, kTwo},  // 800 - L
      {Place::Mountains, 10, 791, kThree},
      // Luck 100 empties the forest's monster band (its bound 200 is below nothing's 200 + 1).
      {Place::Forest, 100, 200, kNothing},
      {Place::Forest, 100, 201, kOne},
      // Bounds past 16 bits stop at the limits: far luck gives the last band, far bad luck the
      // first.
      {Place::CityCentre, 100000, 1, kTwo},
      {Place::CityCentre, -100000, 1000, kNothing},
      {Place::Forest, LLONG_MAX / 8, 1, kThree},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExploreOutcome(c.place, c.roll, c.luck), c.outcome)
        << PlaceName(c.place) << " luck " << c.luck << " roll " << c.roll;
}

// A combat screen of the test's own: the real one is tested on its own.
class CombatStandIn : public Screen {
 public:
  explicit CombatStandIn(Game& g) : Screen(g, "杀怪", "杀怪", 9000, 9000) {}
};

class ExploreTest : public GameTest {
 protected:
  void SetUp() override {
    game->registerScreen("地图", [](Game& g) { return std::make_shared<MapScreen>(g); });
    game->registerScreen("杀怪", [](Game& g) { return std::make_shared<CombatStandIn>(g); });
    startNewGame();
    game->unload("营地");
    game->show("地图");
    host.boxes.clear();
  }
  MapScreen& map() { return loaded<MapScreen>("地图"); }
  // Explores with the confirmation answered Yes and the roll r.
  void explore(Control& picture, int roll, std::deque<double> more = {}) {
    host.answers.push_front(Answer::Yes);
    host.randoms = {drawOf(roll, 1000)};
    host.randoms.insert(host.randoms.end(), more.begin(), more.end());
    picture.click();
  }
};

TEST_F(ExploreTest, EachPlaceCostsTimeNeedsAndCountsAroundItsPowerThreshold) {
  struct Case {
    Control* (*picture)(MapScreen&);
    int power;
    int hunger, thirst;  // the cost
    int fromHour, fromMinute;
    const char* clock;  // once the clock's next tick has carried the digits
    int day;
    int exp, placeIndex;
  } cases[] = {
      {[](MapScreen& m) { return &m.Image4; }, 1, 9, 7, 8, 0, "08:30", 1, 1, 0},
      {[](MapScreen& m) { return &m.Image4; }, 4, 6, 4, 8, 0, "08:30", 1, 1, 0},
      {[](MapScreen& m) { return &m.Image4; }, 5, 1, 1, 8, 0, "08:30", 1, 1, 0},
      {[](MapScreen& m) { return &m.Image6; }, 11, 4, 3, 8, 0, "09:00", 1, 2, 1},
      {[](MapScreen& m) { return &m.Image6; }, 12, 3, 2, 8, 0, "09:00", 1, 2, 1},
      {[](MapScreen& m) { return &m.Image5; }, 17, 7, 4, 8, 0, "10:00", 1, 2, 2},
      {[](MapScreen& m) { return &m.Image5; }, 18, 6, 5, 8, 0, "10:00", 1, 2, 2},
      {[](MapScreen& m) { return &m.Image9; }, 27, 6, 3, 8, 0, "10:30", 1, 3, 3},
      {[](MapScreen& m) { return &m.Image9; }, 28, 10, 8, 8, 0, "10:30", 1, 3, 3},
      // Late in an hour the added minutes carry into the hour, and past midnight into the day.
      {[](MapScreen& m) { return &m.Image4; }, 5, 1, 1, 8, 40, "09:10", 1, 1, 0},
      {[](MapScreen& m) { return &m.Image9; }, 28, 10, 8, 23, 40, "02:10", 2, 3, 3},
  };
  for (const auto& c : cases) {
    GameState& st = s();
    SCOPED_TRACE(testing::Message()
                 << "power " << c.power << " from " << c.fromHour << ":" << c.fromMinute);
    // The clock starts afresh at the hour: its first tick comes 500 ms from now.
    game->unload("时间");
    st.Hour = c.fromHour;
    st.Minute = c.fromMinute;
    st.Day = 1;
    game->load("时间");
    st.Level = 3;
    st.Power = c.power;
    st.Hunger = 900;
    st.Thirst = 800;
    st.ExploreCount = 40;
    st.PlaceExplores = {5, 6, 7, 8, 9};
    st.Exp = 50;
    explore(*c.picture(map()), 1);  // roll 1: nothing
    EXPECT_EQ(lastBox().text, "你一无所获");
    EXPECT_EQ(st.Hunger, 900 - c.hunger);
    EXPECT_EQ(st.Thirst, 800 - c.thirst);
    EXPECT_EQ(st.ExploreCount, 41);
    EXPECT_EQ(st.Exp, 50 + c.exp);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(st.PlaceExplores[static_cast<std::size_t>(i)], 5 + i + (i == c.placeIndex));
    host.advance(500);  // the clock's next tick carries the digits
    EXPECT_EQ(num(st.HourTens) + num(st.HourUnits) + ":" + num(st.MinuteTens) + num(st.MinuteUnits),
              c.clock);
    EXPECT_EQ(st.Day, c.day);
  }
}

TEST_F(ExploreTest, TheQuestionTheLockAndNoChangeNothing) {
  const std::string before = num(s().Hunger) + num(s().ExploreCount) + num(s().Exp);
  const std::pair<Control*, const char*> questions[] = {
      {&map().Image4, "探索 市中心 需要花费30分钟，并消耗一定的饥渴值，是否探索？"},
      {&map().Image6, "探索 森林 需要花费1小时，并消耗一定的饥渴值，是否探索？"},
      {&map().Image5, "探索 没落的小镇 需要花费2小时，并消耗一定的饥渴值，是否探索？"},
  };
  for (const auto& [picture, question] : questions) {
    host.answers = {Answer::No};
    picture->click();
    EXPECT_EQ(lastBox().text, question);
    EXPECT_EQ(lastBox().title, "提示");
    EXPECT_EQ(lastBox().buttons, Buttons::YesNo);
  }
  s().Level = 2;
  map().Image9.click();
  EXPECT_EQ(lastBox().text, "这里太危险了，等级达到3级再来吧。");
  EXPECT_EQ(lastBox().title, "提示");
  EXPECT_EQ(lastBox().buttons, Buttons::Ok);
  EXPECT_EQ(num(s().Hunger) + num(s().ExploreCount) + num(s().Exp), before);
  EXPECT_EQ(s().MinuteTens, 0);
  EXPECT_EQ(s().HourUnits, 8);
  EXPECT_EQ(host.boxes.size(), 4u);
  host.answers = {Answer::No};
  s().Level = 3;
  map().Image9.click();
  EXPECT_EQ(lastBox().text, "探索 尽头山脉 需要花费2.5小时，并消耗一定的饥渴值，是否探索？");
}

TEST_F(ExploreTest, FindsDrawQThenTheAmountAndShowEachBeforeTheNext) {
  // The town, roll 950: three finds. Survivors (q 60, 5 of them, declined), materials (q 80,
  // 7), gold (q 95, 12).
  s().Survivors = 3, s().Materials = 4, s().Gold = 100;
  host.answers = {Answer::Yes, Answer::Ok, Answer::No};
  host.randoms = {drawOf(950, 1000), drawOf(60, 100), drawOf(5, 7, 3),  drawOf(80, 100),
                  drawOf(7, 10),     drawOf(95, 100), drawOf(12, 15, 5)};
  map().Image5.click();
  EXPECT_TRUE(host.randoms.empty());
  EXPECT_EQ(boxTexts(),
            (std::vector<std::string>{
                "探索 没落的小镇 需要花费2小时，并消耗一定的饥渴值，是否探索？",
                "发现了5名幸存者，是否带他们回营地？", "找到了7个建筑材料。", "获得了12个金币。"}));
  EXPECT_EQ(s().Survivors, 3);
  EXPECT_EQ(s().Materials, 11);
  EXPECT_EQ(s().Gold, 112);
  EXPECT_EQ(s().CurrentPlace, "没落的小镇");
  // The city centre, roll 1000: two finds; survivors taken in, then a level-1 food box.
  host.boxes.clear();
  host.answers = {Answer::Yes, Answer::Yes};
  host.randoms = {drawOf(1000, 1000), drawOf(71, 100), drawOf(2, 4, 2),
                  drawOf(70, 100),    drawOf(1, 3),    drawOf(50, 100)};
  map().Image4.click();
  EXPECT_TRUE(host.randoms.empty());
  EXPECT_EQ(s().Survivors, 5);
  EXPECT_EQ(lastBox().text, "恭喜你获得了：\r\n良*面包          ");  // row 1 of the test table
  EXPECT_EQ(s().BagFoodCount, 1);
}

// One find as the game draws it (q, then the amount, or the food box's row and grade) and the box
// it shows. The test's food table holds one food of each level: row 1 is level 1, row 2 level 2,
// row 3 level 3.
struct Find {
  std::vector<double> draws;
  std::string box;
};
Find food(int q, int level) {
  const char* names[] = {"", "面包", "矿泉水", "烤全鸡"};
  const std::string name = names[level];
  return {{drawOf(q, 100), drawOf(level, 3), drawOf(50, 100)},  // roll 50: good at luck 0
          "恭喜你获得了：\r\n良*" + name + std::string(12 - charCount(name), ' ')};
}
// An amount n drawn from lo..hi.
double amount(int n, int lo, int hi) {
  return drawOf(n, hi - lo + 1, lo);
}
Find survivors(int q, int n, int lo, int hi) {
  return {{drawOf(q, 100), amount(n, lo, hi)}, "发现了" + num(n) + "名幸存者，是否带他们回营地？"};
}
Find materials(int q, int m, int lo, int hi) {
  return {{drawOf(q, 100), amount(m, lo, hi)}, "找到了" + num(m) + "个建筑材料。"};
}
Find gold(int q, int g, int lo, int hi) {
  return {{drawOf(q, 100), amount(g, lo, hi)}, "获得了" + num(g) + "个金币。"};
}

// Every row of every find table at both of its q edges, each amount at both ends of its range, and
// the forest's one find from table A, its two and three from table B.
TEST_F(ExploreTest, EachFindTableAtItsEdges) {
  s().Level = 3;
  s().Luck = 0;
  struct Case {
    const char* picture;
    int roll;
    std::vector<Find> finds;
  } cases[] = {
      // 市中心: q up to 70 a level-1 food box, 71-80 survivors 2-5, 81-90 materials 1-5, 91-100
      // gold 2-9.
      {"Image4", 1000, {food(70, 1), survivors(71, 2, 2, 5)}},
      {"Image4", 1000, {survivors(80, 5, 2, 5), materials(81, 1, 1, 5)}},
      {"Image4", 1000, {materials(90, 5, 1, 5), gold(91, 2, 2, 9)}},
      {"Image4", 451, {gold(100, 9, 2, 9)}},
      // 森林, one find (table A): up to 70 a level-2 food box, 71-80 survivors 1-3, 81-90
      // materials 1-5, 91-100 gold 2-9.
      {"Image6", 850, {food(70, 2)}},
      {"Image6", 850, {survivors(71, 1, 1, 3)}},
      {"Image6", 850, {survivors(80, 3, 1, 3)}},
      {"Image6", 850, {materials(81, 1, 1, 5)}},
      {"Image6", 850, {materials(90, 5, 1, 5)}},
      {"Image6", 850, {gold(91, 2, 2, 9)}},
      {"Image6", 850, {gold(100, 9, 2, 9)}},
      // 森林, two and three finds (table B): up to 40 a level-2 food box, 41-55 survivors 1-2,
      // 56-70 materials 1-3, 71-100 gold 2-9.
      {"Image6", 1000, {food(40, 2), survivors(41, 1, 1, 2), survivors(55, 2, 1, 2)}},
      {"Image6", 1000, {materials(56, 1, 1, 3), materials(70, 3, 1, 3), gold(71, 2, 2, 9)}},
      // Two finds at both ends of their band, each on a row where table A would differ.
      {"Image6", 851, {survivors(41, 1, 1, 2), materials(70, 3, 1, 3)}},
      {"Image6", 950, {gold(71, 2, 2, 9), food(40, 2)}},
      // 没落的小镇: up to 50 a level-2 food box, 51-70 survivors 3-9, 71-90 materials 1-10, 91-100
      // gold 5-19.
      {"Image5", 1000, {food(50, 2), survivors(51, 3, 3, 9), survivors(70, 9, 3, 9)}},
      {"Image5", 1000, {materials(71, 1, 1, 10), materials(90, 10, 1, 10), gold(91, 5, 5, 19)}},
      {"Image5", 700, {gold(100, 19, 5, 19)}},
      // 尽头山脉: up to 50 a level-3 food box, 51-100 gold 5-19.
      {"Image9", 1000, {food(50, 3), gold(51, 5, 5, 19), gold(100, 19, 5, 19)}},
      {"Image9", 601, {food(1, 3)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.picture << " roll " << c.roll << ", first box " << c.finds.front().box);
    host.boxes.clear();
    std::deque<double> draws;
    std::vector<std::string> boxes;
    for (const Find& f : c.finds) {
      draws.insert(draws.end(), f.draws.begin(), f.draws.end());
      boxes.push_back(f.box);
    }
    explore(control("地图", c.picture), c.roll, draws);
    EXPECT_TRUE(host.randoms.empty());  // each find draws q and its amount, nothing more
    host.randoms.clear();
    const std::vector<std::string> texts = boxTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), boxes);
  }
}

TEST_F(ExploreTest, AMonsterShowsItsNoticeThenTheBattleAndTheMapGoes) {
  s().Level = 3;
  struct Case {
    Control* (*picture)(MapScreen&);
    int roll;  // in the monster band at luck 1
    const char* place;
    const char* notice;
  } cases[] = {
      {[](MapScreen& m) { return &m.Image4; }, 300, "市中心",
       "你在搜索 市中心 的时候被城里的怪物盯上了..."},
      {[](MapScreen& m) { return &m.Image6; }, 500, "森林",
       "你在搜索 森林 的时候被城里的怪物盯上了..."},
      {[](MapScreen& m) { return &m.Image5; }, 400, "没落的小镇",
       "你在搜索 没落的小镇 的时候被城里的怪物盯上了..."},
      {[](MapScreen& m) { return &m.Image9; }, 300, "尽头山脉",
       "你在搜索 尽头山脉 的时候被城里的怪物盯上了..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    game->unload("杀怪");
    game->show("地图");
    host.screenLog.clear();
    explore(*c.picture(map()), c.roll);
    EXPECT_EQ(lastBox().text, c.notice);
    EXPECT_EQ(lastBox().title, "提示");
    EXPECT_EQ(lastBox().buttons, Buttons::Ok);
    EXPECT_EQ(s().CurrentPlace, c.place);
    ASSERT_NE(screen("杀怪"), nullptr);
    EXPECT_TRUE(screen("杀怪")->visible());
    EXPECT_EQ(screen("地图"), nullptr);
    // The battle opens before the map goes, so a window is always there.
    EXPECT_EQ(host.screenLog, (std::vector<std::string>{"load 杀怪", "unload 地图"}));
  }
}

TEST_F(ExploreTest, ADeathWhileTheSurvivorsQuestionIsOpenChangesNothingAfter) {
  s().Health = 0;
  host.answers = {Answer::Yes, {Answer::Yes, 1000}};
  host.randoms = {drawOf(500, 1000), drawOf(75, 100), drawOf(4, 4, 2)};
  map().Image4.click();
  ASSERT_NE(screen("登录"), nullptr);
  EXPECT_EQ(screen("地图"), nullptr);
  EXPECT_EQ(lastBox().text, "小明你死了！");
  EXPECT_EQ(s().Survivors, 0);  // the answer came in the next game, and changed nothing there
}

TEST_F(ExploreTest, TheMapsCaptionsCabinStatusLineAndWayBack) {
  EXPECT_EQ(s().ReturnScreen, "地图");
  EXPECT_EQ(map().Label9.caption(), "尽头山脉     (3级解锁)");
  s().Level = 3;
  game->unload("地图");
  game->show("地图");
  EXPECT_EQ(map().Label9.caption(), "尽头山脉      ★★★");
  const std::pair<const char*, const char*> captions[] = {
      {"Label4", "市中心      ★"},
      {"Label6", "森林  ★★"},
      {"Label5", "没落的小镇    ★★"},
      {"Label2", "营地"},
      {"Label8", "  林间小屋   （探索森林30次解锁解锁）"},
      {"Label1", "地狱之门 （未开放）"},
      {"Label3", "？？？"},
      {"Label7", "？？？"},
      {"Command1", "设置"},
  };
  for (const auto& [name, caption] : captions) EXPECT_EQ(control("地图", name).caption(), caption);
  const std::pair<const char*, const char*> tips[] = {
      {"Image4", "危险较低，在这里可以找到生存所需要的食物"},
      {"Image6", "森林里面容易迷路，还可能遇上稀有怪*幽灵*"},
      {"Image5", "原来是个繁华的地方，灾难发生后就没落了。在这里可以找到幸存者和建筑材料"},
      {"Image9",
       "不知道越过这个山脉之后的世界是什么样子的...山脉聚集的强大的怪物，击败它们可以获得很好的奖励"
       "。"},
  };
  for (const auto& [name, tip] : tips) EXPECT_EQ(control("地图", name).toolTip(), tip);
  // The status line: its design text until the first round, then every 200 ms.
  EXPECT_EQ(map().Label10.caption(), "Label1");
  host.advance(199);
  EXPECT_EQ(map().Label10.caption(), "Label1");
  host.advance(1);
  EXPECT_EQ(map().Label10.caption(), "小明  生存第1天   时间：08:00");
  s().PlaceExplores[1] = 29;
  map().Image8.click();
  EXPECT_EQ(lastBox().text, "你已探索森林29次，还未开启本地图。");
  const auto boxes = host.boxes.size();
  s().PlaceExplores[1] = 30;
  map().Image8.click();
  for (Control* scenery : {&map().Image1, &map().Image3, &map().Image7}) scenery->click();
  EXPECT_EQ(host.boxes.size(), boxes);
  s().Day = 4;
  host.advance(199);
  EXPECT_EQ(map().Label10.caption(), "小明  生存第1天   时间：08:00");
  host.advance(1);
  EXPECT_EQ(map().Label10.caption(), "小明  生存第4天   时间：08:00");
  map().Image2.click();
  EXPECT_EQ(s().CurrentPlace, "营地");
  EXPECT_EQ(screen("地图"), nullptr);
  ASSERT_NE(screen("营地"), nullptr);
  EXPECT_TRUE(screen("营地")->visible());
}

}  // namespace
}  // namespace thl::test
