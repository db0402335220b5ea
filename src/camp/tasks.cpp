/*
 * Turns the fixed task table into the GameState's task vectors, which all share one index per
 * task. BuildTasks must run first, because the other functions return false, return empty or do
 * nothing when the index is outside those vectors. CheckTask reads a task's requirement text,
 * RewardProps reads its reward text, and DailyReset rewrites task 7's requirement.
 */
#include "camp/tasks.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/saturate.h"
#include "platform/text.h"

namespace thl {

namespace {

// One row of the table: need holds seven comma-separated minimums in the order CheckTask compares
// them, rewardList holds item indices that each end with a comma, and open says whether the task
// is offered from the start.
struct Task {
  const char* title;
  const char* summary;
  const char* requirement;
  const char* reward;
  const char* need;
  const char* rewardList;
  bool open;
};

constexpr Task kTasks[] = {
    {"[主线任务1]一切的开始",
     "任务概要：欢迎来到拓荒录！！在此主线任务将指引你体验游戏。在营地界面点击<外出探索>。市中心："
     "难度最低，可以获得生存所必须的食物。 森林：危险度较低 有几率获得2级食物",
     "任务要求：任意探索一个地方。", "任务奖励：经验卡（小）*1，强化药剂*1", "0,0,0,0,0,0,1",
     "2,6,", true},
    {"[主线任务2]人物的强化-升级",
     "任务概要：人物等级对于生存来说是很重要的。当玩家的经验值到达升级所需的经验值时，玩家可以点击<"
     "玩家状态>然后再点击升级。经验值的获得方式：成功击退遇到的怪物、使用经验卡 ",
     "任务要求：人物等级3级。", "任务奖励：医疗包*1 ，建筑材料包*1", "3,0,0,0,0,0,0", "0,16,",
     false},
    {"[主线任务3]营地升级",
     "任务概要：营地的等级对于生存来说同样重要，当营地到达2级便可以开启<商店>，玩家可在此购买各种所"
     "需的物品。营地升级需要消耗建筑材料和达到一定的人力，这两项都可以在探索任何地图中找到哦",
     "任务要求：拥有5名幸存者", "任务奖励：钱袋（中）*1，幸运草*1", "3,0,0,0,5,0,0", "10,1,",
     false},
    {"[主线任务4]人物的强化-战斗力",
     "任务概要：要想生存得更轻松提升战斗力是必须的！这项属性影响了你外出探索所消耗的饥渴值、与怪物"
     "战斗时的能力。可以通过使用强化药剂来提高战斗力。",
     "任务要求：战斗力达到5", "任务奖励：钱袋（小）*2", "3,0,0,0,0,5,0", "9,9,", false},
    {"[主线任务5]生存", "任务概要：最主要的活下去啊...你会发现这个世界的许多秘密",
     "任务要求：生存7天", "任务奖励：幸运草*1，钱袋（大）*2", "3,7,0,0,0,5,0", "1,8,8,", false},
    {"[主线任务6]", "任务概要：", "任务要求：", "任务奖励：", "0,0,0,0", "", false},
    {"[主线任务7]", "任务概要：", "任务要求：", "任务奖励：", "0,0,0,0", "", false},
    {"[支线任务][日常]探索1", "任务概要：外出探索吧！那里有你想要的一切！（睡觉可再次开启此任务）",
     "任务要求：每天探索8次。", "任务奖励：2级食品箱子*1", "0,0,0,0,0,0,8", "14,", true},
    {"[支线任务]生存的奖励", "任务概要：能够活下来真的很不容易...", "任务要求：生存3天。",
     "任务奖励：经验卡（中）*1，强化药剂*1", "0,3,0,0,0,0,0", "7,2,", true},
    {"[支线任务]人多力量大", "任务概要：营地里面的幸存者越多也越容易活下来，毕竟人多力量大嘛。",
     "任务要求：30名幸存者。", "任务奖励：3级食品箱子*1，幸运草*2", "0,0,0,0,30,0,0", "15,1,1,",
     false},
    {"[支线任务]地毯式搜索", "任务概要：外出探索吧！那里有你想要的一切！",
     "任务要求：探索次数达到50次。", "任务奖励：2级食品箱子*2，幸运草*1，强化药剂*1",
     "0,0,0,0,0,0,50", "14,14,1,2,", false},
};

}  // namespace

void BuildTasks(GameState& s) {
  constexpr std::size_t n = std::size(kTasks);
  // Because assign replaces the old contents, rebuilding clears every done flag and any
  // requirement that DailyReset rewrote.
  s.TaskTitle.assign(n, "");
  s.TaskText.assign(n, "");
  s.TaskNeed.assign(n, "");
  s.TaskReward.assign(n, "");
  s.TaskDone.assign(n, false);
  s.TaskOpen.assign(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    const Task& t = kTasks[i];
    s.TaskTitle[i] = t.title;
    s.TaskText[i] = std::string(t.summary) + "\r\n" + t.requirement + "\r\n" + t.reward;
    s.TaskNeed[i] = t.need;
    s.TaskReward[i] = t.rewardList;
    s.TaskOpen[i] = t.open;
  }
}

bool CheckTask(const GameState& s, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= s.TaskNeed.size()) return false;
  std::array<Integer, 7> need{};
  std::size_t k = 0;
  // A comma moves on to the next field and other non-digits are skipped, while fields past the
  // seventh are ignored and missing ones stay 0, so "3,7,0,0,0,5,0" asks for Level 3, Day 7 and
  // Power 5.
  for (char c : s.TaskNeed[static_cast<std::size_t>(index)]) {
    if (c == ',') {
      ++k;
    } else if (c >= '0' && c <= '9' && k < need.size()) {
      need[k] = need[k] * 10LL + (c - '0');
    }
  }
  return s.Level >= need[0] && s.Day >= need[1] && s.KillCount >= need[2] &&
         s.CampLevel >= need[3] && s.Survivors >= need[4] && s.Power >= need[5] &&
         s.ExploreCount >= need[6];
}

