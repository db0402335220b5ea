// The game as it starts for a player: reports on its standard output when the title window has
// been painted ("shown"), with the processor time the process had used by then ("startcpu
// SECONDS"), and quits. With --finished, when the title has been painted with its texts (the first
// frame shows its pictures alone). It runs in a program folder of its own (the game's data, an
// empty save folder), so a game being played from the build folder meanwhile is no second copy of
// it.
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "cpu_time.h"
#include "program.h"
#include "program_folder.h"
#include "qt_host.h"
#include "title_shown.h"

int main(int argc, char** argv) {
  const bool finished = argc > 1 && std::strcmp(argv[1], "--finished") == 0;
  if (finished) {
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  QTemporaryDir folder;
  if (!folder.isValid() || !thl::makeOwnProgramFolder(folder.path(), QStringLiteral(THL_APP_DIR))) {
    std::fprintf(stderr, "thl_start_probe: cannot make a program folder\n");
    return 3;
  }
  const auto report = [](thl::QtHost& host, QWidget*) {
    std::printf("shown\nstartcpu %.6f\n", thl::bench::cpuSeconds());
    std::fflush(stdout);
    host.quit();
  };
  if (finished)
    thl::whenTitleFinished(report);
  else
    thl::whenTitleShown(report);
  return thl::runProgram(argc, argv, folder.path());
}
