// Combat: the monster by place, draw and luck; the countdown and the tick that loses; the hits
// moving the monster and their sounds; the costs and rewards of a win and a loss with their
// messages; InBattle held through the settling; the map coming back; deaths around a battle.
#include <gtest/gtest.h>

#include "clock/clock_screen.h"
#include "combat/combat_screen.h"
#include "fixture.h"

namespace thl::test {
namespace {

// Stands in for the map, which the battle leaves from and returns to.
class MapStandIn : public Screen {
 public:
  explicit MapStandIn(Game& g) : Screen(g, "地图", "地图", 3000, 3000) {}
};

// The random number that makes Int(rnd * n) + a draw v.
double pick(int v, int n, int a) {
  return (v - a + 0.5) / n;
}

const char* const kZombie = "\\date\\game\\monster\\僵尸1.jpg";
const char* const kAnimal = "\\date\\game\\monster\\动物1.jpg";
const char* const kMonster1 = "\\date\\game\\monster\\怪1.jpg";
const char* const kMonster2 = "\\date\\game\\monster\\怪2.jpg";
const char* const kGhost1 = "\\date\\game\\monster\\鬼1.jpg";
const char* const kGhost2 = "\\date\\game\\monster\\鬼2.jpg";

class CombatTest : public GameTest {
 protected:
  CombatTest() {
    game->registerScreen("地图", [](Game& g) { return std::make_shared<MapStandIn>(g); });
  }
  void SetUp() override {
    startNewGame();
    // The clock's needs would take 1 from hunger and thirst every 4 s of a battle.
    loaded<ClockScreen>("时间").Timer2.setEnabled(false);
    GameState& st = s();
    st.Hunger = 777;
    st.Thirst = 555;
    st.Health = 888;
    st.Power = 1;
    st.Gold = 123456;
    st.Exp = 88;
    st.KillCount = 71;
    game->unload("营地");
    game->show("地图");
    host.boxes.clear();
    host.screenLog.clear();
    host.media.clear();
  }

