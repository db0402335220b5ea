// The program as a desktop starts it: its options, where it finds its data, and what every window
// carries (the icon, the window class of its menu entry, Qt's own texts in Chinese).
#include "program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTranslator>

#include "app_setup.h"
#include "fixture.h"
#include "platform/files.h"
#include "title_shown.h"

namespace thl::test {
namespace {

struct Finished {
  int code = -1;
  QString out, err;
};

// The program with the given arguments, on no display at all.
Finished runOptions(const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(THL_PROGRAM), args);
  EXPECT_TRUE(p.waitForFinished(30000));
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

TEST(ProgramTest, HelpAndVersionPrintAndAnUnknownOptionIsRefused) {
  const QString usage = QStringLiteral(
      "用法：tuohuanglu [选项]\n"
      "拓荒录：单人即时生存经营游戏。不带选项时打开游戏的标题画面。\n"
      "\n"
      "选项：\n"
      "  -h, --help     显示这段说明并退出\n"
      "  -v, --version  显示版本并退出\n");
  const QString version = QStringLiteral("tuohuanglu " THL_VERSION "\n");
  struct Case {
    QStringList args;
    int code;
    QString out, err;
  };
  const Case cases[] = {
      {{"--help"}, 0, usage, ""},
      {{"-h"}, 0, usage, ""},
      {{"--version"}, 0, version, ""},
      {{"-v", "--bogus"}, 0, version, ""},
      {{"--bogus"},
       2,
       "",
       "tuohuanglu：未知的选项 --bogus\n用 tuohuanglu --help 查看可用的选项。\n"},
      {{"存档"}, 2, "", "tuohuanglu：未知的选项 存档\n用 tuohuanglu --help 查看可用的选项。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.args.join(' ')));
    const Finished r = runOptions(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out.toStdString(), c.out.toStdString());
    EXPECT_EQ(r.err.toStdString(), c.err.toStdString());
  }
  EXPECT_EQ(QStringLiteral(THL_VERSION), QStringLiteral(THL_PROJECT_VERSION));
}

TEST(ProgramTest, TheDataIsFoundBesideTheProgramOrInstalled) {
  QTemporaryDir root;
  const QString bin = root.filePath("bin"), installed = root.filePath("share/tuohuanglu");
  QDir().mkpath(bin);
  QStringList looked;
  EXPECT_EQ(findDataFolder(bin, &looked), QString());
  EXPECT_EQ(looked, QStringList({bin, installed}));
  QDir().mkpath(installed + "/date");
  EXPECT_EQ(findDataFolder(bin), installed);
  QDir().mkpath(bin + "/date");  // a build: the data beside the program wins
  EXPECT_EQ(findDataFolder(bin), bin);
}

TEST(ProgramTest, AProgramWithoutItsDataSaysSoAndQuits) {
  QTemporaryDir root;
  const QString bin = root.filePath("bin");
  QDir().mkpath(bin);
  QtHost host;
  SeenBox seen;
  answerNextBox("确定", &seen);
  EXPECT_EQ(startGame(host, bin), 1);
  EXPECT_EQ(seen.title, QString("错误"));
  EXPECT_EQ(seen.text, "找不到游戏的数据（图片、音乐和食物表）。找过这些文件夹：\n" + bin +
                           "/date\n" + root.filePath("share/tuohuanglu/date") +
                           "\n请重新安装拓荒录。");
  EXPECT_FALSE(host.anyWindowVisible());
}

// The game started on a program folder of the test's own, until its title has been drawn.
class StartGameTest : public ::testing::Test {
 protected:
  StartGameTest() {
    host.setQuitAction([] {});
    QFile::link(QStringLiteral(THL_APP_DIR "/date"), dir.filePath("date"));
  }
  ~StartGameTest() override {
    setFileHook(nullptr);
    QApplication::setWindowIcon(QIcon());
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
      QApplication::removeTranslator(t);
      delete t;
    }
  }
  // Runs the game until its title is drawn; the title's window, or null when the game ended first.
  int start(bool* titleShown) {
    *titleShown = false;
    whenTitleShown([titleShown](QtHost&, QWidget*) {
      *titleShown = true;
      QCoreApplication::exit(0);
    });
    const int code = startGame(host, dir.path());
    whenTitleShown(nullptr);  // a game that ended before its title
    return code;
  }

  QTemporaryDir dir;
  QtHost host;
};

// When no lock at all keeps other copies off the save folder, the player is told and chooses:
// play on without saving, or not at all.
TEST_F(StartGameTest, ASaveFolderThatCannotBeLockedIsToldAndThePlayerChooses) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("memories"));
  setFileHook([](FileOp op, const std::string& path) {
    return op == FileOp::Open && path.ends_with(".lock") ? EACCES : 0;
  });
  const QString told = "无法锁定存档文件夹：无法打开 " + dir.filePath("memories/game.lock") +
                       "（没有权限）。\n如果同时还有另一个拓荒录在使用这个文件夹，两边的保存会互相"
                       "损坏。\n是否继续游戏？这次游戏将不能保存。";
  SeenBox seen;
  answerNextBox("否", &seen);
  bool shown = false;
  EXPECT_EQ(start(&shown), 0);
  EXPECT_EQ(seen.text, told);
  EXPECT_EQ(seen.buttons, QStringList({"是", "否"}));
  EXPECT_FALSE(shown);
  EXPECT_FALSE(host.anyWindowVisible());
  answerNextBox("是", &seen);
  EXPECT_EQ(start(&shown), 0);
  EXPECT_EQ(seen.text, told);
  EXPECT_TRUE(shown);
}

