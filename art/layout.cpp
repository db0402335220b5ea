#include "layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/game.h"
#include "platform/headless_host.h"

namespace art {

namespace {

QColor qcolor(thl::Color c) {
  return QColor(c.r, c.g, c.b);
}

// Screens are read in a game that has started (the title screen built the catalogues and set up a
// new game), without windows and without files: the program folder is never looked into.
constexpr const char* kNowhere = "/nonexistent-program-folder";

[[noreturn]] void noSuch(const std::string& what) {
  std::fprintf(stderr, "thl layout: %s\n", what.c_str());
  std::abort();
}

}  // namespace

ScreenLayout::ScreenLayout(const std::string& screen) : screen_(screen) {
  thl::HeadlessHost host;
  thl::Game game(host, kNowhere);
  thl::registerScreens(game);
  game.start();
  const thl::Screen* s = game.load(screen);
  if (s == nullptr) noSuch("the game has no screen " + screen);
  size_ = QSize(thl::pixelsOf(s->clientWidth()), thl::pixelsOf(s->clientHeight()));
  const std::string folder = std::string(kNowhere) + "/";
  for (const auto& c : s->controls()) {
    ControlBox b;
    b.name = c->name();
    b.kind = c->kind();
    // Placed as the windows place them: each in pixels within its frame.
    QPointF at(thl::pixelsOf(c->left()), thl::pixelsOf(c->top()));
    for (const thl::Control* f = c->parent(); f != nullptr; f = f->parent())
      at += QPointF(thl::pixelsOf(f->left()), thl::pixelsOf(f->top()));
    b.rect = QRectF(at, QSizeF(thl::pixelsOf(c->rect().width), thl::pixelsOf(c->rect().height)));
    b.fore = qcolor(c->foreColor());
    b.back = qcolor(c->backColor());
    b.transparent = c->transparent();
    b.points = c->font().points;
    if (c->parent() != nullptr) b.frame = c->parent()->name();
    if (c->picture().starts_with(folder)) b.picture = c->picture().substr(folder.size());
    b.caption = c->caption();
    controls_.push_back(std::move(b));
  }
}

const ControlBox& ScreenLayout::at(const std::string& name) const {
  for (const ControlBox& c : controls_)
    if (c.name == name) return c;
  noSuch("the screen " + screen_ + " has no control " + name);
}

QRectF ScreenLayout::around(const std::vector<std::string>& names) const {
  QRectF all;
  for (const std::string& n : names) all = all.isNull() ? at(n).rect : all.united(at(n).rect);
  return all;
}

std::vector<PaintedFrame> paintedFrames(const ScreenLayout& layout) {
  const QSizeF size = layout.size();
  std::vector<PaintedFrame> frames;
  const auto grown = [](QRectF r, double by) { return r.adjusted(-by, -by, by, by); };
  if (layout.screen() == "玩家") {
    // The sheet of leather holds everything below the status line; the metal frame around it is
    // as wide at the sides and the bottom as the controls leave room for.
    PaintedFrame leather{"leather",
                         {},
                         12,
                         {"Label10", "Command2", "List1", "List2", "Label2", "Label3", "Label4",
                          "Label5", "Label6", "Label7", "Label8", "Label9"},
                         {}};
    const QRectF around = grown(layout.around(leather.holds), leather.border + 2 * kFrameMargin);
    const double side =
        std::clamp(std::min(around.left(), size.width() - around.right()), 8.0, 46.0);
    leather.rect =
        QRectF(side, around.top(), size.width() - 2 * side, size.height() - side - around.top());
    frames.push_back(leather);
  } else if (layout.screen() == "营地") {
    // The four panels share one place: one painted panel holds the controls of all of them.
    PaintedFrame panel{"panel", layout.at("Frame1").rect, 12, {}, {}};
    for (const ControlBox& c : layout.controls()) {
      if (!c.frame.empty()) panel.holds.push_back(c.name);
      if (c.kind == thl::ControlKind::Frame) panel.covers.push_back(c.name);
    }
    frames.push_back(panel);
    PaintedFrame board{
        "board",
        {},
        4,
        {"Label1", "Label4", "Label6", "Label5", "Label3", "Label8", "Label9", "Shape1", "Shape2"},
        {}};
    board.rect = grown(layout.around(board.holds), board.border + kFrameMargin + 2);
    frames.push_back(board);
    // The status line and the settings button on a dark band across the top.
    PaintedFrame band{"status band", {}, 0, {"Label2", "Command1"}, {}};
    band.rect = QRectF(0, 0, size.width(), layout.around(band.holds).bottom() + kFrameMargin);
    frames.push_back(band);
  } else if (layout.screen() == "地图") {
    // The paper, burnt at its edges only where the controls leave room for it.
    PaintedFrame sheet{"paper", {}, 0, {}, {}};
    for (const ControlBox& c : layout.controls()) sheet.holds.push_back(c.name);
    sheet.rect =
        grown(layout.around(sheet.holds), kFrameMargin).intersected(QRectF(QPointF(0, 0), size));
    frames.push_back(sheet);
  }
  return frames;
}

double luminance(QColor c) {
  const auto linear = [](double v) {
    v /= 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double contrast(double lumA, double lumB) {
  return (std::max(lumA, lumB) + 0.05) / (std::min(lumA, lumB) + 0.05);
}

double contrastNeeded(double points) {
  return points >= 18 ? 3.0 : 4.5;
}

Ground groundFor(QColor text, double points) {
  // A tenth more than the bar, for the grain and the texture of the ground.
  const double need = contrastNeeded(points) * 1.1;
  const double l = luminance(text);
  const double dark = (l + 0.05) / need - 0.05;   // the lightest dark ground it reads on
  const double light = (l + 0.05) * need - 0.05;  // the darkest light ground it reads on
  if (dark >= 0.01 || light > 1) return {false, std::max(0.0, dark)};
  return {true, light};
}

}  // namespace art
