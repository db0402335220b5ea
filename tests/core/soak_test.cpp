// The whole game played at random. A seeded player plays on the test host for many game days:
// every screen's buttons, explorations, battles won and lost, eating and using what the bag holds,
// purchases, hand-ins, sleep, the console with odd numbers and names, saves and loads, deaths and
// new games, and boxes answered at once or after the clock has run on for a while. After every step
// the rules that always hold are checked, and every two game days a save read back must give the
// same state. A broken rule stops the seed and names it; the seed replays the game exactly:
//   THL_SOAK_SEED=<seed> THL_SOAK_DAYS=<days> thl_core_tests --gtest_filter='Soak*'
// THL_SOAK_DAYS alone raises the game days of every seed of the list, for a longer run by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "camp/camp_screen.h"
#include "camp/tasks.h"
#include "clock/clock_screen.h"
#include "console/console_screen.h"
#include "fixture.h"
#include "frontend/title_screen.h"
#include "player/food_boxes.h"
#include "player/items.h"
#include "player/player_screen.h"
#include "state/names.h"
#include "state/saves.h"

namespace thl::test {
namespace {

// The seeds CI plays, and the game days each of them plays there.
constexpr std::uint64_t kSeeds[] = {1, 2, 3, 4};
constexpr int kDaysPerSeed = 51;

int envInt(const char* name, int otherwise) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::atoi(v) : otherwise;
}

// The screens of a running game, one of which is always the one the player is on.
constexpr const char* kGameScreens[] = {"营地", "地图", "玩家", "设置", "杀怪", "睡觉"};

// Names the player types: good ones, one too long, ones the save cannot hold, a cancel.
const char* const kNames[] = {"小明",
                              "一二三四五六七八",
                              "一二三四五六七八九",
                              "",
                              "say\"hi\"",
                              "😀",
                              "A",
                              " 空 格 ",
                              "林小雨",
                              "一二三四五六七八九十一二三四五六七八九十"};

class RandomPlayer {
 public:
  RandomPlayer(std::uint64_t seed, fs::path dir) : rng_(seed), dir_(std::move(dir)) {
    startProgram();
  }
  ~RandomPlayer() { stopProgram(); }
  RandomPlayer(const RandomPlayer&) = delete;
  RandomPlayer& operator=(const RandomPlayer&) = delete;

  // Plays until `days` game days have passed, or until a rule breaks: then says which, and where.
  std::string play(int days);

  int daysPlayed() const { return days_; }
  long long steps() const { return step_; }
  // How often each thing the player can do happened, for the record of the run.
  const std::map<std::string, int>& tally() const { return tally_; }

 private:
  // A control the player can use now, and how.
  enum class Use { Click, DblClick, Row, DblRow, Toggle, Type, Close };
  struct Choice {
    Control* control;
    Use use;
    double weight;
  };

  void startProgram();
  void stopProgram();
  std::uint64_t below(std::uint64_t n) { return rng_() % n; }
  bool chance(double p) { return static_cast<double>(rng_() >> 11) * 0x1p-53 < p; }
  long long replyDelay();
  void reply(const HeadlessHost::Box& box);
  std::vector<Choice> choices();
  double weightOf(const Screen& screen, const Control& control) const;
  void act(const Choice& c);
  void typeInto(Control& box);
  std::string typedNumber(long long v);
  long long wait();

  void record();
  std::string check();
  std::string checkScreens();
  std::string checkClock();
  std::string checkValues();
  std::string checkBag();
  std::string checkTasks();
  std::string checkBoxes();
  std::string checkSameGame();
  std::string checkConsoleWrite() { return consoleBroken_; }
  std::string writtenAsTyped();
  std::string saveAndReadBack();
  // Whether the player could save now: a game runs, no battle, the settings a click away or open.
  bool savable() const;

  std::mt19937_64 rng_;  // the player's own: the game draws from its own generator
  fs::path dir_;
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Game> game_;

  long long step_ = 0;
  int days_ = 0;
  std::map<std::string, int> tally_;
  int nextRoundTrip_ = 2;
  std::string action_;              // what the player did in this step
  std::deque<std::string> recent_;  // the last steps, told with a failure
  bool consoleWrote_ = false;       // the console wrote the values back in this step
  bool verifyWrite_ = false;        // a write back is running: look at what it wrote when it ends
  std::string consoleBroken_;       // what the write back got wrong
  long long waited_ = 0;            // how long the step waited after its action