// A save folder that cannot be had is told in a box before the title, and the game goes on.
TEST_F(StartGameTest, ASaveFolderThatCannotBeHadIsToldAtStart) {
  struct Kept {
    const char* name;
    QByteArray value;
    bool had;
  } kept[] = {
      {"HOME", qgetenv("HOME"), qEnvironmentVariableIsSet("HOME")},
      {"XDG_DATA_HOME", qgetenv("XDG_DATA_HOME"), qEnvironmentVariableIsSet("XDG_DATA_HOME")}};
  for (const Kept& k : kept) qunsetenv(k.name);
  SeenBox seen;
  answerNextBox("确定", &seen);
  bool shown = false;
  EXPECT_EQ(start(&shown), 0);
  for (const Kept& k : kept)
    if (k.had) qputenv(k.name, k.value);
  EXPECT_EQ(seen.title, QString("错误"));
  EXPECT_EQ(seen.text, "存档文件夹 " + dir.filePath("memories") +
                           " 无法使用：找不到玩家的数据文件夹（HOME 和 XDG_DATA_HOME "
                           "都没有设置为绝对路径）。\n游戏可以照常玩，但保存会失败。");
  EXPECT_TRUE(shown);
}

// The scale at which the largest window, with room for a frame, fits a monitor's available area
// (given at the scale asked for): the one asked for where it fits, else a lower one in steps of
// 1/20, never below 1/2.
TEST(ProgramTest, TheScaleIsLoweredUntilTheLargestWindowFits) {
  struct Case {
    const char* why;
    QSizeF available;
    double asked;
    double scale;
  };
  const Case cases[] = {
      {"1280×800 at 2: the title would be 1796×1200", {640, 400}, 2, 1.25},
      {"1920×1080 at 2: the camp's bottom would be cut off", {960, 540}, 2, 1.7},
      {"2560×1600 at 2 has room", {1280, 800}, 2, 2},
      {"1366×768 at 1.25: the height 614.4 is given as 614", {1093, 614}, 1.25, 1.2},
      {"1366×768 at 1.5: it fits at 1.2 too", {911, 512}, 1.5, 1.2},
      {"exactly the window and its frame", {916, 648}, 1, 1},
      {"one pixel short", {916, 647}, 1, 0.95},
      {"a tiny monitor", {400, 300}, 1, 0.5},
      {"no area known", {0, 0}, 1.5, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(fittingScaleFactor(c.available, c.asked, kLargestWindow), c.scale);
  }
}

// The real program on a 1280×800 monitor at QT_SCALE_FACTOR=2 runs at 1.25, where its windows fit;
// on a 2560×1600 one it keeps 2.
TEST(ProgramTest, TheProgramRunsAtAScaleAtWhichItsWindowsFit) {
  QTemporaryDir dir;
  struct Case {
    int width, height;
    QString shown;  // the title window's scale and size in the monitor's pixels
  };
  for (const Case& c : {Case{1280, 800, "1.25 1122.5x750\n"}, Case{2560, 1600, "2 1796x1200\n"}}) {
    SCOPED_TRACE(c.width);
    const QString config = dir.filePath(QString("screen-%1.json").arg(c.width));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString(R"({"screens": [{"name": "s", "width": %1, "height": %2}]})")
                   .arg(c.width)
                   .arg(c.height)
                   .toUtf8());
    file.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    env.insert("QT_SCALE_FACTOR", "2");
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("XDG_RUNTIME_DIR", dir.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(THL_SCALE_PROBE), {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), c.shown);
  }
}

