// The game's benchmark: start-up time against a bare Qt window, processor use while idle on the
// title screen against a bare window running the same animations, filling a list box against a
// bare QListWidget, and the saved game and food table from small sizes up to the largest. Prints
// one table.
//
// The Qt programs run on the display in DISPLAY; without one the benchmark runs itself again
// under xvfb-run when it is installed, and on Qt's offscreen platform otherwise. Game and
// yardstick take turns, so that a machine busy with other work slows both alike.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_bench.h"
#include "stats.h"
#include "world_bench.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using thl::bench::median;

struct Run {
  double shownMs = -1;  // from the start of the process to its "shown" line
  double cpuSeconds = -1;
  std::vector<std::string> lines;  // every other line it printed
};

// Starts a program, reads its standard output to its end and waits for it.
Run runChild(const std::vector<std::string>& args, bool mustShow = true) {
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
  char c = 0;
  while (read(out[0], &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line == "shown")
      run.shownMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    else if (line.rfind("cpu ", 0) == 0)
      run.cpuSeconds = std::atof(line.c_str() + 4);
    else
      run.lines.push_back(line);
    line.clear();
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (mustShow && run.shownMs < 0) throw std::runtime_error(args[0] + " never showed its window");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
  return run;
}

void row(const std::string& what, double value, const char* unit, const char* target, bool ok) {
  std::printf("%-66s %10.2f %-3s %-12s %s\n", what.c_str(), value, unit, target,
              *target == 0 ? ""
              : ok         ? "ok"
                           : "MISSED");
}

std::string range(const std::vector<double>& v, const char* format) {
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  char text[64];
  std::snprintf(text, sizeof text, format, *lo, *hi);
  return text;
}

// 32767 as "32,767".
std::string withCommas(int n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

int main(int, char** argv) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("THL_BENCH_NO_XVFB") == nullptr) {
    setenv("THL_BENCH_NO_XVFB", "1", 1);  // once only
    execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1280x800x24", argv[0],
           static_cast<char*>(nullptr));
  }
  if (std::getenv("DISPLAY") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::string tools = THL_TOOLS_DIR, app = THL_APP_DIR;
  const std::string probe = tools + "/thl_start_probe", bare = tools + "/thl_bare_window";
  const std::string pictures = app + "/date/backpicture/";
  const std::string background = pictures + "大背景.jpg";
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::printf("拓荒录 benchmark (display: %s)\n\n", platform ? platform : std::getenv("DISPLAY"));
  std::printf("%-66s %10s %-3s %-12s\n", "measure", "value", "", "target");

  // Start-up: game and bare window in turns, once each to warm the caches first.
  const int rounds = 9;
  std::vector<double> game, yardstick, ratio;
  runChild({probe});
  runChild({bare, background});
  for (int i = 0; i < rounds; ++i) {
    game.push_back(runChild({probe}).shownMs);
    yardstick.push_back(runChild({bare, background}).shownMs);
    ratio.push_back(game.back() / yardstick.back());
  }
  const double r = median(ratio);
  row("start to title screen shown (median of 9)", median(game), "ms", "", true);
  row("bare Qt window showing the same 900x600 JPEG (median of 9)", median(yardstick), "ms", "",
      true);
  row("  ratio game / bare window, median" + range(ratio, " (range %.2f-%.2f)"), r, "", "< 1.5",
      r < 1.5);

  // Idle: counted from 2 s after the first paint, for 10 s.
  const Run idle = runChild({probe, "idle", "10"});
  const Run floor =
      runChild({bare, background, "idle", "10", pictures + "背景20.jpg", pictures + "背景40.jpg",
                pictures + "背景60.jpg", pictures + "背景80.jpg"});
  const double percent = idle.cpuSeconds / 10.0 * 100.0;
  row("CPU idle on the title screen, 10 s from 2 s after the first paint", percent, "%",
      "< 2 % core", percent < 2);
  row("  bare window running the same two animations (the floor)", floor.cpuSeconds / 10.0 * 100.0,
      "%", "", true);

  // Lists: the game's list box and a bare QListWidget in turns.
  const int listRounds = 7;
  const Run lists = runChild({tools + "/thl_list_probe", std::to_string(listRounds)}, false);
  std::vector<double> fill[2], refill[2];
  for (const std::string& line : lists.lines) {
    std::istringstream in(line);
    std::string what;
    double g = 0, b = 0;
    in >> what >> g >> b;
    auto* into = what == "fill" ? fill : what == "refill" ? refill : nullptr;
    if (into == nullptr) continue;
    into[0].push_back(g);
    into[1].push_back(b);
  }
  if (fill[0].size() != listRounds || refill[0].size() != listRounds)
    throw std::runtime_error("the list probe did not report every round");
  const double fillMs = median(fill[0]), refillMs = median(refill[0]);
  row("fill a list with 32,767 rows, until painted (median of 7)", fillMs, "ms", "<= 50 ms",
      fillMs <= 50);
  row("  bare QListWidget, same rows (addItems + paint)", median(fill[1]), "ms", "", true);
  row("bag drops its first row: 32,767 rows written again (median of 7)", refillMs, "ms",
      "<= 50 ms", refillMs <= 50);
  row("  bare QListWidget, same rows (clear + addItems + paint)", median(refill[1]), "ms", "",
      true);

  // The player screen with a full bag, on the Qt front end.
  const Run bag = runChild({tools + "/thl_player_probe", std::to_string(listRounds)}, false);
  std::vector<double> shown, eaten;
  for (const std::string& line : bag.lines) {
    std::istringstream in(line);
    std::string what;
    double ms = 0;
    in >> what >> ms;
    if (what == "show") shown.push_back(ms);
    if (what == "eat") eaten.push_back(ms);
  }
  if (shown.size() != listRounds || eaten.size() != listRounds)
    throw std::runtime_error("the player probe did not report every round");
  const double showMs = median(shown), eatMs = median(eaten);
  row("player screen shown, 32,767 foods and 32,767 props (median of 7)", showMs, "ms", "<= 50 ms",
      showMs <= 50);
  row("first food eaten, both lists written again (median of 7)", eatMs, "ms", "<= 50 ms",
      eatMs <= 50);

  // The saved game and the food table, on the disk under the build folder.
  struct Size {
    int bag, foodRows;
  };
  for (const Size size :
       {Size{1000, 1000}, Size{4000, 4000}, Size{16000, 16000}, Size{32767, 32766}}) {
    const bool limit = size.bag == 32767;
    const auto data = thl::bench::measureData(THL_BENCH_SCRATCH, size.bag, size.foodRows, 5);
    const std::string bag = withCommas(size.bag);
    row("save a game with " + bag + " props and " + bag + " foods (median of 5)", data.saveMs, "ms",
        limit ? "< 100 ms" : "", data.saveMs < 100);
    row("load that game (median of 5)", data.loadMs, "ms", limit ? "< 100 ms" : "",
        data.loadMs < 100);
    row("read a food table of " + withCommas(size.foodRows) + " rows (median of 5)",
        data.foodTableMs, "ms", limit ? "< 20 ms" : "", data.foodTableMs < 20);
  }

  // A click in the world, in the game's core.
  const auto world = thl::bench::measureWorld(21);
  row("one exploration click with two finds, answers scripted (median of 21)",
      world.exploreMs * 1000, "us", "< 1000 us", world.exploreMs < 1);
  row("a level-3 food box, 32,766 rows of which one fits (median of 21)", world.foodBoxMs, "ms",
      "< 1 ms", world.foodBoxMs < 1);
  return 0;
}
