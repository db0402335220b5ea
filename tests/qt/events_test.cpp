// The player's mouse and keyboard reach the game's handlers; timers fire under a real event
// loop; handlers may unload their own screen.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "fixture.h"

namespace thl::test {
namespace {

using EventTest = QtHostTest;

// Labels, images and shapes: a click clicks, a double click clicks once then double-clicks.
TEST_F(EventTest, ClicksAndDoubleClicksOnLabelsImagesAndShapes) {
  // The log keeps handler calls in order, so a double click is checked to give the click first.
  std::vector<std::string> log;
  std::vector<Control*> targets;
  show("点", 9000, 9000, [&](Sandbox& s) {
    targets.push_back(&s.addLabel("L", "标签", {0, 0, 1500, 600}));
    targets.push_back(&s.addImage("I", {0, 1500, 1500, 1500}));
    targets.push_back(&s.addShape("S", {3000, 0, 600, 600}));
    for (Control* c : targets) {
      // Each handler captures its own control, so the log names the control that was clicked.
      c->onClick = [&log, c] { log.push_back("click " + c->name()); };
      c->onDblClick = [&log, c] { log.push_back("dbl " + c->name()); };
    }
  });
  for (Control* c : targets) {
    SCOPED_TRACE(c->name());
    log.clear();
    click(view(*c));
    EXPECT_EQ(log, std::vector<std::string>{"click " + c->name()});
    log.clear();
    doubleClick(view(*c));
    EXPECT_EQ(log, (std::vector<std::string>{"click " + c->name(), "dbl " + c->name()}));
  }
}

// A disabled label, a button inside a disabled frame and both controls on a disabled screen all
// drop their clicks; only once everything is enabled again do two clicks count.
TEST_F(EventTest, DisabledOrHiddenControlsAndScreensTakeNoClicks) {
  int clicks = 0;
  Control* label = nullptr;
  Control* frame = nullptr;
  Control* inner = nullptr;
  Sandbox& s = show("禁", 9000, 9000, [&](Sandbox& s) {
    label = &s.addLabel("L", "标签", {0, 0, 1500, 600});
    frame = &s.addFrame("F", "框", {3000, 0, 3000, 3000});
    // The last argument places the button inside the frame, so disabling the frame reaches it.
    inner = &s.addButton("B", "按钮", {300, 300, 1500, 600}, frame);
    label->onClick = [&] { ++clicks; };
    inner->onClick = [&] { ++clicks; };
  });
  label->setEnabled(false);
  click(view(*label));
  frame->setEnabled(false);
  click(view(*inner));
  EXPECT_EQ(clicks, 0);
  label->setEnabled(true);
  frame->setEnabled(true);
  s.setEnabled(false);
  click(view(*label));
  click(view(*inner));
  EXPECT_EQ(clicks, 0);
  s.setEnabled(true);
  click(view(*label));
  click(view(*inner));
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventTest, ButtonsListsCheckBoxesAndTextBoxesReachTheGame) {
  std::vector<std::string> log;
  Control *button = nullptr, *list = nullptr, *check = nullptr, *line = nullptr, *multi = nullptr;
  show("控", 9000, 9000, [&](Sandbox& s) {
    button = &s.addButton("B", "购买", {0, 0, 1500, 450});
    list = &s.addList("L", {0, 600, 3000, 3000});
    check = &s.addCheckBox("C", "关闭声音", {3500, 0, 2000, 300});
    line = &s.addTextBox("T", "", {3500, 600, 2000, 375});
    multi = &s.addTextBox("M", "", {3500, 1200, 3000, 1500});
    multi->setMultiLine(true);
    button->onClick = [&] { log.push_back("button"); };
    list->onClick = [&] { log.push_back("row " + std::to_string(list->listIndex())); };
    list->onDblClick = [&] { log.push_back("dbl row " + std::to_string(list->listIndex())); };
    check->onClick = [&] { log.push_back("check " + std::to_string(check->value())); };
  });
  for (int i = 0; i < 3; ++i)
    list->setRow(static_cast<std::size_t>(i), "第" + std::to_string(i) + "行");
  // Without running pending events the view would not yet hold the three rows checked below.
  QCoreApplication::processEvents();  // the rows show from the event loop

  click(view(*button));
  EXPECT_EQ(log, std::vector<std::string>{"button"});

  auto* rows = qobject_cast<QListView*>(view(*list));
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->model()->rowCount(), 3);
  // Gives the centre of row i in viewport coordinates, the point where the mouse is pressed.
  const auto rowAt = [rows](int i) {
    return rows->visualRect(rows->model()->index(i, 0)).center();
  };
  log.clear();
  // Clicks go to the viewport, the widget that takes a list view's mouse events.
  click(rows->viewport(), rowAt(1));
  EXPECT_EQ(log, std::vector<std::string>{"row 1"});
  log.clear();
  doubleClick(rows->viewport(), rowAt(2));
  EXPECT_EQ(log, (std::vector<std::string>{"row 2", "dbl row 2"}));
  log.clear();
  rows->setFocus();
  // Moving from row 2 to row 1 with the Up key also calls onClick, with listIndex already 1.
  QTest::keyClick(rows, Qt::Key_Up);
  EXPECT_EQ(log, std::vector<std::string>{"row 1"});
  EXPECT_EQ(list->listIndex(), 1);