  // What the player typed into the console's boxes: the text, and the value or name it stands for.
  struct Typed {
    std::string text;
    std::string value;
  };
  std::map<Control*, Typed> typed_;
  std::vector<std::pair<Control*, std::string>> written_;  // checked after a write back
  long long lastDay_ = 0;  // the step at which the last game day passed

  // The state at the end of the last step, to follow a game from step to step.
  struct Seen {
    bool running = false;
    GameState state;
    long long exploreOffset = 0;  // ExploreCount less the explorations of the four places
  } seen_;
};

void RandomPlayer::startProgram() {
  host_ = std::make_unique<HeadlessHost>();
  game_ = std::make_unique<Game>(*host_, dir_);
  registerScreens(*game_);
  host_->whileBoxOpen = [this](const HeadlessHost::Box& b) { reply(b); };
  game_->start();
}

void RandomPlayer::stopProgram() {
  game_.reset();
  host_.reset();
}

// Most boxes are answered at once; some after a while, with the game's timers running meanwhile.
long long RandomPlayer::replyDelay() {
  if (chance(0.85)) return 0;
  if (chance(0.7)) return static_cast<long long>(below(3000));
  return 3000 + static_cast<long long>(below(27000));
}

void RandomPlayer::reply(const HeadlessHost::Box& box) {
  // The console tells of a refused name once every value is written, before time goes on.
  if (verifyWrite_) {
    consoleBroken_ = writtenAsTyped();
    verifyWrite_ = false;
  }
  const long long delay = replyDelay();
  if (box.input) {
    host_->inputs.push_front({kNames[below(std::size(kNames))], delay});
  } else if (box.buttons == Buttons::Ok) {
    host_->answers.push_front({Answer::Ok, delay});
  } else {
    host_->answers.push_front({chance(0.6) ? Answer::Yes : Answer::No, delay});
  }
}

// How often the player picks a control, against 1 for most: enough exploring, sleeping and
// fighting for the days to pass, the eyes whenever they can be clicked, more often what the panel
// in front of them offers (buying, handing in), seldom leaving the game or the program.
double RandomPlayer::weightOf(const Screen& screen, const Control& control) const {
  const std::string& s = screen.name();
  const std::string& c = control.name();
  if (control.parent() != nullptr) return 8;
  if (s == "登录") return c == "Label3" ? 0.02 : c == "Image1" ? 20 : 2;
  if (s == "营地")
    return c == "Label4"   ? 4
           : c == "Label3" ? (SleepTime(game_->state.Hour) ? 8 : 0.5)
           : c == "Label5" ? 2
                           : 1;
  if (s == "玩家") return c == "List1" || c == "List2" ? 3 : 1;
  if (s == "地图")
    return c == "Image4" || c == "Image5" || c == "Image6" || c == "Image9" ? 3
           : c == "Command1"                                                ? 0.5
                                                                            : 1;
  if (s == "杀怪") return 12;
  if (s == "设置") return c == "Command2" ? 0.3 : c == "Command3" ? 2 : 1;
  if (s == "控制台")
    return control.kind() == ControlKind::TextBox ? 0.3 : c == "Command2" ? 2 : 0.5;
  return 1;
}

std::vector<RandomPlayer::Choice> RandomPlayer::choices() {
  std::vector<Choice> out;
  for (Screen* screen : game_->loadedScreens()) {
    if (!screen->visible()) continue;
    for (const auto& owned : screen->controls()) {
      Control* c = owned.get();
      if (!c->clickable()) continue;
      const double w = weightOf(*screen, *c);
      switch (c->kind()) {
        case ControlKind::TextBox:
          if (!c->readOnly() && screen->name() == ConsoleScreen::kName)
            out.push_back({c, Use::Type, w});
          break;
        case ControlKind::ListBox:
          if (c->onClick) out.push_back({c, Use::Row, w});
          if (c->onDblClick) out.push_back({c, Use::DblRow, 2 * w});
          break;
        case ControlKind::CheckBox:
          out.push_back({c, Use::Toggle, w});
          break;
        default:
          if (c->onClick) out.push_back({c, Use::Click, w});
          if (c->onDblClick) out.push_back({c, Use::DblClick, w});
          break;
      }
    }
    if (screen->closeAction() == CloseAction::Handler)
      out.push_back({screen->controls().front().get(), Use::Close, 0.3});
  }
  return out;
}

// A number the console reads back as v, typed one of the ways a player might.
std::string RandomPlayer::typedNumber(long long v) {
  const std::string n = num(v);
  switch (below(8)) {
    case 0:
      return " " + n;
    case 1:
      return n + "件";
    case 2:
      return v >= 0 ? "+" + n : n;
    case 3:
      return n + ".4";
    case 4:
      return n + "e0";
    case 5:
      return v % 2 == 0 ? n + ".5" : n + ".0";  // halves go to the even neighbour
    case 6:
      return n + "0e-1";
    default:
      return n;
  }
}

// Types into a console box a value inside what play can reach, or a name; the clock digits all
// four at once, as a time of day.
void RandomPlayer::typeInto(Control& box) {
  auto& console = *game_->find<ConsoleScreen>(ConsoleScreen::kName);
  auto put = [&](Control& b, const std::string& text, const std::string& value) {
    b.setTextFromUser(text);
    typed_[&b] = {text, value};
  };
  if (&box == &console.Text10 || &box == &console.Text11 || &box == &console.Text12 ||
      &box == &console.Text13) {
    const auto hour = static_cast<long long>(below(24));
    const auto minute = static_cast<long long>(below(60));
    put(console.Text10, typedNumber(hour / 10), num(hour / 10));
    put(console.Text11, typedNumber(hour % 10), num(hour % 10));
    put(console.Text12, typedNumber(minute / 10), num(minute / 10));
    put(console.Text13, typedNumber(minute % 10), num(minute % 10));
    return;
  }
  if (&box == &console.Text19) {
    const std::string name = kNames[below(std::size(kNames))];
    put(box, name, name);
    return;
  }
  struct Range {
    Control* box;
    long long lo, hi;
  } ranges[] = {
      {&console.Text1, -50, 1000}, {&console.Text2, -50, 1000}, {&console.Text3, -5, 1000},
      {&console.Text4, 1, 100},    {&console.Text5, 0, 100000}, {&console.Text6, 1, 40},
      {&console.Text7, 0, 500},    {&console.Text8, 0, 5000},   {&console.Text9, 1, 400},
      {&console.Text14, 1, 50},    {&console.Text15, 0, 2000},  {&console.Text16, 1, 10},
      {&console.Text17, 0, 500},   {&console.Text18, 0, 500}};
  for (const Range& r : ranges) {
    if (r.box != &box) continue;
    const long long v =
        r.lo + static_cast<long long>(below(static_cast<std::uint64_t>(r.hi - r.lo + 1)));
    put(box, typedNumber(v), num(v));
  }
}

void RandomPlayer::act(const Choice& c) {
  Control& control = *c.control;
  Screen& screen = control.screen();
  action_ = screen.name() + " " + control.name();
  switch (c.use) {
    case Use::Click:
      if (screen.name() == "控制台" && control.name() == "Command2") {
        // What the write back must put into the state: the boxes still holding what was typed.
        written_.clear();
        for (const auto& [box, typed] : typed_)
          if (box->text() == typed.text) written_.emplace_back(box, typed.value);
        consoleWrote_ = true;
        verifyWrite_ = true;
      }
      control.click();
      if (verifyWrite_) consoleBroken_ = writtenAsTyped();
      verifyWrite_ = false;
      if (action_ == "登录 Label2" && !control.enabled()) ++tally_["games loaded"];
      break;
    case Use::DblClick:
      action_ += " double click";
      control.dblClick();
      break;
    case Use::Row:
    case Use::DblRow: {
      const auto rows = control.rows().size();
      const int row = rows == 0 || chance(0.1) ? -1 : static_cast<int>(below(rows));
      action_ += (c.use == Use::Row ? " row " : " double click row ") + num(row);
      if (c.use == Use::Row)
        control.clickRow(row);
      else
        control.dblClickRow(row);
      break;
    }
    case Use::Toggle:
      control.toggle();
      break;
    case Use::Type:
      typeInto(control);
      action_ += " typed " + control.text();
      break;
    case Use::Close:
      action_ = screen.name() + " closed";
      game_->runHandler(screen, [&screen] { screen.closeRequested(); });
      break;
  }
}

// How long the player waits after an action: mostly a moment, sometimes a good while.
long long RandomPlayer::wait() {
  if (chance(0.6)) return static_cast<long long>(below(1000));
  if (chance(0.75)) return 1000 + static_cast<long long>(below(9000));
  return 10000 + static_cast<long long>(below(110000));
}

std::string RandomPlayer::play(int days) {
  while (days_ < days) {
    ++step_;
    host_->boxes.clear();
    host_->media.clear();
    host_->screenLog.clear();
    action_ = "waits";
    consoleWrote_ = false;
    consoleBroken_.clear();
    if (game_->find(ConsoleScreen::kName) == nullptr) typed_.clear();
    // Now and then the game's next draw is one of the two ends of [0, 1).
    if (chance(0.02)) host_->randoms.push_back(chance(0.5) ? 0.0 : std::nextafter(1.0, 0.0));
    const std::vector<Choice> options = choices();
    double total = 0;
    for (const Choice& c : options) total += c.weight;
    if (!options.empty() && !chance(0.1)) {
      double at = static_cast<double>(rng_() >> 11) * 0x1p-53 * total;
      for (const Choice& c : options) {
        at -= c.weight;
        if (at < 0) {
          act(c);
          break;
        }
      }
    }
    if (host_->quitRequested) {
      // 退出游戏 ends the program; the player starts it again, and the saved game is still there.
      stopProgram();
      startProgram();
      action_ += ", the program started again";
    }
    waited_ = wait();
    host_->advance(waited_);
    recent_.push_back(num(step_) + ": " + action_ + ", then " + num(waited_) + " ms");
    if (recent_.size() > 12) recent_.pop_front();
    const int daysBefore = days_;
    std::string broken = check();
    if (broken.empty() && days_ >= nextRoundTrip_ && savable()) {
      nextRoundTrip_ += 2;
      broken = saveAndReadBack();
    }
    record();
    if (days_ != daysBefore) lastDay_ = step_;
    if (broken.empty() && step_ - lastDay_ > 50000) broken = "no game day passed in 50000 steps";
    if (!broken.empty()) {
      std::ostringstream out;
      out << broken << "\n  at step " << step_ << ", game day " << days_ << ", after:";
      for (const auto& r : recent_) out << "\n    " << r;
      return out.str();
    }
  }
  return "";
}

// Counts what the step did, by the screens it loaded and the boxes it showed.
void RandomPlayer::record() {
  for (const auto& entry : host_->screenLog) {
    if (entry == "load 时间") ++tally_["games"];
    if (entry == "load 睡觉") ++tally_["sleeps"];
    // A console that went away takes what was typed into it along.
    if (entry.ends_with(" 控制台")) typed_.clear();
  }
  static const std::pair<const char*, const char*> told[] = {
      {"探索 ", "explorations asked"},
      {"你一无所获", "nothing found"},
      {"恭喜你获得了", "foods found"},
      {"你在搜索", "monsters met"},
      {"恭喜你击退了怪物", "battles won"},
      {"你未能将怪物击退", "battles lost"},
      {"你花了", "purchases"},
      {"完成了*", "tasks handed in"},
      {"升级将消耗", "level-ups asked"},
      {"你使用", "props used"},
      {"你行动了一整天", "nights awake"},
      {"游戏保存成功", "saves from the settings"}};
  for (const auto& b : host_->boxes) {
    if (b.text.ends_with("你死了！")) ++tally_["deaths"];
    for (const auto& [start, what] : told)
      if (b.text.starts_with(start)) ++tally_[what];
  }
  if (consoleWrote_) ++tally_["console writes"];
}

std::string RandomPlayer::check() {
  using Part = std::string (RandomPlayer::*)();
  for (Part part :
       {&RandomPlayer::checkBoxes, &RandomPlayer::checkScreens, &RandomPlayer::checkClock,
        &RandomPlayer::checkValues, &RandomPlayer::checkBag, &RandomPlayer::checkTasks,
        &RandomPlayer::checkConsoleWrite, &RandomPlayer::checkSameGame}) {
    std::string broken = (this->*part)();
    if (!broken.empty()) return broken;
  }
  // A survivor without health dies at the clock's next tick, unless a battle is on.
  auto* clock = game_->find<ClockScreen>(ClockScreen::kName);
  if (clock != nullptr && clock->Timer1.enabled() && game_->state.Health < 1 &&
      !game_->state.InBattle) {
    host_->advance(500);
    if (game_->find(TitleScreen::kName) == nullptr || game_->find(ClockScreen::kName) != nullptr)
      return "health " + num(game_->state.Health) + " for a whole tick, and no death";
    seen_.running = false;
  }
  return "";
}

// Every box the game showed: no error but those the player brought on.
std::string RandomPlayer::checkBoxes() {
  static const std::set<std::string> allowed = {NameMessage(NameProblem::TooLong),
                                                NameMessage(NameProblem::CannotSave),
                                                "暂未开放，敬请期待。", "未发现存档！"};
  for (const auto& b : host_->boxes)
    if (b.title == "错误" && !allowed.contains(b.text)) return "an error box: " + b.text;
  return "";
}

std::string RandomPlayer::checkScreens() {
  const Game& g = *game_;
  const GameState& s = g.state;
  const bool title = g.find(TitleScreen::kName) != nullptr;
  const Screen* clock = g.find(ClockScreen::kName);
  if (title == (clock != nullptr))
    return title ? "the title and the clock both loaded" : "neither the title nor the clock loaded";
  if (g.find("帮助") != nullptr) return "the help screen is loaded";
  std::vector<std::string> on;
  for (const char* name : kGameScreens)
    if (g.find(name) != nullptr) on.push_back(name);
  if (s.InBattle != (g.find("杀怪") != nullptr)) return "InBattle does not match the combat screen";
  if (title) {
    auto* t = g.find<TitleScreen>(TitleScreen::kName);
    if (!on.empty()) return on.front() + " loaded with the title screen";
    if (g.find(ConsoleScreen::kName) != nullptr)
      return "the console is loaded with the title screen";
    if (!t->visible()) return "the title screen is not shown";
    if (!t->Label1.enabled() && !t->Timer2.enabled()) return "a game chosen but never started";
    return "";
  }
  if (clock->visible()) return "the clock is shown";
  if (on.size() != 1) {
    std::string names;
    for (const auto& n : on) names += " " + n;
    return "the game shows" + (names.empty() ? std::string(" nothing") : names);
  }
  const Screen* current = g.find(on.front());
  if (!current->visible()) return on.front() + " is not shown";
  if (on.front() == "营地" || on.front() == "地图" || on.front() == "玩家") {
    if (s.ReturnScreen != on.front())
      return on.front() + " shown with ReturnScreen " + s.ReturnScreen;
  }
  if (on.front() == "设置" && s.ReturnScreen != "营地" && s.ReturnScreen != "地图" &&
      s.ReturnScreen != "玩家")
    return "the settings with ReturnScreen " + s.ReturnScreen;
  auto* c = g.find<ClockScreen>(ClockScreen::kName);
  const bool paused = on.front() == "设置";
  for (const Timer* t : {&c->Timer1, &c->Timer2, &c->Timer3})
    if (t->enabled() == paused)
      return "clock " + t->name() + (paused ? " runs in the pause" : " stopped");
  if (auto* camp = g.find<CampScreen>(CampScreen::kName)) {
    int shown = 0;
    for (const Control* f : {&camp->Frame1, &camp->Frame2, &camp->Frame3, &camp->Frame4})
      shown += f->visible();
    if (shown != 1) return "the camp shows " + num(shown) + " panels";
  }
  return "";
}

// Once the clock has ticked after the last action, its digits are a time of day. A sleep moves the
// hour on each second up to its last, so its clock is looked at from the next step on.
std::string RandomPlayer::checkClock() {
  const auto* clock = game_->find<ClockScreen>(ClockScreen::kName);
  const auto& log = host_->screenLog;
  if (clock == nullptr || !clock->Timer1.enabled() || waited_ < 500 ||
      game_->find("睡觉") != nullptr ||
      std::find(log.begin(), log.end(), "unload 睡觉") != log.end())
    return "";
  const GameState& s = game_->state;
  const std::string t =
      num(s.HourTens) + num(s.HourUnits) + ":" + num(s.MinuteTens) + num(s.MinuteUnits);
  if (s.MinuteUnits < 0 || s.MinuteUnits > 9 || s.MinuteTens < 0 || s.MinuteTens > 5 ||
      s.HourUnits < 0 || s.HourUnits > 9 || s.HourTens < 0 || s.HourTens * 10 + s.HourUnits > 23)
    return "the clock reads " + t;
  if (s.Hour != s.HourTens * 10 + s.HourUnits || s.Minute != s.MinuteTens * 10 + s.MinuteUnits)
    return "Hour and Minute " + num(s.Hour) + ":" + num(s.Minute) + " at " + t;
  return "";
}

// The values no rule lets go below their first value or past their limits.
std::string RandomPlayer::checkValues() {
  const GameState& s = game_->state;
  if (s.Hunger > 1000 || s.Thirst > 1000)
    return "needs " + num(s.Hunger) + "/" + num(s.Thirst) + " past 1000";
  // Health passes 1000 only by what one regain or one sleep adds, until the next needs round.
  if (s.Health > 1010 + std::max<int>(s.Power, 0)) return "health " + num(s.Health);
  if (game_->find(PlayerScreen::kName) != nullptr && waited_ >= 200 &&
      (s.Hunger < -1 || s.Thirst < -1))
    return "the player screen left needs at " + num(s.Hunger) + "/" + num(s.Thirst);
  struct Floor {
    const char* name;
    long long value, floor;
  } floors[] = {{"Gold", s.Gold, 0},
                {"Exp", s.Exp, 0},
                {"Level", s.Level, 1},
                {"CampLevel", s.CampLevel, 1},
                {"Survivors", s.Survivors, 0},
                {"Materials", s.Materials, 0},
                {"KillCount", s.KillCount, 0},
                {"ExploreCount", s.ExploreCount, 0},
                {"Day", s.Day, 1},
                {"Power", s.Power, 1},
                {"Luck", s.Luck, 1},
                {"BattleSeconds", s.BattleSeconds, 0},
                {"BattleTargets", s.BattleTargets, 0}};
  for (const Floor& f : floors)
    if (f.value < f.floor) return std::string(f.name) + " fell to " + num(f.value);
  for (std::size_t i = 0; i < 4; ++i)
    if (s.PlaceExplores[i] < 0)
      return "PlaceExplores " + num(static_cast<long long>(i)) + " negative";
  if (s.PlaceExplores[4] != 0) return "the fifth place was explored";
  if (s.CampDurability != 1000 || s.Concealment != 0)
    return "the camp's durability or concealment changed";
  if (s.InBattle && (s.BattleSeconds > 7 || s.BattleTargets > 8))
    return "a battle of " + num(s.BattleTargets) + " in " + num(s.BattleSeconds) + " s";
  if (game_->find(ClockScreen::kName) != nullptr && s.FoodCount < 1) return "a game without foods";
  return "";
}

// Both bags: counts within 0..32,767, every entry one the game can give, with its own values.
std::string RandomPlayer::checkBag() {
  const GameState& s = game_->state;
  if (s.BagFoodCount < 0 || s.BagItemCount < 0) return "a negative bag count";
  const auto foods = static_cast<std::size_t>(s.BagFoodCount.value());
  const auto props = static_cast<std::size_t>(s.BagItemCount.value());
  if (s.BagFoodName.size() < foods || s.BagFoodHunger.size() < foods ||
      s.BagFoodThirst.size() < foods)
    return "the food lists are shorter than the count " + num(s.BagFoodCount);
  if (s.BagItemName.size() < props || s.BagItemInfo.size() < props)
    return "the prop lists are shorter than the count " + num(s.BagItemCount);
  for (std::size_t i = 0; i < props; ++i) {
    bool known = false;
    for (std::size_t k = 0; k < s.ItemName.size() && !known; ++k)
      known = s.ItemName[k] == s.BagItemName[i] && s.ItemInfo[k] == s.BagItemInfo[i];
    if (!known) return "prop " + num(static_cast<long long>(i)) + " is " + s.BagItemName[i];
  }
  for (std::size_t i = 0; i < foods; ++i) {
    const std::string& name = s.BagFoodName[i];
    bool known = false;
    for (FoodGrade g : {FoodGrade::Fine, FoodGrade::Excellent, FoodGrade::Good}) {
      const std::string mark = GradeMark(g);
      if (!name.starts_with(mark)) continue;
      for (std::size_t r = 1; r < s.FoodName.size() && !known; ++r)
        known = mark + s.FoodName[r] == name &&
                ScaledGain(s.FoodHunger[r], g) == s.BagFoodHunger[i] &&
                ScaledGain(s.FoodThirst[r], g) == s.BagFoodThirst[i];
    }
    if (!known)
      return "food " + num(static_cast<long long>(i)) + " is " + name + " " +
             num(s.BagFoodHunger[i]) + "/" + num(s.BagFoodThirst[i]);
  }
  // The player screen's lists show the bag, row for row.
  if (const auto* p = game_->find<PlayerScreen>(PlayerScreen::kName)) {
    for (auto [list, count, names] : {std::tuple{&p->List1, foods, &s.BagFoodName},
                                      std::tuple{&p->List2, props, &s.BagItemName}}) {
      const auto& rows = list->rows();
      for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] != (i < count ? (*names)[i] : std::string()))
          return list->name() + " row " + num(static_cast<long long>(i)) + " shows " + rows[i];
      if (rows.size() < count) return list->name() + " shows fewer rows than the bag holds";
    }
  }
  return "";
}

