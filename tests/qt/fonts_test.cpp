// The game's faces on a desktop with whatever Chinese fonts it has: run under a font configuration
// of the test's own (FONTCONFIG_FILE), every text of the title screen and the camp draws with real
// glyphs, and the face Qt picks for 宋体 and 楷体 holds every Chinese character itself.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTextLayout>
#include <vector>

#include "app_setup.h"
#include "platform/game.h"
#include "qt_host.h"

namespace thl::test {
namespace {

struct Text {
  QString where;
  QString text;
  QFont font;
  QLabel* label = nullptr;  // when the text is a label's caption
};

// Every text a window shows with the font it is drawn in, hidden panels included.
void collectTexts(const QString& screen, QWidget* window, std::vector<Text>& out) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    const QString where = screen + "/" + w->metaObject()->className();
    auto add = [&](const QString& text) {
      if (!text.trimmed().isEmpty())
        out.push_back({where, text, w->font(), qobject_cast<QLabel*>(w)});
    };
    if (auto* label = qobject_cast<QLabel*>(w)) add(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) add(button->text());
    if (auto* frame = qobject_cast<QGroupBox*>(w)) add(frame->title());
    if (auto* line = qobject_cast<QLineEdit*>(w)) add(line->text());
    if (auto* text = qobject_cast<QPlainTextEdit*>(w)) add(text->toPlainText());
    if (auto* list = qobject_cast<QAbstractItemView*>(w)) {
      const QAbstractItemModel* m = list->model();
      for (int i = 0; m != nullptr && i < m->rowCount(); ++i) add(m->index(i, 0).data().toString());
    }
  }
}

// How many characters of a text a layout draws as the missing-glyph box.
int boxedGlyphs(const QString& text, const QFont& font) {
  int boxed = 0;
  for (const QString& line : QString(text).remove('\r').split('\n')) {
    QTextLayout layout(line, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
      for (quint32 glyph : run.glyphIndexes()) boxed += glyph == 0;
  }
  return boxed;
}

class FontTest : public ::testing::Test {
 protected:
  FontTest() { registerScreens(game); }

  // The title screen as the program starts, then the screens of a new game.
  std::vector<Text> everyScreensTexts() {
    std::vector<Text> texts;
    game.start();
    Screen* title = game.find("登录");
    EXPECT_NE(title, nullptr);
    if (title != nullptr) collectTexts("登录", host.window(*title), texts);
    game.state.PlayerName = "小明";
    for (const char* name : {"营地", "地图", "玩家", "设置", "控制台", "睡觉", "杀怪"}) {
      Screen* screen = game.show(name);
      EXPECT_NE(screen, nullptr) << name;
      if (screen != nullptr) collectTexts(name, host.window(*screen), texts);
    }
    return texts;
  }

  // This font configuration holds no Chinese face at all.
  static bool noChineseFace() { return qEnvironmentVariableIsSet("THL_NO_CHINESE_FACE"); }

  QtHost host;
  Game game{host, THL_APP_DIR};
};

TEST_F(FontTest, EveryTextDrawsWithRealGlyphs) {
  if (noChineseFace()) GTEST_SKIP() << "no Chinese face is installed here";
  const std::vector<Text> texts = everyScreensTexts();
  ASSERT_GT(texts.size(), 20u);
  SCOPED_TRACE(qPrintable("installed: " + QFontDatabase::families().join(", ")));
  int chinese = 0;
  for (const Text& t : texts) {
    SCOPED_TRACE(qPrintable(t.where + " " + t.text + " in " + t.font.family() + " → " +
                            QFontInfo(t.font).family()));
    EXPECT_EQ(boxedGlyphs(t.text, t.font), 0);
    // The face chosen for the game's font holds the Chinese characters itself.
    const QRawFont face = QRawFont::fromFont(t.font);
    QString missing;
    for (const QChar c : t.text)
      if (c.unicode() >= 0x2E80 && !face.supportsCharacter(c)) missing += c;
    EXPECT_EQ(missing.toStdString(), "");
    chinese += t.text.contains(QChar(0x6E38));  // 游
  }
  EXPECT_GT(chinese, 3);  // the menu and the camp's buttons were among them
}

// A face with a taller line than the AR PL faces the labels were made for still fits in them: no
// character is cut by the label's top or bottom edge (a cut one leaves ink on the edge row).
TEST_F(FontTest, EveryLabelHoldsItsWholeText) {
  if (noChineseFace()) GTEST_SKIP() << "no Chinese face is installed here";
  int labels = 0;
  for (const Text& t : everyScreensTexts()) {
    if (t.label == nullptr || QFontInfo(t.font).family().startsWith("AR PL ")) continue;
    SCOPED_TRACE(qPrintable(t.where + " " + t.text + " in " + QFontInfo(t.font).family()));
    QLabel* label = t.label;
    const bool filled = label->autoFillBackground();
    label->setAutoFillBackground(false);
    QImage drawn(label->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    label->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    label->setAutoFillBackground(filled);
    int ink = 0, onEdges = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        const bool inked = qAlpha(drawn.pixel(x, y)) != 0;
        ink += inked;
        onEdges += inked && (y == 0 || y == drawn.height() - 1);
      }
    }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(onEdges, 0);
    ++labels;
  }
  if (labels == 0) GTEST_SKIP() << "every label is drawn in an AR PL face";
  EXPECT_GT(labels, 10);
}

TEST_F(FontTest, TheGameFacesAreTheArPlOnesWhereInstalledElseAChineseFace) {
  if (noChineseFace()) GTEST_SKIP() << "no Chinese face is installed here";
  const QStringList installed = QFontDatabase::families();
  SCOPED_TRACE(qPrintable("installed: " + installed.join(", ")));
  struct Face {
    const char* asked;
    const char* arPl;
  };
  for (const Face& f : {Face{"宋体", "AR PL UMing CN"}, Face{"SimSun", "AR PL UMing CN"},
                        Face{"楷体", "AR PL UKai CN"}, Face{"KaiTi", "AR PL UKai CN"}}) {
    SCOPED_TRACE(f.asked);
    const QString got = QFontInfo(QFont(QString::fromUtf8(f.asked), 12)).family();
    if (installed.contains(QString::fromUtf8(f.arPl)))
      EXPECT_EQ(got, QString::fromUtf8(f.arPl));
    else
      EXPECT_TRUE(QFontDatabase::writingSystems(got).contains(QFontDatabase::SimplifiedChinese))
          << qPrintable(got);
  }
  EXPECT_EQ(QApplication::font().family(), QString("宋体"));
  EXPECT_EQ(QApplication::font().pointSizeF(), 9.0);
}

// Without a Chinese face the player is told, in English and pinyin (no Chinese character would
// show), which packages bring one; with one, nothing is said.
TEST(ChineseFace, APlayerWithoutOneIsToldWhatToInstall) {
  const QString notice = missingChineseFaceNotice();
  if (!qEnvironmentVariableIsSet("THL_NO_CHINESE_FACE")) {
    EXPECT_EQ(notice.toStdString(), "");
    return;
  }
  EXPECT_TRUE(notice.contains("No Chinese font is installed")) << notice.toStdString();
  EXPECT_TRUE(notice.contains("sudo apt install fonts-arphic-ukai fonts-arphic-uming"));
  EXPECT_TRUE(notice.contains("fonts-noto-cjk"));
  for (const QChar c : notice) EXPECT_LT(c.unicode(), 0x80) << notice.toStdString();
}

}  // namespace
}  // namespace thl::test

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  thl::setupApplicationFonts();
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