  auto* box = qobject_cast<QCheckBox*>(view(*check));
  log.clear();
  click(box);
  EXPECT_EQ(log, std::vector<std::string>{"check 1"});
  EXPECT_TRUE(box->isChecked());
  click(box);
  EXPECT_EQ(log, (std::vector<std::string>{"check 1", "check 0"}));
  EXPECT_FALSE(box->isChecked());
  // A handler that refuses the change: the mark follows the game, not the mouse.
  check->onClick = [&] { check->setValue(0); };
  click(box);
  EXPECT_FALSE(box->isChecked());

  QTest::keyClicks(view(*line), "Ming");
  EXPECT_EQ(line->text(), "Ming");
  auto* edit = qobject_cast<QPlainTextEdit*>(view(*multi));
  QTest::keyClicks(edit, "a");
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClicks(edit, "b");
  // A Return typed in the multi-line box comes back as "\r\n" in the game's text.
  EXPECT_EQ(multi->text(), "a\r\nb");
  // The game's own text replaces what was typed.
  line->setText("新");
  EXPECT_EQ(qobject_cast<QLineEdit*>(view(*line))->text(), QString("新"));
}

TEST_F(EventTest, AClickHandlerMayUnloadItsOwnScreen) {
  Control* label = nullptr;
  Control* button = nullptr;
  add("下", 3000, 3000, {});
  Sandbox& s = show("自", 3000, 3000, [&](Sandbox& s) {
    label = &s.addLabel("L", "离开", {0, 0, 1500, 600});
    button = &s.addButton("B", "离开", {0, 1000, 1500, 600});
    label->onClick = [&] {
      game.unload("自");
      game.show("下");
      // The caption is set after unload and show, while the handler still runs.
      label->setCaption("已卸载");  // the screen is still alive while its handler runs
    };
  });
  QPointer<QWidget> w = window(s);
  click(view(*label));
  // Right after the click the window is deleted or at least hidden; only after settleDeletions
  // must it be gone.
  EXPECT_TRUE(w.isNull() || !w->isVisible());
  EXPECT_EQ(game.find("自"), nullptr);
  ASSERT_NE(game.find("下"), nullptr);
  EXPECT_TRUE(window(*game.find("下"))->isVisible());
  settleDeletions();
  EXPECT_TRUE(w.isNull());

  // The same from a button, with a box opened after unloading.
  Sandbox& again = show("再", 3000, 3000, [&](Sandbox& s) {
    button = &s.addButton("B", "离开", {0, 1000, 1500, 600});
    button->onClick = [&] {
      game.unload("再");
      game.msgBox("走了", "提示");
    };
  });
  w = window(again);
  // QPointer becomes null when its widget is deleted, so both the window and its button are
  // checked to be destroyed.
  QPointer<QWidget> b = view(*button);
  // The box opened by the handler after unloading is answered with the OK button.
  answerNextBox("确定");
  click(b);
  EXPECT_TRUE(w.isNull() || !w->isVisible());
  settleDeletions();
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(b.isNull());
}

TEST_F(EventTest, TimersFireUnderTheEventLoopAndStop) {
  int fired = 0;
  Timer* timer = nullptr;
  show("时", 3000, 3000, [&](Sandbox& s) {
    timer = &s.addTimer("T", 30, true);
    timer->onTimer = [&] { ++fired; };
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 3; }, 30000));
  timer->setEnabled(false);
  const int stoppedAt = fired;
  // The count must not move while timers get the chance to run.
  letTimersRun(5);
  EXPECT_EQ(fired, stoppedAt);
  EXPECT_FALSE(host.qtimer(*timer)->isActive());
  // Setting the interval of a disabled timer must not start its QTimer; enabling it later starts
  // it with the new 20.
  timer->setInterval(20);  // still disabled
  EXPECT_FALSE(host.qtimer(*timer)->isActive());
  timer->setEnabled(true);
  EXPECT_EQ(host.qtimer(*timer)->interval(), 20);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= stoppedAt + 2; }, 30000));
}

