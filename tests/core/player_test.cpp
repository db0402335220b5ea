// The player screen: the status refresh and its rules, the level-up, the bag lists, and what
// clicking, eating and using do to the bag.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clock/clock_screen.h"
#include "fixture.h"
#include "player/player_screen.h"

namespace thl::test {
namespace {

// Fixture for the player screen. Every test starts from a new game, and the helpers below fill the
// bag directly in the state before the screen is opened.
class PlayerTest : public GameTest {
 protected:
  void SetUp() override {
    startNewGame();
    // Boxes raised while the new game starts are dropped, so tests that count boxes see only their
    // own.
    host.boxes.clear();
  }
  // Opens the player screen from the camp, as the player does.
  PlayerScreen& open() {
    // Clicks the camp's Label1 only when the player screen is not already loaded; otherwise the
    // loaded screen is returned as it is, with its lists unchanged.
    if (screen("玩家") == nullptr) click("营地", "Label1");
    return player();
  }
  PlayerScreen& player() { return loaded<PlayerScreen>("玩家"); }
  // Leaves and comes back, so the screen loads afresh.
  PlayerScreen& reopen() {
    // Label9 leads back to the camp (see TheWaysOut), so the following open() loads the screen
    // again and rebuilds its lists from the state.
    player().Label9.click();
    return open();
  }
  // Each tuple is name, hunger and thirst. The three food arrays are kept the same length, with
  // matching indexes.
  void setFoods(const std::vector<std::tuple<std::string, int, int>>& foods) {
    s().BagFoodName.clear();
    s().BagFoodHunger.clear();
    s().BagFoodThirst.clear();
    for (const auto& [name, hunger, thirst] : foods) {
      s().BagFoodName.push_back(name);
      s().BagFoodHunger.push_back(hunger);
      s().BagFoodThirst.push_back(thirst);
    }
    // The count is stored apart from the arrays; later tests show it can fall below the arrays'
    // length.
    s().BagFoodCount = static_cast<int>(foods.size());
  }
  void setProps(const std::vector<std::string>& names) {
    s().BagItemName.clear();
    s().BagItemInfo.clear();
    for (const auto& n : names) {
      s().BagItemName.push_back(n);
      // Each description is the name plus a suffix, so every prop's information text is distinct.
      s().BagItemInfo.push_back(n + "的说明");
    }
    s().BagItemCount = static_cast<int>(names.size());
  }
  // Timer4 of the clock screen is what these tests treat as the health recovery switch.
  Timer& recovery() { return loaded<ClockScreen>("时间").Timer4; }
};

// Cost is L*L + min(3L, 32767). For example, 10 gives 100 + 30 = 130 and 179 gives 32041 + 537 =
// 32578. At 10922, 3L = 32766 is still under the cap, while 10923 gives 32769, which is held to
// 32767. Level 0 costs 0 and -1 costs 1 - 3 = -2.
TEST(LevelUpCost, IsLSquaredPlus3LWithThe3LPartStoppingAt32767) {
  const std::pair<int, long long> cases[] = {{1, 4},
                                             {2, 10},
                                             {3, 18},
                                             {4, 28},
                                             {5, 40},
                                             {10, 130},
                                             {179, 32578},
                                             {180, 32940},
                                             {0, 0},
                                             {-1, -2},
                                             {10922, 10922LL * 10922 + 32766},
                                             {10923, 10923LL * 10923 + 32767},
                                             {32767, 32767LL * 32767 + 32767}};
  // The level is streamed so that a failing case names itself.
  for (const auto& [level, cost] : cases) EXPECT_EQ(LevelUpCost(level), cost) << level;
}

// Opening the screen fills both lists from the counts and shows the level line at once. Level 1
// costs 1 + 3 = 4, and with 0 experience the level-up button stays off. Hunger and thirst over
// 1000 are cut to 1000 on load.
TEST_F(PlayerTest, LoadingFillsTheListsAndTheLevelLineAndCapsTheNeeds) {
  setFoods({{"精*面包", 30, 7}, {"良*矿泉水", 0, 100}});
  setProps({"医疗包", "幸运草", "改名卡"});
  s().Hunger = 1200;
  s().Thirst = 1001;
  s().Health = 1000;
  PlayerScreen& p = open();
  EXPECT_EQ(s().ReturnScreen, "玩家");
  EXPECT_EQ(p.List1.rows(), (std::vector<std::string>{"精*面包", "良*矿泉水"}));
  EXPECT_EQ(p.List2.rows(), (std::vector<std::string>{"医疗包", "幸运草", "改名卡"}));
  EXPECT_EQ(p.Label2.caption(), "道具信息： ");
  EXPECT_EQ(p.Label10.caption(), "人物等级：1  经验值：0/4");
  EXPECT_FALSE(p.Command2.enabled());
  EXPECT_EQ(p.Label1.caption(), "Label1");  // until the first refresh
  EXPECT_EQ(s().Hunger, 1000);
  EXPECT_EQ(s().Thirst, 1000);
}

// The status refresh fires on a 200 ms tick. Experience equal to the cost (4/4) is enough to turn
// the level-up button on.
TEST_F(PlayerTest, TheRefreshWritesEveryValueWithinItsTick) {
  s().Hunger = 0;
  s().Thirst = -5;
  s().Health = 999;
  s().Power = 7;
  s().Gold = 123456;
  s().Luck = 89;
  s().Exp = 4;
  PlayerScreen& p = open();
  // One millisecond short of the first tick, so no status text has been written yet.
  host.advance(199);
  EXPECT_EQ(p.Label3.caption(), "饥饿值：");
  host.advance(1);
  EXPECT_EQ(p.Label1.caption(), "小明  生存第1天   时间：08:00");
  EXPECT_EQ(p.Label3.caption(), "饥饿值：0/1000");
  EXPECT_EQ(p.Label4.caption(), "口渴值：0/1000");  // below 1 is set to 0 first
  EXPECT_EQ(p.Label5.caption(), "健康值：999/1000");
  EXPECT_EQ(p.Label6.caption(), "战斗力：7");
  EXPECT_EQ(p.Label7.caption(), "金币：123456");
  EXPECT_EQ(p.Label8.caption(), "幸运值：89");
  EXPECT_EQ(p.Label10.caption(), "人物等级：1  经验值：4/4");
  EXPECT_TRUE(p.Command2.enabled());
}

// Each text is built anew only when its own values change: a value changed alone between two
// rounds reaches its label in the next round, and leaves every other label as it was.
TEST_F(PlayerTest, AValueChangedAloneReachesItsLabelInTheNextRound) {
  // Each value is distinct, so a label showing the wrong value would be noticed.
  s().Hunger = 501;
  s().Thirst = 502;
  s().Health = 503;
  s().Power = 504;
  s().Gold = 505;
  s().Luck = 506;
  s().Level = 7;
  s().Exp = 8;
  PlayerScreen& p = open();
  // The first round writes every label, which gives the baseline the cases compare against.
  host.advance(200);
  struct Case {
    std::function<void()> change;
    Control* label;
    std::string shown;
  };
  // The cases run in order and build on each other: the time digits are set one at a time (08:03,
  // then 08:43, 09:43, 19:43). Level 9 costs 81 + 27 = 108.
  const Case cases[] = {
      {[&] { s().Hunger = 601; }, &p.Label3, "饥饿值：601/1000"},
      {[&] { s().Thirst = 602; }, &p.Label4, "口渴值：602/1000"},
      {[&] { s().Health = 603; }, &p.Label5, "健康值：603/1000"},
      {[&] { s().Power = 604; }, &p.Label6, "战斗力：604"},
      {[&] { s().Gold = 605; }, &p.Label7, "金币：605"},
      {[&] { s().Luck = 606; }, &p.Label8, "幸运值：606"},
      {[&] { s().Level = 9; }, &p.Label10, "人物等级：9  经验值：8/108"},
      {[&] { s().Exp = 10; }, &p.Label10, "人物等级：9  经验值：10/108"},
      {[&] { s().MinuteUnits = 3; }, &p.Label1, "小明  生存第1天   时间：08:03"},
      {[&] { s().MinuteTens = 4; }, &p.Label1, "小明  生存第1天   时间：08:43"},
      {[&] { s().HourUnits = 9; }, &p.Label1, "小明  生存第1天   时间：09:43"},
      {[&] { s().HourTens = 1; }, &p.Label1, "小明  生存第1天   时间：19:43"},
      {[&] { s().Day = 2; }, &p.Label1, "小明  生存第2天   时间：19:43"},
      {[&] { s().PlayerName = "小红"; }, &p.Label1, "小红  生存第2天   时间：19:43"},
  };
  // These are the status labels. Label2 (the information panel) and Label9 (the way out) are left
  // out.
  const std::vector<Control*> labels{&p.Label1, &p.Label3, &p.Label4, &p.Label5,
                                     &p.Label6, &p.Label7, &p.Label8, &p.Label10};
  for (const Case& c : cases) {
    std::vector<std::string> expected, shown;
    // The expected captions are taken before the change, with only the case's own label swapped
    // for its new text.
    for (Control* l : labels) expected.push_back(l == c.label ? c.shown : l->caption());
    c.change();
    // Exactly one refresh round passes between the change and the check.
    host.advance(200);
    for (Control* l : labels) shown.push_back(l->caption());
    EXPECT_EQ(shown, expected) << c.shown;
  }
}

// Below 400 a value turns red, and 400 is not red. Recovery runs while health is under 1000 and
// stops at exactly 1000.
TEST_F(PlayerTest, ValuesBelow400AreRedAndHealthAt1000StopsRecovery) {
  struct Case {
    int hunger, thirst, health;
    bool hungerRed, thirstRed, healthRed, recovering;
  } cases[] = {{399, 400, 1000, true, false, false, false},
               {400, 399, 399, false, true, true, true},
               {1000, 1000, 999, false, false, false, true}};
  // One screen serves every case, so each refresh must switch the colours and the timer both on
  // and off: recovery goes off, then on, then stays on.
  PlayerScreen& p = open();
  for (const Case& c : cases) {
    s().Hunger = c.hunger;
    s().Thirst = c.thirst;
    s().Health = c.health;
    host.advance(200);
    EXPECT_EQ(p.Label3.foreColor() == colors::Red, c.hungerRed) << c.hunger;
    EXPECT_EQ(p.Label4.foreColor() == colors::Red, c.thirstRed) << c.thirst;
    EXPECT_EQ(p.Label5.foreColor() == colors::Red, c.healthRed) << c.health;
    EXPECT_EQ(recovery().enabled(), c.recovering) << c.health;
  }
}

// Leaving the screen does not switch the recovery timer off.
TEST_F(PlayerTest, RecoveryStaysAsTheScreenLeftIt) {
  s().Health = 900;
  open();
  host.advance(200);
  ASSERT_TRUE(recovery().enabled());
  player().Label9.click();
  EXPECT_NE(screen("营地"), nullptr);
  EXPECT_TRUE(recovery().enabled());
}

// At level 1 the cost is 4 and each need is restored by 20, that is 20 × level. So 30 - 4 leaves
// 26 experience, and the next cost shown is 4 + 6 = 10.
TEST_F(PlayerTest, LevellingFrom1With30Experience) {
  s().Exp = 30;
  s().Hunger = 500;
  s().Thirst = 600;
  PlayerScreen& p = open();
  // Earlier sounds are dropped, so only the level-up's sound is counted.
  host.media.clear();
  host.answers = {Answer::Yes};
  p.Command2.click();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "升级将消耗4点经验值，回复20点饥饿值和口渴值。是否升级？");
  EXPECT_EQ(host.boxes[0].title, "升级");
  EXPECT_EQ(host.boxes[0].buttons, Buttons::YesNo);
  EXPECT_EQ(s().Exp, 26);
  EXPECT_EQ(s().Hunger, 520);
  EXPECT_EQ(s().Thirst, 620);
  EXPECT_EQ(s().Level, 2);
  EXPECT_EQ(s().Power, 1);
  EXPECT_EQ(sounds(), (std::vector<std::string>{game->path("\\date\\backmusic\\upgrade.mp3")}));
  EXPECT_EQ(p.Label10.caption(), "人物等级：2  经验值：26/10");
  // The level-up ends with its own refresh, so Label3 changes without any time passing.
  EXPECT_EQ(p.Label3.caption(), "饥饿值：520/1000");  // the refresh that ends the level-up
}

// Going from level 4 to 5 or from 9 to 10 adds 2 power. The question quotes the cost (L*L + 3L)
// and the restore (20L) for the starting level L.
TEST_F(PlayerTest, EveryFifthLevelAddsTwoPowerAfterTheSound) {
  struct Case {
    int from;
    bool bonus;
    const char* question;
  } cases[] = {{3, false, "升级将消耗18点经验值，回复60点饥饿值和口渴值。是否升级？"},
               {4, true, "升级将消耗28点经验值，回复80点饥饿值和口渴值。是否升级？"},
               {5, false, "升级将消耗40点经验值，回复100点饥饿值和口渴值。是否升级？"},
               {9, true, "升级将消耗108点经验值，回复180点饥饿值和口渴值。是否升级？"}};
  PlayerScreen& p = open();
  for (const Case& c : cases) {
    s().Level = c.from;
    s().Exp = 1000;
    s().Power = 11;
    // Experience 1000 covers every cost here, so the refresh turns the button on.
    host.advance(200);  // the refresh turns the button on
    host.boxes.clear();
    host.media.clear();
    // What the five-level message finds when it opens: the sound played, the power raised.
    std::string seenAtMessage;
    // The hook records the sound count and the power at the moment the OK-only level-up message is
    // open. "1 13" shows that the sound has played and the power has been raised before the
    // message appears.
    host.whileBoxOpen = [&](const HeadlessHost::Box& b) {
      if (b.title == "升级" && b.buttons == Buttons::Ok)
        seenAtMessage = num(static_cast<long long>(sounds().size())) + " " + num(s().Power);
    };
    p.Command2.click();  // Yes by default
    host.whileBoxOpen = nullptr;
    EXPECT_EQ(s().Level, c.from + 1);
    EXPECT_EQ(s().Power, c.bonus ? 13 : 11) << c.from;
    ASSERT_EQ(host.boxes.size(), c.bonus ? 2u : 1u) << c.from;
    EXPECT_EQ(host.boxes[0].text, c.question);
    if (c.bonus) {
      EXPECT_EQ(host.boxes[1].text, "每升5级就可以增加2点战斗力哦！");
      EXPECT_EQ(host.boxes[1].title, "升级");
      EXPECT_EQ(seenAtMessage, "1 13") << c.from;
    }
    // Only one sound plays, even when the bonus message follows.
    EXPECT_EQ(sounds(), (std::vector<std::string>{game->path("\\date\\backmusic\\upgrade.mp3")}));
  }
}

// Level 3 costs 9 + 9 = 18, so 17 experience raises no question at all.
TEST_F(PlayerTest, NoOrTooLittleExperienceChangesNothing) {
  s().Exp = 17;
  s().Level = 3;  // costs 18
  PlayerScreen& p = open();
  // The button is forced on to show that the click handler checks the experience again.
  p.Command2.setEnabled(true);  // even if the button were on, the click checks again
  p.Command2.click();
  EXPECT_TRUE(host.boxes.empty());
  s().Exp = 18;
  // Answering No leaves both experience and level as they were.
  host.answers = {Answer::No};
  p.Command2.click();
  EXPECT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(s().Exp, 18);
  EXPECT_EQ(s().Level, 3);
}

// Level 3 restores 60, so 990 becomes 1050. The level-up's refresh shows 1050 in black (it is at
// least 400), and only then is the value cut to 1000 in the state.
TEST_F(PlayerTest, ANeedPast1000IsShownOnceThenCapped) {
  s().Level = 3;
  s().Exp = 18;
  s().Hunger = 990;
  PlayerScreen& p = open();
  p.Command2.click();
  EXPECT_EQ(p.Label3.caption(), "饥饿值：1050/1000");
  EXPECT_EQ(p.Label3.foreColor(), colors::Black);
  EXPECT_EQ(s().Hunger, 1000);
  host.advance(200);
  EXPECT_EQ(p.Label3.caption(), "饥饿值：1000/1000");
}

// From level 179 the cost is 32578, within the 32767 held; from level 180 it is 32940, so the
// button turns off.
TEST_F(PlayerTest, Level179IsTheLastFromWhichLevellingIsPossible) {
  s().Exp = 32767;
  s().Level = 179;
  PlayerScreen& p = open();
  EXPECT_TRUE(p.Command2.enabled());
  s().Level = 180;
  host.advance(200);
  EXPECT_FALSE(p.Command2.enabled());
  EXPECT_EQ(p.Label10.caption(), "人物等级：180  经验值：32767/32940");
}

// With health at 0, the answer is delayed by 1000 so that time runs while the question is open.
// The death leads to the login screen and a fresh state, and the late Yes has no effect on it.
TEST_F(PlayerTest, ADeathWhileTheLevelUpQuestionIsOpenChangesNothingInTheNextGame) {
  s().Exp = 30;
  s().Health = 0;
  PlayerScreen& p = open();
  host.media.clear();
  host.answers = {{Answer::Yes, 1000}};
  p.Command2.click();
  ASSERT_NE(screen("登录"), nullptr);
  EXPECT_EQ(screen("玩家"), nullptr);
  EXPECT_EQ(s().Level, 1);
  EXPECT_EQ(s().Exp, 0);
  EXPECT_EQ(s().Hunger, 1000);
  // No upgrade sound may have played.
  for (const auto& f : sounds()) EXPECT_EQ(f.find("upgrade"), std::string::npos);
}

// The screen log shows the order: the camp unloads as the player screen loads, and settings load
// before the player screen unloads.
TEST_F(PlayerTest, TheWaysOut) {
  host.screenLog.clear();
  open().Command1.click();  // 设置
  EXPECT_EQ(host.screenLog,
            (std::vector<std::string>{"unload 营地", "load 玩家", "load 设置", "unload 玩家"}));
  ASSERT_NE(screen("设置"), nullptr);
  // Settings' Command3 returns to the screen named in ReturnScreen, which opening the player
  // screen set to 玩家.
  click("设置", "Command3");  // 返回游戏: the player screen again
  PlayerScreen& p = player();
  p.Label9.click();
  EXPECT_EQ(screen("玩家"), nullptr);
  EXPECT_NE(screen("营地"), nullptr);
  // Leaving by Label9 sets ReturnScreen back to the camp.
  EXPECT_EQ(s().ReturnScreen, "营地");
}

// The bag

TEST_F(PlayerTest, EatingTheMiddleFoodKeepsTheOrderAndAddsABlankRow) {
  // Water adds 0 hunger and 100 thirst. Later foods shift down one place in all three arrays,
  // while the list keeps three rows and the last row is blanked.
  setFoods({{"精*面包", 30, 7}, {"良*矿泉水", 0, 100}, {"优*烤全鸡", 192, -24}});
  s().Hunger = 500;
  s().Thirst = 600;
  PlayerScreen& p = open();
  p.List1.dblClickRow(1);
  EXPECT_EQ(s().Hunger, 500);
  EXPECT_EQ(s().Thirst, 700);
  EXPECT_EQ(s().BagFoodCount, 2);
  EXPECT_EQ(s().BagFoodName, (std::vector<std::string>{"精*面包", "优*烤全鸡"}));
  EXPECT_EQ(s().BagFoodHunger, (std::vector<Integer>{30, 192}));
  EXPECT_EQ(s().BagFoodThirst, (std::vector<Integer>{7, -24}));
  EXPECT_EQ(p.List1.rows(), (std::vector<std::string>{"精*面包", "优*烤全鸡", ""}));
  p.List1.clickRow(1);
  // The information text is the name, then 饥饿 with the hunger value, a space, then 口渴 with the
  // thirst value.
  EXPECT_EQ(p.Label2.caption(), "道具信息： 优*烤全鸡饥饿192 口渴-24");
  p.List1.clickRow(2);  // the blank row
  EXPECT_EQ(p.Label2.caption(), "道具信息： ");
  p.List1.dblClickRow(1);  // negative thirst lowers it
  // 500 + 192 = 692 and 700 - 24 = 676. The list now ends with two blank rows.
  EXPECT_EQ(s().Hunger, 692);
  EXPECT_EQ(s().Thirst, 676);
  EXPECT_EQ(p.List1.rows(), (std::vector<std::string>{"精*面包", "", ""}));
}

// Eating the last food sets the count to 0 but leaves its name in the array. Rows at or past the
// count act as empty.
TEST_F(PlayerTest, EatingTheOnlyFoodLeavesAStaleEntryThatIsNeverShown) {
  setFoods({{"精*面包", 30, 7}});
  s().Hunger = 990;
  PlayerScreen& p = open();
  p.List1.clickRow(0);
  ASSERT_EQ(p.Label2.caption(), "道具信息： 精*面包饥饿30 口渴7");
  p.List1.dblClickRow(0);
  // 990 + 30 is held at 1000.
  EXPECT_EQ(s().Hunger, 1000);  // what passes 1000 is lost
  EXPECT_EQ(s().BagFoodCount, 0);
  EXPECT_EQ(s().BagFoodName, (std::vector<std::string>{"精*面包"}));
  EXPECT_EQ(p.List1.rows(), (std::vector<std::string>{""}));
  EXPECT_EQ(p.Label2.caption(), "道具信息： ");
  // With no prop row selected, a click on the food list is the only thing that could change the
  // panel.
  p.List2.setListIndex(-1);
  p.Label2.setCaption("道具信息： 别的");
  p.List1.clickRow(0);
  EXPECT_EQ(p.Label2.caption(), "道具信息： 别的");  // the panel keeps what it showed
  p.List1.dblClickRow(0);                            // past the count: only the panel
  EXPECT_EQ(p.Label2.caption(), "道具信息： ");
  EXPECT_EQ(s().Hunger, 1000);
}

TEST_F(PlayerTest, RowsBlankedBelowTheCountAreWrittenAgainByTheNextLoad) {
  setProps({"医疗包", "幸运草", "强化药剂"});
  PlayerScreen& p = open();
  p.List2.dblClickRow(0);
  EXPECT_EQ(p.List2.rows(), (std::vector<std::string>{"幸运草", "强化药剂", ""}));
  EXPECT_EQ(reopen().List2.rows(), (std::vector<std::string>{"幸运草", "强化药剂"}));
}

// The panel shows the name, a CRLF, ten spaces, then the description.
TEST_F(PlayerTest, APropsInformationIsItsDescriptionIndentedUnderItsName) {
  setProps({"医疗包", "幸运草"});
  s().BagItemInfo[1] = "从尽头山脉被魔王守护的神草，据说食用可以更幸运。---增加1点幸运值";
  PlayerScreen& p = open();
  p.List2.clickRow(1);
  EXPECT_EQ(p.Label2.caption(),
            "道具信息： 幸运草\r\n          "
            "从尽头山脉被魔王守护的神草，据说食用可以更幸运。---增加1点幸运值");
}

// Each case names a 16-bit field or a 32-bit field that the prop raises by its gain, the message
// shown (if any), and whether the prop leaves the bag.
TEST_F(PlayerTest, EachPropHasItsEffectAndMessage) {
  struct Case {
    const char* name;
    Integer GameState::*field16;
    Long GameState::*field32;
    int gain;
    const char* message;
    bool removed;
  } cases[] = {
      {"医疗包", &GameState::Health, nullptr, 100, "你使用了医疗包，回复了100健康值。", true},
      {"幸运草", nullptr, &GameState::Luck, 1, "你使用了幸运草，增加了1点辛运值。", true},
      {"强化药剂", &GameState::Power, nullptr, 1, "你使用了强化药剂，增加了1点战斗力。", true},
      {"幸存者广播", &GameState::Survivors, nullptr, 10, "你使用了幸存者广播，引来了10名幸存者。",
       true},
      {"经验卡(小)", &GameState::Exp, nullptr, 10, "你使用了经验卡(小)，获得了10点经验值。", true},
      {"经验卡(中)", &GameState::Exp, nullptr, 20, "你使用了经验卡(中)，获得了20点经验值。", true},
      {"经验卡(大)", &GameState::Exp, nullptr, 30, "你使用了经验卡(大)，获得了30点经验值。", true},
      {"钱袋(小)", nullptr, &GameState::Gold, 10, "你使用了钱袋（小），获得了10个金币。", true},
      {"钱袋(中)", nullptr, &GameState::Gold, 30, "你使用了钱袋（中），获得了30个金币。", true},
      {"钱袋(大)", nullptr, &GameState::Gold, 50, "你使用了钱袋（大），获得了50个金币。", true},
      {"建筑材料包", &GameState::Materials, nullptr, 10, "你使用建筑材料包，获得了建筑材料10个。",
       true},
      {"怪物结晶", nullptr, nullptr, 0, "暂无此物的使用方法，留作收藏吧。", false},
      {"超时空名片", nullptr, nullptr, 0,
       "你获得了游戏制作者的联系方式。QQ:2026121300\r\n按Ctrl+C可直接复制。", true},
      {"旧报纸", nullptr, nullptr, 0, nullptr, true},  // a name the game does not know
  };
  for (const Case& c : cases) {
    // Distinct values in every field make a change to the wrong field visible.
    fillDistinct(s());
    s().Health = 500;  // leaves room for the medical kit under 1000
    // The prop sits between two others, so its removal must keep the order of the rest.
    setProps({"钥匙", c.name, "地图碎片"});
    const GameState before = s();
    host.boxes.clear();
    // What the message box finds when it opens: the effect comes first.
    GameState seen;
    // The hook copies the whole state while the message is open.
    host.whileBoxOpen = [&](const HeadlessHost::Box&) { seen = s(); };
    // The screen is reloaded so the prop list shows this case's bag.
    if (screen("玩家") != nullptr) player().Label9.click();
    PlayerScreen& p = open();
    p.List2.dblClickRow(1);
    host.whileBoxOpen = nullptr;
    if (c.message == nullptr) {
      EXPECT_TRUE(host.boxes.empty()) << c.name;
    } else {
      ASSERT_EQ(host.boxes.size(), 1u) << c.name;
      EXPECT_EQ(host.boxes[0].text, c.message);
      EXPECT_EQ(host.boxes[0].title, "提示");
      // The bag still holds three props while the message is open, so removal happens after the
      // message closes.
      EXPECT_EQ(seen.BagItemCount, 3) << c.name << ": removed before the message closed";
    }
    if (c.field16 != nullptr) {
      EXPECT_EQ(s().*c.field16, (before.*c.field16) + c.gain) << c.name;
      if (c.message != nullptr) {
        // The effect is already applied when the message opens.
        EXPECT_EQ(seen.*c.field16, s().*c.field16) << c.name;
      }
    }
    if (c.field32 != nullptr) {
      EXPECT_EQ(s().*c.field32, (before.*c.field32) + c.gain) << c.name;
    }
    const std::vector<std::string> left =
        c.removed ? std::vector<std::string>{"钥匙", "地图碎片"}
                  : std::vector<std::string>{"钥匙", c.name, "地图碎片"};
    EXPECT_EQ(s().BagItemName, left) << c.name;
    std::vector<std::string> rows = left;
    // A removed prop leaves a blank last row in the list until the next load.
    if (c.removed) rows.push_back("");
    EXPECT_EQ(p.List2.rows(), rows) << c.name;
  }
}

// The first use takes the medical kit from row 0, which moves the purse up to row 0 for the second
// use.
TEST_F(PlayerTest, AnEffectPastItsLimitStopsThere) {
  setProps({"医疗包", "钱袋(大)"});
  s().Health = 32700;
  s().Gold = 2147483600;
  PlayerScreen& p = open();
  p.List2.dblClickRow(0);
  p.List2.dblClickRow(0);
  EXPECT_EQ(s().Health, 1000);  // 32767, then capped by the refill
  // 2147483600 + 50 would pass the 32-bit maximum, so it stops at 2147483647.
  EXPECT_EQ(s().Gold, 2147483647);
}

// An empty input cancels. Nine characters are too long and eight are accepted. A double quote is
// refused. Only a name that is accepted uses up the card.
TEST_F(PlayerTest, TheRenameCard) {
  struct Case {
    const char* typed;
    const char* error;  // nullptr: no box after the question
    const char* name;   // the name afterwards
    bool used;
  } cases[] = {
      {"", nullptr, "小明", false},  // cancel
      {"一二三四五六七八九", "名字过长！请重试！", "小明", false},
      {"小\"红", "名字中不能有双引号或无法保存的字符！请重试！", "小明", false},
      {"一二三四五六七八", nullptr, "一二三四五六七八", true},
  };
  for (const Case& c : cases) {
    s().PlayerName = "小明";
    setProps({"改名卡", "医疗包"});
    host.boxes.clear();
    host.inputs = {c.typed};
    // Each case reloads the screen so the list matches the fresh bag.
    if (screen("玩家") != nullptr) player().Label9.click();
    PlayerScreen& p = open();
    p.List2.dblClickRow(0);
    ASSERT_GE(host.boxes.size(), 1u);
    EXPECT_TRUE(host.boxes[0].input);
    EXPECT_EQ(host.boxes[0].text, "请输入你的新名字：");
    EXPECT_EQ(host.boxes[0].title, "拓荒录");
    if (c.error == nullptr) {
      EXPECT_EQ(host.boxes.size(), 1u) << c.typed;
    } else {
      ASSERT_EQ(host.boxes.size(), 2u) << c.typed;
      EXPECT_EQ(host.boxes[1].text, c.error);
      EXPECT_EQ(host.boxes[1].title, "错误");
    }
    EXPECT_EQ(s().PlayerName, c.name);
    const std::vector<std::string> left =
        c.used ? std::vector<std::string>{"医疗包"} : std::vector<std::string>{"改名卡", "医疗包"};
    EXPECT_EQ(s().BagItemName, left);
  }
}

TEST_F(PlayerTest, AFoodBoxAddsItsFoodThenLeavesAndBothListsShowIt) {
  setFoods({{"精*面包", 30, 7}});
  setProps({"医疗包", "2级食品箱子"});
  PlayerScreen& p = open();
  host.randoms = {0.4, 0.99};  // row 2 of 3 (矿泉水, 0 + 100: level 2), then a roll of 100: 良
  p.List2.dblClickRow(1);
  ASSERT_EQ(host.boxes.size(), 1u);
  // The food's name keeps nine trailing blanks in the message and in the food list.
  const std::string water = "良*矿泉水" + std::string(9, ' ');  // names keep their filler blanks
  EXPECT_EQ(host.boxes[0].text, "恭喜你获得了：\r\n" + water);
  EXPECT_EQ(p.List1.rows(), (std::vector<std::string>{"精*面包", water}));
  // The box itself leaves the prop list and blanks its row.
  EXPECT_EQ(p.List2.rows(), (std::vector<std::string>{"医疗包", ""}));
}

TEST_F(PlayerTest, AFoodBoxThatCanGiveNothingStaysInTheBag) {
  // With one food in the food table and none of level 3, the box has nothing to give.
  s().FoodCount = 1;  // only 面包 (25): no food of level 3
  setProps({"3级食品箱子"});
  PlayerScreen& p = open();
  p.List2.dblClickRow(0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "食品箱子是空的：食物表里没有3级食物。");
  EXPECT_EQ(s().BagItemName, (std::vector<std::string>{"3级食品箱子"}));
  EXPECT_EQ(s().BagFoodCount, 0);
}

// Two props with the same name are two rows. Using one removes only that row and lowers the count
// by one.
TEST_F(PlayerTest, TwoUnitsAreTwoRowsAndUsingOneLeavesTheOther) {
  setProps({"经验卡(小)", "经验卡(小)"});
  PlayerScreen& p = open();
  p.List2.dblClickRow(1);
  EXPECT_EQ(s().Exp, 10);
  EXPECT_EQ(p.List2.rows(), (std::vector<std::string>{"经验卡(小)", ""}));
  EXPECT_EQ(s().BagItemCount, 1);
}

// The OK is delayed by 1000 so the death happens while the message is open. The new game then
// starts with 0 gold and an empty bag.
TEST_F(PlayerTest, ADeathWhileAPropsMessageIsOpenChangesNothingInTheNextGame) {
  setProps({"钱袋(大)"});
  s().Health = 0;
  PlayerScreen& p = open();
  host.answers = {{Answer::Ok, 1000}};
  p.List2.dblClickRow(0);
  ASSERT_NE(screen("登录"), nullptr);
  EXPECT_EQ(s().Gold, 0);
  EXPECT_EQ(s().BagItemCount, 0);
  EXPECT_EQ(screen("玩家"), nullptr);
}

}  // namespace
}  // namespace thl::test
