// The Qt front end tests run with a QApplication on the offscreen platform, unless the platform
// is named (the window manager's test runs on a display of its own).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "app_setup.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  // The game's socket and its lock of the player's own lie in the runtime folder: a session
  // without one gets a private folder of the tests', and nothing lands in the home folder.
  QTemporaryDir runtime;
  if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  QApplication app(argc, argv);
  thl::setupApplicationFonts();
  thl::setupApplicationStyle();
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
