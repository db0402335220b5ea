/*
 * Paints Qt widgets as wood, leather, brass and parchment by proxying the Fusion style, taking
 * over a chosen set of primitives, controls, metrics and hints and passing everything else to
 * Fusion. The helpers in the anonymous namespace read the enabled, hover, pressed and focus bits
 * of each QStyleOption and draw with the option's palette, so state and colour come from the
 * widget being drawn. Group boxes depend on two overrides agreeing: subControlRect places the
 * title plate and the content area, and drawComplexControl asks the proxy for those same rects
 * before drawing frame and plate. Hover looks only update because polish sets WA_Hover on the
 * widgets that show them. Focus is shown by the plank, field edge and check box code itself, which
 * is why PE_FrameFocusRect draws nothing.
 */
#include "game_style.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

#include "palette.h"

namespace thl {

namespace {

// Builds an opaque colour from a palette shade unless an alpha is given; the shade's r, g and b
// are used as they stand.
QColor colour(palette::Shade s, int alpha = 255) {
  return QColor(s.r, s.g, s.b, alpha);
}

// The ink, the dark outline and the light of the style.
const QColor kInk(44, 28, 18);
const QColor kOutline(24, 16, 10);
const QColor kFaded(128, 114, 98);

bool isEnabled(const QStyleOption* o) {
  return (o->state & QStyle::State_Enabled) != 0;
}
bool isHovered(const QStyleOption* o) {
  // Requires the enabled bit too, so a disabled control never lights up under the pointer.
  return isEnabled(o) && (o->state & QStyle::State_MouseOver) != 0;
}
bool isDown(const QStyleOption* o) {
  // State_On counts as down, so a checked toggle button stays drawn sunk. The enabled bit is not
  // checked here.
  return (o->state & (QStyle::State_Sunken | QStyle::State_On)) != 0;
}
// The keyboard focus: shown by a ring once the player moves it with the keyboard, as desktops do;
// a click gives the focus without one.
bool hasKeyboardFocus(const QStyleOption* o) {
  // Both bits are needed: HasFocus alone is also set after a mouse click, and KeyboardFocusChange
  // marks that focus was last moved by keys.
  return (o->state & QStyle::State_HasFocus) && (o->state & QStyle::State_KeyboardFocusChange);
}

// A colour drained towards grey wood, for what is disabled.
QColor greyed(const QColor& c) {
  // Mixes a quarter of the colour with three quarters of a weighted grey (weights 3, 6, 1 out of
  // 10), with integer truncation. Example: (200, 100, 0) gives grey 120 and the result (140, 115,
  // 90).
  const int grey = (c.red() * 3 + c.green() * 6 + c.blue()) / 10;
  return QColor((c.red() + grey * 3) / 4, (c.green() + grey * 3) / 4, (c.blue() + grey * 3) / 4);
}

// The 2-pixel pen is inset by one pixel so its stroke stays inside r; save and restore leave the
// caller's painter state as it was.
void drawFocusRing(QPainter* p, const QRectF& r, double radius) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  p->setBrush(Qt::NoBrush);
  p->setPen(QPen(GameStyle::focusColor(), 2));
  p->drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
  p->restore();
}

// A plank of wood: lit at the top, darker at the bottom, with lines of grain, a dark outline and
// a bronze edge that turns brass under the pointer. Pressed, it sinks: darker, shadowed at the top.
void drawPlank(QPainter* p, const QRectF& r, QColor wood, const QStyleOption* o,
               bool focusRing = false) {
  // Disabled wood is both drained and darkened by 15%, so it reads as duller than enabled wood of
  // any hover state.
  const bool down = isDown(o), hover = isHovered(o);
  if (!isEnabled(o)) wood = greyed(wood).darker(115);
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts 1-pixel antialiased strokes on pixel centres so the outline is sharp
  // rather than smeared over two pixels.
  const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(body, 3, 3);
  QLinearGradient g(body.topLeft(), body.bottomLeft());
  // Pressed inverts the light: the top is darkest, as if shadowed by the rim; unpressed, hover
  // raises both the top light and the bottom shade.
  if (down) {
    g.setColorAt(0, wood.darker(170));
    g.setColorAt(1, wood.darker(115));
  } else {
    g.setColorAt(0, wood.lighter(hover ? 128 : 112));
    g.setColorAt(1, wood.darker(hover ? 125 : 150));
  }
  p->fillPath(shape, g);
  // Grain along the plank, the same on every plank of a size.
  p->setClipPath(shape);
  p->setPen(QPen(QColor(0, 0, 0, 45), 0.8));
  for (int i = 0; i < 3; ++i) {
    // The three grain lines sit at 28%, 50% and 72% of the height; the wave depends only on width
    // and index, so it bends by at most 1.5 pixels each way.
    const double y = body.top() + body.height() * (0.28 + 0.22 * i);
    const double wave = 1.5 * std::sin(body.width() * 0.13 + i * 2.1);
    QPainterPath grain(QPointF(body.left(), y));
    grain.cubicTo(QPointF(body.left() + body.width() / 3, y + wave),
                  QPointF(body.left() + body.width() * 2 / 3, y - wave), QPointF(body.right(), y));
    p->drawPath(grain);
  }
  // The line just under the top edge is a dark shadow when pressed and a warm highlight otherwise.
  p->setPen(QPen(down ? QColor(0, 0, 0, 110) : QColor(255, 228, 176, 70), 1));
  p->drawLine(QPointF(body.left() + 2, body.top() + 1.5),
              QPointF(body.right() - 2, body.top() + 1.5));
  // Clipping is turned off before the outline, or the clip would cut away the outer half of its
  // stroke.
  p->setClipping(false);
  p->setBrush(Qt::NoBrush);
  p->setPen(QPen(kOutline, 1));
  p->drawPath(shape);
  // The inner edge stays faint (alpha 60) when disabled, so the plank still has a rim but shows no
  // brass.
  QColor edge = colour(hover ? palette::kBrass : palette::kBronze, isEnabled(o) ? 170 : 60);
  p->setPen(QPen(edge, 1));
  p->drawRoundedRect(body.adjusted(1, 1, -1, -1), 2, 2);
  p->restore();
  // The ring is drawn after restore, only when the caller asks for it and the control is enabled
  // and focused by keyboard.
  if (focusRing && hasKeyboardFocus(o) && isEnabled(o))
    drawFocusRing(p, r.adjusted(1, 1, -1, -1), 2);
}

// The rim of a field sunk into its surroundings (a text box, a list): a bronze line around, a
// shadow inside along its top and left and a little light along its bottom and right; brass under
// the pointer, an ember ring with the focus.
void drawFieldEdge(QPainter* p, const QRectF& r, const QStyleOption* o) {
  p->save();
  // Antialiasing is off so the 1-pixel lines land on whole pixels; outer loses one pixel at the
  // right and bottom because drawRect with a 1-pixel pen covers one pixel past the rect.
  p->setRenderHint(QPainter::Antialiasing, false);
  // Unlike the plank, any focus counts here, so a text field clicked with the mouse still shows
  // its ember rim.
  const bool focus = (o->state & QStyle::State_HasFocus) && isEnabled(o);
  const QRect outer = r.toRect().adjusted(0, 0, -1, -1);
  const QRect in = outer.adjusted(1, 1, -1, -1);
  // Order of precedence: disabled, then focus, then hover, then plain bronze.
  const QColor rim = !isEnabled(o)  ? kFaded
                     : focus        ? GameStyle::focusColor()
                     : isHovered(o) ? colour(palette::kBrass)
                                    : colour(palette::kBronze);
  p->setBrush(Qt::NoBrush);
  p->setPen(QPen(rim, 1));
  p->drawRect(outer);
  // With focus the inner ring doubles the rim to two ember pixels; otherwise the inner ring
  // becomes a shadow top-left and a light bottom-right, the light lines starting one pixel in so
  // they do not overpaint the shadow's corner pixels.
  if (focus) {
    p->drawRect(in);
  } else {
    p->setPen(QPen(QColor(0, 0, 0, 80), 1));
    p->drawLine(in.topLeft(), in.topRight());
    p->drawLine(in.topLeft(), in.bottomLeft());
    p->setPen(QPen(QColor(255, 248, 225, 110), 1));
    p->drawLine(in.bottomLeft() + QPoint(1, 0), in.bottomRight());
    p->drawLine(in.topRight() + QPoint(0, 1), in.bottomRight());
  }
  p->restore();
}

// A small leather-and-brass scroll bar.
void drawScrollBar(const QStyle* style, const QStyleOptionSlider* o, QPainter* p,
                   const QWidget* w) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  // The whole rect is the groove; arrows and handle are painted over it.
  const QRectF all = QRectF(o->rect).adjusted(0.5, 0.5, -0.5, -0.5);
  p->setPen(QPen(kOutline, 1));
  p->setBrush(colour(palette::kTooledLeather));
  p->drawRoundedRect(all, 3, 3);
  // Sub-control rects come from the style passed in, so painting lines up with the same layout
  // used for hit-testing.
  const auto part = [&](QStyle::SubControl sc) {
    return QRectF(style->subControlRect(QStyle::CC_ScrollBar, o, sc, w));
  };
  const bool horizontal = o->orientation == Qt::Horizontal;
  // The arrows: small planks with a parchment point.
  for (const QStyle::SubControl sc : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
    const QRectF r = part(sc);
    if (r.isEmpty()) continue;
    // Pressed and hover bits are cleared and re-added only for the arrow that is the active
    // sub-control; otherwise pressing the handle or one arrow would sink both arrows.
    QStyleOption button(*o);
    button.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_MouseOver);
    if ((o->activeSubControls & sc) && (o->state & QStyle::State_Sunken))
      button.state |= QStyle::State_Sunken;
    if ((o->activeSubControls & sc) && (o->state & QStyle::State_MouseOver))
      button.state |= QStyle::State_MouseOver;
    drawPlank(p, r.adjusted(1, 1, -1, -1), colour(palette::kWood), &button);
    const QPointF c = r.center();
    // The point's half-size is 20% of the arrow's smaller side; a 14x14 arrow gives 2.8, a
    // triangle 5.6 pixels across, with its tip towards the end the arrow scrolls to.
    const double s = std::min(r.width(), r.height()) * 0.2;
    const bool forward = sc == QStyle::SC_ScrollBarAddLine;
    QPolygonF arrow;
    if (horizontal)
      arrow << c + QPointF(forward ? s : -s, 0) << c + QPointF(forward ? -s : s, -s)
            << c + QPointF(forward ? -s : s, s);
    else
      arrow << c + QPointF(0, forward ? s : -s) << c + QPointF(-s, forward ? -s : s)
            << c + QPointF(s, forward ? -s : s);
    p->setPen(Qt::NoPen);
    p->setBrush(isEnabled(o) ? QColor(240, 226, 190) : kFaded);
    p->drawPolygon(arrow);
  }
  // The handle: brass over dark wood, with a grip across its middle.
  const QRectF handle = part(QStyle::SC_ScrollBarSlider).adjusted(1.5, 1.5, -1.5, -1.5);
  // No handle is drawn when disabled or when maximum equals minimum, since then there is nothing
  // to scroll.
  if (!handle.isEmpty() && isEnabled(o) && o->maximum > o->minimum) {
    const bool onHandle = o->activeSubControls & QStyle::SC_ScrollBarSlider;
    const bool pressed = onHandle && (o->state & QStyle::State_Sunken);
    const bool hover = onHandle && (o->state & QStyle::State_MouseOver);
    // The gradient runs across the bar's thickness: top to bottom on a horizontal bar, left to
    // right on a vertical one.
    QLinearGradient g(handle.topLeft(), horizontal ? handle.bottomLeft() : handle.topRight());
    const QColor brass = colour(palette::kBrassDark);
    g.setColorAt(0, pressed ? brass.darker(130) : brass.lighter(hover ? 135 : 112));
    g.setColorAt(1, pressed ? brass.darker(160) : brass.darker(hover ? 115 : 135));
    p->setPen(QPen(kOutline, 1));
    p->setBrush(g);
    p->drawRoundedRect(handle, 2.5, 2.5);
    p->setPen(QPen(QColor(40, 26, 14, 160), 1));
    const QPointF c = handle.center();
    for (int i = -1; i <= 1; ++i) {
      if (horizontal)
        p->drawLine(c + QPointF(i * 3, -3), c + QPointF(i * 3, 3));
      else
        p->drawLine(c + QPointF(-3, i * 3), c + QPointF(3, i * 3));
    }
  }
  p->restore();
}

