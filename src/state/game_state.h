// The whole state of a game: one shared set of values that every screen reads and writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace thl {

struct GameState {
  std::int16_t Hunger = 0;  // 饥饿值; 1000 is full
  std::int16_t Thirst = 0;  // 口渴值
  std::int16_t Health = 0;  // 健康值; below 1 outside a battle the survivor dies
  std::int16_t Power = 0;   // 战斗力
  std::int32_t Gold = 0;    // 金币
  std::string PlayerName;
  std::int16_t CampDurability = 0;  // 营地耐久
  std::int16_t Concealment = 0;     // 隐蔽系数
  std::int16_t Survivors = 0;       // 幸存者
  std::int16_t CampLevel = 0;       // 营地等级
  std::int16_t Materials = 0;       // 建筑材料
  std::int32_t Luck = 0;            // 幸运值
  std::int16_t Day = 0;             // day of survival
  std::int16_t Hour = 0;            // derived from the hour digits at every clock tick
  std::int16_t Minute = 0;
  std::int16_t HourTens = 0;  // the clock digits: the clock's own state
  std::int16_t HourUnits = 0;
  std::int16_t MinuteTens = 0;
  std::int16_t MinuteUnits = 0;

  // The food table, rows 1..FoodCount (entry 0 holds nothing).
  std::vector<std::string> FoodName;
  std::vector<std::int16_t> FoodHunger;
  std::vector<std::int16_t> FoodThirst;
  std::int16_t FoodCount = 0;

  // Foods in the bag, one entry per unit, 0-based; the count is the authority.
  std::vector<std::string> BagFoodName;
  std::vector<std::int16_t> BagFoodHunger;
  std::vector<std::int16_t> BagFoodThirst;
  std::int16_t BagFoodCount = 0;

  // The item catalogue, indices 0..ItemKinds.
  std::vector<std::string> ItemName;
  std::vector<std::int16_t> ItemPrice;
  std::int16_t ItemKinds = 0;
  std::vector<bool> ItemInShop;
  std::vector<std::string> ItemInfo;

  // Props in the bag, one entry per unit, 0-based.
  std::vector<std::string> BagItemName;
  std::int16_t BagItemCount = 0;
  std::vector<std::string> BagItemInfo;

  std::string ReturnScreen;  // "营地", "地图" or "玩家": where the settings screen goes back to
  std::string CurrentPlace;  // the place being explored, or "营地"
  std::int16_t BattleSeconds = 0;
  std::int16_t BattleTargets = 0;
  std::int16_t Level = 0;  // 人物等级
  std::int16_t Exp = 0;    // 经验值
  bool SleptFlag = false;  // slept since the last midnight
  bool InBattle = false;   // holds off death and the stay-up penalty

  // The task catalogue and the task states, indices 0..10.
  std::vector<std::string> TaskTitle;
  std::vector<std::string> TaskText;
  std::vector<std::string> TaskNeed;
  std::vector<std::string> TaskReward;
  std::vector<bool> TaskDone;
  std::vector<bool> TaskOpen;

  std::int16_t KillCount = 0;     // 杀怪数
  std::int16_t ExploreCount = 0;  // 探索数
  // Explorations per place: 市中心, 森林, 没落的小镇, 尽头山脉, and a fifth that nothing counts.
  std::array<std::int16_t, 5> PlaceExplores{};
  bool SoundOff = false;  // music and sound effects switched off
};

// Puts the state back to a new game: 08:00 of day 1, every need full, an empty bag and no foods.
// Leaves alone InBattle, SoundOff, BagItemInfo, the item catalogue and the task catalogue.
void Empet(GameState& s);

}  // namespace thl
