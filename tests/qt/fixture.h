// Small screens of the tests' own on a QtHost, and helpers to act like a player.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/game.h"
#include "platform/screen.h"
#include "qt_host.h"

namespace thl::test {

// A screen built by the test: its controls are added by a function given to it.
class Sandbox : public Screen {
 public:
  using Build = std::function<void(Sandbox&)>;
  Sandbox(Game& game, const std::string& name, int width, int height, Build build, Build onLoad)
      : Screen(game, name, name + " 窗口", width, height), onLoad_(std::move(onLoad)) {
    if (build) build(*this);
  }

  using Screen::addButton;
  using Screen::addCheckBox;
  using Screen::addFrame;
  using Screen::addImage;
  using Screen::addLabel;
  using Screen::addList;
  using Screen::addPlayer;
  using Screen::addShape;
  using Screen::addTextBox;
  using Screen::addTimer;

  CloseAction action = CloseAction::Ignore;
  std::function<void()> onClose;

  CloseAction closeAction() const override { return action; }
  void closeRequested() override {
    if (onClose) onClose();
  }

 protected:
  void load() override {
    if (onLoad_) onLoad_(*this);
  }

 private:
  Build onLoad_;
};

// Stands in for the map, which a battle returns to.
class MapStandIn : public Screen {
 public:
  explicit MapStandIn(Game& g) : Screen(g, "地图", "地图", 3000, 3000) {}
};

class QtHostTest : public ::testing::Test {
 protected:
  QtHostTest();
  ~QtHostTest() override;

  // Registers a sandbox screen (width and height in twips) and shows it.
  Sandbox& show(const std::string& name, int width, int height, Sandbox::Build build,
                Sandbox::Build onLoad = {});
  void add(const std::string& name, int width, int height, Sandbox::Build build,
           Sandbox::Build onLoad = {});

  QWidget* view(const Control& c) const { return host.widget(c); }
  QWidget* window(const Screen& s) const { return host.window(s); }
  // A file in the test's own folder.
  std::string file(const QString& name) const { return dir.filePath(name).toStdString(); }
  // Writes a picture of one colour.
  std::string picture(const QString& name, int w, int h, QColor color) const;

  QTemporaryDir dir;
  QtHost host;
  Game game{host, dir.path().toStdString()};
  int quits = 0;
};

#ifdef THL_APP_DIR
// The game itself, with its own screens and data, on the Qt host.
class RealGameTest : public ::testing::Test {
 protected:
  RealGameTest() {
    host.setQuitAction([this] { ++quits; });
    registerScreens(game);
  }
  // The widget of a control of a screen.
  QWidget* view(const Screen& s, const char* control) const {
    const Control* c = s.control(control);
    EXPECT_NE(c, nullptr) << control;
    return c == nullptr ? nullptr : host.widget(*c);
  }

  QtHost host;
  Game game{host, THL_APP_DIR};
  int quits = 0;
};
#endif

// Clicks (or double-clicks) the left button at a point of a widget (its centre by default),
// through its window as the window system would.
void click(QWidget* w, QPoint at = QPoint(-1, -1));
void doubleClick(QWidget* w, QPoint at = QPoint(-1, -1));
// The rows a list shows.
QStringList rowsOf(const QAbstractItemView* list);
// Lets the event loop run until a timer of its own has fired `rounds` times every 20 ms, so that
// any timer due meanwhile has had its turn, however slow the machine.
void letTimersRun(int rounds);
// Deletes the windows and timers that went away.
void settleDeletions();
// The colour of a pixel of a window as drawn.
QColor pixel(QWidget* window, int x, int y);

// What a modal box showed.
struct SeenBox {
  QString title;
  QString text;
  QStringList buttons;
  bool hasIcon = false;
  QWidget* parent = nullptr;
};

// When the next modal box opens, calls act with it, then clicks the button with the given text
// (none when empty). Records what the box showed in seen. Returns the timer that watches for the
// box; deleting it stops watching.
QTimer* answerNextBox(const QString& button, SeenBox* seen = nullptr,
                      std::function<void(QWidget*)> act = {});

}  // namespace thl::test
