// Windows and widgets: sizes, positions, colours, fonts, pictures, visibility.
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "control_views.h"
#include "fixture.h"

namespace thl::test {
namespace {

using WindowTest = QtHostTest;

TEST_F(WindowTest, WindowHasTheScreensClientSizeCaptionAndFlags) {
  Sandbox& s = show("主", 13470, 9000, {});
  QWidget* w = window(s);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isWindow());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->size(), QSize(898, 600));
  EXPECT_EQ(w->minimumSize(), w->maximumSize());  // the player cannot resize it
  EXPECT_EQ(w->windowTitle(), QString("主 窗口"));

  s.setCaption("新标题");
  EXPECT_EQ(w->windowTitle(), QString("新标题"));
  s.setEnabled(false);
  EXPECT_FALSE(w->isEnabled());
  s.setEnabled(true);
  s.setVisible(false);
  EXPECT_FALSE(w->isVisible());
  s.setVisible(true);
  EXPECT_TRUE(w->isVisible());
}

TEST_F(WindowTest, WindowsOpenCentredOnTheDisplay) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget* small = window(show("小", 3000, 1500, {}));
  // Centred up to the window frame, whose size is unknown before the window first shows.
  const QPoint off = small->geometry().center() - area.center();
  const QSize frame = small->frameGeometry().size() - small->size();
  EXPECT_LE(std::abs(off.x()), frame.width() / 2 + 1);
  EXPECT_LE(std::abs(off.y()), frame.height() / 2 + 1);
  // Taller or wider than the display: its corner stays on it.
  QWidget* big = window(show("大", (area.width() + 100) * 15, (area.height() + 100) * 15, {}));
  EXPECT_EQ(big->pos(), area.topLeft());
}

// A window that replaces another opens centred where that one was, moved by the player or not:
// the window shown last that is still visible, else the last one that went away. The windows'
// own areas are centred, whatever frame a window manager gives them (with_window_manager.sh
// tries it under one). Every window stays wholly on the display.
TEST_F(WindowTest, ANewWindowOpensWhereTheOneBeforeItWas) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget* first = window(show("甲", 6000, 4500, {}));  // 400 x 300
  first->move(area.left() + 30, area.top() + 40);       // the frame's corner
  const QPoint moved = first->geometry().center();
  game.unload("甲");

  QWidget* second = window(show("乙", 3000, 1500, {}));  // 200 x 100
  EXPECT_EQ(second->geometry().center(), moved);
  EXPECT_EQ(second->size(), QSize(200, 100));
  second->move(area.left() + 300, area.top() + 200);
  QWidget* third = window(show("丙", 1500, 1500, {}));  // 100 x 100, while 乙 still shows
  EXPECT_EQ(third->geometry().center(), second->geometry().center());

  // 丙 goes last, far out in the bottom-right corner: the next window is kept inside.
  third->move(area.right() - 20, area.bottom() - 10);
  game.unload("乙");
  game.find("丙")->setVisible(false);
  QWidget* fourth = window(show("丁", 6000, 4500, {}));
  const QSize outer = fourth->frameGeometry().size();
  EXPECT_EQ(
      fourth->frameGeometry(),
      QRect(QPoint(area.right() + 1 - outer.width(), area.bottom() + 1 - outer.height()), outer));

  // A window shown again keeps its place.
  game.show("丙");
  EXPECT_EQ(third->pos(), QPoint(area.right() - 20, area.bottom() - 10));
}

// Showing a screen that is already loaded brings its window to the front with the focus.
TEST_F(WindowTest, ShowingALoadedScreenAgainActivatesItsWindow) {
  QWidget* back = window(show("后", 3000, 3000, {}));
  QWidget* front = window(show("前", 3000, 3000, {}));
  ASSERT_TRUE(QTest::qWaitForWindowActive(front, 30000));
  game.show("后");
  EXPECT_TRUE(QTest::qWaitForWindowActive(back, 30000));
}

