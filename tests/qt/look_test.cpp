// The look of every screen with its real pictures: every control stands inside the frame painted
// for it, every text reads against what is painted behind it, the places and the monster blend
// into their scenes, and every kind of control shows its states.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "control_views.h"
#include "fixture.h"
#include "game_style.h"
#include "layout.h"

namespace thl::test {
namespace {

// Every screen the player can see.
const char* const kScreens[] = {"登录", "营地", "地图",   "杀怪", "睡觉",
                                "玩家", "设置", "控制台", "帮助"};

std::string describe(const QRectF& r) {
  std::ostringstream s;
  s << r.width() << "x" << r.height() << " at (" << r.x() << ", " << r.y() << ")";
  return s.str();
}

// The frames painted on a screen hold their controls with room to spare, and no other control
// straddles a frame's border; a panel's controls stand inside the panel. Every other control
// stands inside its window, but for the welcome line, which scrolls across the title screen, and
// pictures, which the window's edge may cut.
TEST(Look, EveryControlStandsInsideItsFrame) {
  int frames = 0;
  for (const char* screen : kScreens) {
    SCOPED_TRACE(screen);
    const art::ScreenLayout layout(screen);
    const QRectF window(QPointF(0, 0), QSizeF(layout.size()));
    for (const art::PaintedFrame& f : art::paintedFrames(layout)) {
      SCOPED_TRACE(f.what.toStdString());
      ++frames;
      EXPECT_TRUE(window.contains(f.rect)) << describe(f.rect);
      const double in = f.border + art::kFrameMargin;
      const QRectF inner = f.rect.adjusted(in, in, -in, -in);
      for (const art::ControlBox& c : layout.controls()) {
        const bool held = std::find(f.holds.begin(), f.holds.end(), c.name) != f.holds.end();
        const bool covers = std::find(f.covers.begin(), f.covers.end(), c.name) != f.covers.end();
        if (covers) {
          EXPECT_EQ(c.rect, f.rect) << c.name;
        } else if (held) {
          EXPECT_TRUE(inner.contains(c.rect)) << c.name << " " << describe(c.rect);
        } else {
          EXPECT_TRUE(!f.rect.intersects(c.rect) || inner.contains(c.rect))
              << c.name << " " << describe(c.rect) << " crosses the border";
        }
      }
    }
    for (const art::ControlBox& c : layout.controls()) {
      if (!c.frame.empty()) {
        const QRectF panel = layout.at(c.frame).rect;
        EXPECT_TRUE(panel
                        .adjusted(art::kFrameMargin, art::kFrameMargin, -art::kFrameMargin,
                                  -art::kFrameMargin)
                        .contains(c.rect))
            << c.name << " in " << c.frame;
      } else if (c.kind != ControlKind::Image &&
                 !(std::string(screen) == "登录" && c.name == "Label5")) {
        // (A picture running past the window's edge is only cut by it.)
        EXPECT_TRUE(window.contains(c.rect)) << c.name << " " << describe(c.rect);
      }
    }
  }
  EXPECT_EQ(frames, 5);  // the leather, the camp's panel, board and status band, the map's paper
}

// Every text of every screen against what is painted behind it.
class LookTest : public ::testing::Test {
 protected:
  LookTest() {
    host.setQuitAction([] {});
    registerScreens(game);
    game.start();  // the catalogues and a new game
    game.unload("登录");
    survivor();
  }

  // A survivor some days in, with things in the bag (the title screen starts a new game).
  void survivor() {
    GameState& s = game.state;
    s.PlayerName = "林小雨";
    s.CampLevel = 3;
    s.Gold = 9999;
    s.Level = 7;
    s.Exp = 75;
    s.Health = 930;
    s.CurrentPlace = "市中心";
    for (const char* food : {"精*面包", "良*矿泉水", "优*烤全鸡"}) {
      s.BagFoodName.push_back(food);
      s.BagFoodHunger.push_back(30);
      s.BagFoodThirst.push_back(7);
    }
    s.BagFoodCount = 3;
    for (const char* prop : {"医疗包", "幸运草"}) {
      s.BagItemName.push_back(prop);
      s.BagItemInfo.push_back("");
    }
    s.BagItemCount = 2;
  }

  struct Reading {
    std::string where, caption;
    double ratio, bar;
    double drawn = 21;  // the text as it is drawn, its strongest ink against what lies under it
  };

