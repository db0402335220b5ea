// 拓荒录: the program. Shows the title screen and runs until the player quits.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>

#include "app_setup.h"
#include "platform/game.h"
#include "qt_host.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  thl::setupApplicationFonts();
  QApplication::setQuitOnLastWindowClosed(false);  // screens come and go; the game decides
  const QString appDir = QCoreApplication::applicationDirPath();
  const QString icon = appDir + QStringLiteral("/date/ui/icon.png");
  if (QFileInfo::exists(icon)) QApplication::setWindowIcon(QIcon(icon));

  thl::QtHost host;
  host.setQuitWhenNoWindow(true);
  thl::Game game(host, appDir.toStdString());
  thl::registerScreens(game);
  game.start();
  if (host.quitRequested()) return 0;
  if (!host.anyWindowVisible()) {
    std::fprintf(stderr, "tuohuanglu: the title screen could not be shown\n");
    return 1;
  }
  return QApplication::exec();
}