TEST_F(WindowTest, ALoadedScreenNeverShownStaysInvisible) {
  add("时钟", 4800, 3600, [](Sandbox& s) { s.addLabel("L", "看不见", {240, 240, 1815, 255}); });
  Screen* s = game.load("时钟");
  ASSERT_NE(s, nullptr);
  QWidget* w = window(*s);
  ASSERT_NE(w, nullptr);
  QCoreApplication::processEvents();
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(host.anyWindowVisible());
}

TEST_F(WindowTest, UnloadingHidesTheWindowAtOnceAndDeletesItLater) {
  Sandbox& s = show("去", 3000, 3000, {});
  QPointer<QWidget> w = window(s);
  game.unload("去");
  ASSERT_FALSE(w.isNull());
  EXPECT_FALSE(w->isVisible());
  settleDeletions();
  EXPECT_TRUE(w.isNull());
}

// Each kind of control lands at its rectangle in pixels (15 twips = 1 pixel, rounded).
TEST_F(WindowTest, ControlsSitAtTheirPixelRectangles) {
  struct Case {
    ControlKind kind;
    Rect twips;
    QRect pixels;
  };
  const std::vector<Case> cases = {
      {ControlKind::Label, {9480, 4920, 1815, 495}, {632, 328, 121, 33}},
      {ControlKind::Button, {12500, 200, 615, 300}, {833, 13, 41, 20}},
      {ControlKind::ListBox, {600, 840, 5055, 4260}, {40, 56, 337, 284}},
      {ControlKind::TextBox, {3720, 5880, 975, 375}, {248, 392, 65, 25}},
      {ControlKind::Frame, {360, 960, 9255, 7095}, {24, 64, 617, 473}},
      {ControlKind::Shape, {12600, 5520, 240, 240}, {840, 368, 16, 16}},
      {ControlKind::CheckBox, {7, 8, 1500, 300}, {0, 1, 100, 20}},
      {ControlKind::Image, {1680, 3720, 1800, 585}, {112, 248, 120, 39}},  // no picture
  };
  std::vector<Control*> made;
  show("位", 13500, 9000, [&](Sandbox& s) {
    for (const Case& c : cases) {
      switch (c.kind) {
        case ControlKind::Label:
          made.push_back(&s.addLabel("a", "标签", c.twips));
          break;
        case ControlKind::Button:
          made.push_back(&s.addButton("b", "按钮", c.twips));
          break;
        case ControlKind::ListBox:
          made.push_back(&s.addList("c", c.twips));
          break;
        case ControlKind::TextBox:
          made.push_back(&s.addTextBox("d", "文字", c.twips));
          break;
        case ControlKind::Frame:
          made.push_back(&s.addFrame("e", "框", c.twips));
          break;
        case ControlKind::Shape:
          made.push_back(&s.addShape("f", c.twips));
          break;
        case ControlKind::CheckBox:
          made.push_back(&s.addCheckBox("g", "选", c.twips));
          break;
        case ControlKind::Image:
          made.push_back(&s.addImage("h", c.twips));
          break;
      }
    }
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    QWidget* v = view(*made[i]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->geometry(), cases[i].pixels);
    EXPECT_TRUE(v->isVisible());
  }
  EXPECT_NE(qobject_cast<QLabel*>(view(*made[0])), nullptr);
  EXPECT_NE(qobject_cast<QPushButton*>(view(*made[1])), nullptr);
  EXPECT_NE(qobject_cast<QListView*>(view(*made[2])), nullptr);
  EXPECT_NE(qobject_cast<QLineEdit*>(view(*made[3])), nullptr);
  EXPECT_NE(qobject_cast<QGroupBox*>(view(*made[4])), nullptr);
  EXPECT_NE(qobject_cast<QCheckBox*>(view(*made[6])), nullptr);

  // Moving one control moves its widget.
  made[0]->setLeft(9480 - 40 * 15);
  EXPECT_EQ(view(*made[0])->pos(), QPoint(592, 328));
  made[0]->setRect({0, 0, 150, 150});
  EXPECT_EQ(view(*made[0])->geometry(), QRect(0, 0, 10, 10));
}

TEST_F(WindowTest, FrameChildrenArePlacedInTheFrameAndHideWithIt) {
  Control* frame = nullptr;
  Control* inside = nullptr;
  Control* box = nullptr;
  show("框", 9000, 9000, [&](Sandbox& s) {
    frame = &s.addFrame("F", "面板", {1500, 1500, 4500, 4500});
    inside = &s.addLabel("L", "里", {150, 300, 600, 300}, frame);
    box = &s.addTextBox("T", "多行", {300, 900, 3000, 1500}, frame);
    box->setMultiLine(true);
    box->setReadOnly(true);
  });
  QWidget* f = view(*frame);
  QWidget* l = view(*inside);
  EXPECT_EQ(l->parentWidget(), f);
  EXPECT_EQ(l->geometry(), QRect(10, 20, 40, 20));
  EXPECT_EQ(l->mapTo(f->window(), QPoint(0, 0)), QPoint(110, 120));
  auto* text = qobject_cast<QPlainTextEdit*>(view(*box));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->isReadOnly());

  frame->setVisible(false);
  EXPECT_FALSE(f->isVisible());
  EXPECT_FALSE(l->isVisible());
  EXPECT_TRUE(inside->visible());
  frame->setVisible(true);
  EXPECT_TRUE(l->isVisible());
  inside->setVisible(false);
  EXPECT_FALSE(l->isVisible());
}

