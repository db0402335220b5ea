// The game with the keys alone and with a screen reader: a new game started and a food eaten with
// the keys, Enter on every button, the battle fought with the keys, Esc for the pause and back,
// and what a screen reader is told of the windows and their controls.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QFocusFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include "accessible.h"
#include "fixture.h"
#include "player/items.h"

namespace thl::test {
namespace {

class KeyboardTest : public RealGameTest {
 protected:
  // A key as the window system gives it to a window: to the control that has its focus.
  static void press(const QWidget* window, Qt::Key key) {
    QTest::keyClick(window->windowHandle(), key);
  }
  static bool focused(const QWidget* w) {
    return QTest::qWaitFor([w] { return w->hasFocus(); }, 5000);
  }
  // A key held down: the repeats the window system sends while it is down.
  static void repeat(QWidget* w, Qt::Key key) {
    QKeyEvent held(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(w, &held);
  }
  // The widgets a screen reader is told of as a window's children.
  static QList<QObject*> toldOf(QWidget* window) {
    QList<QObject*> children;
    QAccessibleInterface* w = QAccessible::queryAccessibleInterface(window);
    for (int i = 0; w != nullptr && i < w->childCount(); ++i) children << w->child(i)->object();
    return children;
  }
  // The focus mark drawn around w, if one shows.
  static const QFocusFrame* markAround(const QWidget* w) {
    for (const QFocusFrame* f : w->window()->findChildren<QFocusFrame*>())
      if (f->widget() == w && f->isVisible()) return f;
    return nullptr;
  }
};

// Enter on the title screen starts a new game; at the camp Tab marks the next label and Enter
// follows it to the map.
TEST_F(KeyboardTest, ANewGameStartsWithTheKeysAlone) {
  game.start();
  Screen* title = game.find("登录");
  ASSERT_NE(title, nullptr);
  QWidget* start = view(*title, "Label1");
  ASSERT_TRUE(focused(start)) << "开始游戏 does not have the focus";
  EXPECT_EQ(markAround(start), nullptr);  // nothing new to see before a key is used

  SeenBox asked;
  answerNextBox("", &asked, [](QWidget* box) {
    auto* name = box->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, "Ming");
    QTest::keyClick(name, Qt::Key_Return);
  });
  press(host.window(*title), Qt::Key_Return);
  EXPECT_EQ(asked.text, QString("请输入你的名字："));
  EXPECT_EQ(game.state.PlayerName, "Ming");
  // The eyes glow for 0.8 s: a secret of the mouse, which no key reaches and no screen reader
  // tells of.
  QWidget* eyes = view(*title, "Image1");
  ASSERT_TRUE(eyes->isVisible() && eyes->isEnabled());
  EXPECT_EQ(eyes->focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(toldOf(host.window(*title)).contains(eyes));
  EXPECT_TRUE(toldOf(host.window(*title)).contains(view(*title, "Label3")));
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Space}) press(host.window(*title), key);
  EXPECT_FALSE(eyes->hasFocus());
  ASSERT_TRUE(QTest::qWaitFor([&] { return game.find("营地") != nullptr; }, 5000));
  EXPECT_EQ(game.find("登录"), nullptr);
  EXPECT_NE(game.state.Gold, 9999);  // no bonus

  Screen* camp = game.find("营地");
  QWidget* campWindow = host.window(*camp);
  ASSERT_TRUE(focused(view(*camp, "Label1")));  // 玩家状态
  // The player uses the keys: the focus is marked at once, in the label's own colour.
  const QFocusFrame* mark = markAround(view(*camp, "Label1"));
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->palette().color(QPalette::WindowText), QColor(0, 160, 160));
  // And the game's style draws it: the ring's pixels are the label's colour.
  const QImage ring = const_cast<QFocusFrame*>(mark)->grab().toImage();
  ASSERT_FALSE(ring.isNull());
  EXPECT_EQ(ring.pixelColor(1, ring.height() / 2), QColor(0, 160, 160));
  press(campWindow, Qt::Key_Tab);
  QWidget* explore = view(*camp, "Label4");  // 外出探索
  ASSERT_TRUE(focused(explore));
  EXPECT_NE(markAround(explore), nullptr);
  EXPECT_EQ(markAround(view(*camp, "Label1")), nullptr);
  press(campWindow, Qt::Key_Space);  // Space clicks a label as Enter does
  EXPECT_NE(game.find("地图"), nullptr);
  EXPECT_EQ(game.find("营地"), nullptr);
}

