// The screens as the game lays them out, read from the screens' own control tables, and what the
// pictures paint around their controls: the frames that hold them, the headings over them and the
// calm ground under every text. The pictures are painted from these, and the tests check the
// windows against them.
#pragma once

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>
#include <string>
#include <vector>

#include "platform/control.h"

namespace art {

// A control of a screen in pixels of its window (a frame's controls moved by their frame), with
// what the screen gives it.
struct ControlBox {
  std::string name;
  thl::ControlKind kind;
  QRectF rect;
  QColor fore, back;
  bool transparent = false;
  double points = 9;    // the size of its font
  std::string frame;    // the frame control that holds it, or empty
  std::string picture;  // an image's picture, relative to the program's folder ("date/...")
  std::string caption;
};

// One screen's controls, built by the screen's own code in a game without windows and loaded
// once, as the game first shows it.
class ScreenLayout {
 public:
  explicit ScreenLayout(const std::string& screen);

  const std::string& screen() const { return screen_; }
  QSize size() const { return size_; }  // the window's own area in pixels
  const std::vector<ControlBox>& controls() const { return controls_; }
  // The control of that name; the layout must have it (a missing one ends the program, which
  // only a change to a screen's table can bring about).
  const ControlBox& at(const std::string& name) const;
  // Every control's rectangle united.
  QRectF around(const std::vector<std::string>& names) const;

 private:
  std::string screen_;
  QSize size_;
  std::vector<ControlBox> controls_;
};

// A frame the picture paints around controls: a panel, a board, a sheet of leather. Its border
// runs inside `rect`, `border` pixels wide; the controls it holds stand clear of it.
struct PaintedFrame {
  QString what;
  QRectF rect;
  double border = 0;
  std::vector<std::string> holds;
  std::vector<std::string> covers;  // panel controls laid exactly over it
};

// Room left between a control and the border of the frame that holds it, at the least.
inline constexpr double kFrameMargin = 6;

// The frames painted on each screen's background.
std::vector<PaintedFrame> paintedFrames(const ScreenLayout& layout);

// WCAG relative luminance of a colour, 0 (black) to 1 (white), and the contrast ratio of two
// luminances (1 to 21).
double luminance(QColor c);
double contrast(double lumA, double lumB);
// The contrast a text needs against what lies behind it: 4.5, or 3 from 18 points on.
double contrastNeeded(double points);
// How light (in luminance) the ground behind a text of this colour and size may be at most, or
// must be at least, with a little to spare; light is false when a dark ground cannot carry it.
struct Ground {
  bool light;
  double luminance;
};
Ground groundFor(QColor text, double points);

}  // namespace art
