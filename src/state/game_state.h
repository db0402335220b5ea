// The whole state of a game: one shared set of values that every screen reads and writes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/saturate.h"

namespace thl {

struct GameState {
  Integer Hunger = 0;  // 饥饿值; 1000 is full
  Integer Thirst = 0;  // 口渴值
  Integer Health = 0;  // 健康值; below 1 outside a battle the survivor dies
  Integer Power = 0;   // 战斗力
  Long Gold = 0;       // 金币
  std::string PlayerName;
  Integer CampDurability = 0;  // 营地耐久
  Integer Concealment = 0;     // 隐蔽系数
  Integer Survivors = 0;       // 幸存者
  Integer CampLevel = 0;       // 营地等级
  Integer Materials = 0;       // 建筑材料
  Long Luck = 0;               // 幸运值
  Integer Day = 0;             // day of survival
  Integer Hour = 0;            // derived from the hour digits at every clock tick
  Integer Minute = 0;
  Integer HourTens = 0;  // the clock digits: the clock's own state
  Integer HourUnits = 0;
  Integer MinuteTens = 0;
  Integer MinuteUnits = 0;

  // The food table, rows 1..FoodCount (entry 0 holds nothing).
  std::vector<std::string> FoodName;
  std::vector<Integer> FoodHunger;
  std::vector<Integer> FoodThirst;
  Integer FoodCount = 0;

  // Foods in the bag, one entry per unit, 0-based; the count is the authority.
  std::vector<std::string> BagFoodName;
  std::vector<Integer> BagFoodHunger;
  std::vector<Integer> BagFoodThirst;
  Integer BagFoodCount = 0;

  // The item catalogue, indices 0..ItemKinds.
  std::vector<std::string> ItemName;
  std::vector<Integer> ItemPrice;
  Integer ItemKinds = 0;
  std::vector<bool> ItemInShop;
  std::vector<std::string> ItemInfo;

  // Props in the bag, one entry per unit, 0-based.
  std::vector<std::string> BagItemName;
  Integer BagItemCount = 0;
  std::vector<std::string> BagItemInfo;

  std::string ReturnScreen;  // "营地", "地图" or "玩家": where the settings screen goes back to
  std::string CurrentPlace;  // the place being explored, or "营地"
  Integer BattleSeconds = 0;
  Integer BattleTargets = 0;
  Integer Level = 0;       // 人物等级
  Integer Exp = 0;         // 经验值
  bool SleptFlag = false;  // slept since the last midnight
  bool InBattle = false;   // holds off death and the stay-up penalty

  // The task catalogue and the task states, indices 0..10.
  std::vector<std::string> TaskTitle;
  std::vector<std::string> TaskText;
  std::vector<std::string> TaskNeed;
  std::vector<std::string> TaskReward;
  std::vector<bool> TaskDone;
  std::vector<bool> TaskOpen;

  Integer KillCount = 0;     // 杀怪数
  Integer ExploreCount = 0;  // 探索数
  // Explorations per place: 市中心, 森林, 没落的小镇, 尽头山脉, and a fifth that nothing counts.
  std::array<Integer, 5> PlaceExplores{};
  bool SoundOff = false;  // music and sound effects switched off
};

// Puts the state back to a new game: 08:00 of day 1, every need full, an empty bag and no foods.
// Leaves alone InBattle, SoundOff, BagItemInfo, the item catalogue, the task catalogue and the
// task states.
void Empet(GameState& s);

}  // namespace thl