// On the player screen the arrow keys choose a food as a click does, and Enter eats it as a double
// click does. A list that takes the focus with no food chosen has none chosen still: Enter eats
// nothing unseen, and the first Down chooses the first food. Held down, Enter eats one.
TEST_F(KeyboardTest, AFoodIsEatenWithTheArrowKeysAndEnter) {
  GameState& s = game.state;
  BuildItems(s);
  s.PlayerName = "小明";
  s.Level = 1;
  s.Hunger = 600;
  s.Thirst = 700;
  s.Health = 800;
  s.BagFoodName = {"精*面包", "良*矿泉水", "劣*罐头"};
  s.BagFoodHunger = {30, 0, 45};
  s.BagFoodThirst = {7, 100, -5};
  s.BagFoodCount = 3;
  Screen* player = game.show("玩家");
  ASSERT_NE(player, nullptr);
  QWidget* w = host.window(*player);
  auto* foods = qobject_cast<QAbstractItemView*>(view(*player, "List1"));
  ASSERT_NE(foods, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return rowsOf(foods).size() == 3; }, 5000));
  ASSERT_TRUE(focused(view(*player, "Command1")));  // 设置, the first in the window
  for (int i = 0; i < 4 && !foods->hasFocus(); ++i) press(w, Qt::Key_Tab);
  ASSERT_TRUE(foods->hasFocus());
  auto* info = qobject_cast<QLabel*>(view(*player, "Label2"));

  EXPECT_FALSE(foods->currentIndex().isValid());
  press(w, Qt::Key_Return);
  EXPECT_EQ(s.BagFoodCount, 3);  // nothing was chosen: nothing eaten
  EXPECT_EQ(s.Hunger, 600);

  press(w, Qt::Key_Down);
  EXPECT_EQ(player->control("List1")->listIndex(), 0);
  EXPECT_TRUE(foods->selectionModel()->isSelected(foods->currentIndex()));  // drawn as chosen
  press(w, Qt::Key_Down);
  press(w, Qt::Key_Down);
  EXPECT_EQ(player->control("List1")->listIndex(), 2);
  EXPECT_EQ(info->text(), QString("道具信息： 劣*罐头饥饿45 口渴-5"));
  press(w, Qt::Key_Up);
  EXPECT_EQ(info->text(), QString("道具信息： 良*矿泉水饥饿0 口渴100"));
  press(w, Qt::Key_Return);
  repeat(foods, Qt::Key_Return);
  repeat(foods, Qt::Key_Return);
  EXPECT_EQ(s.Hunger, 600);
  EXPECT_EQ(s.Thirst, 800);
  EXPECT_EQ(s.BagFoodCount, 2);
  EXPECT_EQ(rowsOf(foods), (QStringList{"精*面包", "劣*罐头", ""}));
}