std::string RandomPlayer::checkTasks() {
  const GameState& s = game_->state;
  if (s.TaskDone.size() != 11 || s.TaskOpen.size() != 11 || s.TaskNeed.size() != 11)
    return "the task lists are not 11 long";
  for (std::size_t i = 0; i < 11; ++i) {
    if (s.TaskDone[i] && !s.TaskOpen[i])
      return "task " + num(static_cast<long long>(i)) + " done but never open";
    if (i > 0 && i < 7 && s.TaskOpen[i] && !s.TaskDone[i - 1])
      return "main task " + num(static_cast<long long>(i)) +
             " open before the one before it was done";
  }
  if (!s.TaskNeed[7].starts_with("0,0,0,0,0,0,")) return "the daily task needs " + s.TaskNeed[7];
  // A box's tag names a task the box may show: open, not done, of its kind.
  if (const auto* camp = game_->find<CampScreen>(CampScreen::kName)) {
    for (const Control* box : {&camp->Text4, &camp->Text5, &camp->Text6}) {
      if (box->tag().empty()) continue;
      const auto t = static_cast<std::size_t>(std::atoi(box->tag().c_str()));
      const char* kind = box == &camp->Text4 ? "[主线任务" : "[支线任务";
      if (t >= 11 || !s.TaskOpen[t] || s.TaskDone[t] || !s.TaskTitle[t].starts_with(kind))
        return box->name() + " holds task " + box->tag();
    }
    if (!camp->Text5.tag().empty() && camp->Text5.tag() == camp->Text6.tag())
      return "both side boxes hold task " + camp->Text5.tag();
  }
  return "";
}

