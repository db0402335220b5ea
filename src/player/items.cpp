/*
 * Fills the item catalogue in the state from a fixed table of 18 entries: name, description, price
 * and whether the shop sells it. The last entry is blank. ItemKinds is set first and sizes every
 * vector at ItemKinds + 1, so catalogue index i is the table's entry i.
 */
#include "player/items.h"

namespace thl {

namespace {

struct Item {
  const char* name;
  const char* info;
  int price;
  bool inShop;
};

// The order here is the item index used everywhere else. The blank last entry fills index 17,
// which is ItemKinds.
constexpr Item kCatalogue[] = {
    {"医疗包", "医院急救室普遍使用的医疗包。---回复100健康值", 20, true},
    {"幸运草", "从尽头山脉被魔王守护的神草，据说食用可以更幸运。---增加1点幸运值", 28, true},
    {"强化药剂",
     "勇敢的猎人用从怪物的身体里面取出来的血和心脏，经过精心的调配和独家的秘方制作的强化药剂。---"
     "增加1点战斗力",
     30, true},
    {"改名卡", "来自GM的神器，你可以改头换面重新做人！---更改名字", 188, true},
    {"幸存者广播", "在营地方圆千里内使用无线电方式发送营地位置的广播。---增加10名幸存者", 56, true},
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
    {"建筑材料包", "传说中的神匠随身背着的建筑包，里面有所有的所需要的材料。---获得10建筑材料", 20,
     true},
    {"", "", 0, false},
};

}  // namespace

void BuildItems(GameState& s) {
  s.ItemKinds = 17;
  // n must not exceed the 18 entries of kCatalogue; raising ItemKinds requires adding entries
  // here.
  const std::size_t n = static_cast<std::size_t>(s.ItemKinds) + 1;
  // assign replaces any earlier contents, so building twice gives the same catalogue.
  s.ItemName.assign(n, "");
  s.ItemInfo.assign(n, "");
  for (std::size_t i = 0; i < n; ++i) {
    s.ItemName[i] = kCatalogue[i].name;
    s.ItemInfo[i] = kCatalogue[i].info;
  }
  s.ItemPrice.assign(n, 0);
  s.ItemInShop.assign(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    s.ItemPrice[i] = kCatalogue[i].price;
    s.ItemInShop[i] = kCatalogue[i].inShop;
  }
}

}  // namespace thl