// Enter and the keypad's Enter press whatever button or check box has the focus, on every screen,
// once however long they are held; Space too.
TEST_F(KeyboardTest, EnterPressesEveryFocusedButton) {
  GameState& s = game.state;
  BuildItems(s);
  s.PlayerName = "小明";
  s.CampLevel = 2;
  int buttons = 0;
  for (const char* name : {"营地", "地图", "玩家", "设置", "控制台"}) {
    for (Screen* loaded : game.loadedScreens()) game.unload(loaded->name());
    settleDeletions();
    Screen* screen = game.show(name);
    ASSERT_NE(screen, nullptr) << name;
    for (const auto& c : screen->controls()) {
      if (c->kind() != ControlKind::Button && c->kind() != ControlKind::CheckBox) continue;
      SCOPED_TRACE(std::string(name) + " " + c->name() + " " + c->caption());
      if (Control* frame = c->parent()) {  // its panel shows
        for (const auto& other : screen->controls())
          if (other->kind() == ControlKind::Frame) other->setVisible(other.get() == frame);
      }
      int presses = 0;
      c->onClick = [&presses] { ++presses; };
      QWidget* w = view(*screen, c->name().c_str());
      w->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(focused(w));
      press(host.window(*screen), Qt::Key_Return);
      EXPECT_EQ(presses, 1);
      repeat(w, Qt::Key_Return);
      EXPECT_EQ(presses, 1);
      QTest::keyClick(host.window(*screen)->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
      EXPECT_EQ(presses, 2);
      press(host.window(*screen), Qt::Key_Space);
      EXPECT_EQ(presses, 3);
      ++buttons;
    }
  }
  // The camp's six (设置, 升级营地, 购买, the three hand-ins), the map's and the player's 设置 and
  // 升级, the five of the settings, the console's box and two buttons.
  EXPECT_EQ(buttons, 6 + 1 + 2 + 5 + 3);
}

// What a screen reader finds on the title and the map: buttons named by their captions, pictures
// by the captions under them with their tooltips as descriptions, each pressed by its action.
TEST_F(KeyboardTest, MenuLabelsAndMapPlacesAreButtonsWithAPressAction) {
  game.state.PlayerName = "小明";
  game.state.Level = 2;
  game.state.PlaceExplores[1] = 29;  // the forest, once short of the cabin
  Screen* map = game.show("地图");
  ASSERT_NE(map, nullptr);
  struct Place {
    const char* picture;
    const char* name;
    const char* description;
  };
  for (const Place& p :
       {Place{"Image4", "市中心，一星", "危险较低，在这里可以找到生存所需要的食物"},
        Place{"Image6", "森林，二星", "森林里面容易迷路，还可能遇上稀有怪*幽灵*"},
        Place{
            "Image9", "尽头山脉，(3级解锁)",
            "不知道越过这个山脉之后的世界是什么样子的...山脉聚集的强大的怪物，击败它们可以获得很好"
            "的奖励。"},
        Place{"Image8", "林间小屋，（探索森林30次解锁解锁）", ""}}) {
    SCOPED_TRACE(p.picture);
    QAccessibleInterface* place = QAccessible::queryAccessibleInterface(view(*map, p.picture));
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->role(), QAccessible::Button);
    EXPECT_EQ(place->text(QAccessible::Name), QString(p.name));
    EXPECT_EQ(place->text(QAccessible::Description), QString(p.description));
    EXPECT_TRUE(place->state().focusable);
  }
  SeenBox seen;
  answerNextBox("确定", &seen);
  QAccessible::queryAccessibleInterface(view(*map, "Image8"))
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(seen.text, QString("你已探索森林29次，还未开启本地图。"));
  // The gate has no behaviour: a picture with a name, and nothing to press.
  QAccessibleInterface* gate = QAccessible::queryAccessibleInterface(view(*map, "Image1"));
  EXPECT_EQ(gate->role(), QAccessible::Graphic);
  EXPECT_EQ(gate->text(QAccessible::Name), QString("地狱之门，（未开放）"));
  EXPECT_FALSE(gate->state().focusable);
  // Each place is told of once: its caption is read with its picture, not again on its own.
  const QList<QObject*> told = toldOf(host.window(*map));
  for (const char* name : {"Image4", "Image1", "Command1", "Label10"})
    EXPECT_TRUE(told.contains(view(*map, name))) << name;
  for (const char* name : {"Label4", "Label6", "Label5", "Label9", "Label2", "Label8", "Label1"})
    EXPECT_FALSE(told.contains(view(*map, name))) << name;
  EXPECT_EQ(QAccessible::queryAccessibleInterface(host.window(*map))->text(QAccessible::Name),
            QString("地图"));

  game.show("登录");  // the title screen's loading ends the game
  Screen* title = game.find("登录");
  QAccessibleInterface* quit = QAccessible::queryAccessibleInterface(view(*title, "Label3"));
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->role(), QAccessible::Button);
  EXPECT_EQ(quit->text(QAccessible::Name), QString("退出游戏"));
  EXPECT_TRUE(quit->state().focusable);
  ASSERT_NE(quit->actionInterface(), nullptr);
  EXPECT_EQ(quit->actionInterface()->actionNames().value(0),
            QAccessibleActionInterface::pressAction());
  quit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(quits, 1);
}