// Right after a write back, each value the player typed is the value it reads.
std::string RandomPlayer::writtenAsTyped() {
  const GameState& s = game_->state;
  for (const auto& [box, expected] : written_) {
    const std::string& n = box->name();
    std::string got;
    if (n == "Text19") {
      if (CheckName(expected) == NameProblem::CannotSave) continue;  // refused, with a box
      got = s.PlayerName;
    } else {
      const std::map<std::string, long long> values = {
          {"Text1", s.Hunger},     {"Text2", s.Thirst},        {"Text3", s.Health},
          {"Text4", s.Luck},       {"Text5", s.Gold},          {"Text6", s.Power},
          {"Text7", s.KillCount},  {"Text8", s.Exp},           {"Text9", s.Day},
          {"Text14", s.Level},     {"Text15", s.ExploreCount}, {"Text16", s.CampLevel},
          {"Text17", s.Survivors}, {"Text18", s.Materials},    {"Text10", s.HourTens},
          {"Text11", s.HourUnits}, {"Text12", s.MinuteTens},   {"Text13", s.MinuteUnits}};
      got = num(values.at(n));
    }
    if (got != expected) return "the console wrote " + got + " for " + n + " typed as " + expected;
  }
  return "";
}

// From one step to the next of the same game, the counters only grow, and every exploration is
// counted for its place.
std::string RandomPlayer::checkSameGame() {
  const GameState& s = game_->state;
  const bool running = game_->find(ClockScreen::kName) != nullptr;
  long long placed = 0;
  for (std::size_t i = 0; i < 4; ++i) placed += s.PlaceExplores[i];
  const long long offset = s.ExploreCount - placed;
  if (running && seen_.running && !consoleWrote_) {
    const GameState& was = seen_.state;
    const std::pair<const char*, bool> grows[] = {
        {"ExploreCount", s.ExploreCount >= was.ExploreCount},
        {"KillCount", s.KillCount >= was.KillCount},
        {"Day", s.Day >= was.Day},
        {"Level", s.Level >= was.Level},
        {"Power", s.Power >= was.Power},
        {"Luck", s.Luck >= was.Luck},
        {"CampLevel", s.CampLevel >= was.CampLevel},
        {"Survivors", s.Survivors >= was.Survivors}};
    for (const auto& [name, ok] : grows)
      if (!ok) return std::string(name) + " went down";
    for (std::size_t i = 0; i < 4; ++i)
      if (s.PlaceExplores[i] < was.PlaceExplores[i]) return "PlaceExplores went down";
    if (offset != seen_.exploreOffset) return "an exploration not counted for its place";
    days_ += s.Day - was.Day;
  }
  seen_.running = running;
  seen_.state = s;
  seen_.exploreOffset = offset;
  return "";
}

