// The game's own screens on the Qt host: title, camp with its shop, map and battle.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "fixture.h"
#include "player/items.h"

namespace thl::test {
namespace {

using RealScreenTest = RealGameTest;

TEST_F(RealScreenTest, TitleScreenShowsItsMenuAndQuits) {
  game.start();
  Screen* title = game.find("登录");
  ASSERT_NE(title, nullptr);
  QWidget* w = host.window(*title);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->size(), QSize(898, 600));
  EXPECT_EQ(w->windowTitle(), QString("拓荒录"));

  struct Item {
    const char* name;
    const char* caption;
    QRect rect;
  };
  for (const Item& item : {Item{"Label1", "开始游戏", {632, 328, 121, 33}},
                           Item{"Label2", "载入游戏", {632, 400, 121, 33}},
                           Item{"Label3", "退出游戏", {632, 472, 121, 33}}}) {
    SCOPED_TRACE(item.name);
    auto* label = qobject_cast<QLabel*>(view(*title, item.name));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), item.rect);
    EXPECT_EQ(label->text(), QString(item.caption));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(QFontInfo(label->font()).family(), QString("AR PL UKai CN"));
  }
  // The welcome line scrolls to the left.
  QWidget* line = view(*title, "Label5");
  const int x = line->x();
  EXPECT_TRUE(QTest::qWaitFor([&] { return line->x() < x; }, 30000));
  EXPECT_FALSE(view(*title, "Image1")->isVisible());  // the eyes wait

  click(view(*title, "Label3"));
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(w->isVisible());
}

// Nothing can be lost on the title screen: its close button quits at once, like 退出游戏.
TEST_F(RealScreenTest, ClosingTheTitleWindowQuitsAtOnce) {
  game.start();
  QWidget* w = host.window(*game.find("登录"));
  const QPointer<QTimer> noBox = answerNextBox("否");  // should a box ask, it is refused
  w->close();
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(w->isVisible());
  delete noBox.data();
}

// In the camp a game is running: closing asks first.
TEST_F(RealScreenTest, ClosingTheCampWindowAsksFirst) {
  QWidget* w = host.window(*game.show("营地"));
  SeenBox seen;
  answerNextBox("否", &seen);
  w->close();
  EXPECT_EQ(seen.text, QString("确定要退出游戏吗？未保存的进度将会丢失。"));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(quits, 0);
  answerNextBox("是");
  w->close();
  EXPECT_EQ(quits, 1);
}

TEST_F(RealScreenTest, CampPanelLabelsSwitchFrames) {
  Screen* camp = game.show("营地");
  ASSERT_NE(camp, nullptr);
  EXPECT_EQ(host.window(*camp)->size(), QSize(900, 600));
  QWidget* frames[] = {view(*camp, "Frame1"), view(*camp, "Frame2"), view(*camp, "Frame3"),
                       view(*camp, "Frame4")};
  for (QWidget* f : frames) EXPECT_EQ(f->geometry(), QRect(24, 64, 617, 473));
  EXPECT_TRUE(frames[0]->isVisible());
  EXPECT_FALSE(frames[2]->isVisible());
  EXPECT_EQ(qobject_cast<QGroupBox*>(frames[2])->title(), QString("任务"));

  QWidget* tasks = view(*camp, "Label8");
  EXPECT_EQ(tasks->geometry(), QRect(656, 456, 97, 49));
  click(tasks);
  EXPECT_FALSE(frames[0]->isVisible());
  EXPECT_TRUE(frames[2]->isVisible());
  QWidget* mainTask = view(*camp, "Text4");
  EXPECT_EQ(mainTask->parentWidget(), frames[2]);
  EXPECT_EQ(mainTask->geometry(), QRect(24, 32, 513, 113));
  EXPECT_TRUE(mainTask->isVisible());

  click(view(*camp, "Label9"));  // 成就
  EXPECT_TRUE(frames[3]->isVisible());
  EXPECT_FALSE(frames[2]->isVisible());
  EXPECT_FALSE(mainTask->isVisible());
  click(view(*camp, "Label6"));  // 营地信息
  EXPECT_TRUE(frames[0]->isVisible());
  EXPECT_FALSE(frames[3]->isVisible());
}