std::vector<std::size_t> RewardProps(const GameState& s, int index) {
  std::vector<std::size_t> props;
  if (index < 0 || static_cast<std::size_t>(index) >= s.TaskReward.size()) return props;
  // An index counts only when it names an entry in both item lists and does not exceed ItemKinds.
  const auto catalogue = std::min(s.ItemName.size(), s.ItemInfo.size());
  const long long kinds = s.ItemKinds;
  Integer n = 0;
  // A number is kept only when its comma arrives, and then n restarts, so "14,14,1,2," yields 14
  // twice and then 1 and 2.
  for (char c : s.TaskReward[static_cast<std::size_t>(index)]) {
    if (c == ',') {
      if (n >= 0 && n <= kinds && static_cast<std::size_t>(n.value()) < catalogue)
        props.push_back(static_cast<std::size_t>(n.value()));
      n = 0;
    } else if (c >= '0' && c <= '9') {
      n = n * 10LL + (c - '0');
    }
  }
  return props;
}

void DailyReset(GameState& s) {
  constexpr std::size_t kDaily = 7;
  // A state whose task vectors are too short is left untouched.
  if (s.TaskDone.size() <= kDaily || s.TaskOpen.size() <= kDaily || s.TaskNeed.size() <= kDaily)
    return;
  if (s.TaskDone[kDaily]) s.TaskDone[kDaily] = false;
  if (!s.TaskOpen[kDaily]) s.TaskOpen[kDaily] = true;
  // The goal is relative, so with 20 explorations made the requirement becomes "0,0,0,0,0,0,28".
  s.TaskNeed[kDaily] = "0,0,0,0,0,0," + num(Integer(static_cast<long long>(s.ExploreCount) + 8));
}

}  // namespace thl
