/*
 * Builds a mid-play game state whose values all differ, and flattens the saved part of any state
 * into one text so that two states compare with a single equality check. fillDistinct builds the
 * item and task catalogues first, because the bag copies two of their entries.
 */
#include "fixture.h"

#include "camp/tasks.h"
#include "player/items.h"

namespace thl::test {

void fillDistinct(GameState& s) {
  BuildItems(s);
  BuildTasks(s);
  s.Hunger = -250;
  s.Thirst = 642;
  s.Health = 1300;
  s.Power = 17;
  s.Gold = 123456;
  s.PlayerName = "林小雨";
  s.Luck = -7;
  s.CampDurability = 964;
  s.Concealment = 12;
  s.Survivors = 45;
  s.CampLevel = 6;
  s.Materials = 321;
  s.Day = 23;
  s.Hour = 21;
  s.Minute = 37;
  // These are the digits of Hour and Minute: 21 gives 2 and 1, 37 gives 3 and 7.
  s.HourTens = 2;
  s.HourUnits = 1;
  s.MinuteTens = 3;
  s.MinuteUnits = 7;
  s.Level = 9;
  s.Exp = 88;
  s.SleptFlag = true;
  s.InBattle = false;
  s.KillCount = 71;
  s.ExploreCount = 134;
  s.PlaceExplores = {31, 42, 53, 64, 5};
  s.SoundOff = true;
  s.ReturnScreen = "地图";
  s.CurrentPlace = "森林";
  s.BattleSeconds = 4;
  s.BattleTargets = 3;
  // Index 0 of the food table is blank, and FoodCount counts only the two rows after it.
  s.FoodName = {"", "面包          ", "矿泉水        "};
  s.FoodHunger = {0, 20, 0};
  s.FoodThirst = {0, 5, 100};
  s.FoodCount = 2;
  s.BagFoodName = {"精*面包          ", "良*可乐          ", "优*烤全鸡        "};
  s.BagFoodHunger = {30, 10, 192};
  s.BagFoodThirst = {7, -80, 24};
  s.BagFoodCount = 3;
  s.BagItemName = {s.ItemName[0], s.ItemName[13]};
  s.BagItemInfo = {s.ItemInfo[0], s.ItemInfo[13]};
  s.BagItemCount = 2;
  s.TaskDone[0] = true;
  s.TaskOpen[1] = true;
  s.TaskDone[8] = true;
}

std::string saved(const GameState& s) {
  // The clock digits, CurrentPlace, ReturnScreen, the battle fields and the food table are left
  // out, so states that differ only there give equal texts.
  std::string out = num(s.Hunger) + "," + num(s.Thirst) + "," + num(s.Health) + "," + num(s.Power) +
                    "," + num(s.Gold) + "," + s.PlayerName + "," + num(s.Luck) + "," +
                    num(s.CampDurability) + "," + num(s.Concealment) + "," + num(s.Survivors) +
                    "," + num(s.CampLevel) + "," + num(s.Materials) + "," + num(s.Day) + "," +
                    num(s.Hour) + "," + num(s.Minute) + "," + num(s.Level) + "," + num(s.Exp) +
                    "," + num(s.SleptFlag) + "," + num(s.InBattle) + "," + num(s.KillCount) + "," +
                    num(s.ExploreCount) + ",";
  for (Integer n : s.PlaceExplores) out += num(n) + ",";
  // A "|" separates the sections, and each list is preceded by its count. The loops stop at the
  // count rather than the vector size, so the bag items here give "2|a/b;c/d;".
  out += num(s.SoundOff) + "|" + num(s.BagItemCount) + "|";
  for (int i = 0; i < s.BagItemCount; ++i)
    out += s.BagItemName[static_cast<std::size_t>(i)] + "/" +
           s.BagItemInfo[static_cast<std::size_t>(i)] + ";";
  out += "|" + num(s.BagFoodCount) + "|";
  for (int j = 0; j < s.BagFoodCount; ++j) {
    const auto k = static_cast<std::size_t>(j);
    out += s.BagFoodName[k] + "/" + num(s.BagFoodHunger[k]) + "/" + num(s.BagFoodThirst[k]) + ";";
  }
  out += "|";
  // Each task adds one letter, uppercase when set: every done flag first, then every open flag.
  for (bool b : s.TaskDone) out += b ? "D" : "d";
  for (bool b : s.TaskOpen) out += b ? "O" : "o";
  return out;
}

}  // namespace thl::test