TEST_F(WindowTest, FontsDrawWithTheChineseFacesTheGameNames) {
  struct Case {
    Font font;
    QString family;
  };
  const std::vector<Case> cases = {
      {{"楷体", 21.75, false}, "AR PL UKai CN"},
      {{"宋体", 12, true}, "AR PL UMing CN"},
      {{"", 9, false}, "AR PL UMing CN"},  // the default face
  };
  std::vector<Control*> labels;
  show("字", 9000, 9000, [&](Sandbox& s) {
    for (const Case& c : cases) {
      Control& l = s.addLabel("L", "开始游戏", {0, 0, 3000, 600});
      l.setFont(c.font);
      labels.push_back(&l);
    }
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const QFont f = view(*labels[i])->font();
    EXPECT_EQ(QFontInfo(f).family(), cases[i].family);
    EXPECT_DOUBLE_EQ(f.pointSizeF(), cases[i].font.points);
    EXPECT_EQ(f.bold(), cases[i].font.bold);
    EXPECT_TRUE(QFontMetrics(f).inFont(QChar(u'游')));
  }
  // A font set later reaches the widget too.
  labels[2]->setFont({"楷体", 36, false});
  EXPECT_EQ(QFontInfo(view(*labels[2])->font()).family(), QString("AR PL UKai CN"));
}

// What the player sees: the background picture at the top-left, opaque labels in their back
// colour, transparent ones letting the picture through, a filled circle, text in its colour.
TEST_F(WindowTest, ColoursAndPicturesReachThePixels) {
  const std::string bg = picture("bg.png", 200, 100, QColor(0, 0, 255));
  Control* opaque = nullptr;
  Control* clear = nullptr;
  Control* dot = nullptr;
  Sandbox& s = show("色", 4500, 3000, [&](Sandbox& s) {
    s.setPicture(bg);
    opaque = &s.addLabel("A", "", {150, 150, 600, 300});
    opaque->setBackColor({0, 128, 0});
    clear = &s.addLabel("B", "", {1500, 150, 600, 300});
    clear->setBackColor({0, 128, 0});
    clear->setTransparent(true);
    dot = &s.addShape("C", {2250, 150, 300, 300});
    dot->setBackColor({255, 0, 0});
  });
  QWidget* w = window(s);
  EXPECT_EQ(pixel(w, 12, 12), QColor(0, 128, 0));
  EXPECT_EQ(pixel(w, 105, 12), QColor(0, 0, 255));
  EXPECT_EQ(pixel(w, 160, 20), QColor(255, 0, 0));               // the circle's centre
  EXPECT_EQ(pixel(w, 151, 11), QColor(0, 0, 255));               // its bounding box's corner
  EXPECT_EQ(pixel(w, 250, 150), w->palette().window().color());  // beyond the picture

  opaque->setTransparent(true);
  EXPECT_EQ(pixel(w, 12, 12), QColor(0, 0, 255));
  dot->setBackColor({255, 255, 0});
  EXPECT_EQ(pixel(w, 160, 20), QColor(255, 255, 0));
  dot->setVisible(false);
  EXPECT_EQ(pixel(w, 160, 20), QColor(0, 0, 255));

  // Text in the fore colour: some pixel of the caption is red.
  clear->setForeColor({255, 0, 0});
  clear->setFont({"宋体", 12, true});
  clear->setCaption("红字");
  const QImage shot = w->grab(view(*clear)->geometry()).toImage();
  bool red = false;
  for (int y = 0; y < shot.height() && !red; ++y)
    for (int x = 0; x < shot.width() && !red; ++x) red = shot.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_TRUE(red);

  // A new background shows at once.
  s.setPicture(picture("bg2.png", 300, 200, QColor(255, 255, 255)));
  EXPECT_EQ(pixel(w, 250, 150), QColor(255, 255, 255));
}

TEST_F(WindowTest, ImagesTakeThePicturesSizeUnlessStretched) {
  const std::string small = picture("small.png", 30, 20, QColor(10, 20, 30));
  Control* natural = nullptr;
  Control* stretched = nullptr;
  show("图", 9000, 9000, [&](Sandbox& s) {
    natural = &s.addImage("N", {150, 150, 1500, 1500});
    natural->setPicture(small);
    stretched = &s.addImage("S", {1500, 1500, 1500, 1500});
    stretched->setStretch(true);
    stretched->setPicture(small);
  });
  EXPECT_EQ(view(*natural)->geometry(), QRect(10, 10, 30, 20));
  EXPECT_EQ(view(*stretched)->geometry(), QRect(100, 100, 100, 100));
  EXPECT_EQ(pixel(window(natural->screen()), 150, 150), QColor(10, 20, 30));

  // Switching pictures, also to a missing one, which shows nothing.
  natural->setPicture(picture("wide.png", 60, 10, QColor(1, 2, 3)));
  EXPECT_EQ(view(*natural)->size(), QSize(60, 10));
  natural->setPicture(file("没有这个文件.jpg"));
  EXPECT_TRUE(qobject_cast<QLabel*>(view(*natural))->pixmap().isNull());
}

TEST_F(WindowTest, MissingOrBrokenPicturesShowNothing) {
  {
    QFile broken(QString::fromStdString(file("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is no picture");
  }
  Control* image = nullptr;
  Sandbox& s = show("缺", 3000, 3000, [&](Sandbox& s) {
    s.setPicture(file("nothing/here.jpg"));
    image = &s.addImage("I", {0, 0, 1500, 1500});
    image->setPicture(file("broken.jpg"));
  });
  QWidget* w = window(s);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(pixel(w, 5, 5), w->palette().window().color());
  EXPECT_TRUE(qobject_cast<QLabel*>(view(*image))->pixmap().isNull());
}

// A picture's pixels for a device pixel ratio: the file at twice the scale above 1, scaled
// smoothly to a ratio other than 2, always laid out at the picture's own size; the picture itself
// where there is no larger file; nothing where there is neither. Each ratio keeps its own pixmap.
TEST(Pictures, EachDevicePixelRatioHasItsOwnPixels) {
  QTemporaryDir dir;
  const auto write = [&](const QString& name, QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    EXPECT_TRUE(image.save(dir.filePath(name)));
  };
  const QColor once(10, 200, 30), twice(220, 40, 170), alone(60, 70, 250);
  write("p.png", {30, 20}, once);
  write("p@2x.png", {60, 40}, twice);
  write("q.png", {30, 20}, alone);  // no larger file beside it
  const std::string p = dir.filePath("p.png").toStdString();
  const std::string q = dir.filePath("q.png").toStdString();
  const struct {
    const std::string& path;
    qreal ratio;
    QSize pixels;
    QColor color;
  } cases[] = {
      {p, 1, {30, 20}, once},     {p, 2, {60, 40}, twice}, {p, 1.5, {45, 30}, twice},
      {p, 1.25, {38, 25}, twice}, {p, 3, {90, 60}, twice}, {p, 1, {30, 20}, once},
      {q, 2, {30, 20}, alone},    {q, 1, {30, 20}, alone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " at " + std::to_string(c.ratio));
    const QPixmap pm = loadPicture(c.path, c.ratio);
    ASSERT_FALSE(pm.isNull());
    EXPECT_EQ(pm.size(), c.pixels);
    EXPECT_EQ(pm.deviceIndependentSize().toSize(), QSize(30, 20));
    EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), c.pixels == QSize(30, 20) ? 1.0 : c.ratio);
    const QImage image = pm.toImage();
    EXPECT_EQ(image.pixelColor(0, 0), c.color);
    EXPECT_EQ(image.pixelColor(c.pixels.width() - 1, c.pixels.height() - 1), c.color);
  }
  EXPECT_TRUE(loadPicture(dir.filePath("r.png").toStdString(), 2).isNull());
}

// The monster painted at twice the scale is cut out of its key colour as at the screen's own:
// see-through at its corners, the same share of it solid.
TEST(Pictures, TheMonsterIsCutOutAtTwiceTheScale) {
  const std::string monster = THL_APP_DIR "/date/game/monster/僵尸1.jpg";
  const QImage once = loadPicture(monster, 1).toImage();
  const QImage twice = loadPicture(monster, 2).toImage();
  ASSERT_EQ(once.size(), QSize(80, 76));
  ASSERT_EQ(twice.size(), QSize(160, 152));
  const auto solid = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y).alpha() == 255;
    return static_cast<double>(n) / (image.width() * image.height());
  };
  for (const QPoint corner : {QPoint(0, 0), QPoint(159, 0), QPoint(0, 151), QPoint(159, 151)})
    EXPECT_EQ(twice.pixelColor(corner).alpha(), 0);
  EXPECT_GT(solid(once), 0.2);
  EXPECT_NEAR(solid(twice), solid(once), 0.02);
}

