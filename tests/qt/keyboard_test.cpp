// The game with the keys alone and with a screen reader: a new game started and a food eaten with
// the keys, the menu labels and the map's places as buttons with a press action, the battle's
// monster for the mouse alone, Esc on the settings and the console.
#include <QAbstractItemView>
#include <QAccessible>
#include <QFocusFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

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
  ASSERT_TRUE(QTest::qWaitFor([&] { return game.find("营地") != nullptr; }, 5000));
  EXPECT_EQ(game.find("登录"), nullptr);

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
  press(campWindow, Qt::Key_Return);
  EXPECT_NE(game.find("地图"), nullptr);
  EXPECT_EQ(game.find("营地"), nullptr);
}

// On the player screen the arrow keys choose a food as a click does, and Enter eats it as a double
// click does.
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

  press(w, Qt::Key_Down);
  press(w, Qt::Key_Down);
  EXPECT_EQ(player->control("List1")->listIndex(), 2);
  EXPECT_EQ(info->text(), QString("道具信息： 劣*罐头饥饿45 口渴-5"));
  press(w, Qt::Key_Up);
  EXPECT_EQ(info->text(), QString("道具信息： 良*矿泉水饥饿0 口渴100"));
  press(w, Qt::Key_Return);
  EXPECT_EQ(s.Hunger, 600);
  EXPECT_EQ(s.Thirst, 800);
  EXPECT_EQ(s.BagFoodCount, 2);
  EXPECT_EQ(rowsOf(foods), (QStringList{"精*面包", "劣*罐头", ""}));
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
       {Place{"Image4", "市中心      ★", "危险较低，在这里可以找到生存所需要的食物"},
        Place{
            "Image9", "尽头山脉     (3级解锁)",
            "不知道越过这个山脉之后的世界是什么样子的...山脉聚集的强大的怪物，击败它们可以获得很好"
            "的奖励。"},
        Place{"Image8", "  林间小屋   （探索森林30次解锁解锁）", ""}}) {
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
  EXPECT_EQ(gate->text(QAccessible::Name), QString("地狱之门 （未开放）"));
  EXPECT_FALSE(gate->state().focusable);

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

// The monster is a test of aim: named, but no key and no screen reader's action hits it. The
// countdown holds the focus, so that a screen reader reads each second as it changes.
TEST_F(KeyboardTest, TheMonsterIsForTheMouseAloneAndTheCountdownHoldsTheFocus) {
  game.registerScreen("地图", [](Game& g) { return std::make_shared<MapStandIn>(g); });
  game.state.CurrentPlace = "没落的小镇";
  game.state.Luck = 0;
  Screen* combat = game.show("杀怪");
  ASSERT_NE(combat, nullptr);
  QWidget* monster = view(*combat, "Image1");
  QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(monster);
  EXPECT_EQ(a11y->role(), QAccessible::Graphic);
  EXPECT_FALSE(a11y->text(QAccessible::Name).isEmpty());
  EXPECT_FALSE(
      a11y->actionInterface() != nullptr &&
      a11y->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  EXPECT_EQ(monster->focusPolicy(), Qt::NoFocus);

  QWidget* goal = view(*combat, "Label1");
  ASSERT_TRUE(focused(goal));
  QWidget* w = host.window(*combat);
  press(w, Qt::Key_Return);
  press(w, Qt::Key_Space);
  EXPECT_EQ(game.state.BattleTargets, 8);  // no monster repelled
  EXPECT_EQ(QAccessible::queryAccessibleInterface(goal)->text(QAccessible::Name),
            qobject_cast<QLabel*>(goal)->text());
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