  // A battle started as an exploration starts it, the monster drawn with d.
  CombatScreen& fight(const std::string& place, int d, long long luck = 0) {
    s().CurrentPlace = place;
    s().Luck = luck;
    host.randoms.push_back(pick(d, 100, 1));
    game->show("杀怪");
    game->unload("地图");
    return loaded<CombatScreen>("杀怪");
  }
  // Scripts the draws of one hit: the picture's new top and left, then the attack sound s.
  void scriptHit(int top, int left, int sound) {
    host.randoms.push_back(pick(top, 6340, 700));
    host.randoms.push_back(pick(left, 8880, 1));
    if (!s().SoundOff) host.randoms.push_back(pick(sound, 40, 0));
  }
  // Values a result changes, each distinct, and a clean record of boxes and sounds.
  void beforeBattle(int power) {
    GameState& st = s();
    st.Power = power;
    st.Hunger = 777;
    st.Thirst = 555;
    st.Health = 888;
    st.Gold = 123456;
    st.Exp = 88;
    st.KillCount = 71;
    host.boxes.clear();
    host.media.clear();
  }
  void hits(int n) {
    for (int i = 0; i < n; ++i) {
      scriptHit(700 + i, 1 + i, i);
      click("杀怪", "Image1");
    }
  }
  std::string path(const char* relative) const { return game->path(relative); }
  CombatScreen* combat() { return game->find<CombatScreen>("杀怪"); }
};

TEST_F(CombatTest, TheMonsterFollowsThePlaceTheDrawAndTheLuck) {
  struct Case {
    const char* place;
    long long luck;
    int d;
    const char* picture;
    int targets, grade, seconds;
  } cases[] = {
      {"市中心", 0, 30, kZombie, 6, 1, 7},
      {"市中心", 0, 31, kAnimal, 6, 1, 7},
      {"市中心", 0, 70, kAnimal, 6, 1, 7},
      {"市中心", 0, 71, kMonster1, 6, 1, 7},
      {"市中心", 29, 1, kZombie, 6, 1, 7},
      {"市中心", 30, 1, kAnimal, 6, 1, 7},  // from luck 30 on the zombie is never drawn here
      {"市中心", -10, 40, kZombie, 6, 1, 7},
      {"市中心", -10, 41, kAnimal, 6, 1, 7},
      // Bounds past 16 bits stop at the limit instead of wrapping round.
      {"市中心", -40000, 100, kZombie, 6, 1, 7},
      {"市中心", 40000, 1, kAnimal, 6, 1, 7},
      {"森林", 0, 60, kAnimal, 7, 1, 7},
      {"森林", 0, 61, kGhost1, 7, 1, 7},
      {"森林", 0, 94, kGhost1, 7, 1, 7},
      {"森林", 0, 95, kGhost2, 7, 2, 6},
      {"森林", 10, 50, kAnimal, 7, 1, 7},
      {"森林", 10, 51, kGhost1, 7, 1, 7},
      {"森林", 10, 85, kGhost2, 7, 2, 6},
      {"森林", -10, 100, kGhost1, 7, 1, 7},      // bad luck never meets the grade-2 ghost here
      {"没落的小镇", 50, 35, kZombie, 8, 3, 5},  // luck changes nothing in the town
      {"没落的小镇", 50, 36, kMonster1, 8, 1, 7},
      {"没落的小镇", -50, 70, kMonster1, 8, 1, 7},
      {"没落的小镇", 0, 71, kMonster2, 8, 2, 6},
      {"尽头山脉", 0, 30, kGhost2, 8, 2, 6},
      {"尽头山脉", 0, 31, kMonster1, 8, 1, 7},
      {"尽头山脉", 0, 61, kMonster1, 8, 1, 7},
      {"尽头山脉", 0, 62, kMonster2, 8, 2, 6},
      {"尽头山脉", 5, 25, kGhost2, 8, 2, 6},
      {"尽头山脉", 5, 26, kMonster1, 8, 1, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " luck " + std::to_string(c.luck) + " d " +
                 std::to_string(c.d));
    s().InBattle = false;
    CombatScreen& sc = fight(c.place, c.d, c.luck);
    EXPECT_TRUE(host.randoms.empty());  // one draw
    EXPECT_EQ(sc.Image1.picture(), path(c.picture));
    EXPECT_EQ(sc.Image1.rect(), (Rect{4800, 3840, 1200, 1140}));
    EXPECT_EQ(sc.MonsterGrade, c.grade);
    EXPECT_EQ(s().BattleTargets, c.targets);
    EXPECT_EQ(s().BattleSeconds, c.seconds);
    EXPECT_EQ(sc.Label1.caption(), "请在 " + std::to_string(c.seconds) + " 秒内击退 " +
                                       std::to_string(c.targets) + " 只怪物。");
    EXPECT_TRUE(s().InBattle);
    EXPECT_EQ(sc.picture(), path("\\date\\backpicture\\杀怪.jpg"));
    EXPECT_EQ(sc.caption(), "Form1");
    game->unload("杀怪");
  }
  fight("没落的小镇", 35);
  EXPECT_EQ(combat()->Label1.caption(), "请在 5 秒内击退 8 只怪物。");
}

// The label counts down once a second; the tick that reaches 0 loses the battle: the seventh for
// grade 1, the sixth for grade 2, the fifth for grade 3.
TEST_F(CombatTest, TheCountdownLosesOnItsLastTick) {
  struct Case {
    const char* place;
    int d, seconds, targets;
  } cases[] = {{"市中心", 50, 7, 6}, {"森林", 95, 6, 7}, {"没落的小镇", 35, 5, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    host.boxes.clear();
    fight(c.place, c.d);
    hits(2);
    const std::string left = " 秒内击退 " + std::to_string(c.targets - 2) + " 只怪物。";
    EXPECT_EQ(combat()->Label1.caption(), "请在 " + std::to_string(c.seconds) + left);
    host.advance(999);
    EXPECT_EQ(combat()->Label1.caption(), "请在 " + std::to_string(c.seconds) + left);
    host.advance(1);
    EXPECT_EQ(combat()->Label1.caption(), "请在 " + std::to_string(c.seconds - 1) + left);
    host.advance((c.seconds - 2) * 1000);
    EXPECT_EQ(combat()->Label1.caption(), "请在 1" + left);
    host.advance(999);
    EXPECT_TRUE(host.boxes.empty());
    std::string labelDuringBox;
    host.whileBoxOpen = [&](const HeadlessHost::Box&) {
      labelDuringBox = combat()->Label1.caption();
    };
    host.advance(1);
    host.whileBoxOpen = nullptr;
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(labelDuringBox, "请在 0" + left);
    EXPECT_EQ(combat(), nullptr);
    ASSERT_NE(screen("地图"), nullptr);
  }
}

// Each hit draws the picture's top, then its left, then (with sound on) the attack sound.
TEST_F(CombatTest, HitsMoveTheMonsterAndSoundOneOfFourAttacks) {
  fight("尽头山脉", 62);  // 8 monsters
  struct Hit {
    int top, left, sound;
    const char* file;
  } hitsMade[] = {
      {700, 8880, 0, "\\date\\backmusic\\attack1.wav"},
      {7039, 1, 10, "\\date\\backmusic\\attack1.wav"},
      {1234, 5678, 11, "\\date\\backmusic\\attack2.wav"},
      {4321, 876, 20, "\\date\\backmusic\\attack2.wav"},
      {3000, 4000, 21, "\\date\\backmusic\\attack3.wav"},
      {5000, 6000, 30, "\\date\\backmusic\\attack3.wav"},
      {2000, 3000, 31, "\\date\\backmusic\\attack4.wav"},
  };
  std::vector<std::string> expected;
  int targets = 8;
  for (const Hit& h : hitsMade) {
    SCOPED_TRACE(h.sound);
    scriptHit(h.top, h.left, h.sound);
    click("杀怪", "Image1");
    --targets;
    EXPECT_TRUE(host.randoms.empty());
    EXPECT_EQ(combat()->Image1.top(), h.top);
    EXPECT_EQ(combat()->Image1.left(), h.left);
    EXPECT_EQ(s().BattleTargets, targets);
    EXPECT_EQ(combat()->Label1.caption(),
              "请在 6 秒内击退 " + std::to_string(targets) + " 只怪物。");
    expected.push_back(path(h.file));
    EXPECT_EQ(sounds(), expected);
  }
  // The clock's effects player: each sound cuts off the one before.
  ASSERT_GE(host.media.size(), 3u);
  EXPECT_EQ(host.media[host.media.size() - 3].command, "close");
  EXPECT_EQ(host.media.back().command, "play");
  EXPECT_TRUE(host.boxes.empty());

  scriptHit(1500, 2500, 39);
  host.randoms.push_back(pick(1, 7, 1));  // gold
  host.randoms.push_back(pick(1, 5, 1));  // experience
  click("杀怪", "Image1");
  EXPECT_TRUE(host.randoms.empty());
  expected.push_back(path("\\date\\backmusic\\attack4.wav"));
  expected.push_back(path("\\date\\backmusic\\win.mp3"));
  EXPECT_EQ(sounds(), expected);
  EXPECT_EQ(host.boxes.size(), 1u);
}

// Without sound the hits draw no attack sound, so the rewards take the next draws.
TEST_F(CombatTest, WithSoundOffEverythingButTheSoundsIsTheSame) {
  s().SoundOff = true;
  CombatScreen& sc = fight("市中心", 50);
  hits(5);  // two draws each
  EXPECT_EQ(sc.Image1.top(), 704);
  EXPECT_EQ(sc.Image1.left(), 5);
  scriptHit(1000, 2000, 0);
  host.randoms.push_back(pick(3, 4, 1));  // gold
  host.randoms.push_back(pick(2, 3, 1));  // experience
  click("杀怪", "Image1");
  EXPECT_TRUE(host.randoms.empty());
  EXPECT_EQ(
      lastBox().text,
      "恭喜你击退了怪物！\r\n获得了金币3\r\n获得了经验2\r\n本次战斗消耗：\r\n饥饿1点 口渴1点");
  EXPECT_EQ(s().Gold, 123459);
  EXPECT_EQ(s().Exp, 90);

  fight("市中心", 50);
  host.advance(7000);
  EXPECT_EQ(lastBox().text, "你未能将怪物击退\r\n损失了：\r\n饥饿7点 口渴5点 健康29点");
  EXPECT_EQ(s().Health, 888 - 29);
  EXPECT_FALSE(s().InBattle);
  EXPECT_NE(screen("地图"), nullptr);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(CombatTest, AWinPaysAndCostsByGradePowerAndTimeLeft) {
  struct Case {
    const char* place;
    int d;
    int power;
    int waitMs;  // before the hits
    int targets;
    int gold, exp;  // drawn
    int hunger, thirst;
    const char* why;
  } cases[] = {
      {"市中心", 50, 1, 4000, 6, 4, 3, 1, 1, "3 s left: costs 1 and -1, the second lifted to 1"},
      {"市中心", 50, 1, 6999, 6, 1, 1, 3, 1, "the last moment, 1 s left"},
      {"尽头山脉", 30, 0, 4000, 8, 7, 5, 4, 2, "grade 2, 2 s left"},
      {"尽头山脉", 30, 6, 0, 8, 1, 1, 1, 1, "grade 2 at once: -6 and -8 lifted to 1"},
      {"没落的小镇", 35, 1, 4000, 8, 10, 7, 5, 3, "grade 3, 1 s left"},
      {"没落的小镇", 35, 2, 0, 8, 5, 4, 1, 1, "grade 3 at once: 0 and -2 lifted to 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    GameState& st = s();
    beforeBattle(c.power);
    host.screenLog.clear();
    CombatScreen& sc = fight(c.place, c.d);
    const int grade = sc.MonsterGrade;
    host.advance(c.waitMs);
    hits(c.targets - 1);
    scriptHit(800, 900, 39);
    const int ranges[][2] = {{4, 3}, {7, 5}, {10, 7}};
    host.randoms.push_back(pick(c.gold, ranges[grade - 1][0], 1));
    host.randoms.push_back(pick(c.exp, ranges[grade - 1][1], 1));

    struct Seen {
      bool inBattle, timer, combatLoaded, mapLoaded;
      int hunger, thirst, health, gold, exp, kills;
    } seen{};
    host.whileBoxOpen = [&](const HeadlessHost::Box&) {
      seen = {st.InBattle, sc.Timer2.enabled(), combat() != nullptr, screen("地图") != nullptr,
              st.Hunger,   st.Thirst,           st.Health,           static_cast<int>(st.Gold),
              st.Exp,      st.KillCount};
    };
    host.answers = {{Answer::Ok, 5000}};  // the countdown must not run on while the player reads
    click("杀怪", "Image1");
    host.whileBoxOpen = nullptr;

    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(lastBox().title, "提示");
    EXPECT_EQ(lastBox().buttons, Buttons::Ok);
    EXPECT_EQ(lastBox().text, "恭喜你击退了怪物！\r\n获得了金币" + std::to_string(c.gold) +
                                  "\r\n获得了经验" + std::to_string(c.exp) +
                                  "\r\n本次战斗消耗：\r\n饥饿" + std::to_string(c.hunger) +
                                  "点 口渴" + std::to_string(c.thirst) + "点");
    // Settled before the message, while the battle still holds.
    EXPECT_TRUE(seen.inBattle);
    EXPECT_FALSE(seen.timer);
    EXPECT_TRUE(seen.combatLoaded);
    EXPECT_FALSE(seen.mapLoaded);
    EXPECT_EQ(seen.hunger, 777 - c.hunger);
    EXPECT_EQ(seen.thirst, 555 - c.thirst);
    EXPECT_EQ(seen.health, 888);
    EXPECT_EQ(seen.gold, 123456 + c.gold);
    EXPECT_EQ(seen.exp, 88 + c.exp);
    EXPECT_EQ(seen.kills, 72);
    // Then the battle is over and the map is back.
    EXPECT_FALSE(st.InBattle);
    EXPECT_EQ(combat(), nullptr);
    EXPECT_NE(screen("地图"), nullptr);
    const std::vector<std::string> tail(host.screenLog.end() - 2, host.screenLog.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"load 地图", "unload 杀怪"}));
    EXPECT_EQ(sounds().back(), path("\\date\\backmusic\\win.mp3"));
    EXPECT_EQ(st.Hunger, 777 - c.hunger);
    EXPECT_EQ(st.KillCount, 72);
  }
}

TEST_F(CombatTest, ALossCostsByGradeAndPower) {
  struct Case {
    const char* place;
    int d;
    int targets;
    int power;
    int hunger, thirst, health;
  } cases[] = {
      {"市中心", 50, 6, 1, 7, 5, 29},    {"没落的小镇", 35, 8, 1, 24, 20, 79},
      {"市中心", 50, 6, 30, 1, 1, 1},    {"没落的小镇", 35, 8, 30, 1, 1, 50},
      {"尽头山脉", 62, 8, 12, 3, 1, 38},  // 15 - 12, 12 - 12 = 0 lifted to 1, 50 - 12
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " power " + std::to_string(c.power));
    GameState& st = s();
    beforeBattle(c.power);
    CombatScreen& sc = fight(c.place, c.d);
    hits(3);
    bool inBattle = false, timer = true;
    int health = 0;
    host.whileBoxOpen = [&](const HeadlessHost::Box&) {
      inBattle = st.InBattle;
      timer = sc.Timer2.enabled();
      health = st.Health;
    };
    host.answers = {{Answer::Ok, 3000}};
    host.advance(8000);
    host.whileBoxOpen = nullptr;

    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(lastBox().title, "提示");
    EXPECT_EQ(lastBox().text, "你未能将怪物击退\r\n损失了：\r\n饥饿" + std::to_string(c.hunger) +
                                  "点 口渴" + std::to_string(c.thirst) + "点 健康" +
                                  std::to_string(c.health) + "点");
    EXPECT_TRUE(inBattle);
    EXPECT_FALSE(timer);
    EXPECT_EQ(health, 888 - c.health);
    EXPECT_EQ(st.Hunger, 777 - c.hunger);
    EXPECT_EQ(st.Thirst, 555 - c.thirst);
    EXPECT_EQ(st.Health, 888 - c.health);
    EXPECT_EQ(st.Gold, 123456);
    EXPECT_EQ(st.Exp, 88);
    EXPECT_EQ(st.KillCount, 71);
    EXPECT_EQ(st.BattleTargets, c.targets - 3);
    EXPECT_FALSE(st.InBattle);
    EXPECT_EQ(combat(), nullptr);
    EXPECT_NE(screen("地图"), nullptr);
    EXPECT_EQ(sounds().back(), path("\\date\\backmusic\\fail.mp3"));
  }
}

// The loss may take the health below 1; the survivor dies at the clock's first tick after the
// battle, not during its message.
TEST_F(CombatTest, ADeathAfterALostBattleWaitsForTheBattleToEnd) {
  s().Health = 20;
  fight("市中心", 50);
  host.answers = {{Answer::Ok, 3000}};  // the clock ticks six times meanwhile
  host.advance(7000);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(s().Health, -9);
  EXPECT_FALSE(s().InBattle);
  EXPECT_NE(screen("地图"), nullptr);
  host.advance(500);
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(lastBox().text, "小明你死了！");
  EXPECT_NE(screen("登录"), nullptr);
  EXPECT_EQ(screen("地图"), nullptr);
}

// A death while the result is being read ends that game: the battle's ending must not bring the
// map up over the title, nor carry anything into the next game.
TEST_F(CombatTest, ADeathWhileTheResultBoxIsOpenChangesNothingInTheNextGame) {
  fight("市中心", 50);
  host.answers = {{Answer::Ok, 3000}};
  host.whileBoxOpen = [&](const HeadlessHost::Box& b) {
    if (b.text.starts_with("恭喜你击退了怪物！")) {
      s().InBattle = false;
      s().Health = 0;
    }
  };
  hits(6);
  host.whileBoxOpen = nullptr;
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(lastBox().text, "小明你死了！");
  EXPECT_NE(screen("登录"), nullptr);
  EXPECT_EQ(screen("地图"), nullptr);
  EXPECT_EQ(combat(), nullptr);
  for (const auto& line : host.screenLog) EXPECT_NE(line, "load 地图");

  host.inputs = {"小红"};
  click("登录", "Label1");
  host.advance(800);
  ASSERT_NE(screen("营地"), nullptr);
  EXPECT_EQ(screen("地图"), nullptr);
  EXPECT_FALSE(s().InBattle);
  EXPECT_EQ(s().PlayerName, "小红");
  EXPECT_EQ(s().Health, 1000);
  EXPECT_EQ(s().KillCount, 0);
  EXPECT_EQ(s().Gold, 0);
}

}  // namespace
}  // namespace thl::test