// Rows written outside any handler show from the event loop.
TEST_F(WindowTest, ListRowsAndSelectionFollowTheControl) {
  Control* list = nullptr;
  show("列", 6000, 6000, [&](Sandbox& s) { list = &s.addList("L", {0, 0, 3000, 3000}); });
  auto* w = qobject_cast<QListView*>(view(*list));
  ASSERT_NE(w, nullptr);
  list->setRow(2, "三");  // rows before it are blank
  QCoreApplication::processEvents();
  EXPECT_EQ(rowsOf(w), QStringList({"", "", "三"}));
  list->setRow(0, "一");
  list->setListIndex(2);
  QCoreApplication::processEvents();
  EXPECT_EQ(rowsOf(w), QStringList({"一", "", "三"}));
  EXPECT_EQ(w->currentIndex().row(), 2);
  EXPECT_TRUE(w->selectionModel()->isSelected(w->model()->index(2, 0)));
  list->clearRows();
  QCoreApplication::processEvents();
  EXPECT_EQ(w->model()->rowCount(), 0);
  EXPECT_TRUE(w->selectionModel()->selectedIndexes().isEmpty());
}

// What a handler writes into a list shows when it returns, in one pass: the span of rows written
// is announced once, rows that came or went are inserted or removed, a list that mostly came or
// went is reset, and the game's selection is shown again afterwards. The view reads the game's
// own rows, and hears nothing while the handler runs.
TEST_F(WindowTest, AHandlersRowsReachTheListInOnePass) {
  struct Case {
    const char* why;
    std::function<void(Control&)> write;
    QStringList shown;
    std::vector<std::string> announced;
    int index;
  };
  QStringList far = {"a", "b", "c", "d"};
  while (far.size() < 99) far << "";
  far << "z";
  const std::vector<Case> cases = {
      {"the bag drops its first row",
       [](Control& l) {
         for (std::size_t i = 0; i < 3; ++i) l.setRow(i, std::string(1, char('b' + i)));
         l.setRow(3, "");
         l.setListIndex(1);
       },
       {"b", "c", "d", ""},
       {"changed 0-3"},
       1},
      {"one row in the middle",
       [](Control& l) {
         l.setRow(2, "x");
         l.setListIndex(2);
       },
       {"a", "b", "x", "d"},
       {"changed 2-2"},
       2},
      {"rows written again with their own text: nothing changed, nothing to tell",
       [](Control& l) { l.setRow(1, "b"); },
       {"a", "b", "c", "d"},
       {},
       3},
      {"a row past the end",
       [](Control& l) { l.setRow(5, "f\r\ng"); },
       {"a", "b", "c", "d", "", "f\ng"},
       {"insert 4-5"},
       3},
      {"cleared and written shorter",
       [](Control& l) {
         l.clearRows();
         for (const char* r : {"a", "b", "x"}) l.setRow(l.rows().size(), r);
         l.setListIndex(0);
       },
       {"a", "b", "x"},
       {"remove 3-3", "changed 0-2"},
       0},
      {"cleared", [](Control& l) { l.clearRows(); }, {}, {"reset"}, -1},
      {"filled far past its end",
       [](Control& l) {
         l.setRow(99, "z");
         l.setListIndex(99);
       },
       far,
       {"reset"},
       99},
  };
  Control* list = nullptr;
  show("包", 6000, 6000, [&](Sandbox& s) { list = &s.addList("L", {0, 0, 3000, 3000}); });
  auto* w = qobject_cast<QListView*>(view(*list));
  ASSERT_NE(w, nullptr);
  QAbstractItemModel* model = w->model();
  std::vector<std::string> announced;
  const auto span = [&](const char* what, int first, int last) {
    announced.push_back(std::string(what) + " " + std::to_string(first) + "-" +
                        std::to_string(last));
  };
  QObject::connect(
      model, &QAbstractItemModel::dataChanged, w,
      [&](const QModelIndex& a, const QModelIndex& b) { span("changed", a.row(), b.row()); });
  QObject::connect(model, &QAbstractItemModel::rowsInserted, w,
                   [&](const QModelIndex&, int a, int b) { span("insert", a, b); });
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, w,
                   [&](const QModelIndex&, int a, int b) { span("remove", a, b); });
  QObject::connect(model, &QAbstractItemModel::modelReset, w,
                   [&] { announced.push_back("reset"); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host.run([&] {
      list->clearRows();
      for (const char* r : {"a", "b", "c", "d"}) list->setRow(list->rows().size(), r);
      list->setListIndex(3);
    });
    const QStringList before = rowsOf(w);
    ASSERT_EQ(before, QStringList({"a", "b", "c", "d"}));
    announced.clear();
    host.run([&] {
      c.write(*list);
      EXPECT_TRUE(announced.empty());  // nothing reaches the view while the handler runs
      EXPECT_EQ(model->rowCount(), before.size());
    });
    EXPECT_EQ(rowsOf(w), c.shown);
    EXPECT_EQ(announced, c.announced);
    EXPECT_EQ(w->currentIndex().row(), c.index);
    EXPECT_EQ(w->selectionModel()->selectedIndexes().size(), c.index < 0 ? 0 : 1);
  }
}

