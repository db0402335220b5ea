// The game's benchmark: every figure beside its floor, the same work done the barest way the
// machine allows, as the median and range of interleaved rounds (game, then floor, round after
// round, so that a machine busy with other work slows both alike). Processor time, wakeups and
// resident memory rather than wall time, which other work on the machine moves far more.
//   start-up      the game to the title's first pixels, against a bare window showing the same
//                 picture; and to the finished title (its texts drawn), against a bare window
//                 showing the same picture and texts in the same faces
//   idle          each screen a player rests on, sound off and on, against bare windows of the
//                 same size with the same pictures, texts (in the same faces, each changing as
//                 often as the game changed it), lists and timers (the same intervals in the
//                 same phases: the game's screens start theirs at different moments), and the
//                 same music through SDL_mixer's streaming player when the sound is on
//   player screen shown with a full bag, a food eaten, scrolled to the end, in the game's own
//                 style, against a bare window showing the same picture with QListViews over
//                 QStringListModels of the same rows, in the same style
//   files         a save of a full bag, its load and the largest food table, against the same file
//                 calls with no text work (or, for reading, with the system's GBK converter)
//   game day      a day at the camp in virtual time, against the same timers with empty handlers
// THL_BENCH_ROUNDS (default 5) and THL_BENCH_IDLE_SECONDS change the rounds and the span of each
// idle measure (by default 20 s for the rows with a processor-time target, 5 s for the others: a
// resting screen costs about 2 ms of processor time a second, so 5 s of it is some 40 wakeups,
// and one stray disturbance of the machine moves such a round by a third); THL_BENCH_ONLY (start,
// idle, player, files, with commas) measures only those parts.
//
// The Qt programs run on the display in DISPLAY; without one the benchmark runs itself again
// under xvfb-run when it is installed, and on Qt's offscreen platform otherwise.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "camp/tasks.h"
#include "data_bench.h"
#include "platform/game.h"
#include "platform/headless_host.h"
#include "player/items.h"
#include "state/saves.h"
#include "stats.h"
#include "world_bench.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using thl::bench::median;

struct Run {
  double shownMs = -1;                   // from the start of the process to its "shown" line
  std::map<std::string, double> values;  // "cpu 0.001" and the like
  std::vector<std::vector<std::string>> described;  // every other line, split at blanks
};

// Starts a program, reads its standard output to its end and waits for it.
Run runChild(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start " + args[0]);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Run run;
  std::string line;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
    for (ssize_t k = 0; k < n; ++k) {
      const char c = buffer[k];
      if (c != '\n') {
        line += c;
        continue;
      }
      if (line == "shown") {
        run.shownMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      } else {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (words.size() == 2 && words[0] != "timer" && words[0] != "music")
          run.values[words[0]] = std::atof(words[1].c_str());
        else if (!words.empty())
          run.described.push_back(words);
      }
      line.clear();
    }
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
  return run;
}

double value(const Run& run, const std::string& key) {
  auto it = run.values.find(key);
  if (it == run.values.end()) throw std::runtime_error("no figure \"" + key + "\" was reported");
  return it->second;
}

// A figure of the game and of its floor, round by round.
struct Pair {
  std::vector<double> game, floor;
  void add(double g, double f) {
    game.push_back(g);
    floor.push_back(f);
  }
  std::vector<double> ratios() const {
    std::vector<double> r;
    for (std::size_t i = 0; i < game.size(); ++i)
      r.push_back(floor[i] > 0 ? game[i] / floor[i] : 0);
    return r;
  }
};

std::string range(const std::vector<double>& v, const char* format) {
  if (v.empty()) return "";
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  char text[64];
  std::snprintf(text, sizeof text, format, *lo, *hi);
  return text;
}

int missed = 0;

void header(const char* title) {
  std::printf("\n%s\n%-46s %15s %15s %22s  %s\n", title, "figure", "game", "floor", "ratio (range)",
              "target");
}

