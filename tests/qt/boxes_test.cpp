// Modal boxes: their title, text and buttons, the answers, copying the text.
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "fixture.h"

namespace thl::test {
namespace {

using BoxTest = QtHostTest;

// Each case names the button set, what to press and the answer msgBox must return; pressing Esc
// gives No on a yes/no box and Ok on a box with only an OK button.
TEST_F(BoxTest, MessageBoxesShowTheirTextAndAnswer) {
  struct Case {
    Buttons buttons;
    QString press;  // a button's text, or "Esc"
    Answer answer;
    QStringList shown;
  };
  const std::vector<Case> cases = {
      {Buttons::YesNo, "是", Answer::Yes, {"是", "否"}},
      {Buttons::YesNo, "否", Answer::No, {"是", "否"}},
      {Buttons::YesNo, "Esc", Answer::No, {"是", "否"}},
      {Buttons::Ok, "确定", Answer::Ok, {"确定"}},
      {Buttons::Ok, "Esc", Answer::Ok, {"确定"}},
  };
  Sandbox& s = show("问", 6000, 6000, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press.toStdString());
    SeenBox seen;
    // "Esc" is no button's text, so it is sent as a key press on the box, with an empty button
    // name passed to answerNextBox.
    if (c.press == "Esc") {
      answerNextBox("", &seen, [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    } else {
      answerNextBox(c.press, &seen);
    }
    // The text goes in with "\r\n" between its lines and the box must show it with "\n" alone, as
    // the check of seen.text below expects.
    EXPECT_EQ(game.msgBox("升级需要消耗5个建筑材料。\r\n是否确认升级？", "提示", c.buttons),
              c.answer);
    EXPECT_EQ(seen.title, QString("提示"));
    EXPECT_EQ(seen.text, QString("升级需要消耗5个建筑材料。\n是否确认升级？"));
    // Both lists are sorted before comparing, so only which button texts the box shows matters,
    // not their order.
    QStringList buttons = seen.buttons;
    buttons.sort();
    QStringList expected = c.shown;
    expected.sort();
    EXPECT_EQ(buttons, expected);
    // The box carries no icon, and its parent is the window of the screen shown above.
    EXPECT_FALSE(seen.hasIcon);
    EXPECT_EQ(seen.parent, window(s));
  }
}

TEST_F(BoxTest, CtrlCCopiesTheTextOfABox) {
  show("抄", 6000, 6000, {});
  QGuiApplication::clipboard()->clear();
  // The box must be the active window before Ctrl+C is sent; the wait allows up to 30 seconds.
  answerNextBox("确定", nullptr, [](QWidget* box) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(box, 30000));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  });
  // The text ends in "<b>", which must reach the clipboard as written, character for character.
  game.msgBox("名字过长！请重试！<b>", "错误");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("名字过长！请重试！<b>"));

  // Only the selected part when the player selected some.
  QGuiApplication::clipboard()->clear();
  answerNextBox("确定", nullptr, [](QWidget* box) {
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Selecting from 0 with length 4 leaves the clipboard with only the first four characters,
    // "存档损坏", without the final "！".
    label->setSelection(0, 4);
    ASSERT_TRUE(QTest::qWaitForWindowActive(box, 30000));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  });
  game.msgBox("存档损坏！", "错误");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("存档损坏"));
}

