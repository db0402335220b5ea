#include "program.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app_setup.h"
#include "platform/game.h"
#include "qt_host.h"
#include "single_instance.h"
#include "state/saves.h"

namespace thl {

namespace {

// Tells the player in a box that the game's texts cannot be drawn; the box's own texts need no
// Chinese face either.
void showMissingChineseFace(const QString& notice) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint);
  box.setWindowTitle(QStringLiteral("Tuohuanglu"));
  box.setIcon(QMessageBox::Warning);
  box.setText(notice);
  box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.exec();
}

}  // namespace

int runProgram(int argc, char** argv, const QString& folder) {
  std::optional<QApplication> app(std::in_place, argc, argv);
  // A window too large for the monitor would leave controls out of reach: the whole game runs at
  // a scale at which the largest window fits. Qt takes its scale when the application starts.
  if (const double scale = lowerScaleToFit(); scale > 0) {
    app.reset();
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    app.emplace(argc, argv);
  }
  // The font work (fontconfig, the Chinese faces) waits until the title's first frame is on the
  // screen: that frame shows its pictures, and the texts follow at once.
  setupApplicationFonts(false);
  setupApplicationStyle();
  QApplication::setQuitOnLastWindowClosed(false);  // screens come and go; the game decides
  QtHost host;
  host.holdTextsUntilFirstFrame([&host] {
    addFontconfigChineseFace();
    // Without a Chinese face every text is boxes: the player is told once the title is drawn, and
    // the game goes on.
    if (QString notice = missingChineseFaceNotice(); !notice.isEmpty()) {
      std::fprintf(stderr, "tuohuanglu: %s", qPrintable(notice));
      QTimer::singleShot(0, &host, [notice] { showMissingChineseFace(notice); });
    }
  });
  return startGame(host, folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder);
}

int startGame(QtHost& host, const QString& programFolder) {
  QStringList looked;
  const QString dataFolder = findDataFolder(programFolder, &looked);
  if (dataFolder.isEmpty()) {
    std::string text = "找不到游戏的数据（图片、音乐和食物表）。找过这些文件夹：";
    for (const QString& f : looked) text += "\r\n" + (f + QStringLiteral("/date")).toStdString();
    text += "\r\n请重新安装拓荒录。";
    std::fprintf(stderr, "tuohuanglu: the game's data (date/) is in none of: %s\n",
                 qPrintable(looked.join(QStringLiteral(", "))));
    host.messageBox(text, "错误", Buttons::Ok);
    return 1;
  }
  setupApplication(dataFolder, host);
  std::string why;
  const std::filesystem::path saves = chooseSaveFolder(programFolder.toStdString(), &why);
  Game game(host, dataFolder.toStdString(), saves);

  // One game to a save folder: a second copy brings the running one to the front instead.
  SingleInstance instance;
  instance.onRaise = [&host] { host.raiseFront(); };
  std::string lockError;
  switch (instance.start(QString::fromStdString(game.path(kSaveLockFile)), &lockError)) {
    case SingleInstance::Start::Forwarded:
      return 0;
    case SingleInstance::Start::AlreadyRunning:
      host.messageBox(
          "拓荒录已经在运行了。同一个存档文件夹一次只能由一个游戏使用，请切换到正在运行的游戏窗口"
          "。",
          "提示", Buttons::Ok);
      return 0;
    case SingleInstance::Start::NoLock:
      // Another copy may be playing on the same folder unseen: two saves at once would spoil the
      // save, so this game is not saved. An unusable folder is told below, and fails to save
      // anyway.
      game.refuseSaving(
          "这次游戏开始时无法锁定存档文件夹，可能还有另一个拓荒录在使用它。为了不损坏存档，这次"
          "游戏不能保存。");
      if (why.empty() &&
          game.msgBox(
              "无法锁定存档文件夹：" + lockError +
                  "。\r\n如果同时还有另一个拓荒录在使用"
                  "这个文件夹，两边的保存会互相损坏。\r\n是否继续游戏？这次游戏将不能保存。",
              "提示", Buttons::YesNo) != Answer::Yes)
        return 0;
      break;
    case SingleInstance::Start::First:
      break;
  }

  if (!why.empty()) {
    game.msgBox("存档文件夹 " + saves.string() + " 无法使用：" + why +
                    "。\r\n游戏可以照常玩，但保存会失败。",
                "错误");
  }
  host.setQuitWhenNoWindow(true);
  registerScreens(game);
  game.start();
  if (host.quitRequested()) return 0;
  if (!host.anyWindowVisible()) {
    std::fprintf(stderr, "tuohuanglu: the title screen could not be shown\n");
    return 1;
  }
  return QApplication::exec();
}

}  // namespace thl