// A battle is fought with the keys too: the countdown holds the focus when the battle opens (a
// screen reader reads each second as it changes; no mark, as it is no button), Tab reaches the
// monster and Space or Enter repels one as a click does, and the monster is read as a button with
// the monsters and the seconds left.
TEST_F(KeyboardTest, ABattleIsFoughtWithTheKeys) {
  game.registerScreen("地图", [](Game& g) { return std::make_shared<MapStandIn>(g); });
  game.state.CurrentPlace = "没落的小镇";
  game.state.Luck = 0;
  Screen* combat = game.show("杀怪");
  ASSERT_NE(combat, nullptr);
  QWidget* w = host.window(*combat);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), QString("战斗"));
  EXPECT_EQ(w->windowTitle(), QString("Form1"));
  QWidget* goal = view(*combat, "Label1");
  QWidget* monster = view(*combat, "Image1");
  ASSERT_TRUE(focused(goal));
  EXPECT_EQ(markAround(goal), nullptr);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(goal)->text(QAccessible::Name),
            qobject_cast<QLabel*>(goal)->text());
  const int seconds = static_cast<int>(game.state.BattleSeconds);
  press(w, Qt::Key_Return);
  press(w, Qt::Key_Space);
  EXPECT_EQ(game.state.BattleTargets, 8);  // the countdown is no button

  press(w, Qt::Key_Tab);
  ASSERT_TRUE(focused(monster));
  EXPECT_NE(markAround(monster), nullptr);
  QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(monster);
  EXPECT_EQ(a11y->role(), QAccessible::Button);
  const QString before = a11y->text(QAccessible::Name);
  EXPECT_TRUE(before.endsWith(QString("：还剩8只，%1秒").arg(seconds))) << before.toStdString();
  const QPoint at = monster->pos();
  press(w, Qt::Key_Space);
  EXPECT_EQ(game.state.BattleTargets, 7);
  EXPECT_NE(monster->pos(), at);  // it jumps as it does for a click
  EXPECT_TRUE(monster->hasFocus());
  press(w, Qt::Key_Return);
  repeat(monster, Qt::Key_Return);  // held down, one monster
  EXPECT_EQ(game.state.BattleTargets, 6);
  EXPECT_TRUE(a11y->text(QAccessible::Name).endsWith(QString("：还剩6只，%1秒").arg(seconds)));
  a11y->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(game.state.BattleTargets, 5);
  EXPECT_EQ(game.state.BattleSeconds, seconds);  // the countdown runs on its own
  // Back on the countdown with the keys: one mark at a time, and none on what is no button.
  QTest::keyClick(w->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(focused(goal));
  EXPECT_EQ(markAround(goal), nullptr);
  EXPECT_EQ(markAround(monster), nullptr);
}

// The settings' title is the window's heading: a screen reader reads it as such, no key reaches
// it, and Enter never opens the console, which the title's double click opens. The window is
// called 设置, though its caption is Form1.
TEST_F(KeyboardTest, TheSettingsTitleIsAHeadingForTheMouseAlone) {
  Screen* settings = game.show("设置");
  ASSERT_NE(settings, nullptr);
  QWidget* w = host.window(*settings);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), QString("设置"));
  QWidget* title = view(*settings, "Label1");
  EXPECT_EQ(title->focusPolicy(), Qt::NoFocus);
  QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(title);
  EXPECT_EQ(a11y->role(), QAccessible::Heading);
  EXPECT_EQ(a11y->text(QAccessible::Name), QString("游戏已暂停"));
  EXPECT_TRUE(toldOf(w).contains(title));
  for (int i = 0; i < 6; ++i) {
    press(w, Qt::Key_Tab);
    EXPECT_FALSE(title->hasFocus());
  }
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    title->setFocus();
    press(w, key);
  }
  EXPECT_EQ(game.find("控制台"), nullptr);
  doubleClick(title);
  EXPECT_NE(game.find("控制台"), nullptr);
}

