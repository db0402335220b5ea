// The game as it starts for a player: reports on its standard output when the title window has
// been painted ("shown"), with the processor time the process had used by then ("startcpu
// SECONDS"), and quits.
#include <cstdio>

#include "cpu_time.h"
#include "program.h"
#include "qt_host.h"

int main(int argc, char** argv) {
  thl::ProgramHooks hooks;
  hooks.titleShown = [](thl::QtHost& host, QWidget*) {
    std::printf("shown\nstartcpu %.6f\n", thl::bench::cpuSeconds());
    std::fflush(stdout);
    host.quit();
  };
  return thl::runProgram(argc, argv, hooks, THL_APP_DIR);
}