bool RandomPlayer::savable() const {
  if (game_->state.InBattle) return false;
  for (const char* name : {"营地", "地图", "玩家", "设置"})
    if (game_->find(name) != nullptr) return true;
  return false;
}

// A save read back gives the state that was saved.
std::string RandomPlayer::saveAndReadBack() {
  ++tally_["saves read back"];
  std::string error;
  if (WriteSave(*game_, &error) != SaveResult::Saved) return "the save failed: " + error;
  GameState back;
  BuildItems(back);
  BuildTasks(back);
  Empet(back);
  if (!ReadSave(*game_, back, &error)) return "the save does not read back: " + error;
  if (saved(back) != saved(game_->state))
    return "the save read back differs:\n    saved " + saved(game_->state) + "\n    read  " +
           saved(back);
  return "";
}

// A program folder of its own, with the food table the game ships with.
class Soak : public ::testing::Test {
 protected:
  Soak() {
    dir = freshProgramFolder("soak");
    fs::create_directories(dir / "date/game");
    fs::copy_file(fs::path(THL_APP_DIR) / "date/game/eatting.qrsv", dir / "date/game/eatting.qrsv");
  }
  ~Soak() override { fs::remove_all(dir); }

  void playSeed(std::uint64_t seed, int days) {
    RandomPlayer player(seed, dir);
    const std::string broken = player.play(days);
    EXPECT_EQ(broken, "") << "seed " << seed
                          << " broke a rule. Replay it with\n  THL_SOAK_SEED=" << seed
                          << " THL_SOAK_DAYS=" << days << " thl_core_tests --gtest_filter='Soak.*'";
    std::cout << "seed " << seed << ": " << player.daysPlayed() << " game days in "
              << player.steps() << " steps;";
    for (const auto& [what, n] : player.tally()) std::cout << " " << n << " " << what << ",";
    std::cout << "\n";
  }

  fs::path dir;
};

TEST_F(Soak, RandomPlayKeepsEveryRule) {
  const int days = envInt("THL_SOAK_DAYS", kDaysPerSeed);
  if (const int seed = envInt("THL_SOAK_SEED", 0); seed != 0) {
    playSeed(static_cast<std::uint64_t>(seed), days);
    return;
  }
  for (std::uint64_t seed : kSeeds) {
    playSeed(seed, days);
    fs::remove_all(dir / "memories");
    fs::create_directories(dir / "memories");
  }
}

}  // namespace
}  // namespace thl::test
