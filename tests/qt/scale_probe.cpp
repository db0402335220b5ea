// The game as it starts, saying the scale its title window is drawn at and the window's size in
// the monitor's pixels ("SCALE WIDTHxHEIGHT"), then quitting.
#include <QWidget>
#include <cstdio>

#include "program.h"
#include "qt_host.h"

int main(int argc, char** argv) {
  thl::ProgramHooks hooks;
  hooks.titleShown = [](thl::QtHost& host, QWidget* title) {
    const double scale = title->devicePixelRatioF();
    std::printf("%g %gx%g\n", scale, title->width() * scale, title->height() * scale);
    std::fflush(stdout);
    host.quit();
  };
  return thl::runProgram(argc, argv, hooks, THL_APP_DIR);
}
