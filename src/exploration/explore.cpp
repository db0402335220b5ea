/*
 * Runs one exploration of a place from that place's constant row in kPlaces. ExplorePlace checks
 * the mountain level gate and asks for confirmation, then charges time, hunger and thirst, and
 * raises the counters and experience. It then draws 1..1000 and passes the draw to ExploreOutcome,
 * which turns the row's luck-shifted bounds into a band through ChooseBand. Band 0 gives nothing,
 * band 1 a monster, and bands 2 to 4 give one to three calls of findOne. findOne draws q in
 * 1..100, takes the first table row that covers q, and grants a food box, survivors, materials or
 * gold.
 */
#include "exploration/explore.h"

#include <array>
#include <string>

#include "platform/bands.h"
#include "platform/game.h"
#include "platform/text.h"
#include "player/food_boxes.h"

namespace thl {

namespace {

// The kinds of find a table row can give; findOne switches on this to pick the reward and its
// message.
enum class Find { Food, Survivors, Materials, Gold };

// One row of a find table: what q up to `upTo` finds, and its amount Int(rnd * n) + a (the food
// level for a food).
struct FindRow {
  Find kind;
  // Rows are tested in order, so upTo must rise along a table; every table ends at 100, so each q
  // from 1 to 100 lands in some row.
  int upTo;
  // n and a go to game.draw(n, a) as the spread and the lowest value; for Food, n is 0 and only a
  // is used, as the level passed to OpenFoodBox.
  int n;
  int a;
};

struct FindTable {
  std::array<FindRow, 4> rows;
  // How many of rows are in use: the loop in findOne stops here, so the unused trailing rows of
  // kMountainTable are never read.
  int count;
};

constexpr FindTable kCityTable{{{{Find::Food, 70, 0, 1},
                                 {Find::Survivors, 80, 4, 2},
                                 {Find::Materials, 90, 5, 1},
                                 {Find::Gold, 100, 8, 2}}},
                               4};
constexpr FindTable kForestA{{{{Find::Food, 70, 0, 2},
                               {Find::Survivors, 80, 3, 1},
                               {Find::Materials, 90, 5, 1},
                               {Find::Gold, 100, 8, 2}}},
                             4};
constexpr FindTable kForestB{{{{Find::Food, 40, 0, 2},
                               {Find::Survivors, 55, 2, 1},
                               {Find::Materials, 70, 3, 1},
                               {Find::Gold, 100, 8, 2}}},
                             4};
constexpr FindTable kTownTable{{{{Find::Food, 50, 0, 2},
                                 {Find::Survivors, 70, 7, 3},
                                 {Find::Materials, 90, 10, 1},
                                 {Find::Gold, 100, 15, 5}}},
                               4};
// Mountain finds: q 1..50 opens a level-3 food box, and q 51..100 gives draw(15, 5) gold, that is
// 5 to 19.
constexpr FindTable kMountainTable{{{{Find::Food, 50, 0, 3}, {Find::Gold, 100, 15, 5}}}, 2};

// A band's upper bound: base - perLuck x Luck.
struct Bound {
  long long base;
  long long perLuck;
};

struct PlaceRow {
  const char* name;
  int minuteTens;  // added to the clock digits
  int hourUnits;
  int threshold;  // the power from which the fixed cost applies
  int fixedHunger, fixedThirst;
  int hunger, thirst;  // below the threshold: these less the power
  int exp;
  const char* confirmation;
  const char* monster;
  std::array<Bound, 4> bounds;  // nothing, monster, one find, two finds; three finds up to 1000
  const FindTable* tables[3];   // the table of one, two and three finds
};

// Indexed by the Place value, so the rows must stay in the enum's order: city, forest, town,
// mountains. For example, in the city with Power 2 (below threshold 5), hunger drops by 10 - 2 = 8
// and thirst by 8 - 2 = 6; with Power 5 or more, both drop by 1.
constexpr PlaceRow kPlaces[] = {
    {"市中心",
     3,
     0,
     5,
     1,
     1,
     10,
     8,
     1,
     "探索 市中心 需要花费30分钟，并消耗一定的饥渴值，是否探索？",
     "你在搜索 市中心 的时候被城里的怪物盯上了...",
     {{{250, 3}, {450, 4}, {900, 2}, {1000, 0}}},
     {&kCityTable, &kCityTable, &kCityTable}},
    {"森林",
     0,
     1,
     12,
     3,
     2,
     15,
     14,
     2,
     "探索 森林 需要花费1小时，并消耗一定的饥渴值，是否探索？",
     "你在搜索 森林 的时候被城里的怪物盯上了...",
     {{{400, 2}, {700, 5}, {850, 2}, {950, 1}}},
     {&kForestA, &kForestB, &kForestB}},
    {"没落的小镇",
     0,
     2,
     18,
     6,
     5,
     24,
     21,
     2,
     "探索 没落的小镇 需要花费2小时，并消耗一定的饥渴值，是否探索？",
     "你在搜索 没落的小镇 的时候被城里的怪物盯上了...",
     {{{300, 2}, {600, 4}, {700, 5}, {900, 3}}},
     {&kTownTable, &kTownTable, &kTownTable}},
    {"尽头山脉",
     3,
     2,
     28,
     10,
     8,
     33,
     30,
     3,
     "探索 尽头山脉 需要花费2.5小时，并消耗一定的饥渴值，是否探索？",
     "你在搜索 尽头山脉 的时候被城里的怪物盯上了...",
     {{{200, 1}, {600, 1}, {650, 1}, {800, 1}}},
     {&kMountainTable, &kMountainTable, &kMountainTable}},
};

// Casts the enum straight to an index into kPlaces; this relies on Place having exactly the four
// enumerators that the table lists, in the same order.
const PlaceRow& rowOf(Place place) {
  return kPlaces[static_cast<int>(place)];
}

// One find from the table: q first, then the amount.
void findOne(Game& game, const FindTable& table) {
  GameState& s = game.state;
  const int q = game.draw(100, 1);
  // Starts at the last used row. Since every last row reaches 100, the loop below always finds a
  // row that covers q first anyway.
  const FindRow* row = &table.rows[static_cast<std::size_t>(table.count - 1)];
  for (int i = 0; i < table.count; ++i) {
    if (table.rows[static_cast<std::size_t>(i)].upTo >= q) {
      row = &table.rows[static_cast<std::size_t>(i)];
      break;
    }
  }
  switch (row->kind) {
    case Find::Food:
      OpenFoodBox(game, row->a);
      break;
    case Find::Survivors: {
      // City survivors come from draw(4, 2), so 2 to 5 of them; answering No adds none, but the
      // roll has still been spent.
      const int n = game.draw(row->n, row->a);
      if (game.msgBox("发现了" + num(n) + "名幸存者，是否带他们回营地？", "提示", Buttons::YesNo) ==
          Answer::Yes)
        s.Survivors += n;
      break;
    }
    case Find::Materials: {
      const int m = game.draw(row->n, row->a);
      game.msgBox("找到了" + num(m) + "个建筑材料。", "提示");
      s.Materials += m;
      break;
    }
    case Find::Gold: {
      const int g = game.draw(row->n, row->a);
      game.msgBox("获得了" + num(g) + "个金币。", "提示");
      s.Gold += g;
      break;
    }
  }
}

}  // namespace

const char* PlaceName(Place place) {
  return rowOf(place).name;
}

// Each bound is base - perLuck × luck, worked out in long long, and ChooseBand brings it into
// range; 1000 closes the list. City with luck 10 gives 220, 410, 880, 1000, 1000, so roll 415
// gives 2 (one find) and roll 950 gives 3. The city's last bound has perLuck 0, so it stays 1000
// and the city never reaches band 4.
int ExploreOutcome(Place place, Integer roll, long long luck) {
  const auto& b = rowOf(place).bounds;
  auto at = [&](std::size_t i) { return b[i].base - b[i].perLuck * luck; };
  return ChooseBand(roll, {at(0), at(1), at(2), at(3), 1000});
}

void ExplorePlace(Game& game, Place place) {
  GameState& s = game.state;
  const PlaceRow& p = rowOf(place);
  // The level gate comes before the confirmation, so a refused mountain visit costs no time or
  // needs.
  if (place == Place::Mountains && s.Level < 3) {
    game.msgBox("这里太危险了，等级达到3级再来吧。", "提示");
    return;
  }
  // Every cost and counter below comes after this answer, so declining changes nothing in the
  // state.
  if (game.msgBox(p.confirmation, "提示", Buttons::YesNo) != Answer::Yes) return;
  // The clock digits are added as they stand: the city adds 3 minute-tens, and the mountains add 3
  // minute-tens and 2 hours.
  s.MinuteTens += p.minuteTens;
  s.HourUnits += p.hourUnits;
  s.CurrentPlace = p.name;
  // Forest example: threshold 12. Power 5 costs 15 - 5 = 10 hunger and 14 - 5 = 9 thirst, while
  // Power 12 or more costs the fixed 3 and 2.
  if (s.Power >= p.threshold) {
    s.Hunger -= p.fixedHunger;
    s.Thirst -= p.fixedThirst;
  } else {
    s.Hunger -= p.hunger - static_cast<long long>(s.Power);
    s.Thirst -= p.thirst - static_cast<long long>(s.Power);
  }
  s.ExploreCount += 1;
  // Counted per place by the enum's index; the map screen reads index 1, the forest, to unlock the
  // cabin.
  s.PlaceExplores[static_cast<std::size_t>(place)] += 1;
  s.Exp += p.exp;

  const int outcome = ExploreOutcome(place, game.draw(1000, 1), s.Luck);
  if (outcome == 0) {
    game.msgBox("你一无所获", "提示");
  } else if (outcome == 1) {
    game.msgBox(p.monster, "提示");
    // Opens the fight screen and closes the map; the confirmation and costs have already been
    // applied.
    game.show("杀怪");
    game.unload("地图");
  } else {
    // Outcome 2..4 picks tables[0..2] and runs outcome - 1 finds; outcome 3, for example, uses the
    // two-find table twice.
    const FindTable& table = *p.tables[outcome - 2];
    for (int i = 1; i < outcome; ++i) findOne(game, table);
  }
}

}  // namespace thl