// One row: medians of game and floor, the median ratio with its range, and the target the ratio
// must meet (none when maxRatio is 0).
void row(const std::string& what, const Pair& p, const char* unit, double maxRatio,
         const char* target = nullptr) {
  const double ratio = median(p.ratios());
  char g[32], f[32];
  std::snprintf(g, sizeof g, "%.3f %s", median(p.game), unit);
  std::snprintf(f, sizeof f, "%.3f %s", median(p.floor), unit);
  const std::string r = [&] {
    char t[64];
    std::snprintf(t, sizeof t, "%.2f %s", ratio, range(p.ratios(), "(%.2f-%.2f)").c_str());
    return std::string(t);
  }();
  std::string verdict;
  if (maxRatio > 0) {
    const bool ok = ratio <= maxRatio;
    missed += !ok;
    char t[64];
    std::snprintf(t, sizeof t, "%s %s",
                  target ? target : ("<= " + std::to_string(maxRatio).substr(0, 4)).c_str(),
                  ok ? "ok" : "MISSED");
    verdict = t;
  }
  std::printf("%-46s %15s %15s %22s  %s\n", what.c_str(), g, f, r.c_str(), verdict.c_str());
}

// A row whose target is an absolute figure: the game's median at most `limit`.
void limitRow(const std::string& what, const Pair& p, const char* unit, double limit,
              const std::string& target) {
  const double ratio = median(p.ratios());
  char g[32], f[32], r[64], t[96];
  std::snprintf(g, sizeof g, "%.2f %s", median(p.game), unit);
  std::snprintf(f, sizeof f, "%.2f %s", median(p.floor), unit);
  std::snprintf(r, sizeof r, "%.2f %s", ratio, range(p.ratios(), "(%.2f-%.2f)").c_str());
  const bool ok = median(p.game) <= limit;
  missed += !ok;
  std::snprintf(t, sizeof t, "%s = %.2f %s", target.c_str(), limit, ok ? "ok" : "MISSED");
  std::printf("%-46s %15s %15s %22s  %s\n", what.c_str(), g, f, r, t);
}

// Whether a part of the benchmark is to run (THL_BENCH_ONLY).
bool part(const char* name) {
  const char* only = std::getenv("THL_BENCH_ONLY");
  return only == nullptr || std::strstr(only, name) != nullptr;
}

int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// A program folder for the game: the data of the build and a saved game in memories/.
std::string programFolder(const fs::path& base, const std::string& name, bool soundOff, int bag) {
  const fs::path dir = base / name;
  fs::create_directories(dir / "memories");
  fs::create_symlink(fs::path(THL_APP_DIR) / "date", dir / "date");
  thl::HeadlessHost host;
  thl::Game game(host, dir);
  thl::GameState& s = game.state;
  thl::bench::fillBag(s, bag);
  s.SoundOff = soundOff;
  s.Hour = 10;  // daytime: no sleep dot blinking at the camp
  s.Minute = 0;
  std::string error;
  if (thl::WriteSave(game, &error) != thl::SaveResult::Saved)
    throw std::runtime_error("cannot save the benchmark's game: " + error);
  return dir.string();
}

struct Idle {
  std::string label, screen, folder;
  bool soundOn;
  Pair cpu, wakeups, rss;
  double timers = 0;  // firings a second of the timers that run
};

}  // namespace

