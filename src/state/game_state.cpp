/*
 * Resets the state, field by field, to a new game's values. The four clock digits are set to agree
 * with Hour 8 and Minute 0.
 */
#include "state/game_state.h"

namespace thl {

void Empet(GameState& s) {
  s.Hunger = 1000;
  s.Thirst = 1000;
  s.Health = 1000;
  s.Power = 1;
  s.Gold = 0;
  s.Luck = 1;
  s.PlayerName.clear();
  s.Level = 1;
  s.Exp = 0;
  s.CampDurability = 1000;
  s.Concealment = 0;
  s.Survivors = 0;
  s.CampLevel = 1;
  s.Materials = 0;
  s.Day = 1;
  s.Hour = 8;
  s.Minute = 0;
  // The digits must read 08:00 together with Hour and Minute.
  s.HourTens = 0;
  s.HourUnits = 8;
  s.MinuteTens = 0;
  s.MinuteUnits = 0;
  s.ReturnScreen.clear();
  s.CurrentPlace.clear();
  s.BattleSeconds = 0;
  s.BattleTargets = 0;
  s.FoodName.clear();
  s.FoodHunger.clear();
  s.FoodThirst.clear();
  s.FoodCount = 0;
  s.BagFoodName.clear();
  s.BagFoodHunger.clear();
  s.BagFoodThirst.clear();
  s.BagFoodCount = 0;
  s.BagItemName.clear();
  s.BagItemCount = 0;
  s.SleptFlag = false;
  // Every place's exploration count, including the fifth, goes back to 0.
  s.PlaceExplores.fill(0);
  s.KillCount = 0;
  s.ExploreCount = 0;
}

}  // namespace thl