// A panel's title on a plate of leather with a bronze edge, in the panel's own text colour.
void drawTitlePlate(QPainter* p, const QRect& r, const QStyleOptionGroupBox* g, const QWidget* w) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  const QRectF plate = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  p->setPen(Qt::NoPen);
  p->setBrush(QColor(0, 0, 0, 120));
  // A dark copy of the plate offset by (1.5, 2) gives the plate its drop shadow.
  p->drawRoundedRect(plate.translated(1.5, 2), 3, 3);
  QLinearGradient leather(plate.topLeft(), plate.bottomLeft());
  leather.setColorAt(0, colour(palette::kTooledLeather).lighter(130));
  leather.setColorAt(1, colour(palette::kNightLeather));
  p->setBrush(leather);
  p->setPen(QPen(kOutline, 1));
  p->drawRoundedRect(plate, 3, 3);
  p->setBrush(Qt::NoBrush);
  p->setPen(QPen(colour(palette::kBronze, isEnabled(g) ? 220 : 90), 1));
  p->drawRoundedRect(plate.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
  // Falls back to the painter's current font when drawn without a widget.
  p->setFont(w != nullptr ? w->font() : p->font());
  const QColor text =
      g->palette.color(isEnabled(g) ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
  p->setPen(text);
  p->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, g->text);
  p->restore();
}

