// The game's own dress for its controls and boxes, in the colours of its pictures: buttons are
// planks of dark wood with bronze edges, lists and text boxes sunken parchment, panels carry their
// title on a leather plate, scroll bars are leather grooves with a brass handle, the check box is
// parchment with an inked mark, and message and input boxes are parchment with wooden buttons.
//
// It draws with each widget's palette, so a colour a screen gives a control (its text, its back)
// is the colour it is drawn in; the palette of the style itself is for everything else.
//
// Every control shows its state: the pointer over it lights its edge brass, pressing sinks it,
// a disabled one fades to grey wood, and the one with the keyboard focus carries an ember ring
// (focusColor()). A button, box, list or check box needs no more than a focus policy to show that
// it has the focus; a clickable label or picture is ringed by a focus frame in its own colour.
#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

namespace thl {

class GameStyle : public QProxyStyle {
 public:
  GameStyle();

  // The ring around the control with the keyboard focus.
  static QColor focusColor();

  QPalette standardPalette() const override;
  void polish(QWidget* widget) override;
  using QProxyStyle::polish;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
};

}  // namespace thl
