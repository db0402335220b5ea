// The settings screen and the console on the Qt host: the buttons as the player clicks them, the
// window's close button, and the console opened by a double click on the title line.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "fixture.h"

namespace thl::test {
namespace {

class SettingsScreenTest : public ::testing::Test {
 protected:
  SettingsScreenTest() {
    registerScreens(game);
    game.state.PlayerName = "小明";
    game.state.Hunger = 900;
    game.state.Health = 1000;  // alive: a dead survivor is not even asked about saving
    game.load("时间");  // the clock runs, unseen
  }
  QWidget* view(const Screen& s, const char* control) const {
    const Control* c = s.control(control);
    EXPECT_NE(c, nullptr) << control;
    return c == nullptr ? nullptr : host.widget(*c);
  }
  QAbstractButton* button(const Screen& s, const char* control) const {
    return qobject_cast<QAbstractButton*>(view(s, control));
  }
  bool clockRuns() const { return host.qtimer(*game.find("时间")->timer("Timer1"))->isActive(); }
  // Clicks the camp's 设置 button and returns the settings screen.
  Screen* openFromCamp() {
    Screen* camp = game.show("营地");
    EXPECT_NE(camp, nullptr);
    click(view(*camp, "Command1"));
    settleDeletions();
    Screen* settings = game.find("设置");
    EXPECT_NE(settings, nullptr);
    EXPECT_EQ(game.find("营地"), nullptr);
    return settings;
  }

  QtHost host;
  Game game{host, THL_APP_DIR};
};

TEST_F(SettingsScreenTest, TheButtonsAsThePlayerClicksThem) {
  Screen* settings = openFromCamp();
  ASSERT_NE(settings, nullptr);
  QWidget* w = host.window(*settings);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->size(), QSize(318, 201));
  auto* title = qobject_cast<QLabel*>(view(*settings, "Label1"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QString("游戏已暂停"));
  EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_FALSE(clockRuns());

  QAbstractButton* sound = button(*settings, "Command5");
  EXPECT_EQ(sound->text(), QString("游戏音效:开"));
  click(sound);
  EXPECT_TRUE(game.state.SoundOff);
  EXPECT_EQ(sound->text(), QString("游戏音效:关"));
  click(sound);
  EXPECT_FALSE(game.state.SoundOff);
  EXPECT_EQ(sound->text(), QString("游戏音效:开"));

  SeenBox seen;
  answerNextBox("确定", &seen);
  click(button(*settings, "Command4"));  // 游戏帮助
  EXPECT_EQ(seen.title, QString("错误"));
  EXPECT_EQ(seen.text, QString("暂未开放，敬请期待。"));

  SeenBox save;
  answerNextBox("否", &save);
  click(button(*settings, "Command1"));  // 保存存档, refused: nothing is written here
  EXPECT_EQ(save.text, QString("若已经有存档将会覆盖之前的存档，是否确认保存游戏？"));
  EXPECT_EQ(save.buttons, (QStringList{"是", "否"}));

  SeenBox toTitle;
  answerNextBox("否", &toTitle);
  click(button(*settings, "Command2"));  // 返回主菜单, refused
  EXPECT_EQ(toTitle.text, QString("未保存的进度将会丢失，是否确认返回主菜单？"));
  EXPECT_EQ(game.find("设置"), settings);
  EXPECT_FALSE(clockRuns());

  click(button(*settings, "Command3"));  // 返回游戏
  settleDeletions();
  EXPECT_EQ(game.find("设置"), nullptr);
  Screen* camp = game.find("营地");
  ASSERT_NE(camp, nullptr);
  EXPECT_TRUE(host.window(*camp)->isVisible());
  EXPECT_TRUE(clockRuns());

  // The window's close button goes back to the game as well.
  settings = openFromCamp();
  ASSERT_NE(settings, nullptr);
  host.window(*settings)->close();
  settleDeletions();
  EXPECT_EQ(game.find("设置"), nullptr);
  ASSERT_NE(game.find("营地"), nullptr);
  EXPECT_TRUE(host.window(*game.find("营地"))->isVisible());
  EXPECT_TRUE(clockRuns());

  // 返回主菜单 answered 是 ends the game on the title screen.
  settings = openFromCamp();
  answerNextBox("是");
  click(button(*settings, "Command2"));
  settleDeletions();
  EXPECT_NE(game.find("登录"), nullptr);
  EXPECT_EQ(game.find("设置"), nullptr);
  EXPECT_EQ(game.find("时间"), nullptr);
}

TEST_F(SettingsScreenTest, ADoubleClickOnTheTitleLineOpensTheConsoleBesideIt) {
  Screen* settings = openFromCamp();
  ASSERT_NE(settings, nullptr);
  click(view(*settings, "Label1"));  // one click does nothing
  EXPECT_EQ(game.find("控制台"), nullptr);
  host.window(*settings)->move(0, 0);  // room on the right on the small offscreen display
  doubleClick(view(*settings, "Label1"));
  Screen* console = game.find("控制台");
  ASSERT_NE(console, nullptr);
  QWidget* cw = host.window(*console);
  ASSERT_NE(cw, nullptr);
  EXPECT_TRUE(cw->isVisible());
  EXPECT_EQ(cw->windowTitle(), QString("控制台"));
  EXPECT_TRUE(host.window(*settings)->isVisible());
  // Beside the settings, not over them: both can be seen at once.
  const QRect pause = host.window(*settings)->frameGeometry();
  EXPECT_FALSE(cw->frameGeometry().intersects(pause));
  EXPECT_EQ(cw->frameGeometry().top(), pause.top());

  auto* hunger = qobject_cast<QLineEdit*>(view(*console, "Text1"));
  auto* name = qobject_cast<QLineEdit*>(view(*console, "Text19"));
  ASSERT_NE(hunger, nullptr);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(hunger->text(), QString("900"));
  EXPECT_EQ(name->text(), QString("小明"));

  // Typed into the box, written back with 更改.
  hunger->setFocus();
  hunger->selectAll();
  QTest::keyClicks(hunger, "12abc");
  click(button(*console, "Command2"));
  EXPECT_EQ(game.state.Hunger, 12);

  auto* autoRefresh = qobject_cast<QCheckBox*>(view(*console, "Check1"));
  ASSERT_NE(autoRefresh, nullptr);
  click(autoRefresh);
  EXPECT_TRUE(autoRefresh->isChecked());
  game.state.Hunger = 555;
  EXPECT_TRUE(QTest::qWaitFor([&] { return hunger->text() == QString("555"); }, 5000));

  // Its close button closes the console alone.
  cw->close();
  settleDeletions();
  EXPECT_EQ(game.find("控制台"), nullptr);
  EXPECT_EQ(game.find("设置"), settings);
  EXPECT_TRUE(host.window(*settings)->isVisible());
}

}  // namespace
}  // namespace thl::test