// Rows that came or went are shown with one paint of the list: the list is laid out before it
// is painted, not by the paint, which would then ask for it all to be painted again. As the bag
// does, every row is written again, one fewer or one more than before, far below the rows in sight.
TEST_F(WindowTest, AListIsPaintedOnceWhenRowsComeOrGo) {
  constexpr std::size_t kRows = 300;
  Control* list = nullptr;
  show("画", 6000, 6000, [&](Sandbox& s) { list = &s.addList("L", {0, 0, 3000, 3000}); });
  auto* w = qobject_cast<QListView*>(view(*list));
  ASSERT_NE(w, nullptr);
  struct Paints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      count += e->type() == QEvent::Paint;
      return false;
    }
  } paints;
  w->viewport()->installEventFilter(&paints);
  const auto write = [&](std::size_t rows, const char* first) {
    host.run([&] {
      list->clearRows();
      for (std::size_t i = 0; i < rows; ++i) list->setRow(i, i == 0 ? first : "饼干");
    });
  };
  for (const std::size_t rows : {kRows - 1, kRows + 1}) {
    SCOPED_TRACE(rows);
    write(kRows, "面包");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsOf(w).size() == kRows && paints.count > 0; }));
    letTimersRun(3);
    paints.count = 0;
    write(rows, "罐头");
    // Painted at once, before any timer runs, as a window system may ask for it.
    w->viewport()->repaint();
    letTimersRun(3);  // whatever the change left to run
    EXPECT_EQ(rowsOf(w).size(), rows);
    EXPECT_EQ(rowsOf(w).front(), QString("罐头"));
    EXPECT_EQ(paints.count, 1);
  }
}

