// The camp screen: panels, camp information, upgrade, achievements, sleep window, status line,
// blinking dots and the task boxes.
#include <gtest/gtest.h>

#include <functional>

#include "camp_fixture.h"

namespace thl::test {
namespace {

using CampTest = CampFixture;

TEST_F(CampTest, LoadingShowsTheCampInformation) {
  EXPECT_EQ(s().ReturnScreen, "营地");
  EXPECT_EQ(visiblePanel(), "Frame1");
  EXPECT_EQ(camp().Label7.caption(),
            "营地等级：1   营地耐久：1000/1000   隐蔽系数：0\r\n\r\n幸存者人数：0 建筑材料：0");
  EXPECT_EQ(camp().Label2.caption(), "Label1");
  host.advance(200);
  EXPECT_EQ(camp().Label2.caption(), "小明  生存第1天   时间：08:00");
}

// The status line is built anew only when something it shows changes: each of those things shows
// by the next round of its timer, 200 ms later.
TEST_F(CampTest, TheStatusLineFollowsEachThingItShows) {
  struct Case {
    const char* why;
    std::function<void(GameState&)> change;
    const char* shown;
  };
  const Case cases[] = {
      {"a new name (the rename card)", [](GameState& g) { g.PlayerName = "小红"; },
       "小红  生存第1天   时间：08:00"},
      {"a name of the same length", [](GameState& g) { g.PlayerName = "小绿"; },
       "小绿  生存第1天   时间：08:00"},
      {"the day", [](GameState& g) { g.Day = 12; }, "小绿  生存第12天   时间：08:00"},
      {"the hour's tens", [](GameState& g) { g.HourTens = 1; }, "小绿  生存第12天   时间：18:00"},
      {"the hour's units", [](GameState& g) { g.HourUnits = 3; }, "小绿  生存第12天   时间：13:00"},
      {"the minute's tens", [](GameState& g) { g.MinuteTens = 4; },
       "小绿  生存第12天   时间：13:40"},
      {"the minute's units", [](GameState& g) { g.MinuteUnits = 7; },
       "小绿  生存第12天   时间：13:47"},
  };
  host.advance(200);
  for (const Case& c : cases) {
    c.change(s());
    host.advance(200);
    EXPECT_EQ(camp().Label2.caption(), c.shown) << c.why;
  }
}

TEST_F(CampTest, EachPanelLabelShowsItsPanel) {
  s().Day = 12;
  s().KillCount = 345;
  s().ExploreCount = 6789;
  camp().Label9.click();
  EXPECT_EQ(visiblePanel(), "Frame4");
  EXPECT_EQ(camp().Label10.caption(),
            "生存了 12 天\r\n\r\n击退怪物 345 次\r\n\r\n探索地图 6789 次");
  camp().Label8.click();
  EXPECT_EQ(visiblePanel(), "Frame3");
  camp().Label6.click();
  EXPECT_EQ(visiblePanel(), "Frame1");
  camp().Label9.click();
  reenter();  // coming back always starts on the camp information
  EXPECT_EQ(visiblePanel(), "Frame1");
}

TEST_F(CampTest, TheUpgradeAsksThenChecksMaterialsAndSurvivors) {
  struct Case {
    std::int16_t level, survivors, materials;
    Answer answer;
    bool upgraded;
  } cases[] = {{1, 10, 5, Answer::Yes, true},
               {1, 9, 100, Answer::Yes, false},
               {1, 10, 4, Answer::Yes, false},
               {1, 50, 50, Answer::No, false},
               {3, 30, 15, Answer::Yes, true},
               {3276, 32760, 16380, Answer::Yes, true},
               {3277, 32767, 32767, Answer::Yes, false},
               {32767, 32767, 32767, Answer::Yes, false}};
  for (const auto& c : cases) {
    s().CampLevel = c.level;
    s().Survivors = c.survivors;
    s().Materials = c.materials;
    host.boxes.clear();
    host.answers = {c.answer};
    camp().Command2.click();
    ASSERT_GE(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "升级需要消耗" + num(c.level * 5LL) + "个建筑材料，需要达到" +
                                      num(c.level * 10LL) + "人力。\r\n是否确认升级？");
    EXPECT_EQ(host.boxes[0].title, "提示");
    EXPECT_EQ(host.boxes[0].buttons, Buttons::YesNo);
    const bool refused = c.answer == Answer::Yes && !c.upgraded;
    EXPECT_EQ(host.boxes.size(), refused ? 2u : 1u) << c.level;
    if (refused) {
      EXPECT_EQ(lastBox().text, "条件不足，无法升级！");
      EXPECT_EQ(lastBox().title, "提示");
      EXPECT_EQ(lastBox().buttons, Buttons::Ok);
    }
    EXPECT_EQ(s().CampLevel, c.upgraded ? c.level + 1 : c.level);
    EXPECT_EQ(s().Materials, c.upgraded ? c.materials - c.level * 5 : c.materials);
    EXPECT_EQ(s().Survivors, c.survivors);  // a threshold, not consumed
  }
  s().CampLevel = 1;
  s().Survivors = 10;
  s().Materials = 5;
  host.answers = {Answer::Yes};
  camp().Command2.click();
  EXPECT_EQ(camp().Label7.caption(),
            "营地等级：2   营地耐久：1000/1000   隐蔽系数：0\r\n\r\n幸存者人数：10 建筑材料：0");
}

TEST_F(CampTest, TheUpgradeAtLevelMinusOneZeroAndTheTop) {
  struct Case {
    std::int16_t level, survivors, materials;
    const char* question;
    std::int16_t levelAfter, materialsAfter;
  } cases[] = {
      // A negative level pays a negative price; the materials stop at their limit.
      {-1, 0, 32765, "升级需要消耗-5个建筑材料，需要达到-10人力。\r\n是否确认升级？", 0, 32767},
      {0, 0, 7, "升级需要消耗0个建筑材料，需要达到0人力。\r\n是否确认升级？", 1, 7},
      {32767, 32767, 32767, "升级需要消耗163835个建筑材料，需要达到327670人力。\r\n是否确认升级？",
       32767, 32767},
  };
  for (const auto& c : cases) {
    s().CampLevel = c.level;
    s().Survivors = c.survivors;
    s().Materials = c.materials;
    host.boxes.clear();
    host.answers = {Answer::Yes};
    camp().Command2.click();
    ASSERT_GE(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, c.question);
    EXPECT_EQ(s().CampLevel, c.levelAfter) << c.level;
    EXPECT_EQ(s().Materials, c.materialsAfter) << c.level;
  }
}

// The upgrade question waits while the clock runs on: if the survivor dies meanwhile, the answer
// must change nothing in the next game.
TEST_F(CampTest, ADeathWhileTheUpgradeQuestionIsOpenChangesNothingAfter) {
  s().Survivors = 10;
  s().Materials = 5;
  s().Health = 0;
  host.boxes.clear();
  host.answers = {{Answer::Yes, 1000}};
  camp().Command2.click();
  ASSERT_EQ(boxTexts(),
            (std::vector<std::string>{"升级需要消耗5个建筑材料，需要达到10人力。\r\n是否确认升级？",
                                      "小明你死了！"}));
  ASSERT_NE(screen("登录"), nullptr);
  EXPECT_EQ(screen("营地"), nullptr);
  EXPECT_EQ(s().CampLevel, 1);
  EXPECT_EQ(s().Materials, 0);
  EXPECT_EQ(s().Survivors, 0);
}

TEST_F(CampTest, SleepIsOfferedFrom21To659) {
  struct Case {
    std::int16_t hour;
    bool offered;
  } cases[] = {{6, true}, {21, true}, {0, true}, {7, false}, {20, false}, {12, false}};
  for (const auto& c : cases) {
    s().Hour = c.hour;
    host.boxes.clear();
    host.answers = {Answer::No};
    camp().Label3.click();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(lastBox().title, "提示") << c.hour;
    if (c.offered) {
      EXPECT_EQ(lastBox().text, "睡觉将回复一定的健康值,是否睡觉？") << c.hour;
      EXPECT_EQ(lastBox().buttons, Buttons::YesNo);
    } else {
      EXPECT_EQ(lastBox().text, "现在好像睡不着呢..请在晚上21点至早上7点来睡觉吧。") << c.hour;
      EXPECT_EQ(lastBox().buttons, Buttons::Ok);
    }
  }
  EXPECT_NE(screen("营地"), nullptr);
}

TEST_F(CampTest, TheSleepDotBlinksAtNightOnly) {
  // The camp loaded at 800 ms: its status timer runs at 1000, 1200, ...; the clock ticks at 1300,
  // 1800, ... and the tenth of them (5800) turns 20:59 into 21:00.
  s().HourTens = 2;
  s().HourUnits = 0;
  s().MinuteTens = 5;
  s().MinuteUnits = 9;
  host.advance(5000);
  EXPECT_EQ(s().Hour, 21);
  EXPECT_FALSE(camp().Timer3.enabled());
  host.advance(200);  // 6000: the status timer sees the night and starts the blinking
  ASSERT_TRUE(camp().Timer3.enabled());
  std::vector<bool> seen;
  for (int i = 0; i < 4; ++i) {
    host.advance(350);
    seen.push_back(camp().Shape2.visible());
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
  host.advance(350);  // 7750: the dot is on
  ASSERT_TRUE(camp().Shape2.visible());
  // 06:59 to 07:00 at the clock's minute at 25800; the dot is lit by its toggle at 25950, and the
  // status round at 26000 must put it out, not merely stop the blinking.
  host.advance(21000 - 7750);
  s().HourTens = 0;
  s().HourUnits = 6;
  s().MinuteTens = 5;
  s().MinuteUnits = 9;
  host.advance(25999 - 21000);
  EXPECT_EQ(s().Hour, 7);
  EXPECT_TRUE(camp().Timer3.enabled());
  ASSERT_TRUE(camp().Shape2.visible());
  host.advance(1);  // 26000
  EXPECT_FALSE(camp().Timer3.enabled());
  EXPECT_FALSE(camp().Shape2.visible());
  host.advance(3000);
  EXPECT_FALSE(camp().Shape2.visible());
}

TEST_F(CampTest, TheTaskBoxesOfANewGame) {
  EXPECT_TRUE(camp().Text4.text().starts_with("[主线任务1]一切的开始\r\n任务概要："));
  EXPECT_EQ(camp().Text4.tag(), "0");
  EXPECT_TRUE(camp().Text5.text().starts_with("[支线任务][日常]探索1"));
  EXPECT_EQ(camp().Text5.tag(), "7");
  EXPECT_TRUE(camp().Text6.text().starts_with("[支线任务]生存的奖励"));
  EXPECT_EQ(camp().Text6.tag(), "8");
  EXPECT_FALSE(camp().Timer2.enabled());
  EXPECT_FALSE(camp().Shape1.visible());
  // Nothing complete: the dot stays hidden, even one that was left lit.
  camp().Shape1.setVisible(true);
  camp().RTask();
  EXPECT_FALSE(camp().Shape1.visible());
  host.advance(1400);
  EXPECT_FALSE(camp().Shape1.visible());
  // One exploration later the main task is ready: back at the camp the task dot blinks, at the
  // corner of "任务" wherever it was, every 350 ms.
  s().ExploreCount = 1;
  reenter();
  EXPECT_TRUE(camp().Timer2.enabled());
  camp().Shape1.setRect({0, 0, 240, 240});
  camp().RTask();
  EXPECT_EQ(camp().Shape1.rect(), (Rect{11040, 6840, 240, 240}));
  EXPECT_EQ(camp().Timer2.interval(), 350);
  std::vector<bool> seen;
  for (int ms : {349, 1, 349, 1, 349, 1}) {
    host.advance(ms);
    seen.push_back(camp().Shape1.visible());
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false, true}));
}

// The dot looks at all three boxes: a complete task in any one of them lights it.
TEST_F(CampTest, TheTaskDotLightsForACompleteTaskInAnyBox) {
  struct Case {
    const char* box;
    const char* tag;
    bool mainDone;
    std::int16_t explorations, day;
  } cases[] = {
      {"Text4", "0", false, 1, 1},  // the first main task: one exploration
      {"Text5", "7", true, 8, 1},   // the daily task: eight (the main box then holds nothing)
      {"Text6", "8", false, 0, 3},  // the survival reward: day 3
  };
  for (const auto& c : cases) {
    s().TaskDone[0] = c.mainDone;
    s().ExploreCount = c.explorations;
    s().Day = c.day;
    reenter();
    EXPECT_EQ(control("营地", c.box).tag(), c.tag);
    EXPECT_TRUE(camp().Timer2.enabled()) << c.box;
    s().TaskDone[0] = false;
    s().ExploreCount = 0;
    s().Day = 1;
    reenter();
    EXPECT_FALSE(camp().Timer2.enabled()) << c.box;
  }
}

TEST_F(CampTest, OnlyTwoSideTasksAreShown) {
  s().TaskOpen[9] = true;
  s().TaskDone[0] = true;
  reenter();
  EXPECT_EQ(camp().Text4.text(), "主线任务栏为空");
  EXPECT_EQ(camp().Text4.tag(), "");
  EXPECT_EQ(camp().Text5.tag(), "7");
  EXPECT_EQ(camp().Text6.tag(), "8");
  s().TaskDone[7] = true;
  reenter();
  EXPECT_EQ(camp().Text5.tag(), "8");
  EXPECT_EQ(camp().Text6.tag(), "9");
}

TEST_F(CampTest, SettingsLeaveTheCampForTheSettingsScreen) {
  host.screenLog.clear();
  camp().Command1.click();
  EXPECT_EQ(host.screenLog, (std::vector<std::string>{"load 设置", "unload 营地"}));
  ASSERT_NE(screen("设置"), nullptr);
  EXPECT_TRUE(screen("设置")->visible());
}

TEST_F(CampTest, SleepingShowsTheSleepScreenThenLeavesTheCamp) {
  s().Hour = 22;
  host.screenLog.clear();
  host.answers = {Answer::Yes};
  camp().Label3.click();
  EXPECT_EQ(host.screenLog, (std::vector<std::string>{"load 睡觉", "unload 营地"}));
  ASSERT_NE(screen("睡觉"), nullptr);
  EXPECT_TRUE(screen("睡觉")->visible());
}

TEST_F(CampTest, ThePlayerStatusLeavesTheCampForThePlayerScreen) {
  host.screenLog.clear();
  camp().Label1.click();
  EXPECT_EQ(host.screenLog, (std::vector<std::string>{"unload 营地", "load 玩家"}));
  ASSERT_NE(screen("玩家"), nullptr);
  EXPECT_TRUE(screen("玩家")->visible());
}

TEST_F(CampTest, GoingOutToExploreLeavesTheCampForTheMap) {
  host.screenLog.clear();
  camp().Label4.click();
  EXPECT_EQ(host.screenLog, (std::vector<std::string>{"unload 营地", "load 地图"}));
  ASSERT_NE(screen("地图"), nullptr);
  EXPECT_TRUE(screen("地图")->visible());
}

}  // namespace
}  // namespace thl::test