// A row of the shop chosen with the mouse, then 购买: the prop goes into the bag.
TEST_F(RealScreenTest, BuyingFromTheShopPutsThePropInTheBag) {
  BuildItems(game.state);
  game.state.CampLevel = 2;
  game.state.Gold = 50;
  Screen* camp = game.show("营地");
  ASSERT_NE(camp, nullptr);
  click(view(*camp, "Label5"));       // 商店
  QCoreApplication::processEvents();  // the rows show from the event loop
  auto* goods = qobject_cast<QListView*>(view(*camp, "List1"));
  ASSERT_NE(goods, nullptr);
  ASSERT_EQ(goods->model()->rowCount(), 12);
  const QModelIndex row10 = goods->model()->index(9, 0);
  goods->scrollTo(row10);
  click(goods->viewport(), goods->visualRect(row10).center());
  EXPECT_EQ(qobject_cast<QLineEdit*>(view(*camp, "Text2"))->text(), QString("1级食品箱子"));

  SeenBox seen;
  answerNextBox("确定", &seen);
  click(view(*camp, "Command4"));  // 购买
  EXPECT_EQ(seen.title, QString("商店"));
  EXPECT_EQ(seen.text, QString("你花了8金币\n购买了*1级食品箱子*一个\n         谢谢惠顾"));
  EXPECT_EQ(game.state.BagItemCount, 1);
  ASSERT_EQ(game.state.BagItemName.size(), 1u);
  EXPECT_EQ(game.state.BagItemName[0], "1级食品箱子");
  EXPECT_EQ(game.state.Gold, 42);
  EXPECT_EQ(qobject_cast<QLabel*>(view(*camp, "Label12"))->text(), QString("我的金币：42"));
}

// The monster is beaten by clicking it wherever it jumps; the window cannot be closed meanwhile.
TEST_F(RealScreenTest, ABattleIsWonByClickingTheMonster) {
  game.registerScreen("地图", [](Game& g) { return std::make_shared<MapStandIn>(g); });
  game.state.CurrentPlace = "市中心";  // six monsters
  Screen* combat = game.show("杀怪");
  ASSERT_NE(combat, nullptr);
  QWidget* w = host.window(*combat);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->size(), QSize(672, 535));
  EXPECT_EQ(qobject_cast<QLabel*>(view(*combat, "Label1"))->text(),
            QString("请在 7 秒内击退 6 只怪物。"));
  w->close();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(game.find("杀怪"), combat);

  QWidget* monster = view(*combat, "Image1");
  EXPECT_EQ(monster->geometry(), QRect(320, 256, 80, 76));
  for (int i = 0; i < 5; ++i) click(monster);
  EXPECT_EQ(game.state.BattleTargets, 1);
  EXPECT_NE(monster->geometry().topLeft(), QPoint(320, 256));
  EXPECT_TRUE(game.state.InBattle);
  SeenBox seen;
  answerNextBox("确定", &seen);
  click(monster);
  EXPECT_TRUE(seen.text.startsWith(QString("恭喜你击退了怪物！")));
  EXPECT_EQ(seen.title, QString("提示"));
  EXPECT_EQ(game.state.KillCount, 1);
  EXPECT_FALSE(game.state.InBattle);
  EXPECT_EQ(game.find("杀怪"), nullptr);
  EXPECT_NE(game.find("地图"), nullptr);
}

TEST_F(RealScreenTest, ClickingAPlaceOnTheMapExploresIt) {
  game.state.PlayerName = "小明";
  game.state.Level = 1;
  game.state.Power = 1;
  game.state.Hunger = game.state.Thirst = 1000;
  Screen* map = game.show("地图");
  ASSERT_NE(map, nullptr);
  QWidget* w = host.window(*map);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->size(), QSize(898, 594));
  QWidget* city = view(*map, "Image4");
  EXPECT_EQ(city->geometry(), QRect(512, 240, 120, 93));  // the picture at its own size
  // Every box that comes is answered 是 or 确定, whatever the roll gives.
  QStringList seen;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) return;
    if (auto* m = qobject_cast<QMessageBox*>(box)) seen << m->text();
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
      if (b->text() == QString("是") || b->text() == QString("确定")) {
        b->click();
        return;
      }
    }
  });
  answer.start(10);
  click(city);
  answer.stop();
  ASSERT_FALSE(seen.isEmpty());
  EXPECT_EQ(seen.front(), QString("探索 市中心 需要花费30分钟，并消耗一定的饥渴值，是否探索？"));
  EXPECT_EQ(game.state.ExploreCount, 1);
  EXPECT_EQ(game.state.PlaceExplores[0], 1);
  EXPECT_EQ(game.state.Hunger, 991);
  EXPECT_EQ(game.state.Thirst, 993);
  EXPECT_EQ(game.state.CurrentPlace, "市中心");
  // The map is still there, or a battle has taken its place.
  EXPECT_TRUE(game.find("地图") != nullptr || game.find("杀怪") != nullptr);
}

}  // namespace
}  // namespace thl::test