  // How a widget's text reads against the pixels painted under `shows` (in the window): its
  // colour against them with the text itself taken away, the worst of them leaving out the darkest
  // or lightest hundredth (a spark of grain); and the text as drawn, where the strongest of its
  // ink stands out from the pixel under it (thin strokes are drawn fainter than their colour).
  static std::pair<double, double> againstPainted(QWidget* window, QWidget* w,
                                                  QPalette::ColorRole role, QRegion shows) {
    shows &= window->rect();
    const QRect area = shows.boundingRect();
    if (area.isEmpty()) return {21, 21};
    const QPalette shown = w->palette();
    const double text = art::luminance(shown.color(QPalette::Active, role));
    QPalette bare = shown;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      bare.setColor(group, role, Qt::transparent);
    w->setPalette(bare);
    const QImage behind = window->grab(area).toImage().scaled(area.size());
    w->setPalette(shown);
    const QImage drawn = window->grab(area).toImage().scaled(area.size());
    std::vector<double> ratios;
    ratios.reserve(static_cast<std::size_t>(area.width() * area.height()));
    double ink = 0;
    for (int y = 0; y < behind.height(); ++y) {
      for (int x = 0; x < behind.width(); ++x) {
        if (!shows.contains(area.topLeft() + QPoint(x, y))) continue;
        const double under = art::luminance(behind.pixelColor(x, y));
        ratios.push_back(art::contrast(text, under));
        if (drawn.pixel(x, y) != behind.pixel(x, y))
          ink = std::max(ink, art::contrast(art::luminance(drawn.pixelColor(x, y)), under));
      }
    }
    std::sort(ratios.begin(), ratios.end());
    return {ratios[ratios.size() / 100], ink > 0 ? ink : 21};
  }

  // Reads every text of a loaded screen's window.
  void readScreen(const std::string& screen, const std::string& state = "") {
    Screen* s = game.find(screen);
    ASSERT_NE(s, nullptr) << screen;
    QWidget* window = host.window(*s);
    ASSERT_NE(window, nullptr);
    const std::string where = screen + (state.empty() ? "" : " (" + state + ")") + " ";
    for (const auto& c : s->controls()) {
      QWidget* w = host.widget(*c);
      if (w == nullptr || !w->isVisible()) continue;
      const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
      const double bar = art::contrastNeeded(c->font().points);
      const auto read = [&](QPalette::ColorRole role, QRect area, const std::string& caption) {
        // A frame's controls show only within the frame, and a label not where a button, list,
        // text box or check box lies over it.
        QRegion shows(area);
        if (QWidget* frame = w->parentWidget(); frame != window)
          shows &= QRect(frame->mapTo(window, QPoint(0, 0)), frame->size());
        if (c->kind() == ControlKind::Label) {
          for (const auto& other : s->controls()) {
            QWidget* o = host.widget(*other);
            const ControlKind k = other->kind();
            if (o != nullptr && o->isVisible() && k != ControlKind::Label &&
                k != ControlKind::Image && k != ControlKind::Shape && k != ControlKind::Frame)
              shows -= QRect(o->mapTo(window, QPoint(0, 0)), o->size());
          }
        }
        const auto [ratio, drawn] = againstPainted(window, w, role, shows);
        readings.push_back({where + c->name(), caption, ratio, bar, drawn});
      };
      switch (c->kind()) {
        case ControlKind::Label:
          if (!c->caption().empty()) read(QPalette::WindowText, inWindow, c->caption());
          break;
        case ControlKind::Button:
          if (w->isEnabled())
            read(QPalette::ButtonText, inWindow.adjusted(3, 3, -3, -3), c->caption());
          break;
        case ControlKind::Frame: {
          auto* box = static_cast<QGroupBox*>(w);
          QStyleOptionGroupBox option;
          option.initFrom(box);
          option.text = box->title();
          option.subControls = QStyle::SC_GroupBoxLabel;
          const QRect plate = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, box);
          read(QPalette::WindowText, plate.translated(inWindow.topLeft()).adjusted(3, 3, -3, -3),
               c->caption());
          break;
        }
        case ControlKind::CheckBox: {
          QStyleOptionButton option;
          option.initFrom(w);
          const QRect text = w->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, w);
          read(QPalette::WindowText, text.translated(inWindow.topLeft()), c->caption());
          break;
        }
        case ControlKind::ListBox:
        case ControlKind::TextBox: {
          // On their own flat ground: the text and, in a list, the chosen row.
          const QPalette& p = w->palette();
          readings.push_back({where + c->name(), c->caption(),
                              art::contrast(art::luminance(p.color(QPalette::Text)),
                                            art::luminance(p.color(QPalette::Base))),
                              bar});
          if (c->kind() == ControlKind::ListBox)
            readings.push_back({where + c->name() + " chosen row", "",
                                art::contrast(art::luminance(p.color(QPalette::HighlightedText)),
                                              art::luminance(p.color(QPalette::Highlight))),
                                bar});
          break;
        }
        default:
          break;
      }
    }
  }

