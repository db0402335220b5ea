// The game's windows under a real window manager, on a display of their own (the test runs through
// with_window_manager.sh): however the manager frames them, a screen that takes the place of
// another opens exactly where it was, or with the same centre when it has another size.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <ostream>

#include "fixture.h"
#include "screen_window.h"

void PrintTo(const QPoint& p, std::ostream* os) {
  *os << "(" << p.x() << ", " << p.y() << ")";
}
void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.width() << "x" << r.height() << " at (" << r.x() << ", " << r.y() << ")";
}

namespace thl::test {
namespace {

class WindowManagerTest : public ::testing::Test {
 protected:
  WindowManagerTest() {
    host.setQuitAction([] {});
    registerScreens(game);
    GameState& s = game.state;
    s.PlayerName = "小明";
    s.Hunger = s.Thirst = 900;
    s.Health = 1000;
    s.Level = 1;
  }

  // The window of a screen that has just been shown, once the window manager has framed it and
  // given it the focus: by then it stands where the manager put it.
  QWidget* framed(const char* screen) {
    settleDeletions();
    Screen* s = game.find(screen);
    EXPECT_NE(s, nullptr) << screen;
    if (s == nullptr) return nullptr;
    QWidget* w = host.window(*s);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w, 30000)) << screen;
    EXPECT_TRUE(QTest::qWaitFor([w] { return !frameMargins(*w).isNull(); }, 30000)) << screen;
    return w;
  }
  void clickOn(const char* screen, const char* control) {
    Screen* s = game.find(screen);
    ASSERT_NE(s, nullptr) << screen;
    click(host.widget(*s->control(control)));
  }

  QtHost host;
  Game game{host, THL_APP_DIR};
};

// Thirty changes of screen as a player makes them: out to the map and back, to the settings and
// back, to the survivor and back. The camp comes back to the same pixel every time; the map, the
// settings and the player screen open on its centre.
TEST_F(WindowManagerTest, ThirtyChangesOfScreenLeaveTheCampWhereItWas) {
  game.show("营地");
  QWidget* camp = framed("营地");
  ASSERT_NE(camp, nullptr);
  const QRect home = camp->geometry();
  ASSERT_FALSE(frameMargins(*camp).isNull());  // the manager really frames the windows

  struct Step {
    const char* from;
    const char* control;
    const char* to;
  };
  const Step round[] = {
      {"营地", "Label4", "地图"},   {"地图", "Image2", "营地"},    // 外出探索, the camp picture
      {"营地", "Command1", "设置"}, {"设置", "Command3", "营地"},  // 设置, 返回游戏
      {"营地", "Label1", "玩家"},   {"玩家", "Label9", "营地"},    // 玩家状态, 返回营地
  };
  int changes = 0;
  for (int i = 0; i < 5; ++i) {
    for (const Step& step : round) {
      SCOPED_TRACE(std::to_string(++changes) + ": " + step.from + " to " + step.to);
      clickOn(step.from, step.control);
      QWidget* w = framed(step.to);
      ASSERT_NE(w, nullptr);
      if (w->size() == home.size())
        EXPECT_EQ(w->geometry(), home);
      else
        EXPECT_EQ(w->geometry().center(), home.center());
    }
  }
  EXPECT_EQ(changes, 30);
}

// Eight rounds with the console and the title screen as well: the console opens beside the
// settings, clear of them, and stays open behind the game; neither it nor its closing moves a
// screen. Back at the title and into a new game, the camp comes back to its pixel.
TEST_F(WindowManagerTest, TheConsoleAndTheTitleMoveNoScreen) {
  game.show("营地");
  QWidget* camp = framed("营地");
  ASSERT_NE(camp, nullptr);
  const QRect home = camp->geometry();
  const auto samePlace = [&home](const QWidget* w) {
    if (w->size() == home.size())
      EXPECT_EQ(w->geometry(), home);
    else
      EXPECT_EQ(w->geometry().center(), home.center());
  };
  QRect console;  // where the console stands, once it has opened
  for (int round = 1; round <= 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    clickOn("营地", "Label4");  // 外出探索
    samePlace(framed("地图"));
    clickOn("地图", "Command1");  // 设置
    QWidget* settings = framed("设置");
    ASSERT_NE(settings, nullptr);
    samePlace(settings);
    doubleClick(host.widget(*game.find("设置")->control("Label1")));  // 游戏已暂停
    QWidget* tool = framed("控制台");
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(tool->frameGeometry().intersects(settings->frameGeometry()));
    if (console.isNull()) console = tool->geometry();
    EXPECT_EQ(tool->geometry(), console);
    if (round % 2 == 0) {  // closed with its close button; else left open behind the game
      tool->close();
      settleDeletions();
      EXPECT_EQ(game.find("控制台"), nullptr);
    }
    clickOn("设置", "Command3");  // 返回游戏
    samePlace(framed("地图"));
    clickOn("地图", "Image2");  // the camp
    samePlace(framed("营地"));
    clickOn("营地", "Label1");  // 玩家状态
    samePlace(framed("玩家"));
    clickOn("玩家", "Label9");  // 返回营地
    samePlace(framed("营地"));
    if (round % 4 == 0) {  // back to the title and into a new game
      clickOn("营地", "Command1");
      samePlace(framed("设置"));
      answerNextBox("是");
      clickOn("设置", "Command2");  // 返回主菜单
      samePlace(framed("登录"));
      answerNextBox("确定", nullptr, [](QWidget* box) {
        if (auto* name = box->findChild<QLineEdit*>()) name->setText("小明");
      });
      clickOn("登录", "Label1");  // 开始游戏
      ASSERT_TRUE(QTest::qWaitFor([this] { return game.find("营地") != nullptr; }, 10000));
      samePlace(framed("营地"));
      game.state.Hunger = game.state.Thirst = 900;
      game.state.Health = 1000;
    }
  }
}

}  // namespace
}  // namespace thl::test