// inputBox returns the edit's text when the OK button is pressed, and an empty string on Cancel or
// Esc even if text was typed.
TEST_F(BoxTest, InputBoxesReturnTheTextOrNothingOnCancel) {
  show("名", 6000, 6000, {});
  SeenBox seen;
  // The callback sees the default text in the edit and replaces it before the button is pressed,
  // so inputBox returns the replaced text.
  answerNextBox("确定", &seen, [](QWidget* box) {
    auto* edit = box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString("默认"));
    edit->setText("小明");
  });
  EXPECT_EQ(game.inputBox("请输入你的名字：", "拓荒录", "默认"), "小明");
  EXPECT_EQ(seen.title, QString("拓荒录"));
  EXPECT_EQ(seen.text, QString("请输入你的名字："));
  EXPECT_TRUE(seen.buttons.contains("确定"));
  EXPECT_TRUE(seen.buttons.contains("取消"));

  // Text is typed, but pressing Cancel still yields an empty string.
  answerNextBox("取消", nullptr,
                [](QWidget* box) { box->findChild<QLineEdit*>()->setText("小红"); });
  EXPECT_EQ(game.inputBox("请输入你的名字：", "拓荒录"), "");
  answerNextBox("", nullptr, [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_EQ(game.inputBox("请输入你的名字：", "拓荒录"), "");
}

// A window manager shows a box's whole title (it cuts short titles of narrow windows), offers no
// maximise or minimise button and no resize handle (the box has a fixed size), and the box ends
// right below its buttons.
TEST_F(BoxTest, BoxesAreWideEnoughForTheirTitleWithOnlyACloseButton) {
  struct Case {
    const char* title;
    bool input;
    int width;  // 0: wider than the title in a title bar's face
  };
  const std::vector<Case> cases = {
      {"提示", false, 260},
      {"错误", false, 260},
      {"拓荒录", true, 260},
      {"拓荒录的一个特别长特别长特别长的标题", false, 0},
  };
  show("宽", 6000, 6000, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    QSize size, smallest, largest;
    Qt::WindowFlags flags;
    // The two start values differ so that, should the callback never run, the check that the gap
    // equals the margin fails.
    int belowButtons = -1, margin = -2;
    answerNextBox(c.input ? "确定" : "是", nullptr, [&](QWidget* box) {
      size = box->size();
      smallest = box->minimumSize();
      largest = box->maximumSize();
      flags = box->windowFlags();
      auto* buttons = box->findChild<QDialogButtonBox*>();
      ASSERT_NE(buttons, nullptr);
      // The gap from the bottom of the button box, mapped into the box, to the box's bottom edge;
      // for a box 150 high whose buttons end at 139 it is 11 and must equal an 11 bottom margin.
      belowButtons = box->height() - buttons->mapTo(box, QPoint(0, buttons->height())).y();
      margin = box->layout()->contentsMargins().bottom();
    });
    if (c.input)
      game.inputBox("请输入你的名字：", c.title);
    else
      game.msgBox("你死了。", c.title, Buttons::YesNo);
    // The title bar's face is taken as the application font at 12 points, bold; a long title needs
    // the box at least its advance plus 100 pixels wide.
    QFont titleFace = QApplication::font();
    titleFace.setPointSizeF(12);
    titleFace.setBold(true);
    if (c.width > 0)
      EXPECT_EQ(size.width(), c.width);
    else
      EXPECT_GE(size.width(), QFontMetrics(titleFace).horizontalAdvance(c.title) + 100);
    // The window type is exactly a dialog, and the other flags are exactly these four hints, so no
    // maximise or minimise button is asked for.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_EQ(flags & ~Qt::WindowType_Mask, Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                Qt::WindowSystemMenuHint |
                                                Qt::WindowCloseButtonHint);
    // Equal minimum, maximum and current size make the box fixed in size.
    EXPECT_EQ(smallest, size);
    EXPECT_EQ(largest, size);
    EXPECT_EQ(belowButtons, margin);
  }
}

// A box opened while the only window is disabled still takes the player's answer.
TEST_F(BoxTest, ABoxNeverInheritsADisabledWindow) {
  // The screen's window is disabled before the box opens.
  Sandbox& s = show("灰", 6000, 6000, {});
  s.setEnabled(false);
  SeenBox seen;
  answerNextBox("是", &seen, [](QWidget* box) { EXPECT_TRUE(box->isEnabled()); });
  EXPECT_EQ(game.msgBox("继续？", "提示", Buttons::YesNo), Answer::Yes);
  // The box got a parent other than the disabled window, and the callback found it enabled.
  EXPECT_NE(seen.parent, window(s));
}

}  // namespace
}  // namespace thl::test
