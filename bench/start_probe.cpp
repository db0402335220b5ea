// The game as it starts for a player, reporting on its standard output when the title window has
// been painted ("shown"), and with "idle SECONDS" also the processor time it used (all threads)
// while idle on the title screen for that long ("cpu SECONDS"), counted from 2 s after the first
// paint, once the start-up work (sound, pictures) has settled.
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpu_time.h"
#include "program.h"
#include "qt_host.h"

int main(int argc, char** argv) {
  const bool idle = argc >= 3 && std::strcmp(argv[1], "idle") == 0;
  const int seconds = idle ? std::atoi(argv[2]) : 0;
  thl::ProgramHooks hooks;
  hooks.titleShown = [idle, seconds](thl::QtHost& host, QWidget*) {
    std::printf("shown\n");
    std::fflush(stdout);
    if (!idle) {
      host.quit();
      return;
    }
    QTimer::singleShot(2000, &host, [&host, seconds] {
      const double start = thl::bench::cpuSeconds();
      QTimer::singleShot(seconds * 1000, &host, [&host, start] {
        std::printf("cpu %.4f\n", thl::bench::cpuSeconds() - start);
        std::fflush(stdout);
        host.quit();
      });
    });
  };
  return thl::runProgram(argc, argv, hooks, THL_APP_DIR);
}