  // Shows a screen alone, its window drawn.
  Screen* showAlone(const char* screen) {
    for (Screen* s : game.loadedScreens()) game.unload(s->name());
    settleDeletions();
    Screen* s = game.show(screen);
    EXPECT_NE(s, nullptr) << screen;
    QCoreApplication::processEvents();
    return s;
  }

  QtHost host;
  Game game{host, THL_APP_DIR};
  std::vector<Reading> readings;
};

TEST_F(LookTest, EveryTextReadsAgainstWhatIsPaintedBehindIt) {
  // The title screen, with its welcome line at every place along its way across.
  {
    Screen* title = showAlone("登录");
    ASSERT_NE(title, nullptr);
    readScreen("登录");
    Control& welcome = *title->control("Label5");
    for (int left = -4000; left <= 14000; left += 600) {
      welcome.setLeft(left);
      readScreen("登录", "welcome line at " + std::to_string(left));
    }
    survivor();
  }
  // The camp with each of its four panels.
  {
    Screen* camp = showAlone("营地");
    ASSERT_NE(camp, nullptr);
    for (const char* panel : {"Label6", "Label5", "Label8", "Label9"}) {
      click(host.widget(*camp->control(panel)));
      QCoreApplication::processEvents();
      readScreen("营地", std::string("panel of ") + panel);
    }
  }
  for (const char* screen : {"地图", "杀怪", "玩家", "设置", "控制台", "帮助"}) {
    ASSERT_NE(showAlone(screen), nullptr);
    readScreen(screen);
  }
  {
    Screen* sleep = showAlone("睡觉");
    ASSERT_NE(sleep, nullptr);
    sleep->control("Label1")->setCaption("离睡醒还有7秒");
    readScreen("睡觉");
  }

  std::ostringstream table, low;
  table << "Contrast of every text against what is painted behind it, its colour and its ink as "
           "drawn (bar 4.5, 3 from 18 pt):\n";
  for (const Reading& r : readings) {
    std::ostringstream line;
    line << std::left << std::setw(48) << r.where << std::right << std::fixed
         << std::setprecision(2) << std::setw(7) << r.ratio << std::setw(7) << r.drawn << "  "
         << r.caption << "\n";
    table << line.str();
    if (r.ratio < r.bar || r.drawn < r.bar) low << line.str();
  }
  std::fputs(table.str().c_str(), stdout);
  EXPECT_TRUE(low.str().empty()) << "below the bar:\n" << low.str();
  EXPECT_GT(readings.size(), 150u);
}

// A need below 400 is written in pure red on the light cyan the game gives its need labels: no
// light cyan carries pure red to 4.5 : 1 (white itself gives 4 : 1), so that one state is read
// against the most the two colours allow.
TEST_F(LookTest, ALowNeedIsAsReadableAsItsColoursAllow) {
  game.state.Hunger = 300;
  game.state.Thirst = 200;
  game.state.Health = 100;
  ASSERT_NE(showAlone("玩家"), nullptr);
  letTimersRun(15);  // the screen's refresh writes the needs, and their colour with them
  readScreen("玩家");
  const double best = art::contrast(art::luminance(Qt::red), art::luminance(Qt::white));
  int low = 0;
  for (const Reading& r : readings) {
    if (r.ratio >= r.bar) continue;
    ++low;
    EXPECT_TRUE(r.where.ends_with("Label3") || r.where.ends_with("Label4") ||
                r.where.ends_with("Label5"))
        << r.where;
    EXPECT_GE(r.ratio, best * 0.93) << r.where;
  }
  EXPECT_EQ(low, 3);
}