TEST_F(EventTest, ATimerHandlerMayUnloadItsOwnScreen) {
  int fired = 0;
  Sandbox& s = show("退", 3000, 3000, [&](Sandbox& s) {
    Timer& t = s.addTimer("T", 20, true);
    t.onTimer = [&] {
      ++fired;
      game.unload("退");
    };
    // A second timer on the same screen; once the screen is unloaded its count must stop as well.
    s.addTimer("Other", 20, true).onTimer = [&] { ++fired; };
  });
  QPointer<QWidget> w = window(s);
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 30000));
  EXPECT_EQ(game.find("退"), nullptr);
  const int after = fired;
  letTimersRun(5);
  EXPECT_EQ(fired, after);  // no timer of the unloaded screen runs any more
}

// A handler opens a box; while it is open another timer of the same screen unloads the screen.
// The box is answered later: the handler ends there, on the real event loop too, and nothing
// crashes.
TEST_F(EventTest, UnloadedWhileAHandlersBoxIsOpen) {
  bool finished = false;
  Control* label = nullptr;
  Sandbox& s = show("盒", 3000, 3000, [&](Sandbox& s) {
    label = &s.addLabel("L", "问", {0, 0, 1500, 600});
    // Created disabled, the timer starts only from the click handler, so the unload happens while
    // the box is open.
    Timer& t = s.addTimer("T", 30, false);
    label->onClick = [&] {
      t.setEnabled(true);
      game.msgBox("稍等", "提示");
      label->setCaption("答完了");
      finished = true;
    };
    t.onTimer = [&] { game.unload("盒"); };
  });
  QPointer<QWidget> w = window(s);
  // The player answers only once the screen has gone.
  answerNextBox("", nullptr, [this](QWidget* box) {
    // Parented to the box, the watch goes with it; every 10 ms it closes the box once the screen
    // can no longer be found.
    auto* watch = new QTimer(box);
    QObject::connect(watch, &QTimer::timeout, box, [this, box] {
      if (game.find("盒") == nullptr) box->close();
    });
    watch->start(10);
  });
  click(view(*label));
  // The handler's lines after msgBox did not run, since finished stayed false.
  EXPECT_FALSE(finished);
  EXPECT_EQ(game.find("盒"), nullptr);
  settleDeletions();
  EXPECT_TRUE(w.isNull());
}

