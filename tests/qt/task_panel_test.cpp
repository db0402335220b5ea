// The camp's task panel on the Qt host: a finished task is handed in with its button.
#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include "camp/tasks.h"
#include "fixture.h"
#include "player/items.h"

namespace thl::test {
namespace {

TEST(TaskPanel, AFinishedTaskIsHandedInFromThePanel) {
  QtHost host;
  Game game{host, THL_APP_DIR};
  registerScreens(game);
  GameState& s = game.state;
  BuildItems(s);
  BuildTasks(s);
  s.PlayerName = "小明";
  s.CampLevel = 1;
  s.ExploreCount = 1;
  Screen* camp = game.show("营地");
  ASSERT_NE(camp, nullptr);
  click(host.widget(*camp->control("Label8")));  // 任务
  QWidget* mainBox = host.widget(*camp->control("Text4"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return mainBox->isVisible(); }, 5000));

  SeenBox seen;
  answerNextBox("确定", &seen);
  click(host.widget(*camp->control("Command3")));  // 提交主线任务
  EXPECT_EQ(seen.title, QString("任务"));
  EXPECT_EQ(seen.text, QString("完成了*[主线任务1]一切的开始*任务，获得了相应的奖励"));
  EXPECT_TRUE(s.TaskDone[0]);
  EXPECT_EQ(s.BagItemName, (std::vector<std::string>{"强化药剂", "经验卡(小)"}));
  QString shown;  // the next main task takes the box
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        if (auto* t = qobject_cast<QPlainTextEdit*>(mainBox)) shown = t->toPlainText();
        if (auto* t = qobject_cast<QTextEdit*>(mainBox)) shown = t->toPlainText();
        return shown.startsWith(QString("[主线任务2]人物的强化-升级"));
      },
      5000))
      << shown.toStdString();
}

}  // namespace
}  // namespace thl::test
