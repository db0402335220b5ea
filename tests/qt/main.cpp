// The Qt front end tests run with a QApplication on the offscreen platform, unless the platform
// is named (the window manager's test runs on a display of its own).
#include <gtest/gtest.h>

#include <QApplication>

#include "app_setup.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  thl::setupApplicationFonts();
  thl::setupApplicationStyle();
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