// Three screens with three close actions: one asks before quitting, one calls its own handler, and
// one sets no action, so closing it leaves it visible.
TEST_F(EventTest, ClosingAWindowFollowsTheScreensCloseAction) {
  Sandbox& ask = show("问", 3000, 3000, {});
  ask.action = CloseAction::AskToQuit;
  QWidget* w = window(ask);

  SeenBox seen;
  // Answering No to the question keeps the window shown and counts no quit.
  answerNextBox("否", &seen);
  w->close();
  EXPECT_EQ(seen.text, QString("确定要退出游戏吗？未保存的进度将会丢失。"));
  EXPECT_EQ(seen.title, QString("提示"));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(quits, 0);

  Sandbox& handled = show("管", 3000, 3000, {});
  handled.action = CloseAction::Handler;
  int closes = 0;
  handled.onClose = [&] {
    ++closes;
    game.unload("管");
  };
  QPointer<QWidget> h = window(handled);
  h->close();
  EXPECT_EQ(closes, 1);
  settleDeletions();
  EXPECT_TRUE(h.isNull());

  Sandbox& ignored = show("忽", 3000, 3000, {});
  window(ignored)->close();
  EXPECT_TRUE(window(ignored)->isVisible());

  // Answering Yes quits once and hides every window, the one with no action included.
  answerNextBox("是");
  w->close();
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(window(ignored)->isVisible());
}

TEST_F(EventTest, QuitHidesEverythingAndStopsEveryTimer) {
  int fired = 0;
  Timer* timer = nullptr;
  Control* label = nullptr;
  show("终", 3000, 3000, [&](Sandbox& s) {
    timer = &s.addTimer("T", 20, true);
    timer->onTimer = [&] { ++fired; };
    label = &s.addLabel("L", "退出游戏", {0, 0, 1500, 600});
    label->onClick = [&] {
      game.quit();
      // Nothing of the game shows or runs any more, whatever the handler does next.
      EXPECT_EQ(game.msgBox("还在吗", "提示", Buttons::YesNo), Answer::No);
      EXPECT_EQ(game.inputBox("名字", "提示"), "");
      game.show("另");
    };
  });
  // The other screen is added but not shown; after quit it still exists yet stays hidden.
  add("另", 3000, 3000, {});
  click(view(*label));
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(host.anyWindowVisible());
  EXPECT_FALSE(host.qtimer(*timer)->isActive());
  const int at = fired;
  letTimersRun(5);
  EXPECT_EQ(fired, at);
  ASSERT_NE(game.find("另"), nullptr);
  EXPECT_FALSE(window(*game.find("另"))->isVisible());
}

// A timer ends the game while the player looks at a box: the box goes too.
TEST_F(EventTest, QuitWhileABoxIsOpenClosesTheBox) {
  Control* label = nullptr;
  // Starting from Yes makes the later check prove that msgBox returned No.
  Answer answer = Answer::Yes;
  show("盒", 3000, 3000, [&](Sandbox& s) {
    label = &s.addLabel("L", "问", {0, 0, 1500, 600});
    // The 50 ms timer is enabled only in the click handler, so quit comes while the box is open.
    Timer& t = s.addTimer("T", 50, false);
    t.onTimer = [&] { game.quit(); };
    label->onClick = [&, timer = &t] {
      timer->setEnabled(true);
      answer = game.msgBox("等一等", "提示", Buttons::YesNo);
    };
  });
  click(view(*label));  // returns once the box is gone
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(answer, Answer::No);
  // Every top-level widget, the box among them, is hidden.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible());
}

TEST_F(EventTest, TheProgramEndsWhenNoWindowIsLeftVisible) {
  // With this set, the host quits once no window of the game is visible.
  host.setQuitWhenNoWindow(true);
  Control* label = nullptr;
  show("末", 3000, 3000, [&](Sandbox& s) {
    label = &s.addLabel("L", "走", {0, 0, 1500, 600});
    label->onClick = [&] { game.unload("末"); };
  });
  // Standard error is captured to check the exact line written when the program quits.
  testing::internal::CaptureStderr();
  click(view(*label));
  EXPECT_EQ(quits, 0);  // not at once: a new window may still come
  EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 30000));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tuohuanglu: no window of the game is left visible; quitting\n");
}

}  // namespace
}  // namespace thl::test