int main(int argc, char** argv) {
  // thl_bench --folder DIR on|off BAG: only makes a program folder with a saved game, for looking
  // at one figure by hand with thl_idle_probe.
  if (argc == 5 && std::strcmp(argv[1], "--folder") == 0) {
    programFolder(argv[2], "game", std::strcmp(argv[3], "off") == 0, std::atoi(argv[4]));
    return 0;
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("THL_BENCH_NO_XVFB") == nullptr) {
    setenv("THL_BENCH_NO_XVFB", "1", 1);  // once only
    execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1280x800x24", argv[0],
           static_cast<char*>(nullptr));
  }
  if (std::getenv("DISPLAY") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int rounds = envInt("THL_BENCH_ROUNDS", 5);
  const int idleSeconds = envInt("THL_BENCH_IDLE_SECONDS", 5);
  const int targetIdleSeconds = envInt("THL_BENCH_IDLE_SECONDS", 20);
  const std::string tools = THL_TOOLS_DIR, app = THL_APP_DIR;
  const std::string probe = tools + "/thl_start_probe", bare = tools + "/thl_bare_window";
  const std::string pictures = app + "/date/backpicture/";
  const std::string background = pictures + "大背景.jpg";
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* audio = std::getenv("SDL_AUDIODRIVER");
  std::printf(
      "拓荒录 benchmark (display: %s, sound: %s): median and range of %d interleaved "
      "rounds\n",
      platform ? platform : std::getenv("DISPLAY"), audio ? audio : "default driver", rounds);

  // Start-up: game and bare window in turns, once each to warm the caches first.
  if (part("start")) {
    Pair wall, cpu;
    runChild({probe});
    runChild({bare, "--window", "900", "600", background});
    for (int i = 0; i < std::max(rounds, 9); ++i) {
      const Run g = runChild({probe});
      const Run f = runChild({bare, "--window", "900", "600", background});
      if (g.shownMs < 0 || f.shownMs < 0) throw std::runtime_error("a window never showed");
      wall.add(g.shownMs, f.shownMs);
      cpu.add(value(g, "startcpu") * 1000, value(f, "startcpu") * 1000);
    }
    header("Start-up: the title's first pixels; floor: a bare window showing the same picture");
    row("start -> first title pixels, CPU", cpu, "ms", 1.15);
    row("start -> first title pixels, wall", wall, "ms", 0);

    // The finished title: its picture and its texts in the faces that draw them, as the game's
    // title shows them (read once from the running game).
    const fs::path scratch = fs::path(THL_BENCH_SCRATCH) / ("start-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "lists");
    const Run title =
        runChild({tools + "/thl_idle_probe", programFolder(scratch, "title", false, 12), "title",
                  "1", (scratch / "lists").string()});
    std::vector<std::string> floor{bare};
    for (const auto& d : title.described) {
      if (d[0] == "window" && d.size() == 4 && floor.size() == 1) {
        floor.insert(floor.end(), {"--window", d[1], d[2], d[3]});
      } else if (d[0] == "text" && d.size() == 10 && d[1] == "0") {
        floor.push_back("--text");
        floor.insert(floor.end(), d.begin() + 1, d.end() - 1);
        floor.push_back("0");
      }
    }
    fs::remove_all(scratch);
    Pair finishedWall, finishedCpu;
    runChild({probe, "--finished"});
    runChild(floor);
    for (int i = 0; i < std::max(rounds, 9); ++i) {
      const Run g = runChild({probe, "--finished"});
      const Run f = runChild(floor);
      if (g.shownMs < 0 || f.shownMs < 0) throw std::runtime_error("a window never showed");
      finishedWall.add(g.shownMs, f.shownMs);
      finishedCpu.add(value(g, "startcpu") * 1000, value(f, "startcpu") * 1000);
    }
    header(
        "Start-up: the finished title; floor: a bare window showing the same picture and texts in "
        "the same faces");
    row("start -> finished title, CPU", finishedCpu, "ms", 1.15);
    row("start -> finished title, wall", finishedWall, "ms", 0);
  }

  // Idle.
  if (part("idle")) {
    const fs::path scratch = fs::path(THL_BENCH_SCRATCH) / ("idle-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::string plainOff = programFolder(scratch, "plain-off", true, 12);
    const std::string plainOn = programFolder(scratch, "plain-on", false, 12);
    const std::string fullOff = programFolder(scratch, "full-off", true, 32767);
    const std::string fullOn = programFolder(scratch, "full-on", false, 32767);
    std::vector<Idle> idle;
    for (bool on : {false, true}) {
      const std::string sound = on ? "sound on" : "sound off";
      const std::string& plain = on ? plainOn : plainOff;
      // The title at start-up always plays its music; with the switch off it is reached again
      // from a game.
      idle.push_back({"title, " + sound, on ? "title" : "title-again", plain, on, {}, {}, {}});
      idle.push_back({"camp, " + sound, "camp", plain, on, {}, {}, {}});
      idle.push_back({"map, " + sound, "map", plain, on, {}, {}, {}});
      idle.push_back(
          {"player (full bag), " + sound, "player", on ? fullOn : fullOff, on, {}, {}, {}});
      idle.push_back({"settings (paused), " + sound, "settings", plain, on, {}, {}, {}});
    }
    // THL_BENCH_SCREENS (title, camp, map, player, settings, with commas) keeps only those rows.
    if (const char* only = std::getenv("THL_BENCH_SCREENS"))
      std::erase_if(idle, [only](const Idle& m) {
        return std::strstr(only, m.screen.substr(0, m.screen.find('-')).c_str()) == nullptr;
      });
    const std::string lists = (scratch / "lists").string();
    fs::create_directories(lists);
    // The processor-time target of a row, 0 for none.
    auto cpuTarget = [](const Idle& m) {
      const bool resting = m.screen == "camp" || m.screen == "map" || m.screen == "player";
      if (!m.soundOn && resting) return 1.2;
      if (!m.soundOn && m.screen == "settings") return 1.5;
      return 0.0;
    };
    for (int r = 0; r < rounds; ++r) {
      for (Idle& m : idle) {
        const std::string seconds =
            std::to_string(cpuTarget(m) > 0 ? targetIdleSeconds : idleSeconds);
        const Run g = runChild({tools + "/thl_idle_probe", m.folder, m.screen, seconds, lists});
        std::vector<std::string> args{m.soundOn ? bare + "_music" : bare};
        double perSecond = 0;
        bool animate = false;
        for (const auto& d : g.described) {
          if (d[0] == "timer") {
            args.insert(args.end(), {"--timer", d[1]});
            if (d.size() > 2) args.push_back(d[2]);  // its phase
            perSecond += 1000.0 / std::atof(d[1].c_str());
            animate = animate || d[1] == "350";
          } else if (d[0] == "music" && m.soundOn) {
            args.insert(args.end(), {"--music", d[1]});
          } else if (d[0] == "window" && d.size() == 4) {
            args.insert(args.end(), {"--window", d[1], d[2], d[3]});
          } else if (d[0] == "text" && d.size() == 10) {
            args.push_back("--text");
            args.insert(args.end(), d.begin() + 1, d.end());
          } else if (d[0] == "list" && d.size() == 7) {
            args.insert(args.end(), {"--list", d[1], d[2], d[3], d[4], d[5], d[6]});
          }
        }
        if (animate && m.screen.rfind("title", 0) == 0) {
          args.push_back("--animate");
          for (const char* p : {"背景20.jpg", "背景40.jpg", "背景60.jpg", "背景80.jpg"})
            args.push_back(pictures + p);
        }
        args.insert(args.end(), {"--idle", seconds});
        const Run f = runChild(args);
        m.cpu.add(value(g, "cpu") * 100, value(f, "cpu") * 100);
        m.wakeups.add(value(g, "wakeups"), value(f, "wakeups"));
        m.rss.add(value(g, "rss"), value(f, "rss"));
        m.timers = perSecond;
      }
    }
    header("Idle: floor: bare windows, same size, pictures, texts, lists, timers (and music)");
    for (const Idle& m : idle) {
      const bool off = !m.soundOn;
      row(m.label + ": CPU", m.cpu, "%", cpuTarget(m));
      char timers[64];
      std::snprintf(timers, sizeof timers, "<= timers + 1 (%.2f/s + 1)", m.timers);
      if (off && (m.screen == "camp" || m.screen == "settings"))
        limitRow(m.label + ": wakeups", m.wakeups, "/s", m.timers + 1, "<= timers + 1");
      else if (!off && m.screen == "camp")
        limitRow(m.label + ": wakeups", m.wakeups, "/s", 1.2 * median(m.wakeups.floor) + 1,
                 "<= 1.2 x floor + 1");
      else
        row(m.label + ": wakeups", m.wakeups, "/s", 0);
      const bool rssTarget =
          (off && (m.screen == "title-again" || m.screen == "camp" || m.screen == "player")) ||
          (!off && m.screen == "camp");
      row(m.label + ": RSS", m.rss, "MB", rssTarget ? 1.3 : 0);
    }
    fs::remove_all(scratch);
  }

  // The player screen with a full bag.
  if (part("player")) {
    const int playerRounds = std::max(rounds, 9);  // each round is short: more of them
    const Run p = runChild({tools + "/thl_player_probe", std::to_string(playerRounds)});
    std::map<std::string, Pair> pairs;
    for (const auto& d : p.described)
      if (d.size() == 3) pairs[d[0]].add(std::atof(d[1].c_str()), std::atof(d[2].c_str()));
    for (const char* k : {"cpu-show", "cpu-eat", "cpu-scroll", "show", "eat", "scroll"})
      if (pairs[k].game.size() != static_cast<std::size_t>(playerRounds))
        throw std::runtime_error("the player probe did not report every round");
    header(
        "Player screen, 32,767 foods and 32,767 props, game's style; floor: its picture, "
        "QListView + QStringListModel");
    row("shown with a full bag, CPU", pairs["cpu-show"], "ms", 1.2);
    row("first food eaten, CPU", pairs["cpu-eat"], "ms", 1.2);
    row("scrolled to the end, CPU", pairs["cpu-scroll"], "ms", 1.2);
    row("shown with a full bag, wall", pairs["show"], "ms", 0);
    row("first food eaten, wall", pairs["eat"], "ms", 0);
    row("scrolled to the end, wall", pairs["scroll"], "ms", 0);
  }

  // Files and the game day.
  if (part("files")) {
    const auto data = thl::bench::measureData(THL_BENCH_SCRATCH, 32767, 32766, rounds);
    auto pair = [](const thl::bench::Paired& p) {
      Pair out;
      for (std::size_t i = 0; i < p.game.size(); ++i) out.add(p.game[i], p.floor[i]);
      return out;
    };
    header("Files, CPU; floor: the same file calls (bytes, writes, fsyncs, renames, reads)");
    row("save 32,767 + 32,767", pair(data.save), "ms", 2);
    row("load of that save (floor + GBK decode, lines)", pair(data.load), "ms", 1.3);
    row("food table 32,766 rows (floor + GBK, lines)", pair(data.foodTable), "ms", 2);
    header("Game day in virtual time, CPU; floor: the same timers, empty handlers");
    row("one game day at the camp (" + std::to_string(data.dayFirings) + " firings)",
        pair(data.day), "ms", 1.5);
  }

  // A click in the world, in the game's core (no floor: the targets are absolute).
  if (!part("files")) return 0;
  const auto world = thl::bench::measureWorld(21);
  std::printf("\nOne exploration click with two finds: %.1f us (target < 1000 us %s)\n",
              world.exploreMs * 1000, world.exploreMs < 1 ? "ok" : "MISSED");
  std::printf("A level-3 food box over 32,766 rows: %.3f ms (target < 1 ms %s)\n", world.foodBoxMs,
              world.foodBoxMs < 1 ? "ok" : "MISSED");
  missed += world.exploreMs >= 1;
  missed += world.foodBoxMs >= 1;
  std::printf("\n%s\n", missed == 0 ? "Every target met." : "Some targets MISSED.");
  return 0;
}
