// The Qt front end tests run with a QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "app_setup.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  thl::setupApplicationFonts();
  thl::setupApplicationStyle();
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