// The places are the map itself, cut out at their controls: along the edge of each picture its
// pixels are the map's own (up to the JPEG's noise), so no place stands out in a square. So too at
// twice the scale.
TEST(Look, ThePlacesAreCutFromTheMap) {
  const art::ScreenLayout map("地图");
  for (const int scale : {1, 2}) {
    SCOPED_TRACE("at scale " + std::to_string(scale));
    const auto atScale = [scale](const std::string& file) {
      QString path = QString(THL_APP_DIR) + "/" + QString::fromStdString(file);
      if (scale == 2) path.insert(path.lastIndexOf('.'), QStringLiteral("@2x"));
      return QImage(path);
    };
    const QImage scene = atScale("date/ui/map_bg.jpg");
    ASSERT_FALSE(scene.isNull());
    int places = 0;
    for (const art::ControlBox& c : map.controls()) {
      if (c.kind != ControlKind::Image) continue;
      SCOPED_TRACE(c.name);
      ++places;
      const QImage picture = atScale(c.picture);
      ASSERT_FALSE(picture.isNull());
      const QRect at(c.rect.toRect().topLeft() * scale, c.rect.toRect().size() * scale);
      ASSERT_EQ(picture.size(), at.size());
      double difference = 0;
      int pixels = 0;
      const int edge = 2 * scale;
      for (int y = 0; y < at.height(); ++y) {
        for (int x = 0; x < at.width(); ++x) {
          if (x >= edge && y >= edge && x < at.width() - edge && y < at.height() - edge) continue;
          const QColor a = picture.pixelColor(x, y), b = scene.pixelColor(at.x() + x, at.y() + y);
          difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                        std::abs(a.blue() - b.blue());
          ++pixels;
        }
      }
      EXPECT_LT(difference / (3 * pixels), 3.0);
    }
    EXPECT_EQ(places, 9);
  }
}

// The monster shows the street around it wherever it jumps, and is hit anywhere in its picture's
// rectangle, the street there included.
TEST_F(LookTest, TheMonsterStandsInTheStreetWhereverItJumps) {
  Screen* combat = showAlone("杀怪");
  ASSERT_NE(combat, nullptr);
  QWidget* window = host.window(*combat);
  Control& monster = *combat->control("Image1");
  // The street and the monster as the window draws them, in the display's pixels.
  const qreal ratio = window->devicePixelRatioF();
  const QImage street = loadPicture(combat->picture(), ratio).toImage();
  ASSERT_FALSE(street.isNull());
  const QPixmap picture = loadPicture(monster.picture(), ratio);
  ASSERT_FALSE(picture.isNull());
  const auto onDisplay = [ratio](QPoint p) { return (QPointF(p) * ratio).toPoint(); };
  for (const QPoint at : {QPoint(320, 256), QPoint(0, 47), QPoint(592, 400), QPoint(300, 120)}) {
    SCOPED_TRACE(std::to_string(at.x()) + ", " + std::to_string(at.y()));
    monster.setRect({at.x() * 15, at.y() * 15, monster.rect().width, monster.rect().height});
    const QImage shown = window->grab().toImage();
    const QRect r(at, picture.deviceIndependentSize().toSize());
    for (const QPoint corner : {r.topLeft() + QPoint(2, 2), r.topRight() + QPoint(-2, 2)}) {
      const QColor a = shown.pixelColor(onDisplay(corner)),
                   b = street.pixelColor(onDisplay(corner));
      EXPECT_LE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue()),
                6)
          << "the street shows at the picture's corner";
    }
    EXPECT_NE(shown.pixelColor(onDisplay(r.center())), street.pixelColor(onDisplay(r.center())));
  }
  const int before = game.state.BattleTargets;
  click(host.widget(monster), QPoint(1, 1));
  EXPECT_EQ(game.state.BattleTargets, before - 1);
}

// Every caption of the console ends a few pixels before the box beside it, 营地等级 and 建筑材料
// (which end in no colon) too, in the game's face and size.
TEST_F(LookTest, TheConsolesCaptionsEndClearOfTheirBoxes) {
  Screen* console = showAlone("控制台");
  ASSERT_NE(console, nullptr);
  QWidget* window = host.window(*console);
  int checked = 0;
  for (const auto& c : console->controls()) {
    if (c->kind() != ControlKind::Label) continue;
    const Control* box = nullptr;
    for (const auto& o : console->controls())
      if (o->kind() == ControlKind::TextBox && o->rect().top == c->rect().top &&
          o->rect().left > c->rect().left && (box == nullptr || o->rect().left < box->rect().left))
        box = o.get();
    if (box == nullptr) continue;  // a caption over its boxes
    SCOPED_TRACE(c->name() + " " + c->caption());
    auto* label = qobject_cast<QLabel*>(host.widget(*c));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font().family(), fontOf(*c).family());
    EXPECT_EQ(label->font().pointSizeF(), fontOf(*c).pointSizeF());
    // The last column where the caption's ink shows.
    const QRect area = label->geometry();
    const QImage with = window->grab(area).toImage();
    const QPalette shown = label->palette();
    QPalette bare = shown;
    bare.setColor(QPalette::WindowText, Qt::transparent);
    label->setPalette(bare);
    const QImage without = window->grab(area).toImage();
    label->setPalette(shown);
    int last = -1;
    for (int x = 0; x < with.width(); ++x)
      for (int y = 0; y < with.height(); ++y)
        if (with.pixel(x, y) != without.pixel(x, y)) last = x;
    ASSERT_GE(last, 0);
    EXPECT_LE(area.left() + last, host.widget(*box)->x() - 3);
    ++checked;
  }
  EXPECT_EQ(checked, 14);  // seven rows of two; the name's and the clock's captions stand above
}

