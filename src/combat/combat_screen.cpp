#include "combat/combat_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "clock/clock_screen.h"
#include "platform/bands.h"
#include "platform/game.h"
#include "platform/text.h"

namespace thl {

namespace {

constexpr const char* kZombie = "\\date\\game\\monster\\僵尸1.jpg";
constexpr const char* kAnimal = "\\date\\game\\monster\\动物1.jpg";
constexpr const char* kMonster1 = "\\date\\game\\monster\\怪1.jpg";
constexpr const char* kMonster2 = "\\date\\game\\monster\\怪2.jpg";
constexpr const char* kGhost1 = "\\date\\game\\monster\\鬼1.jpg";
constexpr const char* kGhost2 = "\\date\\game\\monster\\鬼2.jpg";

// A band of the monster table: taken for a draw d up to top (less Luck where luckMoves).
struct Band {
  int top;
  bool luckMoves;
  const char* picture;
  int grade;
};

// What a screen reader calls the monster of a picture.
const char* monsterName(std::string_view picture) {
  if (picture == kZombie) return "僵尸";
  if (picture == kAnimal) return "野兽";
  if (picture == kGhost1 || picture == kGhost2) return "幽灵";
  return "怪物";
}

struct Place {
  const char* name;
  int targets;
  Band bands[3];
};

// The zombie is grade 1 in the city and grade 3, the only grade-3 monster, in the fallen town.
constexpr Place kPlaces[] = {
    {"市中心", 6, {{30, true, kZombie, 1}, {70, false, kAnimal, 1}, {100, false, kMonster1, 1}}},
    {"森林", 7, {{60, true, kAnimal, 1}, {94, true, kGhost1, 1}, {100, false, kGhost2, 2}}},
    {"没落的小镇",
     8,
     {{35, false, kZombie, 3}, {70, false, kMonster1, 1}, {100, false, kMonster2, 2}}},
    {"尽头山脉",
     8,
     {{30, true, kGhost2, 2}, {61, false, kMonster1, 1}, {100, false, kMonster2, 2}}},
};

// What a won battle costs and pays, by grade.
struct Victory {
  int hunger, thirst;  // costs before Power and the seconds left are taken off
  int gold, exp;       // the ranges of the rewards
};
constexpr Victory kVictory[] = {{5, 3, 4, 3}, {6, 4, 7, 5}, {7, 5, 10, 7}};

// What a lost battle costs, by grade, before Power is taken off.
struct Defeat {
  int hunger, thirst, health;
};
constexpr Defeat kDefeat[] = {{8, 6, 30}, {15, 12, 50}, {25, 21, 80}};

// The row of a grade in the result tables. Only a place without monsters leaves the grade outside
// 1 to 3; such a battle settles as a grade-1 one.
std::size_t resultRow(Integer grade) {
  return static_cast<std::size_t>(std::clamp<int>(grade, 1, 3) - 1);
}

// A cost never falls below 1.
Integer atLeastOne(Integer v) {
  return v <= 0 ? Integer(1) : v;
}

const char* attackSound(int s) {
  static constexpr const char* kSounds[] = {
      "\\date\\backmusic\\attack1.wav", "\\date\\backmusic\\attack2.wav",
      "\\date\\backmusic\\attack3.wav", "\\date\\backmusic\\attack4.wav"};
  return kSounds[ChooseBand(s, {10, 20, 30})];
}

}  // namespace

CombatScreen::CombatScreen(Game& game)
    : Screen(game, kName, "Form1", 10080, 8025),
      Image1(addImage("Image1", {4800, 3840, 1200, 1140})),
      // Wide enough for the whole goal on one line in the game's 宋体 face (two-digit counts too).
      Label1(addLabel("Label1", "", {1080, 0, 7800, 735})),
      Timer2(addTimer("Timer2", 1000, true)) {
  Label1.setFont({"宋体", 26.25, false});
  Label1.setWordWrap(false);
  Label1.setForeColor(colors::Red);
  Label1.setBackColor(colors::Black);
  Label1.setAnnounced(true);  // the seconds left are read out as they run
  Image1.onClick = [this] { hit(); };
  Timer2.onTimer = [this] { countdown(); };
}

void CombatScreen::load() {
  GameState& s = game().state;
  setPicture(game().path(kBackground));
  s.InBattle = true;
  for (const Place& place : kPlaces) {
    if (s.CurrentPlace != place.name) continue;
    s.BattleTargets = place.targets;
    const int d = game().draw(100, 1);
    auto top = [&](const Band& b) { return b.top - (b.luckMoves ? s.Luck.value() : 0LL); };
    const int i = ChooseBand(d, {top(place.bands[0]), top(place.bands[1]), top(place.bands[2])});
    if (i < 3) {
      const Band& band = place.bands[i];
      Image1.setPicture(game().path(band.picture));
      MonsterName = monsterName(band.picture);
      MonsterGrade = band.grade;
    }
    break;
  }
  s.BattleSeconds = 8LL - MonsterGrade;
  showGoal();
}

void CombatScreen::showGoal() {
  const GameState& s = game().state;
  Label1.setCaption("请在 " + num(s.BattleSeconds) + " 秒内击退 " + num(s.BattleTargets) +
                    " 只怪物。");
  // A player who fights with the keys hears the same from the monster they press: the monsters
  // left and the seconds left.
  Image1.setAccessibleName(MonsterName + "：还剩" + num(s.BattleTargets) + "只，" +
                           num(s.BattleSeconds) + "秒");
}

void CombatScreen::hit() {
  GameState& s = game().state;
  Image1.setTop(game().draw(6340, 700));
  Image1.setLeft(game().draw(8880, 1));
  s.BattleTargets -= 1;
  showGoal();
  if (!s.SoundOff) PlaySound(game(), attackSound(game().draw(40, 0)));
  if (s.BattleTargets == 0) {
    Timer2.setEnabled(false);
    win();
    endBattle();
  }
}

void CombatScreen::countdown() {
  GameState& s = game().state;
  s.BattleSeconds -= 1;
  showGoal();
  if (s.BattleSeconds == 0) {
    fail();
    endBattle();
  }
}

void CombatScreen::endBattle() {
  Game& g = game();
  g.state.InBattle = false;
  g.show("地图");
  g.unload(kName);
}

void CombatScreen::win() {
  GameState& s = game().state;
  PlaySound(game(), "\\date\\backmusic\\win.mp3");
  const Victory& row = kVictory[resultRow(MonsterGrade)];
  Integer hunger = static_cast<long long>(row.hunger) - s.Power - s.BattleSeconds;
  Integer thirst = static_cast<long long>(row.thirst) - s.Power - s.BattleSeconds;
  const Integer gold = game().draw(row.gold, 1);
  const Integer exp = game().draw(row.exp, 1);
  hunger = atLeastOne(hunger);
  thirst = atLeastOne(thirst);
  s.Hunger -= hunger;
  s.Thirst -= thirst;
  s.Gold += gold;
  s.Exp += exp;
  s.KillCount += 1;
  game().msgBox(std::string("恭喜你击退了怪物！") + CRLF + "获得了金币" + num(gold) + CRLF +
                    "获得了经验" + num(exp) + CRLF + "本次战斗消耗：" + CRLF + "饥饿" +
                    num(hunger) + "点 口渴" + num(thirst) + "点",
                "提示");
}

void CombatScreen::fail() {
  GameState& s = game().state;
  PlaySound(game(), "\\date\\backmusic\\fail.mp3");
  Timer2.setEnabled(false);
  const Defeat& row = kDefeat[resultRow(MonsterGrade)];
  const Integer hunger = atLeastOne(static_cast<long long>(row.hunger) - s.Power);
  const Integer thirst = atLeastOne(static_cast<long long>(row.thirst) - s.Power);
  const Integer health = atLeastOne(static_cast<long long>(row.health) - s.Power);
  s.Hunger -= hunger;
  s.Thirst -= thirst;
  s.Health -= health;
  game().msgBox(std::string("你未能将怪物击退") + CRLF + "损失了：" + CRLF + "饥饿" + num(hunger) +
                    "点 口渴" + num(thirst) + "点 健康" + num(health) + "点",
                "提示");
}

}  // namespace thl