TEST(SpokenCaption, PartsArePausesAndStarsTheirCount) {
  EXPECT_EQ(spokenCaption("市中心      ★"), QString("市中心，一星"));
  EXPECT_EQ(spokenCaption("没落的小镇    ★★"), QString("没落的小镇，二星"));
  EXPECT_EQ(spokenCaption("尽头山脉      ★★★"), QString("尽头山脉，三星"));
  EXPECT_EQ(spokenCaption("  林间小屋   （探索森林30次解锁解锁）"),
            QString("林间小屋，（探索森林30次解锁解锁）"));
  EXPECT_EQ(spokenCaption("营地"), QString("营地"));
  EXPECT_EQ(spokenCaption(""), QString(""));
}

// Esc on the camp, the map and the player screen pauses the game as 设置 does; on the settings
// it goes back to the game as 返回游戏 does; held down, it does either once.
TEST_F(KeyboardTest, EscPausesTheGameAndGoesBack) {
  game.state.PlayerName = "小明";
  game.state.Health = 1000;
  game.load("时间");
  for (const char* name : {"营地", "地图", "玩家"}) {
    SCOPED_TRACE(name);
    Screen* screen = game.show(name);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.window(*screen)->isActiveWindow(); }, 5000));
    press(host.window(*screen), Qt::Key_Escape);
    settleDeletions();
    Screen* settings = game.find("设置");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(game.find(name), nullptr);
    EXPECT_FALSE(host.qtimer(*game.find("时间")->timer("Timer1"))->isActive());  // paused
    QWidget* back = view(*settings, "Command3");
    ASSERT_TRUE(focused(back));
    repeat(back, Qt::Key_Escape);  // the repeats of the Esc that opened them
    EXPECT_EQ(game.find("设置"), settings);
    press(host.window(*settings), Qt::Key_Escape);
    settleDeletions();
    EXPECT_EQ(game.find("设置"), nullptr);
    ASSERT_NE(game.find(name), nullptr);
    repeat(host.window(*game.find(name)), Qt::Key_Escape);
    EXPECT_EQ(game.find("设置"), nullptr);
    EXPECT_TRUE(host.qtimer(*game.find("时间")->timer("Timer1"))->isActive());
    game.unload(name);
    settleDeletions();
  }
}

// Esc on the settings goes back to the game as 返回游戏 does; Esc on the console closes it alone.
TEST_F(KeyboardTest, EscGoesBackFromTheSettingsAndClosesTheConsole) {
  game.state.PlayerName = "小明";
  game.state.Health = 1000;
  game.load("时间");
  Screen* map = game.show("地图");
  click(view(*map, "Command1"));  // 设置
  settleDeletions();
  Screen* settings = game.find("设置");
  ASSERT_NE(settings, nullptr);
  QWidget* back = view(*settings, "Command3");
  ASSERT_TRUE(focused(back)) << "返回游戏 does not have the focus";

  doubleClick(view(*settings, "Label1"));
  Screen* console = game.find("控制台");
  ASSERT_NE(console, nullptr);
  QWidget* hunger = view(*console, "Text1");
  hunger->setFocus();
  QTest::keyClick(hunger, Qt::Key_Escape);
  settleDeletions();
  EXPECT_EQ(game.find("控制台"), nullptr);
  EXPECT_EQ(game.find("设置"), settings);

  QTest::keyClick(back, Qt::Key_Escape);
  settleDeletions();
  EXPECT_EQ(game.find("设置"), nullptr);
  ASSERT_NE(game.find("地图"), nullptr);
  EXPECT_TRUE(host.window(*game.find("地图"))->isVisible());
  EXPECT_TRUE(host.qtimer(*game.find("时间")->timer("Timer1"))->isActive());
}

}  // namespace
}  // namespace thl::test
