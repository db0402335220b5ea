// The game's benchmark: start-up time against a bare Qt window, processor use while idle on the
// title screen, and the saved game and food table at their largest. Prints one table.
//
// The start-up programs run on the display in DISPLAY; without one the benchmark runs itself
// again under xvfb-run when it is installed, and on Qt's offscreen platform otherwise.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_bench.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double shownMs = -1;  // from the start of the process to its "shown" line
  double cpuSeconds = -1;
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
    line.clear();
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (run.shownMs < 0) throw std::runtime_error(args[0] + " never showed its window");
  return run;
}

double medianShown(const std::vector<std::string>& args, int rounds) {
  std::vector<double> v;
  runChild(args);  // once to warm the caches
  for (int i = 0; i < rounds; ++i) v.push_back(runChild(args).shownMs);
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void row(const char* what, double value, const char* unit, const char* target, bool ok) {
  std::printf("%-58s %10.2f %-4s %-18s %s\n", what, value, unit, target, ok ? "ok" : "MISSED");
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
  const std::string picture = app + "/date/backpicture/大背景.jpg";
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::printf("拓荒录 benchmark (display: %s)\n\n", platform ? platform : std::getenv("DISPLAY"));
  std::printf("%-58s %10s %-4s %-18s\n", "measure", "value", "", "target");

  const double game = medianShown({probe}, 7);
  const double yardstick = medianShown({bare, picture}, 7);
  row("start to title screen shown (median of 7)", game, "ms", "", true);
  row("bare Qt window showing the same 900x600 JPEG (median of 7)", yardstick, "ms", "", true);
  row("  ratio game / bare window", game / yardstick, "", "< 1.5", game / yardstick < 1.5);

  const Run idle = runChild({probe, "idle", "10"});
  const double percent = idle.cpuSeconds / 10.0 * 100.0;
  row("CPU used idle on the title screen for 10 s", percent, "%", "< 2 % of a core", percent < 2);

  const auto data = thl::bench::measureData(5);
  row("save a game with 32,767 props and 32,767 foods (median of 5)", data.saveMs, "ms", "< 100 ms",
      data.saveMs < 100);
  row("load that game (median of 5)", data.loadMs, "ms", "< 100 ms", data.loadMs < 100);
  row("read a food table of 32,766 rows (median of 5)", data.foodTableMs, "ms", "< 20 ms",
      data.foodTableMs < 20);
  return 0;
}
