// Tasks: the three boxes, handing in, the chains that open one task after another, the rewards,
// and the daily task that a sleep offers again.
#include <gtest/gtest.h>

#include "camp/tasks.h"
#include "camp_fixture.h"
#include "player/items.h"
#include "state/saves.h"

namespace thl::test {
namespace {

// SetUp opens the task panel and then clears boxes and media, so each test sees only what its own
// clicks produce.
class TaskTest : public CampFixture {
 protected:
  void SetUp() override {
    CampFixture::SetUp();
    camp().Label8.click();  // the task panel
    host.boxes.clear();
    host.media.clear();
  }
  // The first line of a box: the title of the task it shows.
  static std::string titleIn(const Control& box) {
    // If the text has no '\r', find returns npos and substr keeps the whole text.
    return box.text().substr(0, box.text().find('\r'));
  }
  void handIn(Control& button) {
    // Clearing first means host.boxes holds only the messages of this one hand-in.
    host.boxes.clear();
    button.click();
  }
  // Makes every requirement of every task hold.
  void meetEverything() {
    s().Level = 10;
    s().Day = 10;
    s().Power = 10;
    s().Survivors = 40;
    s().ExploreCount = 60;
  }
};

TEST_F(TaskTest, HandingInTheFirstMainTask) {
  ASSERT_FALSE(camp().Timer2.enabled());
  s().ExploreCount = 1;
  // Timer2 runs only while the shown main task is complete, so it turns on here only after the
  // camp is loaded again.
  reenter();  // the dot is only checked when the camp loads
  EXPECT_TRUE(camp().Timer2.enabled());
  camp().Label8.click();
  handIn(camp().Command3);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "完成了*[主线任务1]一切的开始*任务，获得了相应的奖励");
  EXPECT_EQ(host.boxes[0].title, "任务");
  EXPECT_EQ(sounds(), std::vector<std::string>{game->path("\\date\\backmusic\\fintask.mp3")});
  EXPECT_TRUE(s().TaskDone[0]);
  EXPECT_TRUE(s().TaskOpen[1]);
  EXPECT_EQ(s().BagItemName, (std::vector<std::string>{"强化药剂", "经验卡(小)"}));
  // The second reward copies its description from catalogue entry 6.
  EXPECT_EQ(s().BagItemInfo[1], s().ItemInfo[6]);
  EXPECT_EQ(titleIn(camp().Text4), "[主线任务2]人物的强化-升级");
  EXPECT_EQ(camp().Text4.tag(), "1");
  EXPECT_FALSE(camp().Timer2.enabled());  // task 2 is not complete
}

TEST_F(TaskTest, WhatHappensWhileTheMessageIsOpenComesAfterIt) {
  s().ExploreCount = 1;
  reenter();
  camp().Label8.click();
  HeadlessHost::Box seen{};
  bool doneWhileOpen = true;
  // This runs while the completion box is still on screen. The test expects no task flag, bag item
  // or sound before the box closes.
  host.whileBoxOpen = [&](const HeadlessHost::Box& b) {
    seen = b;
    doneWhileOpen = s().TaskDone[0] || s().BagItemCount != 0 || !host.media.empty();
  };
  handIn(camp().Command3);
  EXPECT_FALSE(doneWhileOpen);
  EXPECT_TRUE(s().TaskDone[0]);
}

TEST_F(TaskTest, AnUnfinishedOrEmptyTaskChangesNothing) {
  s().ExploreCount = 1;
  handIn(camp().Command3);
  s().Level = 2;
  handIn(camp().Command3);  // task 2 needs level 3
  // The refused hand-in shows one box and changes nothing, so the bag still holds the two props
  // from task 0.
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "任务*[主线任务2]人物的强化-升级*未完成，请完成后再提交。");
  EXPECT_EQ(host.boxes[0].title, "任务");
  EXPECT_FALSE(s().TaskDone[1]);
  EXPECT_EQ(s().BagItemCount, 2);

  // Both side tasks handed in and nothing else open: the second box is empty.
  meetEverything();
  handIn(camp().Command5);  // 7, opens 9
  handIn(camp().Command5);  // 8, opens 10
  handIn(camp().Command5);  // 9
  handIn(camp().Command5);  // 10
  EXPECT_EQ(camp().Text5.text(), "支线任务栏为空");
  // With both side boxes empty, handing in shows a prompt box instead of acting on a task.
  handIn(camp().Command6);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "支线任务为空！");
  EXPECT_EQ(host.boxes[0].title, "提示");
}

// Text4's tag is the index of the shown main task. Each hand-in appends its rewards at the end of
// the bag, and tasks 5 and 6 give none.
TEST_F(TaskTest, TheMainChainRunsFromTask0ToTask6AndThenTheBoxIsEmpty) {
  meetEverything();
  const std::vector<std::vector<std::string>> rewards = {{"强化药剂", "经验卡(小)"},
                                                         {"医疗包", "建筑材料包"},
                                                         {"钱袋(中)", "幸运草"},
                                                         {"钱袋(小)", "钱袋(小)"},
                                                         {"幸运草", "经验卡(大)", "经验卡(大)"},
                                                         {},
                                                         {}};
  for (int t = 0; t <= 6; ++t) {
    ASSERT_EQ(camp().Text4.tag(), num(t));
    // before marks where this hand-in's rewards start in BagItemName.
    const long long before = s().BagItemCount;
    handIn(camp().Command3);
    EXPECT_TRUE(s().TaskDone[t]) << t;
    const std::vector<std::string> got(s().BagItemName.begin() + before,
                                       s().BagItemName.begin() + s().BagItemCount);
    EXPECT_EQ(got, rewards[t]) << t;
  }
  EXPECT_EQ(camp().Text4.text(), "主线任务栏为空");
  EXPECT_EQ(camp().Text4.tag(), "");
  // After reenter the box is still empty, because the camp rebuilds it from the task flags.
  reenter();
  EXPECT_EQ(camp().Text4.text(), "主线任务栏为空");
}