// A box opened by a handler shows in front of the rows the handler wrote before it.
TEST_F(WindowTest, ABoxShowsInFrontOfTheRowsWrittenBeforeIt) {
  Control* list = nullptr;
  show("箱", 6000, 6000, [&](Sandbox& s) { list = &s.addList("L", {0, 0, 3000, 3000}); });
  auto* w = qobject_cast<QListView*>(view(*list));
  QCoreApplication::processEvents();  // the empty list has been shown
  QStringList behind;
  answerNextBox("确定", nullptr, [&](QWidget*) { behind = rowsOf(w); });
  host.run([&] {
    list->setRow(0, "面包");
    game.msgBox("吃掉了", "提示");
  });
  EXPECT_EQ(behind, QStringList({"面包"}));
}

TEST_F(WindowTest, TextsKeepTheirLineBreaksAndCheckBoxesTheirValue) {
  Control *label = nullptr, *multi = nullptr, *check = nullptr, *tip = nullptr;
  show("文", 9000, 9000, [&](Sandbox& s) {
    label = &s.addLabel("L", "一行\r\n二行", {0, 0, 3000, 900});
    multi = &s.addTextBox("M", "甲\r\n乙", {0, 1000, 3000, 900});
    multi->setMultiLine(true);
    check = &s.addCheckBox("C", "声音", {0, 2000, 1500, 300});
    tip = &s.addButton("B", "按", {0, 3000, 900, 300});
  });
  EXPECT_EQ(qobject_cast<QLabel*>(view(*label))->text(), QString("一行\n二行"));
  EXPECT_EQ(qobject_cast<QPlainTextEdit*>(view(*multi))->toPlainText(), QString("甲\n乙"));
  auto* box = qobject_cast<QCheckBox*>(view(*check));
  EXPECT_FALSE(box->isChecked());
  check->setValue(1);
  EXPECT_TRUE(box->isChecked());
  tip->setToolTip("提示文字");
  EXPECT_EQ(view(*tip)->toolTip(), QString("提示文字"));
  tip->setEnabled(false);
  EXPECT_FALSE(view(*tip)->isEnabled());
}

}  // namespace
}  // namespace thl::test

