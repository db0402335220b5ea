// The item and task catalogues, entry by entry, as the game's texts have them.
#include <gtest/gtest.h>

#include "camp/tasks.h"
#include "player/items.h"

namespace thl::test {
namespace {

// Eighteen rows are expected but only seventeen item kinds are counted, so the final row with an
// empty name, empty text, price 0 and no shop flag is an extra slot that each item vector holds
// past the real items.
TEST(Catalogues, EveryItemWithItsDescriptionPriceAndShopFlag) {
  // Each description puts the item's effect after "---", and inShop marks the items the shop
  // sells; the three money bags, the monster crystal and the level-3 food box are left out of it.
  struct Item {
    const char* name;
    const char* info;
    int price;
    bool inShop;
  } expected[] = {
      {"医疗包", "医院急救室普遍使用的医疗包。---回复100健康值", 20, true},
      {"幸运草", "从尽头山脉被魔王守护的神草，据说食用可以更幸运。---增加1点幸运值", 28, true},
      {"强化药剂",
       "勇敢的猎人用从怪物的身体里面取出来的血和心脏，经过精心的调配和独家的秘方制作的强化药剂。---"
       "增加1点战斗力",
       30, true},
      {"改名卡", "来自GM的神器，你可以改头换面重新做人！---更改名字", 188, true},
      {"幸存者广播", "在营地方圆千里内使用无线电方式发送营地位置的广播。---增加10名幸存者", 56,
       true},
      {"超时空名片", "看似一张普通的名片却隐含着巨大的秘密。---游戏制作者联系方式", 99, true},
      {"经验卡(小)", "集成了少量经验的卡片。---增加10点经验", 18, true},
      {"经验卡(中)", "集成了一些经验的卡片。---增加20点经验", 28, true},
      {"经验卡(大)", "集成了大量经验的卡片。---增加30点经验", 38, true},
      {"钱袋(小)", "沉甸甸的装着钱的袋子。---增加10个金币", 10, false},
      {"钱袋(中)", "沉甸甸的装着钱的袋子。---增加30个金币", 20, false},
      {"钱袋(大)", "沉甸甸的装着钱的袋子。---增加50个金币", 30, false},
      {"怪物结晶", "击败怪物有几率获得的道具，在平时比较少见。---用途暂不明", 5, false},
      {"1级食品箱子", "里面好像放着什么好吃的呢！---获得1级食物", 8, true},
      {"2级食品箱子", "里面好像放着什么好吃的呢！---获得2级食物", 14, true},
      {"3级食品箱子", "里面好像放着什么好吃的呢！---获得3级食物", 20, false},
      {"建筑材料包", "传说中的神匠随身背着的建筑包，里面有所有的所需要的材料。---获得10建筑材料",
       20, true},
      {"", "", 0, false},
  };
  GameState s;
  BuildItems(s);
  ASSERT_EQ(s.ItemKinds, 17);
  ASSERT_EQ(s.ItemName.size(), std::size(expected));
  ASSERT_EQ(s.ItemInfo.size(), std::size(expected));
  ASSERT_EQ(s.ItemPrice.size(), std::size(expected));
  ASSERT_EQ(s.ItemInShop.size(), std::size(expected));
  // The index is streamed with each failure so that a mismatch names its row; vector positions are
  // the item indices that the task rewards refer to.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(s.ItemName[i], expected[i].name) << i;
    EXPECT_EQ(s.ItemInfo[i], expected[i].info) << i;
    EXPECT_EQ(s.ItemPrice[i], expected[i].price) << i;
    EXPECT_EQ(s.ItemInShop[i], expected[i].inShop) << i;
  }
}

// The reward strings are comma-terminated lists of those 0-based item indices, one per unit given,
// in any order: for example, "2,6," gives item 2, the strengthening potion, and item 6, the small
// experience card, and "9,9," gives two small money bags.
TEST(Catalogues, EveryTaskWithItsTextsRequirementsAndRewards) {
  // In the need strings, the entries checked here put days survived second, survivors fifth, power
  // sixth and explorations seventh; tasks 6 and 7 keep only four zero fields and an empty reward.
  struct Task {
    const char* title;
    const char* need;
    const char* reward;
    bool open;
    const char* summary;
    const char* requirement;
    const char* rewardText;
  } expected[] = {
      {"[主线任务1]一切的开始", "0,0,0,0,0,0,1", "2,6,", true,
       "任务概要：欢迎来到拓荒录！！在此主线任务将指引你体验游戏。在营地界面点击<外出探索>"
       "。市中心：难度最低，可以获得生存所必须的食物。 森林：危险度较低 有几率获得2级食物",
       "任务要求：任意探索一个地方。", "任务奖励：经验卡（小）*1，强化药剂*1"},
      {"[主线任务2]人物的强化-升级", "3,0,0,0,0,0,0", "0,16,", false,
       "任务概要：人物等级对于生存来说是很重要的。当玩家的经验值到达升级所需的经验值时，玩家可以点"
       "击<玩家状态>然后再点击升级。经验值的获得方式：成功击退遇到的怪物、使用经验卡 ",
       "任务要求：人物等级3级。", "任务奖励：医疗包*1 ，建筑材料包*1"},
      {"[主线任务3]营地升级", "3,0,0,0,5,0,0", "10,1,", false,
       "任务概要：营地的等级对于生存来说同样重要，当营地到达2级便可以开启<商店>"
       "，玩家可在此购买各种所需的物品。营地升级需要消耗建筑材料和达到一定的人力，这两项都可以在探"
       "索任何地图中找到哦",
       "任务要求：拥有5名幸存者", "任务奖励：钱袋（中）*1，幸运草*1"},
      {"[主线任务4]人物的强化-战斗力", "3,0,0,0,0,5,0", "9,9,", false,
       "任务概要：要想生存得更轻松提升战斗力是必须的！这项属性影响了你外出探索所消耗的饥渴值、与怪"
       "物战斗时的能力。可以通过使用强化药剂来提高战斗力。",
       "任务要求：战斗力达到5", "任务奖励：钱袋（小）*2"},
      {"[主线任务5]生存", "3,7,0,0,0,5,0", "1,8,8,", false,
       "任务概要：最主要的活下去啊...你会发现这个世界的许多秘密", "任务要求：生存7天",
       "任务奖励：幸运草*1，钱袋（大）*2"},
      {"[主线任务6]", "0,0,0,0", "", false, "任务概要：", "任务要求：", "任务奖励："},
      {"[主线任务7]", "0,0,0,0", "", false, "任务概要：", "任务要求：", "任务奖励："},
      {"[支线任务][日常]探索1", "0,0,0,0,0,0,8", "14,", true,
       "任务概要：外出探索吧！那里有你想要的一切！（睡觉可再次开启此任务）",
       "任务要求：每天探索8次。", "任务奖励：2级食品箱子*1"},
      {"[支线任务]生存的奖励", "0,3,0,0,0,0,0", "7,2,", true, "任务概要：能够活下来真的很不容易...",
       "任务要求：生存3天。", "任务奖励：经验卡（中）*1，强化药剂*1"},
      {"[支线任务]人多力量大", "0,0,0,0,30,0,0", "15,1,1,", false,
       "任务概要：营地里面的幸存者越多也越容易活下来，毕竟人多力量大嘛。", "任务要求：30名幸存者。",
       "任务奖励：3级食品箱子*1，幸运草*2"},
      {"[支线任务]地毯式搜索", "0,0,0,0,0,0,50", "14,14,1,2,", false,
       "任务概要：外出探索吧！那里有你想要的一切！", "任务要求：探索次数达到50次。",
       "任务奖励：2级食品箱子*2，幸运草*1，强化药剂*1"},
  };
  GameState s;
  BuildTasks(s);
  ASSERT_EQ(s.TaskTitle.size(), std::size(expected));
  ASSERT_EQ(s.TaskText.size(), std::size(expected));
  ASSERT_EQ(s.TaskNeed.size(), std::size(expected));
  ASSERT_EQ(s.TaskReward.size(), std::size(expected));
  // Only tasks 0, 7 and 8 start open; index 7 is the daily exploration task.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Task& t = expected[i];
    EXPECT_EQ(s.TaskTitle[i], t.title) << i;
    EXPECT_EQ(s.TaskNeed[i], t.need) << i;
    EXPECT_EQ(s.TaskReward[i], t.reward) << i;
    // The shown task text is the summary, the requirement and the reward line joined by CRLF, with
    // no trailing break.
    EXPECT_EQ(s.TaskText[i],
              std::string(t.summary) + "\r\n" + t.requirement + "\r\n" + t.rewardText)
        << i;
    EXPECT_EQ(s.TaskOpen[i], t.open) << i;
    // No task starts finished, whether or not it is open.
    EXPECT_FALSE(s.TaskDone[i]) << i;
  }
  ASSERT_EQ(s.TaskOpen.size(), std::size(expected));
  ASSERT_EQ(s.TaskDone.size(), std::size(expected));
}

}  // namespace
}  // namespace thl::test
