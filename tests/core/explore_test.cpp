// Exploring a place and the map screen: the bands at their edges, the costs around each power
// threshold, the order of the draws, the finds and their texts, the monster, the level lock, the
// cabin, the way back.
#include "exploration/explore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "exploration/map_screen.h"
#include "fixture.h"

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
    const char* clock;   // 08:00 plus the time, once the clock has carried the digits
    int exp, placeIndex;
  } cases[] = {
      {[](MapScreen& m) { return &m.Image4; }, 1, 9, 7, "08:30", 1, 0},
      {[](MapScreen& m) { return &m.Image4; }, 4, 6, 4, "08:30", 1, 0},
      {[](MapScreen& m) { return &m.Image4; }, 5, 1, 1, "08:30", 1, 0},
      {[](MapScreen& m) { return &m.Image6; }, 11, 4, 3, "09:00", 2, 1},
      {[](MapScreen& m) { return &m.Image6; }, 12, 3, 2, "09:00", 2, 1},
      {[](MapScreen& m) { return &m.Image5; }, 17, 7, 4, "10:00", 2, 2},
      {[](MapScreen& m) { return &m.Image5; }, 18, 6, 5, "10:00", 2, 2},
      {[](MapScreen& m) { return &m.Image9; }, 27, 6, 3, "10:30", 3, 3},
      {[](MapScreen& m) { return &m.Image9; }, 28, 10, 8, "10:30", 3, 3},
  };
  for (const auto& c : cases) {
    GameState& st = s();
    st.Level = 3;
    st.Power = c.power;
    st.Hunger = 900;
    st.Thirst = 800;
    st.HourTens = 0, st.HourUnits = 8, st.MinuteTens = 0, st.MinuteUnits = 0;
    st.ExploreCount = 40;
    st.PlaceExplores = {5, 6, 7, 8, 9};
    st.Exp = 50;
    explore(*c.picture(map()), 1);  // roll 1: nothing
    EXPECT_EQ(lastBox().text, "你一无所获") << c.power;
    EXPECT_EQ(st.Hunger, 900 - c.hunger) << c.power;
    EXPECT_EQ(st.Thirst, 800 - c.thirst) << c.power;
    EXPECT_EQ(st.ExploreCount, 41);
    EXPECT_EQ(st.Exp, 50 + c.exp);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(st.PlaceExplores[static_cast<std::size_t>(i)], 5 + i + (i == c.placeIndex))
          << c.power;
    host.advance(500);  // the clock's next tick carries the digits
    EXPECT_EQ(num(st.HourTens) + num(st.HourUnits) + ":" + num(st.MinuteTens) + num(st.MinuteUnits),
              c.clock)
        << c.power;
  }
}

TEST_F(ExploreTest, TheQuestionTheLockAndNoChangeNothing) {
  const std::string before = num(s().Hunger) + num(s().ExploreCount) + num(s().Exp);
  host.answers = {Answer::No};
  map().Image4.click();
  EXPECT_EQ(lastBox().text, "探索 市中心 需要花费30分钟，并消耗一定的饥渴值，是否探索？");
  EXPECT_EQ(lastBox().title, "提示");
  EXPECT_EQ(lastBox().buttons, Buttons::YesNo);
  s().Level = 2;
  map().Image9.click();
  EXPECT_EQ(lastBox().text, "这里太危险了，等级达到3级再来吧。");
  EXPECT_EQ(lastBox().buttons, Buttons::Ok);
  EXPECT_EQ(num(s().Hunger) + num(s().ExploreCount) + num(s().Exp), before);
  EXPECT_EQ(s().MinuteTens, 0);
  EXPECT_EQ(s().HourUnits, 8);
  EXPECT_EQ(host.boxes.size(), 2u);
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

TEST_F(ExploreTest, AMonsterShowsItsNoticeThenTheBattleAndTheMapGoes) {
  s().Level = 3;
  explore(map().Image6, 500);  // forest, luck 1: 399 < 500 <= 695
  EXPECT_EQ(lastBox().text, "你在搜索 森林 的时候被城里的怪物盯上了...");
  EXPECT_EQ(s().CurrentPlace, "森林");
  ASSERT_NE(screen("杀怪"), nullptr);
  EXPECT_TRUE(screen("杀怪")->visible());
  EXPECT_EQ(screen("地图"), nullptr);
  // The battle opens before the map goes, so a window is always there.
  const auto& log = host.screenLog;
  EXPECT_LT(std::find(log.begin(), log.end(), "load 杀怪"),
            std::find(log.begin(), log.end(), "unload 地图"));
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
  EXPECT_EQ(map().Label8.caption(), "  林间小屋   （探索森林30次解锁解锁）");
  EXPECT_EQ(map().Image4.toolTip(), "危险较低，在这里可以找到生存所需要的食物");
  s().PlaceExplores[1] = 29;
  map().Image8.click();
  EXPECT_EQ(lastBox().text, "你已探索森林29次，还未开启本地图。");
  const auto boxes = host.boxes.size();
  s().PlaceExplores[1] = 30;
  map().Image8.click();
  for (Control* scenery : {&map().Image1, &map().Image3, &map().Image7}) scenery->click();
  EXPECT_EQ(host.boxes.size(), boxes);
  s().Day = 4;
  host.advance(200);
  EXPECT_EQ(map().Label10.caption(), "小明  生存第4天   时间：08:00");
  map().Image2.click();
  EXPECT_EQ(s().CurrentPlace, "营地");
  EXPECT_EQ(screen("地图"), nullptr);
  ASSERT_NE(screen("营地"), nullptr);
  EXPECT_TRUE(screen("营地")->visible());
}

}  // namespace
}  // namespace thl::test