// On a desktop without any Chinese face the program says so on the standard error, naming the
// packages that bring one, once its title has been drawn (and in a box, which it then waits on).
TEST(ProgramTest, WithoutAChineseFaceThePlayerIsTold) {
  QTemporaryDir dir;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("SDL_AUDIODRIVER", "dummy");
  env.insert("XDG_RUNTIME_DIR", dir.path());
  env.insert("FONTCONFIG_FILE", THL_FONTS_NONE);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(THL_PROGRAM), {});
  QByteArray err;
  const bool told = QTest::qWaitFor(
      [&] {
        p.waitForReadyRead(50);
        err += p.readAllStandardError();
        return err.contains("sudo apt install fonts-arphic-ukai fonts-arphic-uming");
      },
      30000);
  EXPECT_EQ(p.state(), QProcess::Running);  // it goes on, with the box open
  p.kill();
  p.waitForFinished(10000);
  EXPECT_TRUE(told) << err.toStdString();
  EXPECT_TRUE(err.contains("tuohuanglu: No Chinese font is installed")) << err.toStdString();
}

class ProgramSetupTest : public ::testing::Test {
 protected:
  ProgramSetupTest() {
    host.setQuitAction([] {});
    setupApplication(THL_APP_DIR, host);
  }
  ~ProgramSetupTest() override {
    QApplication::setWindowIcon(QIcon());
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
      QApplication::removeTranslator(t);
      delete t;
    }
  }

  QtHost host;
  const QList<QSize> iconSizes = {{16, 16}, {22, 22}, {24, 24},   {32, 32},
                                  {48, 48}, {64, 64}, {128, 128}, {256, 256}};
};

// Task bars group the windows by the class the menu entry names and show its icon.
TEST_F(ProgramSetupTest, EveryWindowCarriesTheIconAndTheClassOfTheMenuEntry) {
  QFile entry(QStringLiteral(THL_SOURCE_DIR "/data/" THL_APP_ID ".desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
  EXPECT_TRUE(lines.contains("StartupWMClass=" + QApplication::applicationName()));
  EXPECT_TRUE(lines.contains("Icon=" + QGuiApplication::desktopFileName()));
  EXPECT_EQ(QApplication::applicationName(), QString("tuohuanglu"));
  EXPECT_EQ(QGuiApplication::desktopFileName(), QString(THL_APP_ID));
  EXPECT_EQ(QApplication::applicationVersion(), QString(THL_VERSION));

  // Its pictures are decoded once the title has been drawn, not before.
  EXPECT_TRUE(QApplication::windowIcon().isNull());
  Game game(host, THL_APP_DIR);
  registerScreens(game);
  game.start();
  Screen* title = game.find("登录");
  ASSERT_NE(title, nullptr);
  QWidget* window = host.window(*title);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->windowIcon().isNull(); }, 30000));
  EXPECT_EQ(window->windowIcon().availableSizes(), iconSizes);
  QList<QSize> boxSizes;
  answerNextBox("确定", nullptr,
                [&](QWidget* box) { boxSizes = box->windowIcon().availableSizes(); });
  game.msgBox("名字过长！请重试！", "错误");
  EXPECT_EQ(boxSizes, iconSizes);
}

// A second copy's message, or the save folder's, can show before any window.
TEST_F(ProgramSetupTest, ABoxShownBeforeAnyWindowCarriesTheIcon) {
  Game game(host, THL_APP_DIR);
  QList<QSize> boxSizes;
  answerNextBox("确定", nullptr,
                [&](QWidget* box) { boxSizes = box->windowIcon().availableSizes(); });
  game.msgBox("拓荒录已经在运行了。", "提示");
  EXPECT_EQ(boxSizes, iconSizes);
}

TEST_F(ProgramSetupTest, QtsOwnTextsAreInChinese) {
  QLineEdit name;  // the name box's right-click menu
  std::unique_ptr<QMenu> menu(name.createStandardContextMenu());
  QStringList texts;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts << a->text();
  ASSERT_EQ(texts.size(), 7) << qPrintable(texts.join(", "));
  EXPECT_TRUE(texts[0].startsWith("撤消(&U)")) << qPrintable(texts.join(", "));
  EXPECT_TRUE(texts[2].startsWith("剪切(&T)")) << qPrintable(texts.join(", "));
  EXPECT_FALSE(texts.join(' ').contains("Undo")) << qPrintable(texts.join(", "));
}

}  // namespace
}  // namespace thl::test