// Room around a panel title on its plate.
constexpr int kPlatePadding = 12;
// Where a panel's title plate starts, clear of the corner fittings of a painted panel.
constexpr int kPlateIndent = 34;

}  // namespace

// QProxyStyle takes ownership of the Fusion style it is given as base.
GameStyle::GameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QColor GameStyle::focusColor() {
  return colour(palette::kEmber);
}

// setColor without a group sets every colour group, so the Disabled overrides must come after the
// general roles or they would be overwritten.
QPalette GameStyle::standardPalette() const {
  QPalette pal;
  const QColor parchment = colour(palette::kParchment);
  const QColor field(244, 234, 206);
  const QColor wood = colour(palette::kWood);
  const QColor light(246, 234, 204);
  pal.setColor(QPalette::Window, parchment);
  pal.setColor(QPalette::WindowText, kInk);
  pal.setColor(QPalette::Base, field);
  pal.setColor(QPalette::AlternateBase, parchment);
  pal.setColor(QPalette::Text, kInk);
  pal.setColor(QPalette::PlaceholderText, kFaded);
  pal.setColor(QPalette::Button, wood);
  pal.setColor(QPalette::ButtonText, light);
  pal.setColor(QPalette::BrightText, light);
  pal.setColor(QPalette::Light, parchment.lighter(115));
  pal.setColor(QPalette::Midlight, parchment);
  pal.setColor(QPalette::Mid, wood);
  pal.setColor(QPalette::Dark, wood.darker(160));
  pal.setColor(QPalette::Shadow, kOutline);
  pal.setColor(QPalette::Highlight, colour(palette::kRust));
  pal.setColor(QPalette::HighlightedText, QColor(255, 242, 214));
  pal.setColor(QPalette::ToolTipBase, field);
  pal.setColor(QPalette::ToolTipText, kInk);
  pal.setColor(QPalette::Link, colour(palette::kTeal));
  pal.setColor(QPalette::LinkVisited, colour(palette::kRust));
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    pal.setColor(QPalette::Disabled, role, kFaded);
  pal.setColor(QPalette::Disabled, QPalette::Base, greyed(field));
  pal.setColor(QPalette::Disabled, QPalette::Button, greyed(wood));
  pal.setColor(QPalette::Disabled, QPalette::Highlight, greyed(colour(palette::kRust)));
  return pal;
}