TEST_F(TaskTest, SideTasksOpenTheNextClosedOneAndFillTheFreeBox) {
  meetEverything();
  EXPECT_EQ(titleIn(camp().Text5), "[支线任务][日常]探索1");
  EXPECT_EQ(titleIn(camp().Text6), "[支线任务]生存的奖励");
  handIn(camp().Command6);  // 8 while 7 is open: opens 9
  EXPECT_TRUE(s().TaskOpen[9]);
  EXPECT_FALSE(s().TaskOpen[10]);
  EXPECT_EQ(titleIn(camp().Text5), "[支线任务][日常]探索1");
  EXPECT_EQ(titleIn(camp().Text6), "[支线任务]人多力量大");
  EXPECT_EQ(camp().Text6.tag(), "9");
  handIn(camp().Command5);  // 7: passes over 8 (done, open) and 9 (open): opens 10
  EXPECT_TRUE(s().TaskOpen[10]);
  EXPECT_EQ(titleIn(camp().Text5), "[支线任务]人多力量大");
  EXPECT_EQ(titleIn(camp().Text6), "[支线任务]地毯式搜索");
  handIn(camp().Command6);  // 10 opens nothing
  handIn(camp().Command5);  // 9
  EXPECT_EQ(camp().Text5.text(), "支线任务栏为空");
  EXPECT_EQ(camp().Text6.text(), "支线任务栏为空");
  // No main task was handed in, so tasks 1 to 6 stay closed. Task 0 and all side tasks from 7 to
  // 10 end up open.
  EXPECT_EQ(s().TaskOpen, (std::vector<bool>{true, false, false, false, false, false, false, true,
                                             true, true, true}));
}

TEST_F(TaskTest, RewardsThatDoNotFitLeaveTheTaskOpen) {
  s().Day = 3;  // task 8: 经验卡(中), 强化药剂
  // With 32766 props in the bag, two rewards would make 32768, which is past the 32767 limit. The
  // hand-in is refused whole, with no flag, bag change or sound.
  s().BagItemName.assign(32766, "怪物结晶");
  s().BagItemInfo.assign(32766, "");
  s().BagItemCount = 32766;
  handIn(camp().Command6);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "背包里的道具已经放满了，放不下这个任务的奖励。请先用掉一些道具再来提交。");
  EXPECT_FALSE(s().TaskDone[8]);
  EXPECT_FALSE(s().TaskOpen[9]);
  EXPECT_EQ(s().BagItemCount, 32766);
  EXPECT_EQ(camp().Text6.tag(), "8");
  EXPECT_TRUE(sounds().empty());
  // 32765 plus the two rewards is exactly 32767, and the last one lands at index 32766.
  s().BagItemCount = 32765;  // room for exactly two
  handIn(camp().Command6);
  EXPECT_TRUE(s().TaskDone[8]);
  EXPECT_EQ(s().BagItemCount, 32767);
  EXPECT_EQ(s().BagItemName[32766], "强化药剂");
}

TEST(TaskData, MalformedVectorsAndRewardListsStayInsideTheCounters) {
  GameState s;
  BuildItems(s);
  BuildTasks(s);
  s.Level = 5;
  s.Day = 3;
  s.ExploreCount = 40;
  struct Case {
    const char* need;
    bool met;
  } needs[] = {{"0,0,0,0,0,0,40", true},
               {"0,0,0,0,0,0,41", false},
               {"5", true},
               {"6", false},
               {"0,0,0,0,0,0,0,99,99", true},  // past the seventh: ignored
               {"99999", false},               // stops at 32767
               {"", true},
               {",,,,,,,,,,,,", true},
               {"5,-1", true},
               {"a5x", true}};
  for (const Case& c : needs) {
    s.TaskNeed[3] = c.need;
    EXPECT_EQ(CheckTask(s, 3), c.met) << c.need;
  }
  EXPECT_FALSE(CheckTask(s, -1));
  EXPECT_FALSE(CheckTask(s, 11));

  struct Rewards {
    const char* list;
    std::vector<std::size_t> props;
  } lists[] = {{"2,6,", {2, 6}},       {"9,9,", {9, 9}}, {"", {}},      {"3,4", {3}},
               {"17,18,99999,", {17}}, {",,", {0, 0}},   {"1x6,", {16}}};
  for (const Rewards& r : lists) {
    s.TaskReward[3] = r.list;
    EXPECT_EQ(RewardProps(s, 3), r.props) << r.list;
  }
  EXPECT_TRUE(RewardProps(s, 11).empty());
}

TEST_F(TaskTest, ADeathWhileTheCompletionMessageIsOpenChangesNothingInTheNextGame) {
  s().ExploreCount = 1;
  s().Health = 0;
  // With Health at 0 the game ends while the completion box is open. The hand-in must leave no
  // trace: no flags, no bag items and no completion sound, with the title screen showing instead
  // of the camp.
  host.answers = {{Answer::Ok, 1000}};
  handIn(camp().Command3);
  ASSERT_NE(screen("登录"), nullptr);
  EXPECT_EQ(screen("营地"), nullptr);
  EXPECT_FALSE(s().TaskDone[0]);
  EXPECT_FALSE(s().TaskOpen[1]);
  EXPECT_EQ(s().BagItemCount, 0);
  for (const auto& f : sounds()) EXPECT_EQ(f.find("fintask"), std::string::npos);
}

}  // namespace
}  // namespace thl::test
