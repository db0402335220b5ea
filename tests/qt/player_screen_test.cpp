// The player screen on the Qt host: the bag lists answer double clicks as the player gives them.
#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "fixture.h"
#include "player/items.h"

namespace thl::test {
namespace {

class PlayerScreenTest : public ::testing::Test {
 protected:
  PlayerScreenTest() {
    registerScreens(game);
    GameState& s = game.state;
    BuildItems(s);
    s.PlayerName = "小明";
    s.Level = 1;
    s.Exp = 4;
    s.Hunger = 600;
    s.Thirst = 700;
    s.Health = 800;
    s.BagFoodName = {"精*面包", "良*矿泉水"};
    s.BagFoodHunger = {30, 0};
    s.BagFoodThirst = {7, 100};
    s.BagFoodCount = 2;
    s.BagItemName = {"经验卡(小)", "医疗包"};
    s.BagItemInfo = {s.ItemInfo[6], s.ItemInfo[0]};
    s.BagItemCount = 2;
  }
  QAbstractItemView* list(const Screen& s, const char* name) const {
    return qobject_cast<QAbstractItemView*>(host.widget(*s.control(name)));
  }
  static QPoint rowAt(QAbstractItemView* l, int row) {
    return l->visualRect(l->model()->index(row, 0)).center();
  }

  QtHost host;
  Game game{host, THL_APP_DIR};
};

TEST_F(PlayerScreenTest, DoubleClickingARowEatsTheFoodOrUsesTheProp) {
  Screen* player = game.show("玩家");
  ASSERT_NE(player, nullptr);
  QWidget* w = host.window(*player);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QString("玩家"));
  QAbstractItemView* foods = list(*player, "List1");
  QAbstractItemView* props = list(*player, "List2");
  ASSERT_NE(foods, nullptr);
  ASSERT_NE(props, nullptr);
  // The rows reach the lists from the event loop, before the player can click them.
  EXPECT_TRUE(QTest::qWaitFor([&] { return rowsOf(foods).size() == 2; }, 5000));
  EXPECT_EQ(rowsOf(foods), (QStringList{"精*面包", "良*矿泉水"}));
  auto* levelUp = qobject_cast<QPushButton*>(host.widget(*player->control("Command2")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return levelUp->isEnabled(); }, 5000));  // 4 of 4

  click(foods->viewport(), rowAt(foods, 1));
  auto* panel = qobject_cast<QLabel*>(host.widget(*player->control("Label2")));
  EXPECT_EQ(panel->text(), QString("道具信息： 良*矿泉水饥饿0 口渴100"));

  doubleClick(foods->viewport(), rowAt(foods, 0));
  EXPECT_EQ(game.state.Hunger, 630);
  EXPECT_EQ(game.state.Thirst, 707);
  EXPECT_EQ(rowsOf(foods), (QStringList{"良*矿泉水", ""}));

  SeenBox seen;
  answerNextBox("确定", &seen);
  doubleClick(props->viewport(), rowAt(props, 1));
  EXPECT_EQ(seen.text, QString("你使用了医疗包，回复了100健康值。"));
  EXPECT_EQ(game.state.Health, 900);
  EXPECT_EQ(rowsOf(props), (QStringList{"经验卡(小)", ""}));
  EXPECT_EQ(game.state.BagItemCount, 1);
}

// The contact card's number can be copied from its box with Ctrl+C, as the box says.
TEST_F(PlayerScreenTest, TheContactCardsBoxCopiesWithCtrlC) {
  game.state.BagItemName = {"超时空名片"};
  game.state.BagItemInfo = {game.state.ItemInfo[5]};
  game.state.BagItemCount = 1;
  Screen* player = game.show("玩家");
  QAbstractItemView* props = list(*player, "List2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return rowsOf(props).size() == 1; }, 5000));
  QGuiApplication::clipboard()->clear();
  // The shortcut answers once the box is the active window, which may come a moment after it
  // shows on a busy machine; before that the keys go nowhere.
  answerNextBox("确定", nullptr, [](QWidget* box) {
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->isActiveWindow(); }, 5000));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  });
  doubleClick(props->viewport(), rowAt(props, 0));
  EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QString("QQ:2026121300")))
      << QGuiApplication::clipboard()->text().toStdString();
  EXPECT_EQ(game.state.BagItemCount, 0);
}

}  // namespace
}  // namespace thl::test