// Each kind of control looks different under the pointer, pressed, disabled and with the
// keyboard focus than it looks at rest.
TEST(Look, EveryKindOfControlShowsItsStates) {
  QWidget parent;
  parent.resize(300, 200);
  QPushButton button(QStringLiteral("购买"), &parent);
  button.setGeometry(10, 10, 80, 26);
  QCheckBox check(QStringLiteral("自动刷新"), &parent);
  check.setGeometry(10, 50, 100, 17);
  QLineEdit line(QStringLiteral("1000"), &parent);
  line.setGeometry(10, 80, 80, 20);
  QScrollBar bar(Qt::Vertical, &parent);
  bar.setGeometry(200, 10, 14, 150);
  bar.setRange(0, 100);
  parent.show();
  QStyle* style = QApplication::style();
  ASSERT_NE(dynamic_cast<GameStyle*>(style), nullptr);

  const auto render = [](const QWidget& w, const std::function<void(QPainter&)>& draw) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    draw(p);
    return image;
  };
  const auto differs = [](const QImage& a, const QImage& b) {
    long long d = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
        d += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
             std::abs(p.blue() - q.blue());
      }
    return d / double(a.width() * a.height());  // mean difference of a pixel
  };
  struct State {
    const char* name;
    QStyle::State add, remove;
  };
  const std::vector<State> states = {
      {"under the pointer", QStyle::State_MouseOver, {}},
      {"pressed", QStyle::State_Sunken, {}},
      {"disabled", {}, QStyle::State_Enabled},
      {"with the keyboard focus", QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange, {}},
  };
  const auto look = [&](QStyle::State add, QStyle::State remove) {
    std::vector<QImage> images;
    images.push_back(render(button, [&](QPainter& p) {
      QStyleOptionButton o;
      o.initFrom(&button);
      o.text = button.text();
      o.state = (o.state | QStyle::State_Raised | add) & ~remove;
      style->drawControl(QStyle::CE_PushButton, &o, &p, &button);
    }));
    images.push_back(render(check, [&](QPainter& p) {
      QStyleOptionButton o;
      o.initFrom(&check);
      o.text = check.text();
      o.state = (o.state | QStyle::State_Off | add) & ~remove;
      style->drawControl(QStyle::CE_CheckBox, &o, &p, &check);
    }));
    images.push_back(render(line, [&](QPainter& p) {
      QStyleOptionFrame o;
      o.initFrom(&line);
      o.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
      o.state = (o.state | add) & ~remove;
      style->drawPrimitive(QStyle::PE_PanelLineEdit, &o, &p, &line);
    }));
    images.push_back(render(bar, [&](QPainter& p) {
      QStyleOptionSlider o;
      o.initFrom(&bar);
      o.orientation = Qt::Vertical;
      o.minimum = 0;
      o.maximum = 100;
      o.pageStep = 10;
      o.subControls = QStyle::SC_All;
      o.activeSubControls = QStyle::SC_ScrollBarSlider;
      o.state = (o.state | add) & ~remove;
      style->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, &bar);
    }));
    return images;
  };
  const char* kinds[] = {"button", "check box", "text box", "scroll bar"};
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    const std::vector<QImage> rest = look({}, {});
    const std::vector<QImage> shown = look(state.add, state.remove);
    for (std::size_t i = 0; i < rest.size(); ++i) {
      // A pressed text box or a focused scroll bar has no look of its own: they never are.
      const bool applies = !(i == 2 && state.add == QStyle::State_Sunken) &&
                           !(i == 3 && (state.add & QStyle::State_HasFocus));
      if (applies) {
        EXPECT_GT(differs(rest[i], shown[i]), 0.5) << kinds[i];
      }
    }
  }
  // A disabled control does not light up under the pointer: nothing happens there.
  const std::vector<QImage> disabled = look({}, QStyle::State_Enabled);
  const std::vector<QImage> pointedAt = look(QStyle::State_MouseOver, QStyle::State_Enabled);
  for (std::size_t i = 0; i < disabled.size(); ++i)
    EXPECT_EQ(differs(disabled[i], pointedAt[i]), 0.0) << kinds[i] << " disabled, pointed at";
}

}  // namespace
}  // namespace thl::test
