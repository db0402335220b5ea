// The bag on the player screen: a click shows what a food or prop is, a double click eats the food
// or uses the prop, and what is used up leaves the bag.
#include <string>

#include "platform/game.h"
#include "platform/text.h"
#include "player/bag.h"
#include "player/food_boxes.h"
#include "player/player_screen.h"
#include "state/names.h"

namespace thl {

namespace {

enum class Effect {
  Health,
  Luck,
  Power,
  Survivors,
  Exp,
  Gold,
  Materials,
  Nothing,   // the message is all
  Keep,      // the message, and the prop stays in the bag
  Rename,    // the rename card
  Contact,   // the contact card
  FoodBox1,  // the food boxes tell what they gave themselves
  FoodBox2,
  FoodBox3,
};

struct PropUse {
  const char* name;
  Effect effect;
  int amount;
  const char* message;
};

// The maker's number on the contact card.
constexpr const char* kMakerContact = "2026121300";

constexpr PropUse kPropUses[] = {
    {"医疗包", Effect::Health, 100, "你使用了医疗包，回复了100健康值。"},
    {"幸运草", Effect::Luck, 1, "你使用了幸运草，增加了1点辛运值。"},
    {"强化药剂", Effect::Power, 1, "你使用了强化药剂，增加了1点战斗力。"},
    {"改名卡", Effect::Rename, 0, nullptr},
    {"幸存者广播", Effect::Survivors, 10, "你使用了幸存者广播，引来了10名幸存者。"},
    {"超时空名片", Effect::Contact, 0, nullptr},
    {"经验卡(小)", Effect::Exp, 10, "你使用了经验卡(小)，获得了10点经验值。"},
    {"经验卡(中)", Effect::Exp, 20, "你使用了经验卡(中)，获得了20点经验值。"},
    {"经验卡(大)", Effect::Exp, 30, "你使用了经验卡(大)，获得了30点经验值。"},
    {"钱袋(小)", Effect::Gold, 10, "你使用了钱袋（小），获得了10个金币。"},
    {"钱袋(中)", Effect::Gold, 30, "你使用了钱袋（中），获得了30个金币。"},
    {"钱袋(大)", Effect::Gold, 50, "你使用了钱袋（大），获得了50个金币。"},
    {"怪物结晶", Effect::Keep, 0, "暂无此物的使用方法，留作收藏吧。"},
    {"建筑材料包", Effect::Materials, 10, "你使用建筑材料包，获得了建筑材料10个。"},
    {"1级食品箱子", Effect::FoodBox1, 0, nullptr},
    {"2级食品箱子", Effect::FoodBox2, 0, nullptr},
    {"3级食品箱子", Effect::FoodBox3, 0, nullptr},
};

const PropUse* findUse(const std::string& name) {
  for (const PropUse& u : kPropUses)
    if (name == u.name) return &u;
  return nullptr;
}

template <class T>
T entryOf(const std::vector<T>& list, std::size_t i) {
  return i < list.size() ? list[i] : T{};
}

// The row's text, "" for a row the list does not have.
const std::string& rowText(const Control& list, std::size_t i) {
  static const std::string kNone;
  return i < list.rowCount() ? list.row(i) : kNone;
}

// The bag entry a double click is on: the selected row when it is below the count.
bool chosenEntry(const Control& list, Integer count, std::size_t* i) {
  const int row = list.listIndex();
  if (row < 0 || row >= count) return false;
  *i = static_cast<std::size_t>(row);
  return true;
}

}  // namespace

void PlayerScreen::foodInfo() {
  const GameState& s = game().state;
  const int r = List1.listIndex();
  if (r < 0) return;
  const auto row = static_cast<std::size_t>(r);
  if (row + 1 > s.BagFoodName.size()) {
    Label2.setCaption(kPanelEmpty);
    return;
  }
  if (rowText(List1, row).empty()) return;
  Label2.setCaption(kPanelEmpty + s.BagFoodName[row] + "饥饿" + num(entryOf(s.BagFoodHunger, row)) +
                    " 口渴" + num(entryOf(s.BagFoodThirst, row)));
}

void PlayerScreen::propInfo() {
  const GameState& s = game().state;
  const int r = List2.listIndex();
  if (r < 0) return;
  const auto row = static_cast<std::size_t>(r);
  if (row + 1 > s.BagItemName.size()) {
    Label2.setCaption(kPanelEmpty);
    return;
  }
  if (rowText(List2, row).empty()) return;
  Label2.setCaption(kPanelEmpty + s.BagItemName[row] + CRLF + std::string(10, ' ') +
                    entryOf(s.BagItemInfo, row));
}

void PlayerScreen::eat() {
  GameState& s = game().state;
  std::size_t i = 0;
  if (!chosenEntry(List1, s.BagFoodCount, &i)) {
    Label2.setCaption(kPanelEmpty);
    return;
  }
  if (rowText(List1, i).empty()) return;
  s.Hunger += entryOf(s.BagFoodHunger, i);
  s.Thirst += entryOf(s.BagFoodThirst, i);
  removeFood(i);
}

void PlayerScreen::use() {
  std::size_t i = 0;
  if (!chosenEntry(List2, game().state.BagItemCount, &i)) {
    Label2.setCaption(kPanelEmpty);
    return;
  }
  if (rowText(List2, i).empty()) return;
  useProp(i);
}

// The effect first, then its message; the prop leaves the bag once the message is closed.
void PlayerScreen::useProp(std::size_t i) {
  Game& g = game();
  GameState& s = g.state;
  const PropUse* u = findUse(entryOf(s.BagItemName, i));
  if (u == nullptr) {
    removeProp(i);
    return;
  }
  switch (u->effect) {
    case Effect::Health:
      s.Health += u->amount;
      break;
    case Effect::Luck:
      s.Luck += u->amount;
      break;
    case Effect::Power:
      s.Power += u->amount;
      break;
    case Effect::Survivors:
      s.Survivors += u->amount;
      break;
    case Effect::Exp:
      s.Exp += u->amount;
      break;
    case Effect::Gold:
      s.Gold += u->amount;
      break;
    case Effect::Materials:
      s.Materials += u->amount;
      break;
    case Effect::Nothing:
    case Effect::Keep:
      break;
    case Effect::Rename:
      if (renameCard()) removeProp(i);
      return;
    case Effect::Contact:
      g.msgBox(std::string("你获得了游戏制作者的联系方式。QQ:") + kMakerContact + CRLF +
                   "按Ctrl+C可直接复制。",
               "提示");
      removeProp(i);
      return;
    case Effect::FoodBox1:
    case Effect::FoodBox2:
    case Effect::FoodBox3:
      // A box that could give nothing (no food of its level, the food bag full) stays.
      if (OpenFoodBox(g, u->effect == Effect::FoodBox1 ? 1 : u->effect == Effect::FoodBox2 ? 2 : 3))
        removeProp(i);
      return;
  }
  if (u->message != nullptr) g.msgBox(u->message, "提示");
  if (u->effect != Effect::Keep) removeProp(i);
}

// Asks for the new name; true when it was taken. A cancel, or a name the game cannot use, keeps
// the card and the old name.
bool PlayerScreen::renameCard() {
  Game& g = game();
  const std::string name = g.inputBox("请输入你的新名字：", "拓荒录", "");
  const NameProblem problem = CheckName(name);
  if (problem == NameProblem::Empty) return false;
  if (problem != NameProblem::None) {
    g.msgBox(NameMessage(problem), "错误");
    return false;
  }
  g.state.PlayerName = name;
  return true;
}

// The rows below the freed one move up in one step and the row of the old last entry is left
// blank; the refill then writes every entry again and finds each row written already.
void PlayerScreen::removeFood(std::size_t i) {
  RemoveFood(game().state, i);
  List1.dropRow(i);
  load();
}

void PlayerScreen::removeProp(std::size_t i) {
  RemoveProp(game().state, i);
  List2.dropRow(i);
  load();
}

}  // namespace thl