void GameStyle::polish(QWidget* widget) {
  // The base polish runs first so its settings are in place before the hover attribute is added.
  QProxyStyle::polish(widget);
  // What shows a state under the pointer is repainted when the pointer comes and goes.
  if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
      qobject_cast<QAbstractScrollArea*>(widget) || qobject_cast<QScrollBar*>(widget))
    widget->setAttribute(Qt::WA_Hover);
  // Item views get mouse events on their viewport, so hover must be enabled there for the hover
  // tint of PE_PanelItemViewItem to update.
  if (auto* view = qobject_cast<QAbstractItemView*>(widget))
    view->viewport()->setAttribute(Qt::WA_Hover);
}

void GameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
  switch (element) {
    case PE_PanelButtonCommand:
    case PE_PanelButtonBevel:
      // Buttons pass true, so their plank carries the keyboard focus ring.
      drawPlank(painter, option->rect, option->palette.color(QPalette::Button), option, true);
      return;
    case PE_FrameDefaultButton:
    // Drawing nothing here avoids a second focus mark on top of the ember ring.
    case PE_FrameFocusRect:
      // Buttons and check boxes carry their focus ring themselves, fields and lists on their edge.
      return;
    case PE_PanelLineEdit:
      if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
        painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
        // A frameless line edit (lineWidth 0) gets only the Base fill, with no rim.
        if (f->lineWidth > 0) drawFieldEdge(painter, option->rect, option);
      }
      return;
    case PE_FrameLineEdit:
    case PE_Frame:
      drawFieldEdge(painter, option->rect, option);
      return;
    case PE_FrameGroupBox:
      // A flat group box draws no frame; otherwise a dark outline with a bronze ring two pixels
      // inside it.
      if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(option);
          f != nullptr && !(f->features & QStyleOptionFrame::Flat)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(kOutline, 1));
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter->setPen(QPen(colour(palette::kBronze), 1));
        painter->drawRoundedRect(QRectF(option->rect).adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
        painter->restore();
      }
      return;
    case PE_IndicatorCheckBox: {
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      // Example: a 14x14 indicator gives an 11x11 box starting 1.5 pixels in.
      const QRectF box = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
      QColor paper = option->palette.color(QPalette::Base);
      if (!isEnabled(option)) paper = greyed(paper);
      // The paper darkens while the box is being pressed, before the mark changes.
      if (option->state & State_Sunken) paper = paper.darker(112);
      painter->setBrush(paper);
      painter->setPen(QPen(!isEnabled(option)  ? kFaded
                           : isHovered(option) ? colour(palette::kBrassDark)
                                               : kOutline,
                           1.2));
      painter->drawRoundedRect(box, 2, 2);
      // A partly checked box (NoChange) draws the same tick as a checked one.
      if (option->state & (State_On | State_NoChange)) {
        // The tick's three points are fractions of the box, so it scales with the indicator size.
        QPainterPath mark(box.topLeft() + QPointF(box.width() * 0.2, box.height() * 0.52));
        mark.lineTo(box.topLeft() + QPointF(box.width() * 0.42, box.height() * 0.76));
        mark.lineTo(box.topLeft() + QPointF(box.width() * 0.84, box.height() * 0.2));
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(isEnabled(option) ? option->palette.color(QPalette::Text) : kFaded,
                             2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(mark);
      }
      painter->restore();
      return;
    }
    case PE_PanelTipLabel:
      painter->fillRect(option->rect, option->palette.brush(QPalette::ToolTipBase));
      painter->setPen(QPen(kOutline, 1));
      painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
      return;
    case PE_PanelItemViewItem:
      // Selection uses the Active or Disabled group explicitly; hover on an unselected item gives
      // only a faint Highlight tint at alpha 40.
      if (option->state & State_Selected) {
        painter->fillRect(
            option->rect,
            option->palette.brush(isEnabled(option) ? QPalette::Active : QPalette::Disabled,
                                  QPalette::Highlight));
      } else if (isHovered(option)) {
        QColor tint = option->palette.color(QPalette::Highlight);
        tint.setAlpha(40);
        painter->fillRect(option->rect, tint);
      }
      return;
    default:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

void GameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  // The ring goes around the whole option rect, indicator and label together, after the base style
  // has drawn both.
  if (element == CE_CheckBox && hasKeyboardFocus(option)) {
    QProxyStyle::drawControl(element, option, painter, widget);
    drawFocusRing(painter, option->rect, 3);
    return;
  }
  // The keyboard's mark around a clickable label or picture (a focus frame) is drawn in the
  // control's own colour, which the frame carries as its text colour.
  QProxyStyle::drawControl(element, option, painter, widget);
}

void GameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const {
  if (control == CC_ScrollBar) {
    if (const auto* s = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
      // proxy() is passed so any style layered over this one supplies the sub-control rects.
      drawScrollBar(proxy(), s, painter, widget);
      return;
    }
  }
  if (control == CC_GroupBox) {
    if (const auto* g = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
      if (g->subControls & SC_GroupBoxFrame) {
        // The frame option copies the shared QStyleOption part and the frame fields, then takes
        // the frame rect in place of the whole box.
        QStyleOptionFrame frame;
        frame.QStyleOption::operator=(*g);
        frame.features = g->features;
        frame.lineWidth = g->lineWidth;
        frame.midLineWidth = g->midLineWidth;
        frame.rect = proxy()->subControlRect(CC_GroupBox, g, SC_GroupBoxFrame, widget);
        proxy()->drawPrimitive(PE_FrameGroupBox, &frame, painter, widget);
      }
      // An empty title draws no plate at all.
      if ((g->subControls & SC_GroupBoxLabel) && !g->text.isEmpty())
        drawTitlePlate(painter, proxy()->subControlRect(CC_GroupBox, g, SC_GroupBoxLabel, widget),
                       g, widget);
      return;
    }
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect GameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                SubControl sub, const QWidget* widget) const {
  if (control == CC_GroupBox) {
    if (const auto* g = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
      // The widget's font wins over the option's, matching the font drawTitlePlate paints with.
      const QFontMetrics metrics = widget != nullptr ? widget->fontMetrics() : g->fontMetrics;
      // Example: a font 16 pixels high gives a 22-pixel plate, placed 34 pixels from the left
      // edge, text advance plus 24 wide; the contents start 22 pixels below the top, and the frame
      // covers the whole rect, so the plate sits over the frame's top edge.
      const int plateHeight = metrics.height() + 6;
      switch (sub) {
        case SC_GroupBoxLabel: {
          const int width = metrics.horizontalAdvance(g->text) + 2 * kPlatePadding;
          return QRect(g->rect.left() + kPlateIndent, g->rect.top(), width, plateHeight);
        }
        case SC_GroupBoxFrame:
          return g->rect;
        case SC_GroupBoxContents:
          return g->rect.adjusted(0, plateHeight, 0, 0);
        default:
          break;
      }
    }
  }
  return QProxyStyle::subControlRect(control, option, sub, widget);
}

int GameStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
  switch (metric) {
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
      return 1;  // the caption sinks with a pressed button
    case PM_DefaultFrameWidth:
      // Two pixels fit the field edge, which is an outer rim plus an inner line.
      return 2;
    case PM_ScrollBarExtent:
      return 14;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
      return 14;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

int GameStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
  switch (hint) {
    case SH_DialogButtonBox_ButtonsHaveIcons:
      return 0;  // the boxes' buttons are words on wood, like every other button
    case SH_GroupBox_TextLabelColor:
      // The hint returns the WindowText colour packed as an int; with no option the style's own
      // palette is used.
      return static_cast<int>((option != nullptr ? option->palette : standardPalette())
                                  .color(QPalette::WindowText)
                                  .rgba());
    default:
      return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
}

}  // namespace thl