namespace thl::test {
namespace {

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
  int count = 0;
};

// The program's first frame shows its pictures without waiting for the font work: texts are held
// until that frame is on the screen, then the rest of the font work runs, once, and they show; the
// work that waited for the first frame (the icon) comes after the texts are drawn.
TEST_F(WindowTest, TextsWaitForTheFirstFrameAndTheFontWorkRunsOnce) {
  int fontWork = 0;
  std::unique_ptr<PaintCounter> painted;
  int paintsWhenLetGo = -1, firstWork = 0;
  bool heldAtFirstWork = true;
  host.holdTextsUntilFirstFrame([&] {
    EXPECT_TRUE(host.textsHeld());  // before any text is drawn
    ++fontWork;
    if (painted) paintsWhenLetGo = painted->count;
  });
  host.whenFirstShown([&] {
    ++firstWork;
    heldAtFirstWork = host.textsHeld();
  });
  Control* label = nullptr;
  show("字", 3000, 3000, [&](Sandbox& s) {
    label = &s.addLabel("L", "文字", {0, 0, 1500, 300});
    label->onClick = [] {};  // it takes the focus: its text lives in a document of fonts
  });
  EXPECT_TRUE(host.textsHeld());
  EXPECT_EQ(fontWork, 0);
  auto* shown = qobject_cast<QLabel*>(view(*label));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(), QString());  // its caption waits with the fonts
  // The label is opaque, as the title's menu words are: once the texts are let go it is painted
  // again itself, not only the window behind it.
  painted = std::make_unique<PaintCounter>(shown);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !host.textsHeld(); }, 30000));
  EXPECT_EQ(fontWork, 1);
  EXPECT_EQ(shown->text(), QString("文字"));
  ASSERT_GE(paintsWhenLetGo, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return painted->count > paintsWhenLetGo; }, 2000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return firstWork == 1; }, 2000));
  EXPECT_FALSE(heldAtFirstWork);  // the texts were let go first
  show("字二", 3000, 3000, [](Sandbox& s) { s.addLabel("L", "又", {0, 0, 1500, 300}); });
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window(label->screen())));
  QCoreApplication::processEvents();
  EXPECT_EQ(fontWork, 1);
  EXPECT_FALSE(host.textsHeld());
}

