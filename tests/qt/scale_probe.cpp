// The game as it starts, saying the scale its title window is drawn at and the window's size in
// the monitor's pixels ("SCALE WIDTHxHEIGHT"), then quitting. It runs in a program folder of its
// own (the game's data, an empty save folder), so a game being played from the build folder
// meanwhile is no second copy of it.
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

#include "program.h"
#include "program_folder.h"
#include "qt_host.h"
#include "title_shown.h"

int main(int argc, char** argv) {
  QTemporaryDir folder;
  if (!folder.isValid() || !thl::makeOwnProgramFolder(folder.path(), QStringLiteral(THL_APP_DIR))) {
    std::fprintf(stderr, "scale probe: cannot make a program folder\n");
    return 3;
  }
  thl::whenTitleShown([](thl::QtHost& host, QWidget* title) {
    const double scale = title->devicePixelRatioF();
    std::printf("%g %gx%g\n", scale, title->width() * scale, title->height() * scale);
    std::fflush(stdout);
    host.quit();
  });
  return thl::runProgram(argc, argv, folder.path());
}