// Run with the windows at twice the scale (QT_SCALE_FACTOR=2): a window's background and its
// pictures show the pixels of the files painted at twice the scale, one to each pixel of the
// display, at the same places and sizes in the window; a picture without such a file is the
// picture itself, stretched.
class AtTwiceTheScale : public QtHostTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(qApp->devicePixelRatio(), 2) << "runs with QT_SCALE_FACTOR=2, as ctest runs it";
  }
  // A picture at the screen's own scale in one colour, and beside it at twice the scale in
  // columns of two colours, each a pixel of the display wide.
  std::string pictures(const QString& name, QSize size, QColor once, QColor even, QColor odd) {
    const std::string path = picture(name + ".png", size.width(), size.height(), once);
    QImage twice(size * 2, QImage::Format_RGB32);
    for (int x = 0; x < twice.width(); ++x)
      for (int y = 0; y < twice.height(); ++y) twice.setPixelColor(x, y, x % 2 ? odd : even);
    EXPECT_TRUE(twice.save(dir.filePath(name + "@2x.png")));
    return path;
  }
};

TEST_F(AtTwiceTheScale, PicturesShowThePixelsPaintedForIt) {
  const QColor blue(0, 0, 255), red(230, 20, 20), green(20, 200, 40), grey(90, 90, 90),
      yellow(240, 230, 0), cyan(0, 220, 230), brown(120, 60, 10);
  const std::string bg = pictures("bg", {200, 100}, blue, red, green);
  const std::string image = pictures("i", {30, 20}, grey, yellow, cyan);
  const std::string alone = picture("alone.png", 30, 20, brown);
  Control* sharp = nullptr;
  Control* plain = nullptr;
  Sandbox& s = show("双", 6000, 3000, [&](Sandbox& s) {
    s.setPicture(bg);
    sharp = &s.addImage("I", {1500, 150, 1500, 1500});
    sharp->setPicture(image);
    plain = &s.addImage("J", {1500, 900, 1500, 1500});
    plain->setPicture(alone);
  });
  QWidget* w = window(s);
  ASSERT_DOUBLE_EQ(w->devicePixelRatioF(), 2);
  EXPECT_EQ(view(*sharp)->geometry(), QRect(100, 10, 30, 20));
  EXPECT_EQ(view(*plain)->geometry(), QRect(100, 60, 30, 20));
  const QImage shown = w->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(800, 400));
  // The display's pixels (x, y): the background's columns, the picture's columns over them.
  EXPECT_EQ(shown.pixelColor(10, 10), red);
  EXPECT_EQ(shown.pixelColor(11, 10), green);
  EXPECT_EQ(shown.pixelColor(398, 198), red);
  EXPECT_EQ(shown.pixelColor(399, 199), green);
  EXPECT_EQ(shown.pixelColor(400, 10), w->palette().window().color());  // beyond the picture
  EXPECT_EQ(shown.pixelColor(200, 20), yellow);
  EXPECT_EQ(shown.pixelColor(201, 20), cyan);
  EXPECT_EQ(shown.pixelColor(259, 59), cyan);
  EXPECT_EQ(shown.pixelColor(260, 59), red);
  EXPECT_EQ(shown.pixelColor(200, 120), brown);
  EXPECT_EQ(shown.pixelColor(259, 159), brown);
  EXPECT_EQ(shown.pixelColor(260, 159), red);
}

}  // namespace
}  // namespace thl::test
