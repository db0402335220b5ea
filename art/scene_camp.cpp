// The camp hub background, the character screen and the night's rest.
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "layout.h"
#include "paint_util.h"
#include "scenes.h"

namespace art {
namespace {

// The camp and character scenes are 900 x 600 pixels of the screen. Every painter coordinate below
// is in these units, and the pictures themselves hold kW * scale by kH * scale pixels of their
// own.
constexpr int kW = 900, kH = 600;

// Dusk sky with streaks of cloud, down to the horizon line.
void paintDuskSky(QImage& img, double horizon, uint32_t seed, const Ramp& ramp) {
  // y is in the screen's pixels, so t runs from 0 at the top to 1 at the horizon. Rows below the
  // horizon clamp to the ramp's last colour. For example, with a horizon of 330, y = 165 gives t =
  // 0.5.
  shadeScene(img, [&](double x, double y, Rgb& c) {
    const double t = clamp01(y / horizon);
    c = ramp.at(t);
    // Dividing x by 220 and y by 40 stretches the noise into long, flat streaks. The x / 1400 term
    // tilts them slightly: moving 1400 pixels right shifts the pattern as far as moving 40 pixels
    // down.
    const double n = fbm(x / 220.0, y / 40.0 + x / 1400.0, 5, seed);
    // Cloud cover appears where the noise rises from 0.5 to 0.7. It is fully allowed only from t
    // of about 0.3 down to 0.8, and fades out both near the top of the sky and at the horizon.
    const double a =
        smoothstep(0.5, 0.7, n) * smoothstep(0.05, 0.3, t) * (1 - smoothstep(0.8, 1.0, t));
    // A cloud takes the ramp colour from 0.2 further down the sky, brightened by 10 percent. Its
    // denser cores, where n runs from 0.55 to 0.8, are pulled toward a dark purple. The result is
    // blended over the sky at up to 85 percent of the cover.
    c = lerp(c, lerp(ramp.at(clamp01(t + 0.2)) * 1.1, Rgb{24, 16, 36}, smoothstep(0.55, 0.8, n)),
             a * 0.85);
    // Stars, each a pixel of the screen.
    const int sx = static_cast<int>(std::lround(x)), sy = static_cast<int>(std::lround(y));
    // Stars only appear in the upper 40 percent of the sky, on about 0.15 percent of screen
    // pixels. Seeds seed + 1 and seed + 2 keep the star tests apart from the cloud noise.
    if (t < 0.4 && hashUnit(sx, sy, seed + 1) < 0.0015) {
      // A star adds up to 170 to each channel and is dimmed by whatever cloud covers it.
      const double s = (1 - a) * hashUnit(sx, sy, seed + 2) * 170;
      c = c + Rgb{s, s, s};
    }
  });
}

// A fence of scrap: corrugated sheets, planks and posts.
void drawScrapWall(QPainter& p, Rng& rng, double x0, double x1, double baseY, double height) {
  // Sheets are laid left to right until x passes x1. Every call draws from the rng in a fixed
  // order, so any change here also shifts whatever the same rng draws afterwards.
  double x = x0;
  while (x < x1) {
    // Each sheet is 26 to 60 pixels wide and 70 to 110 percent of the nominal height.
    const double w = rng.range(26, 60), h = height * rng.range(0.7, 1.1);
    // The base colour lies between two rust browns and is then darkened to 50 to 80 percent.
    const Rgb base = lerp(Rgb{70, 40, 36}, Rgb{112, 56, 34}, rng.uniform()) * rng.range(0.5, 0.8);
    // The sheet is drawn in local coordinates with its foot at the origin, so the tilt pivots on
    // the ground line. restore() comes before the post so that the post stands upright.
    p.save();
    p.translate(x, baseY);
    p.rotate(rng.range(-4, 4));
    QLinearGradient g(0, 0, w, 0);
    // Nine stops alternate between 1.1 and 0.7 brightness: even k is lighter and odd k is darker.
    // This gives four ridges of corrugation across the sheet.
    for (int k = 0; k <= 8; ++k) g.setColorAt(k / 8.0, (base * (k % 2 ? 0.7 : 1.1)).toColor());
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(0, -h, w, h));
    // Rust streaks.
    for (int k = 0; k < 3; ++k) {
      QLinearGradient rg(0, -h, 0, 0);
      rg.setColorAt(0, QColor(150, 70, 30, 90));
      rg.setColorAt(1, QColor(150, 70, 30, 0));
      p.setBrush(rg);
      // Each rust streak starts within 10 pixels of the sheet's top, is 2 to 5 pixels wide and
      // runs 30 to 80 percent of the height. Its gradient fades from the top down.
      p.drawRect(QRectF(rng.range(0, w - 4), -h + rng.range(0, 10), rng.range(2, 5),
                        h * rng.range(0.3, 0.8)));
    }
    p.restore();
    // There is a 40 percent chance of a post at the sheet's right edge. It rises 1.2 times the
    // nominal height and leans up to 3 pixels either way.
    if (rng.chance(0.4)) {
      p.setPen(QPen(QColor(30, 20, 18), rng.range(4, 7)));
      p.drawLine(QPointF(x + w - 2, baseY),
                 QPointF(x + w - 2 + rng.range(-3, 3), baseY - height * 1.2));
    }
    // Advancing only 75 to 95 percent of the width makes neighbouring sheets overlap, so the fence
    // has no gaps.
    x += w * rng.range(0.75, 0.95);
  }
  // Barbed wire along the top.
  p.setPen(QPen(QColor(22, 16, 18), 1.2));
  p.setBrush(Qt::NoBrush);
  // A loop of wire sits every 11 pixels, 4 pixels above the nominal top. Each loop is 13 pixels
  // wide, so neighbouring loops cross like coiled wire.
  for (double wx = x0; wx < x1; wx += 11) p.drawEllipse(QPointF(wx, baseY - height - 4), 6.5, 4.5);
}

// base is the middle of the tent's ground line. The sign of lightFromRight chooses which panel is
// lit. QColor::darker(110) only slightly dims a colour, while darker(190) nearly halves its
// brightness.
void drawTent(QPainter& p, QPointF base, double w, double h, QColor cloth, double lightFromRight) {
  const QPointF apex = base + QPointF(0, -h);
  const QPointF left = base + QPointF(-w / 2, 0), right = base + QPointF(w / 2, 0);
  // The back of the ridge is set right of and above the apex, which gives the tent depth.
  const QPointF back = apex + QPointF(w * 0.32, -h * 0.05);
  p.setPen(Qt::NoPen);
  // Far panel, lit or shadowed.
  p.setBrush(cloth.darker(lightFromRight > 0 ? 110 : 190));
  // The far panel runs from the apex back along the ridge and down to a foot 0.3 * w beyond the
  // right corner.
  p.drawPolygon(QPolygonF{apex, back, right + QPointF(w * 0.3, -2), right});
  p.setBrush(cloth.darker(lightFromRight > 0 ? 170 : 120));
  // The front face is a triangle from the apex to both feet, drawn over the far panel.
  p.drawPolygon(QPolygonF{apex, left, right});
  // Dark door flap.
  p.setBrush(QColor(14, 10, 14));
  // The door is a dark triangle from a quarter of the way down from the apex to the ground,
  // slightly left of centre.
  p.drawPolygon(QPolygonF{apex + QPointF(0, h * 0.25), base + QPointF(-w * 0.16, 0),
                          base + QPointF(w * 0.12, 0)});
  p.setPen(QPen(QColor(20, 14, 16), 1.5));
  // These are the tip of the pole above the apex and two guy ropes running out from the outer
  // feet.
  p.drawLine(apex, apex + QPointF(0, -8));
  p.drawLine(left, left + QPointF(-12, 4));
  p.drawLine(right + QPointF(w * 0.3, -2), right + QPointF(w * 0.3 + 12, 4));
}

// A quadratic curve's midpoint lies half way to its control point. Placing the control point 2 *
// sag below the chord's midpoint therefore makes the wire hang about sag pixels low in the middle.
void drawStringLights(QPainter& p, QPointF a, QPointF b, double sag, int bulbs) {
  QPainterPath wire(a);
  const QPointF mid = (a + b) / 2 + QPointF(0, sag * 2);
  wire.quadTo(mid, b);
  p.setPen(QPen(QColor(16, 12, 14), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(wire);
  // There are bulbs - 1 bulbs at even fractions of the wire's length, so none sits at the ends.
  // This keeps two strands that share an end from doubling a bulb there.
  for (int i = 1; i < bulbs; ++i) {
    // Bulbs hang 3 pixels below the wire.
    const QPointF at = wire.pointAtPercent(static_cast<double>(i) / bulbs) + QPointF(0, 3);
    // The glow is painted first so the bulb's bright core sits on top of it.
    addGlow(p, at, 14, 14, QColor(255, 170, 80, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 150));
    p.drawEllipse(at, 1.8, 2.4);
  }
}

// base is the foot between the legs. The legs close from 52 pixels apart at the ground to 32
// pixels apart at 190 pixels up.
void drawWatchtower(QPainter& p, QPointF base) {
  const QColor wood(34, 22, 20);
  p.setPen(QPen(wood, 5));
  p.drawLine(base + QPointF(-26, 0), base + QPointF(-16, -190));
  p.drawLine(base + QPointF(26, 0), base + QPointF(16, -190));
  p.setPen(QPen(wood, 2.2));
  // The tower has four bays of 45 pixels with crossed braces. The 2.5-pixel steps follow the legs'
  // taper of about 2.4 pixels per bay. For example, the right brace's top at i = 0 lands at x =
  // 23.5, while the leg there is at about 23.6.
  for (int i = 0; i < 4; ++i) {
    const double y0 = -i * 45.0, y1 = -(i + 1) * 45.0;
    p.drawLine(base + QPointF(-26 + i * 2.5, y0), base + QPointF(16 + (3 - i) * 2.5, y1));
    p.drawLine(base + QPointF(26 - i * 2.5, y0), base + QPointF(-16 - (3 - i) * 2.5, y1));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(wood);
  // The platform deck is 186 to 200 pixels up. The roof is a triangle 234 to 256 up, held by two
  // posts either side.
  p.drawRect(QRectF(base.x() - 30, base.y() - 200, 60, 14));
  p.drawPolygon(
      QPolygonF{base + QPointF(-36, -234), base + QPointF(0, -256), base + QPointF(36, -234)});
  p.drawRect(QRectF(base.x() - 28, base.y() - 236, 4, 36));
  p.drawRect(QRectF(base.x() + 24, base.y() - 236, 4, 36));
  // A searchlight of teal.
  addGlow(p, base + QPointF(10, -214), 40, 26, QColor(90, 200, 190, 110));
  p.setBrush(QColor(200, 255, 250));
  p.drawEllipse(base + QPointF(10, -214), 4, 3);
}

// The panel the camp's four panels share: night-black pebbled leather, calm and dark enough for
// red text, in a tooled border with bronze rules and brass corners, casting a shadow on the scene.
void paintNightPanel(QPainter& p, const PaintedFrame& f) {
  const QRectF r = f.rect;
  // The shadow is the panel's rectangle moved 4 pixels right and 6 down and blurred by 10. It is
  // drawn first, so the panel covers all of it except the offset edge.
  drawBlurred(p, 10, [&](QPainter& sp) { sp.fillRect(r.translated(4, 6), QColor(0, 0, 0, 170)); });
  // The size is truncated to whole screen pixels. The body is made at the painter's own scale so
  // its texture is worked out in the device's pixels.
  const int w = static_cast<int>(r.width()), h = static_cast<int>(r.height());
  const double b = f.border;
  QImage body = makeImageAt(w, h, scaleOn(p), Qt::black);
  shadeScene(body, [&](double x, double y, Rgb& c) {
    // n gives fine pebbling on a 2.5-pixel grain. big is a slow variation about 80 pixels across.
    const double n = fbm(x / 2.5, y / 2.5, 2, 642);
    const double big = fbm(x / 80.0, y / 80.0, 3, 643);
    // This is the distance from the pixel's centre to the nearest side, in screen pixels. At scale
    // 1, column 0 is 0.5 from the left side.
    const double edge = std::min({x + 0.5, y + 0.5, w - x - 0.5, h - y - 0.5});
    // Pixels within one border width of any side belong to the tooled border.
    if (edge < b) {
      // The tooled border: a little lighter, with a running pattern pressed into it.
      const double along = (y + 0.5 < b || h - y - 0.5 < b) ? x : y;
      // Adding 0.9 * edge slants the grooves across the band. One groove about 1.8 pixels wide
      // falls every 9 pixels, and it is darkened to 60 percent.
      const double press = std::abs(std::fmod(along + edge * 0.9, 9.0) - 4.5) < 0.9 ? 0.6 : 1.0;
      // The border's brightness ranges 0.8 to 1.1, against 0.85 to 1.05 for the body times 0.9 to
      // 1.05 from the large-scale variation.
      c = rgbOf(palette::kTooledLeather) * (0.8 + 0.3 * n) * press;
    } else {
      c = rgbOf(palette::kNightLeather) * (0.85 + 0.2 * n) * (0.9 + 0.15 * big);
    }
  });
  // The body's device pixel ratio makes it cover w x h screen pixels at the panel's top-left
  // corner.
  p.drawImage(r.topLeft(), body);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0, 0, 0), 1));
  // Half-pixel insets put each 1-pixel line exactly on a row of pixels rather than smeared across
  // two.
  p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  // Two bronze rules sit 2.5 pixels in and 1.5 pixels inside the border's inner edge. A near-black
  // line follows at the inner edge itself.
  for (const double at : {2.5, b - 1.5}) {
    p.setPen(QPen(colorOf(palette::kBronze), 1));
    p.drawRect(r.adjusted(at, at, -at, -at));
  }
  p.setPen(QPen(QColor(6, 4, 6), 1));
  p.drawRect(r.adjusted(b - 0.5, b - 0.5, 0.5 - b, 0.5 - b));
  // Brass corners over the border, each an L of metal with two rivets.
  QLinearGradient brass(r.topLeft(), r.bottomRight());
  brass.setColorAt(0, colorOf(palette::kBrass));
  brass.setColorAt(0.5, colorOf(palette::kBrassDark));
  brass.setColorAt(1, QColor(176, 128, 66));
  // Each arm of an L runs 2.4 border widths along its side.
  const double arm = b * 2.4;
  for (int corner = 0; corner < 4; ++corner) {
    // Corner 0 is the top left, 1 the top right, 2 the bottom left and 3 the bottom right. sx and
    // sy flip the plate so its arms always point into the panel.
    const bool right = corner % 2 == 1, bottom = corner >= 2;
    const QPointF at(right ? r.right() : r.left(), bottom ? r.bottom() : r.top());
    const double sx = right ? -1 : 1, sy = bottom ? -1 : 1;
    // This six-point outline goes along the outer edge for an arm's length, one border deep,
    // across to the inner corner and back out along the other side.
    const QPainterPath plate = poly({at, at + QPointF(sx * arm, 0), at + QPointF(sx * arm, sy * b),
                                     at + QPointF(sx * b, sy * b), at + QPointF(sx * b, sy * arm),
                                     at + QPointF(0, sy * arm)});
    p.setPen(QPen(QColor(40, 26, 14), 1));
    p.setBrush(brass);
    p.drawPath(plate);
    p.setPen(Qt::NoPen);
    // The three rivets sit in the middle of the border's width: one in the angle of the L and one
    // near the end of each arm.
    for (const QPointF& rivet :
         {at + QPointF(sx * b / 2, sy * b / 2), at + QPointF(sx * (arm - b / 2), sy * b / 2),
          at + QPointF(sx * b / 2, sy * (arm - b / 2))}) {
      p.setBrush(QColor(60, 40, 20));
      p.drawEllipse(rivet, 1.8, 1.8);
      // A small light dot up and to the left of each rivet's centre reads as a highlight.
      p.setBrush(QColor(236, 208, 150));
      p.drawEllipse(rivet + QPointF(-0.5, -0.5), 0.8, 0.8);
    }
  }
}

// A notice of paper nailed over a board, light enough (in luminance) for the word on it. It hangs
// a little askew and its edges are torn, so that it reads as a notice on the board and never as a
// mark around the word (the keyboard's focus is a ring the word's own colour): its paper covers at
// least `word` whole.
void nailPaper(QPainter& p, const QRectF& word, double lightest, Rng& rng) {
  // The paper is lightened 20 percent of the way toward near-white until a shade 6 percent darker
  // still reaches the luminance the word needs. The red channel stopping below 254 ends the loop,
  // since each step only closes part of the gap.
  Rgb paper = rgbOf(palette::kParchment);
  while (luminance((paper * 0.94).toColor()) < lightest && paper.r < 254)
    paper = lerp(paper, Rgb{255, 250, 238}, 0.2);
  constexpr double kTilt = -1.2;  // degrees
  constexpr double kTear = 2.5;   // how far a torn edge wanders in and out
  // Tilted, the word's corners reach this far past its edges: the sheet reaches past them all.
  const double reach = std::sin(std::abs(kTilt) * std::numbers::pi / 180) * word.width() / 2 + 1;
  // The sheet reaches 7 pixels past the word at each side. Top and bottom, it reaches 5 pixels
  // plus the tilt's reach plus the tear's depth, so the jagged, turned edge stays clear of the
  // word.
  const QRectF sheet = word.adjusted(-7, -5 - reach - kTear, 7, 5 + reach + kTear);
  // The torn outline, around the sheet's centre before it is turned.
  const QPointF mid = sheet.center();
  // The outline is built around the origin. turn rotates it and then moves it to the sheet's
  // centre.
  const double hw = sheet.width() / 2, hh = sheet.height() / 2;
  QPolygonF outline;
  // Each edge gets steps points from `from` toward `to`, leaving out `to` itself, which starts the
  // next edge. Each point is pushed in along the edge's unit normal by 0 to kTear. Going round
  // clockwise on screen, that normal (-dy, dx) points inward.
  const auto edge = [&](QPointF from, QPointF to, int steps) {
    for (int i = 0; i < steps; ++i) {
      const QPointF at = from + (to - from) * (double(i) / steps);
      const QPointF inward =
          QPointF(-(to - from).y(), (to - from).x()) / std::hypot((to - from).x(), (to - from).y());
      outline << at + inward * rng.range(0, kTear);
    }
  };
  const QPointF tl(-hw, -hh), tr(hw, -hh), br(hw, hh), bl(-hw, hh);
  // The long edges get 24 points and the short ones 5. Every corner appears exactly once.
  edge(tl, tr, 24);
  edge(tr, br, 5);
  edge(br, bl, 24);
  edge(bl, tl, 5);
  // The transform is translate then rotate, so each point is turned about the origin before being
  // moved to mid.
  QTransform turn;
  turn.translate(mid.x(), mid.y());
  turn.rotate(kTilt);
  // An immediately called lambda builds the closed path from the polygon, so shape can be const.
  const QPainterPath shape = turn.map([&] {
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
  }());
  // The shadow is the torn shape moved 2 pixels right and 3 down, then blurred by 4.
  drawBlurred(p, 4, [&](QPainter& sp) {
    sp.setPen(Qt::NoPen);
    sp.setBrush(QColor(0, 0, 0, 160));
    sp.drawPath(shape.translated(2, 3));
  });
  const QRectF bounds = shape.boundingRect();
  // The body is sized to the turned shape's bounds, rounded up to whole screen pixels.
  const int w = static_cast<int>(std::ceil(bounds.width())),
            h = static_cast<int>(std::ceil(bounds.height()));
  QImage body = makeImageAt(w, h, scaleOn(p), Qt::black);
  // local is the shape in the body's own coordinates, with the bounds' top-left at the origin.
  // This lets the shading below test points against it.
  const QPainterPath local = shape.translated(-bounds.topLeft());
  shadeScene(body, [&](double x, double y, Rgb& c) {
    // The paper's brightness varies between 0.96 and 1.04 of its colour.
    c = paper * (0.96 + 0.08 * fbm(x / 40.0, y / 30.0, 3, 641));
    // Browned by weather where the paper was torn.
    const QPointF at(x + 0.5, y + 0.5);
    // Probes go 3.5 pixels out from the pixel's centre in four directions. If any lands outside
    // the outline, the pixel counts as 1.5 from an edge; otherwise it counts as 4. For 1.5,
    // smoothstep(4, 0, 1.5) is about 0.68, and times 0.6 gives a flat browning of about 41 percent
    // on the band.
    double nearest = 4;
    for (const QPointF& d : {QPointF(3.5, 0), QPointF(-3.5, 0), QPointF(0, 3.5), QPointF(0, -3.5)})
      if (!local.contains(at + d)) nearest = std::min(nearest, 1.5);
    c = lerp(c, rgbOf(palette::kWeathered), smoothstep(4.0, 0.0, nearest) * 0.6);
  });
  p.save();
  // Clipping to the torn shape hides the body's square corners.
  p.setClipPath(shape);
  p.drawImage(bounds.topLeft(), body);
  p.restore();
  p.setPen(Qt::NoPen);
  // The nails sit 4 pixels in from the top corners in the unturned frame. Mapping them through
  // turn makes them follow the tilt.
  for (const QPointF& corner : {QPointF(-hw + 4, -hh + 4.5), QPointF(hw - 4, -hh + 4.5)}) {
    const QPointF nail = turn.map(corner);
    p.setBrush(QColor(40, 30, 26));
    p.drawEllipse(nail, 1.8, 1.8);
    p.setBrush(QColor(150, 130, 110));
    p.drawEllipse(nail + QPointF(-0.5, -0.5), 0.7, 0.7);
  }
}

// A board of dark planks behind the menu words, a plank to each row of words. A word whose colour
// reads only on a light ground gets a sheet of paper nailed over its plank.
void paintMenuBoard(QPainter& p, const ScreenLayout& layout, const PaintedFrame& f) {
  const QRectF board = f.rect;
  // The board's soft shadow falls 6 pixels right and 8 down, blurred by 14.
  drawBlurred(p, 14,
              [&](QPainter& sp) { sp.fillRect(board.translated(6, 8), QColor(0, 0, 0, 190)); });
  // The map keys rows by a label's exact top edge and keeps them sorted from top to bottom. Labels
  // with equal tops share a plank, and controls that are not Labels are ignored.
  std::map<double, std::vector<const ControlBox*>> rows;
  for (const std::string& name : f.holds) {
    const ControlBox& c = layout.at(name);
    if (c.kind == thl::ControlKind::Label) rows[c.rect.top()].push_back(&c);
  }
  // The fixed seed makes the board the same on every build. nailPaper draws from the same rng, so
  // adding a paper changes the grain of every plank below it.
  Rng rng(77);
  // Planks tile the board with no gaps. Each one starts where the previous one ended, and the
  // first starts at the board's top.
  double top = board.top();
  for (auto row = rows.begin(); row != rows.end(); ++row) {
    double bottom = board.bottom();
    const double rowBottom = row->second.front()->rect.bottom();
    // A plank ends half way between its row's bottom (taken from the row's first label) and the
    // next row's top. For example, a bottom of 220 and a next top of 240 end the plank at 230. The
    // last plank runs to the board's bottom.
    if (auto next = std::next(row); next != rows.end()) bottom = (rowBottom + next->first) / 2;
    const QRectF plank(board.left(), top, board.width(), bottom - top);
    top = bottom;
    QLinearGradient g(plank.topLeft(), plank.bottomLeft());
    // k shifts each plank's colour by -4 to +5 on every channel, so neighbouring planks differ
    // slightly.
    const double k = rng.range(-4, 5);
    g.setColorAt(0, (rgbOf(palette::kPlankLight) + Rgb{k, k, k}).toColor());
    g.setColorAt(1, (rgbOf(palette::kPlankDark) + Rgb{k, k, k}).toColor());
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(plank);
    p.setPen(QPen(QColor(0, 0, 0, 140), 1));
    // A dark line along each plank's top marks the seam with the plank above.
    p.drawLine(plank.topLeft(), plank.topRight());
    p.setPen(QPen(QColor(70, 48, 36, 80), 1));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
      // There are four grain lines per plank, each between 10 and 90 percent of the way down and
      // wavering a few pixels along its length.
      const double gy = plank.top() + rng.range(0.1, 0.9) * plank.height();
      QPainterPath grain(QPointF(plank.left(), gy));
      grain.cubicTo(QPointF(plank.left() + plank.width() / 3, gy + rng.range(-4, 4)),
                    QPointF(plank.left() + plank.width() * 2 / 3, gy + rng.range(-4, 4)),
                    QPointF(plank.right(), gy + rng.range(-3, 3)));
      p.drawPath(grain);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 100, 90));
    // Two nail heads sit at the plank's vertical centre, one border width plus a pixel in from
    // each end.
    p.drawEllipse(QPointF(plank.left() + f.border + 1, plank.center().y()), 2, 2);
    p.drawEllipse(QPointF(plank.right() - f.border - 1, plank.center().y()), 2, 2);
    for (const ControlBox* word : row->second) {
      // groundFor decides from the word's colour and size whether it needs a light ground. Only
      // then is a paper nailed over it, with the needed luminance as its minimum.
      const Ground ground = groundFor(word->fore, word->points);
      if (ground.light) nailPaper(p, word->rect, ground.luminance, rng);
    }
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(140, 80, 50, 90), 1.2));
  // The board's reddish outline is drawn last, over all the planks' ends.
  p.drawRect(board.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace

QImage paintCampBackground(const ScreenLayout& layout, int scale) {
  QImage img = makeImageAt(kW, kH, scale, Qt::black);
  // The sky runs from near-black blue at the top through purple to orange at the horizon.
  const Ramp sky{
      {0.0, {10, 9, 28}}, {0.4, {36, 24, 62}}, {0.75, {104, 44, 62}}, {1.0, {196, 96, 60}}};
  paintDuskSky(img, 330, 808, sky);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // One rng feeds the skyline and then the scrap wall. Reordering or adding calls on it changes
    // both.
    Rng rng(909);
    // The skyline runs past both sides of the scene. Its base at 332 is just below the ground's
    // top at 330, so the ground drawn next covers the ruins' feet.
    drawSkyline(p, rng, -10, 910, 332, 30, 110, QColor(66, 34, 58), 0.02, QColor(255, 150, 70));
    // Ground.
    QLinearGradient ground(0, 330, 0, kH);
    ground.setColorAt(0, QColor(74, 40, 38));
    ground.setColorAt(0.3, QColor(40, 26, 28));
    ground.setColorAt(1, QColor(16, 11, 14));
    p.fillRect(QRectF(0, 330, kW, kH - 330), ground);
    drawScrapWall(p, rng, -20, 920, 392, 58);
    drawWatchtower(p, QPointF(96, 430));
    drawTent(p, QPointF(250, 470), 130, 88, QColor(52, 100, 100), 1);
    drawTent(p, QPointF(560, 455), 110, 74, QColor(130, 64, 40), -1);
    drawTent(p, QPointF(770, 470), 140, 96, QColor(86, 88, 56), -1);
    // The two strands of lights meet at (300, 84). Because each strand leaves out its end bulbs,
    // no bulb is doubled there.
    drawStringLights(p, QPointF(-10, 60), QPointF(300, 84), 26, 11);
    drawStringLights(p, QPointF(300, 84), QPointF(910, 50), 34, 18);
    // Crates and barrels.
    for (double x : {380.0, 410.0, 690.0}) {
      p.setPen(QPen(QColor(20, 14, 12), 1.4));
      p.setBrush(QColor(84, 56, 36));
      p.drawRect(QRectF(x, 450, 28, 26));
      p.drawLine(QPointF(x, 450), QPointF(x + 28, 476));
    }
  }
  // Mottling comes after the camp but before the fire, so the flames stay clean.
  mottle(img, 14, 0.35, 808);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng fire(31);
    drawFire(p, fire, QPointF(420, 566), 1.1);
  }
  // Bloom follows the fire so its light spills into the air. Vignette and grain then finish the
  // scene before the interface frames are drawn on top, which keeps the frames free of both.
  addBloom(img, 0.6, 10, 0.45);
  applyVignette(img, 0.55);
  addGrain(img, 0.04, 808);

  // In front of the camp, painted where the screen's own controls stand: the dark band of the
  // status line, the panel the four panels share and the board of menu words.
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The three frames are looked up by their `what` names: "status band", "panel" and "board".
  const std::vector<PaintedFrame> frames = paintedFrames(layout);
  const auto frame = [&](const char* what) -> const PaintedFrame& {
    return *std::find_if(frames.begin(), frames.end(),
                         [what](const PaintedFrame& f) { return f.what == what; });
  };
  const QRectF band = frame("status band").rect;
  // The dark band is grown 20 pixels left, right and up but not down, then blurred. Its lower edge
  // fades into the scene while its top runs off the picture.
  drawBlurred(p, 12, [&](QPainter& sp) {
    sp.fillRect(band.adjusted(-20, -20, 20, 0), QColor(4, 3, 8, 215));
  });
  paintNightPanel(p, frame("panel"));
  const PaintedFrame& board = frame("board");
  // Two lines run from the band's bottom to the board's top corners, 26 pixels in from each side,
  // so the board hangs from the band.
  p.setPen(QPen(QColor(40, 28, 22), 2.5));
  p.drawLine(QPointF(board.rect.left() + 26, band.bottom()), board.rect.topLeft() + QPointF(26, 0));
  p.drawLine(QPointF(board.rect.right() - 26, band.bottom()),
             board.rect.topRight() + QPointF(-26, 0));
  // The board is painted after its hanging lines so it covers their ends.
  paintMenuBoard(p, layout, board);
  // end() finishes the painting before the picture is returned.
  p.end();
  return img;
}

namespace {

// The survivor at dusk, as on an old photo: hood, goggles, scarf over the mouth, a pack behind.
// 144x126 at a scale, painted four times larger.
QImage paintSurvivorPortrait(int scale) {
  // The portrait is 144 x 126 screen pixels. supersample paints it four times larger and scales it
  // down.
  constexpr int w = 144, h = 126;
  QImage photo = supersample(w, h, scale, 4, [](QPainter& p) {
    // Dusk sky over the ruins, the sun sinking behind the right shoulder.
    QLinearGradient sky(0, 0, 0, 96);
    sky.setColorAt(0, QColor(30, 22, 56));
    sky.setColorAt(0.5, QColor(92, 44, 74));
    sky.setColorAt(0.85, QColor(206, 104, 66));
    sky.setColorAt(1, QColor(240, 160, 90));
    // The sky fills the top 96 rows, ending at the skyline's base.
    p.fillRect(QRectF(0, 0, w, 96), sky);
    addGlow(p, QPointF(120, 88), 70, 46, QColor(255, 150, 80, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 222, 160));
    p.drawEllipse(QPointF(120, 90), 9, 9);
    Rng rng(404);
    drawSkyline(p, rng, -6, 150, 96, 8, 34, QColor(54, 28, 48), 0.05, QColor(255, 170, 80));
    // The ground fill starts at 95, one row above the skyline's base, so no gap shows between
    // them.
    p.fillRect(QRectF(0, 95, w, h - 95), QColor(34, 22, 28));

    // The pack and the rolled blanket on top, seen over one shoulder.
    QLinearGradient packG(88, 0, 128, 0);
    packG.setColorAt(0, QColor(40, 36, 26));
    packG.setColorAt(1, QColor(92, 84, 52));
    p.setBrush(packG);
    // The pack and its blanket roll come before the torso so the jacket covers their lower parts.
    p.drawRoundedRect(QRectF(86, 62, 40, 72), 6, 6);
    QLinearGradient rollG(0, 52, 0, 70);
    rollG.setColorAt(0, QColor(96, 126, 120));
    rollG.setColorAt(0.5, QColor(62, 94, 94));
    rollG.setColorAt(1, QColor(30, 46, 50));
    p.setBrush(rollG);
    p.drawRoundedRect(QRectF(78, 52, 54, 17), 8.5, 8.5);
    p.setBrush(QColor(36, 28, 22));
    p.drawRect(QRectF(92, 51.5, 3.5, 18));
    p.drawRect(QRectF(118, 51.5, 3.5, 18));
    // The pack's flap and its buckle.
    p.setBrush(QColor(58, 52, 34));
    p.drawPath(poly({{108, 70}, {127, 70}, {127, 86}, {118, 90}, {108, 86}}));
    p.setPen(QPen(QColor(176, 150, 96), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(115.5, 84, 5, 5));
    p.setPen(Qt::NoPen);

    // Jacket, lit from the sun on the right.
    QPainterPath torso(QPointF(0, 126));
    torso.cubicTo(QPointF(2, 108), QPointF(14, 97), QPointF(36, 91));
    torso.lineTo(QPointF(106, 91));
    torso.cubicTo(QPointF(126, 97), QPointF(138, 108), QPointF(144, 126));
    torso.closeSubpath();
    // A horizontal gradient from dark left to warm right lights the jacket from the sun on the
    // right.
    QLinearGradient jacket(0, 0, w, 0);
    jacket.setColorAt(0, QColor(30, 28, 32));
    jacket.setColorAt(0.6, QColor(74, 60, 48));
    jacket.setColorAt(1, QColor(124, 84, 54));
    p.setBrush(jacket);
    p.drawPath(torso);
    p.setPen(QPen(QColor(22, 18, 18), 1.0));
    p.drawLine(QPointF(74, 100), QPointF(76, 126));
    p.setPen(QPen(QColor(150, 140, 120), 0.8, Qt::DotLine));
    p.drawLine(QPointF(75.2, 100), QPointF(77.2, 126));
    p.setPen(Qt::NoPen);
    // Pack straps, with buckles and the chest strap.
    p.setBrush(QColor(34, 30, 26));
    p.drawPath(poly({{33, 94}, {44, 91}, {41, 126}, {28, 126}}));
    p.drawPath(poly({{98, 91}, {109, 94}, {116, 126}, {103, 126}}));
    p.setPen(QPen(QColor(30, 26, 22), 3));
    // The chest strap crosses at y = 115, with buckles just above it on each shoulder strap and a
    // clip in the middle.
    p.drawLine(QPointF(38, 115), QPointF(108, 115));
    p.setPen(QPen(QColor(170, 150, 100), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(33, 108, 8, 6));
    p.drawRect(QRectF(103, 108, 8, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 116, 110));
    p.drawRoundedRect(QRectF(70, 112, 10, 6), 1.5, 1.5);
    p.setPen(QPen(QColor(160, 110, 70, 120), 1.0));
    // A faint warm line marks the lit edge of the right strap.
    p.drawLine(QPointF(109, 94), QPointF(116, 126));

    // Hood, coming to a soft point and falling onto the shoulders, and the shadow inside it.
    QPainterPath hood(QPointF(30, 104));
    hood.cubicTo(QPointF(22, 76), QPointF(30, 34), QPointF(62, 17));
    hood.quadTo(QPointF(70, 13), QPointF(80, 17));
    hood.cubicTo(QPointF(106, 26), QPointF(118, 66), QPointF(112, 104));
    hood.closeSubpath();
    // The radial gradient is centred up and to the right, so the hood is lightest on the side
    // facing the sun.
    QRadialGradient hoodG(QPointF(94, 40), 84);
    hoodG.setColorAt(0, QColor(86, 108, 96));
    hoodG.setColorAt(0.5, QColor(44, 64, 64));
    hoodG.setColorAt(1, QColor(14, 22, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(hoodG);
    p.drawPath(hood);
    // Folds are clipped to the hood. Each is a dark stroke with a faint light stroke 1.8 pixels to
    // its right.
    p.save();
    p.setClipPath(hood);
    p.setBrush(Qt::NoBrush);
    for (const auto& [a, c, b] : {std::tuple{QPointF(44, 34), QPointF(32, 68), QPointF(40, 104)},
                                  std::tuple{QPointF(98, 32), QPointF(110, 64), QPointF(102, 104)},
                                  std::tuple{QPointF(64, 18), QPointF(58, 24), QPointF(52, 32)}}) {
      QPainterPath fold(a);
      fold.quadTo(c, b);
      p.setPen(QPen(QColor(14, 22, 26, 150), 2.4, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(fold);
      p.setPen(QPen(QColor(150, 170, 146, 60), 1.0, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(fold.translated(1.8, 0));
    }
    p.restore();
    QPainterPath opening(QPointF(50, 86));
    opening.cubicTo(QPointF(45, 60), QPointF(51, 36), QPointF(72, 35));
    opening.cubicTo(QPointF(93, 35), QPointF(99, 60), QPointF(94, 86));
    opening.closeSubpath();
    // The rim catches the light; the inside is in deep shadow.
    p.setPen(QPen(QColor(78, 100, 88), 4.2));
    p.setBrush(QColor(16, 12, 16));
    p.drawPath(opening);
    p.setPen(Qt::NoPen);

    // Face, shaded by the hood above and warmed by the sun from the right.
    QPainterPath face;
    face.addEllipse(QPointF(72, 61), 15, 19.5);
    QLinearGradient skin(0, 40, 0, 70);
    skin.setColorAt(0, QColor(64, 42, 40));
    skin.setColorAt(0.4, QColor(146, 100, 80));
    skin.setColorAt(1, QColor(196, 140, 106));
    p.setBrush(skin);
    p.drawPath(face);
    // Clipped to the face are a warm glow on the right, a shadow down the left cheek and a smear
    // of dirt.
    p.save();
    p.setClipPath(face);
    addGlow(p, QPointF(90, 62), 16, 22, QColor(255, 140, 70, 80));
    p.setBrush(QColor(20, 12, 14, 70));
    p.drawEllipse(QPointF(58, 62), 7, 20);
    // Dirt on a cheek.
    p.setBrush(QColor(70, 48, 40, 90));
    p.drawEllipse(QPointF(83, 65), 3.5, 2);
    p.restore();
    // Hair falling from under the hood.
    p.setBrush(QColor(32, 22, 20));
    // A zigzag fringe of hair falls across the forehead from under the hood.
    p.drawPath(poly({{55, 50},
                     {58, 41},
                     {66, 37},
                     {78, 37},
                     {88, 42},
                     {90, 50},
                     {85, 44},
                     {81, 48},
                     {76, 42},
                     {70, 47},
                     {64, 42},
                     {59, 46}}));
    // Sockets, brows and eyes with a steady look.
    p.setBrush(QColor(50, 30, 28, 90));
    p.drawEllipse(QPointF(64.5, 56.5), 6, 3.8);
    p.drawEllipse(QPointF(80, 56.5), 6, 3.8);
    p.setPen(QPen(QColor(36, 24, 22), 1.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(59, 52), QPointF(68.5, 53.4));
    p.drawLine(QPointF(75.5, 53.4), QPointF(85, 51.6));
    p.setPen(Qt::NoPen);
    // Each eye is a pale almond. The iris and pupil are clipped to the almond, the catchlight is
    // drawn unclipped on top, and a lid line arches over it.
    for (double ex : {64.5, 80.0}) {
      QPainterPath eye(QPointF(ex - 4, 57));
      eye.quadTo(QPointF(ex, 54.2), QPointF(ex + 4, 57));
      eye.quadTo(QPointF(ex, 59), QPointF(ex - 4, 57));
      p.setBrush(QColor(206, 192, 176));
      p.drawPath(eye);
      p.save();
      p.setClipPath(eye);
      p.setBrush(QColor(58, 40, 30));
      p.drawEllipse(QPointF(ex + 0.7, 56.8), 1.9, 1.9);
      p.setBrush(QColor(8, 6, 6));
      p.drawEllipse(QPointF(ex + 0.7, 56.8), 0.9, 0.9);
      p.restore();
      p.setBrush(QColor(255, 250, 240, 230));
      p.drawEllipse(QPointF(ex + 1.4, 56.1), 0.45, 0.45);
      p.setPen(QPen(QColor(30, 20, 18), 0.9));
      p.setBrush(Qt::NoBrush);
      QPainterPath lid(QPointF(ex - 4.3, 57.1));
      lid.quadTo(QPointF(ex, 53.8), QPointF(ex + 4.3, 56.8));
      p.drawPath(lid);
      p.setPen(Qt::NoPen);
    }
    // The bridge of the nose, just above the scarf.
    p.setPen(QPen(QColor(110, 70, 56), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(70.5, 58), QPointF(69.5, 66));
    p.setPen(Qt::NoPen);
    // The tip of the nose sits at y = 65.5, just above the scarf's top edge. That edge's curve
    // dips to about y = 67.5 at its middle.
    p.setBrush(QColor(214, 160, 122, 200));
    p.drawEllipse(QPointF(73.5, 65.5), 2.4, 1.6);

    // Scarf: a loose wrap round the neck, pulled up over the mouth and knotted at one side.
    p.setBrush(QColor(92, 34, 26));
    // The wrap round the neck is drawn first, then two hanging ends with a fringe of short lines
    // on one of them.
    QPainterPath wrap(QPointF(37, 98));
    wrap.cubicTo(QPointF(40, 86), QPointF(104, 84), QPointF(109, 98));
    wrap.cubicTo(QPointF(100, 109), QPointF(46, 109), QPointF(37, 98));
    p.drawPath(wrap);
    p.setBrush(QColor(100, 38, 28));
    p.drawPath(poly({{48, 98}, {40, 126}, {56, 126}, {60, 100}}));
    p.setBrush(QColor(132, 52, 34));
    p.drawPath(poly({{55, 100}, {58, 126}, {70, 126}, {63, 99}}));
    p.setPen(QPen(QColor(70, 24, 18), 0.8));
    for (double x = 41; x < 56; x += 2.5) p.drawLine(QPointF(x, 122), QPointF(x - 0.5, 126));
    p.setPen(Qt::NoPen);
    // The part of the scarf pulled over the mouth is drawn after the wrap, so it lies on top.
    QPainterPath scarf(QPointF(54, 71));
    scarf.quadTo(QPointF(72, 64.5), QPointF(91, 70));
    scarf.cubicTo(QPointF(99, 78), QPointF(106, 88), QPointF(104, 96));
    scarf.cubicTo(QPointF(90, 102), QPointF(60, 104), QPointF(42, 96));
    scarf.cubicTo(QPointF(44, 86), QPointF(48, 76), QPointF(54, 71));
    scarf.closeSubpath();
    QLinearGradient scarfG(44, 96, 104, 70);
    scarfG.setColorAt(0, QColor(96, 36, 28));
    scarfG.setColorAt(0.55, QColor(140, 58, 38));
    scarfG.setColorAt(1, QColor(184, 90, 56));
    p.setBrush(scarfG);
    p.drawPath(scarf);
    p.save();
    p.setClipPath(scarf);
    p.setBrush(Qt::NoBrush);
    // The scarf's folds are clipped to it. Each has a light stroke nudged up and to the right,
    // then a dark stroke over it.
    for (const auto& [a, c, b] : {std::tuple{QPointF(44, 90), QPointF(64, 80), QPointF(94, 74)},
                                  std::tuple{QPointF(52, 99), QPointF(76, 90), QPointF(106, 86)},
                                  std::tuple{QPointF(66, 73), QPointF(72, 76), QPointF(70, 84)}}) {
      QPainterPath fold(a);
      fold.quadTo(c, b);
      p.setPen(QPen(QColor(210, 120, 76, 110), 1.2));
      p.drawPath(fold.translated(0.6, -1.5));
      p.setPen(QPen(QColor(66, 22, 18, 190), 1.5, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(fold);
    }
    p.restore();
    p.setPen(QPen(QColor(220, 140, 96, 130), 0.9));
    p.setBrush(Qt::NoBrush);
    // A light line follows just inside the scarf's top curve, catching the light.
    QPainterPath scarfTop(QPointF(55, 71));
    scarfTop.quadTo(QPointF(72, 65.2), QPointF(90, 70.4));
    p.drawPath(scarfTop);
    // The knot.
    p.setPen(Qt::NoPen);
    QRadialGradient knot(QPointF(48, 94), 8);
    knot.setColorAt(0, QColor(160, 70, 44));
    knot.setColorAt(1, QColor(72, 24, 18));
    p.setBrush(knot);
    p.drawEllipse(QPointF(50, 97), 7, 6);

    // Rim light from the sun on the right edges of the figure.
    QPainterPath figure = hood.united(torso);
    figure.addRoundedRect(QRectF(78, 52, 54, 82), 6, 6);
    p.save();
    p.setClipPath(figure);
    addGlow(p, QPointF(134, 78), 40, 64, QColor(255, 140, 60, 110));
    p.restore();
  });
  // Faded warm print.
  shadePixels(photo, [](int, int, Rgb& c) {
    // Luminance uses weights of 0.3, 0.59 and 0.11. The sepia tone is built from it, warmer in red
    // and cooler in blue.
    const double lum = c.r * 0.3 + c.g * 0.59 + c.b * 0.11;
    const Rgb sepia{lum * 1.08 + 14, lum * 0.94 + 6, lum * 0.76};
    // The blend is 28 percent toward sepia, then 90 percent brightness, then a lift of (20, 15,
    // 12). Since channels start at 0 or more, no channel ends below those lifted values: a faded
    // print with no true black.
    c = lerp(c, sepia, 0.28) * 0.9 + Rgb{20, 15, 12};
  });
  applyVignette(photo, 0.55);
  mottle(photo, 7, 0.16, 405);
  return photo;
}

// An old print with a wide lower border and a word written on it, twice the size it is shown at
// the scale.
QImage paintPhotoCard(double cw, double ch, int scale) {
  // k is two card units per screen pixel at the scale. This matches the props layer, which is
  // painted at 2 * scale, so the card's pixels map one to one onto it.
  const int k = 2 * scale;
  QImage card = makeImage(static_cast<int>(cw * k), static_cast<int>(ch * k), Qt::black);
  shadePixels(card, [&](int x, int y, Rgb& c) {
    // u and v are card units, the same units as cw and ch.
    const double u = x / double(k), v = y / double(k);
    const double n = fbm(u / 6.0, v / 6.0, 4, 410), stain = fbm(u / 30.0, v / 30.0, 4, 411);
    c = Rgb{224, 214, 190} * (0.9 + 0.12 * n);
    const double edge = std::min(std::min(u, cw - u), std::min(v, ch - v));
    // The browning reaches 60 percent at the card's edge and fades out 7 units in.
    c = lerp(c, Rgb{168, 140, 96}, 0.6 * (1 - smoothstep(0, 7, edge)));
    // Stains appear where the coarse noise rises through 0.58 to 0.72, up to 50 percent.
    c = lerp(c, Rgb{176, 142, 96}, 0.5 * smoothstep(0.58, 0.72, stain));
  });
  QPainter p(&card);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.scale(k, k);
  // The picture sits 8 units in and keeps the portrait's 144:126 shape. For cw = 160 it is exactly
  // 144 x 126, which leaves 172 - 8 - 126 = 38 units of lower border for the words.
  const QRectF picture(8, 8, cw - 16, (cw - 16) * 126.0 / 144.0);
  // The portrait is drawn with smooth filtering into a rectangle larger than its own pixels, since
  // the painter's scale is k.
  p.drawImage(picture, paintSurvivorPortrait(scale));
  p.setPen(QPen(QColor(60, 44, 34, 150), 0.6));
  p.setBrush(Qt::NoBrush);
  p.drawRect(picture);
  // Written in a hurry with a blue pen.
  const QPainterPath words = textPath(QStringLiteral("还活着"), kaiFont(17, true), QPointF(0, 0));
  p.translate(cw / 2 - words.boundingRect().center().x(), picture.bottom() + 27);
  p.rotate(-2.5);
  p.setPen(QPen(QColor(36, 40, 74, 210), 0.5));
  p.setBrush(QColor(36, 40, 74, 220));
  p.drawPath(words);
  return card;
}

// A drawing pin seen from above, its shadow falling to the lower right.
void drawPin(QPainter& p, QPointF at, QColor head) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 110));
  // The shadow is an ellipse offset 2.2 pixels right and 2.8 down, which is where the light from
  // the upper left would cast it.
  p.drawEllipse(at + QPointF(2.2, 2.8), 5, 4.5);
  // The head's radial gradient is centred up and to the left. It runs from a lighter tint through
  // the given colour to a much darker one at the rim.
  QRadialGradient g(at + QPointF(-1.8, -2), 7);
  g.setColorAt(0, head.lighter(170));
  g.setColorAt(0.45, head);
  g.setColorAt(1, head.darker(260));
  p.setBrush(g);
  p.drawEllipse(at, 5, 5);
  p.setBrush(QColor(255, 255, 255, 150));
  p.drawEllipse(at + QPointF(-1.8, -1.9), 1.3, 1.0);
}

// A round brass compass hanging from a thong on a snap.
void drawCompass(QPainter& p, QPointF c, double r, QPointF snap) {
  // The bail is centred 5 pixels above the case's top edge.
  const QPointF bail = c + QPointF(0, -r - 5);
  // The thong.
  QPainterPath thong(snap);
  // The thong curves from the snap to the bail, its control point 8 pixels left of their midpoint.
  // It is stroked twice, dark and wide and then lighter and narrow, so it reads as a strap with
  // edges.
  thong.quadTo(QPointF((snap.x() + bail.x()) / 2 - 8, (snap.y() + bail.y()) / 2), bail);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(30, 18, 14), 3.2, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(thong);
  p.setPen(QPen(QColor(128, 84, 52), 1.8, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(thong);
  QRadialGradient snapG(snap + QPointF(-1.5, -1.5), 6);
  snapG.setColorAt(0, QColor(240, 210, 140));
  snapG.setColorAt(0.6, QColor(150, 110, 56));
  snapG.setColorAt(1, QColor(60, 40, 24));
  p.setPen(Qt::NoPen);
  p.setBrush(snapG);
  p.drawEllipse(snap, 4.5, 4.5);
  // The bail ring and the case.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(60, 40, 22), 3.4));
  p.drawEllipse(bail, 5, 4.5);
  p.setPen(QPen(QColor(206, 168, 96), 1.8));
  p.drawEllipse(bail, 5, 4.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 90, 50));
  // A short stem joins the bail to the case.
  p.drawRect(QRectF(c.x() - 3, c.y() - r - 2, 6, 4));
  // The case is lit from the upper left by a gradient larger than the case.
  QRadialGradient caseG(c + QPointF(-r * 0.4, -r * 0.45), r * 1.5);
  caseG.setColorAt(0, QColor(246, 214, 140));
  caseG.setColorAt(0.4, QColor(176, 132, 66));
  caseG.setColorAt(1, QColor(60, 38, 20));
  p.setBrush(caseG);
  p.drawEllipse(c, r, r);
  p.setPen(QPen(QColor(70, 46, 24, 170), 0.7));
  // There are 90 knurl marks round the rim, 4 degrees apart.
  for (int i = 0; i < 90; ++i) {
    const double a = i * 2 * std::numbers::pi / 90;
    const QPointF d(std::cos(a), std::sin(a));
    p.drawLine(c + d * (r - 0.5), c + d * (r - 2.5));
  }
  p.setPen(QPen(QColor(50, 32, 18), 1.4));
  p.setBrush(QColor(92, 66, 36));
  // The bezel is a dark ring 4 pixels inside the case's edge.
  p.drawEllipse(c, r - 4, r - 4);
  // The dial, yellowed, with its marks and the four directions.
  QRadialGradient dial(c + QPointF(-4, -5), r);
  dial.setColorAt(0, QColor(232, 220, 188));
  dial.setColorAt(0.75, QColor(206, 188, 146));
  dial.setColorAt(1, QColor(140, 116, 80));
  p.setPen(Qt::NoPen);
  p.setBrush(dial);
  // The dial's radius is r - 6.5; for r = 38 that is 31.5.
  const double dr = r - 6.5;
  p.drawEllipse(c, dr, dr);
  // There are 72 marks, one every 5 degrees, with angles measured clockwise from the top. The
  // marks where i % 18 == 0 (the four directions) are 5 long and thicker, even marks are 3 long
  // and odd marks are 1.8.
  for (int i = 0; i < 72; ++i) {
    const double a = i * 2 * std::numbers::pi / 72;
    const QPointF d(std::sin(a), -std::cos(a));
    const double len = i % 18 == 0 ? 5.0 : (i % 2 == 0 ? 3.0 : 1.8);
    p.setPen(QPen(QColor(50, 36, 28), i % 18 == 0 ? 1.1 : 0.6));
    p.drawLine(c + d * (dr - 0.8), c + d * (dr - 0.8 - len));
  }
  // The four characters follow the same clockwise order as i * 90 degrees from the top.
  const QString dirs[] = {QStringLiteral("北"), QStringLiteral("东"), QStringLiteral("南"),
                          QStringLiteral("西")};
  const QFont f = kaiFont(8.5, true);
  for (int i = 0; i < 4; ++i) {
    const double a = i * std::numbers::pi / 2;
    const QPointF at = c + QPointF(std::sin(a), -std::cos(a)) * (dr - 10.5);
    QPainterPath glyph = textPath(dirs[i], f, QPointF(0, 0));
    // Each glyph is centred on its point by its own bounding box, 10.5 pixels inside the dial's
    // edge.
    glyph.translate(at - glyph.boundingRect().center());
    p.setPen(Qt::NoPen);
    // The glyph at the top (i == 0) is red; the other three are dark.
    p.setBrush(i == 0 ? QColor(160, 30, 22) : QColor(44, 32, 28));
    p.drawPath(glyph);
  }
  // The needle, swung a little off north.
  p.save();
  p.translate(c);
  // With y pointing down, a positive rotation turns the needle 24 degrees clockwise from north.
  p.rotate(24);
  p.setBrush(QColor(0, 0, 0, 70));
  // The needle's shadow is nudged right, then come the red north half, the dark south half and a
  // light sheen on the left half of the north tip.
  p.drawPath(poly({{1.2, -dr + 6}, {4.4, 1.2}, {1.2, dr - 4}, {-2, 1.2}}));
  p.setBrush(QColor(176, 36, 26));
  p.drawPath(poly({{0, -dr + 7}, {3.2, 0}, {-3.2, 0}}));
  p.setBrush(QColor(52, 54, 64));
  p.drawPath(poly({{0, dr - 5}, {3.2, 0}, {-3.2, 0}}));
  p.setBrush(QColor(255, 200, 180, 90));
  p.drawPath(poly({{0, -dr + 7}, {0, 0}, {-3.2, 0}}));
  p.restore();
  QRadialGradient pin(c + QPointF(-0.6, -0.6), 2.5);
  pin.setColorAt(0, QColor(250, 226, 160));
  pin.setColorAt(1, QColor(110, 80, 40));
  p.setBrush(pin);
  p.drawEllipse(c, 2, 2);
  // Glass: a soft reflection and a scratch.
  QPainterPath glare;
  glare.addEllipse(c, dr, dr);
  QPainterPath cut;
  cut.addEllipse(c + QPointF(5, 6), dr, dr);
  p.setBrush(QColor(255, 255, 255, 46));
  p.drawPath(glare.subtracted(cut));
  p.setPen(QPen(QColor(255, 255, 255, 60), 0.6));
  p.drawLine(c + QPointF(-dr * 0.2, dr * 0.6), c + QPointF(dr * 0.55, dr * 0.1));
}

// A felt-covered round canteen hanging on a webbing strap from a ring on a stitched tab.
void drawCanteen(QPainter& p, QPointF c) {
  // The body's radii are 46 by 52. The ring hangs 118 above the centre, and the lugs sit 34 to
  // either side and 35 up.
  const double rx = 46, ry = 52;
  const QPointF ring = c + QPointF(0, -118);
  const QPointF lugL = c + QPointF(-34, -35), lugR = c + QPointF(34, -35);
  // The tab sewn to the leather.
  const QRectF tab(ring.x() - 9, ring.y() - 18, 18, 16);
  QLinearGradient tabG(tab.topLeft(), tab.bottomLeft());
  tabG.setColorAt(0, QColor(120, 78, 52));
  tabG.setColorAt(1, QColor(70, 42, 30));
  p.setPen(QPen(QColor(24, 14, 10), 1.0));
  p.setBrush(tabG);
  p.drawRoundedRect(tab, 3, 3);
  QPen thread(QColor(190, 160, 110, 180), 1.0, Qt::CustomDashLine);
  thread.setDashPattern({2.5, 2});
  p.setPen(thread);
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(tab.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
  // Strap.
  for (const QPointF& lug : {lugL, lugR}) {
    const QPointF top = ring + QPointF(lug.x() < c.x() ? -3 : 3, 4);
    p.setPen(QPen(QColor(26, 24, 16), 8.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(top, lug);
    p.setPen(QPen(QColor(86, 84, 54), 6.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(top, lug);
    QPen stitch(QColor(150, 140, 96, 160), 0.7, Qt::CustomDashLine);
    stitch.setDashPattern({2, 2});
    p.setPen(stitch);
    p.drawLine(top, lug);
  }
  p.setPen(QPen(QColor(50, 36, 20), 3.4));
  p.drawEllipse(ring, 6, 6);
  p.setPen(QPen(QColor(200, 164, 96), 1.8));
  p.drawEllipse(ring, 6, 6);
  // Neck and screw cap.
  auto steel = [](double x0, double x1, int base) {
    QLinearGradient g(x0, 0, x1, 0);
    g.setColorAt(0, QColor(base - 30, base - 30, base - 24));
    g.setColorAt(0.35, QColor(base + 80, base + 80, base + 86));
    g.setColorAt(1, QColor(base - 50, base - 50, base - 44));
    return g;
  };
  p.setPen(Qt::NoPen);
  p.setBrush(steel(c.x() - 8, c.x() + 8, 110));
  // The neck rises from 12 above the body's top, with the wider cap above it.
  p.drawRect(QRectF(c.x() - 8, c.y() - ry - 12, 16, 14));
  p.setBrush(steel(c.x() - 12, c.x() + 12, 90));
  p.drawRoundedRect(QRectF(c.x() - 12, c.y() - ry - 24, 24, 13), 2, 2);
  p.setPen(QPen(QColor(30, 30, 36, 160), 0.8));
  // Grip lines on the cap go every 3 pixels from -9 to +9, which gives seven lines.
  for (double x = c.x() - 9; x <= c.x() + 9; x += 3)
    p.drawLine(QPointF(x, c.y() - ry - 22), QPointF(x, c.y() - ry - 13));
  // A little chain from the cap to the right lug.
  QPainterPath chain(c + QPointF(12, -ry - 17));
  chain.quadTo(c + QPointF(30, -ry - 8), lugR);
  p.setPen(Qt::NoPen);
  for (int i = 0; i <= 14; ++i) {
    p.setBrush(i % 2 ? QColor(150, 150, 150) : QColor(90, 90, 94));
    p.drawEllipse(chain.pointAtPercent(i / 14.0), 1.3, 1.0);
  }
  // The felt body.
  QRadialGradient felt(c + QPointF(-16, -20), rx * 1.6);
  felt.setColorAt(0, QColor(128, 124, 80));
  felt.setColorAt(0.45, QColor(88, 86, 52));
  felt.setColorAt(1, QColor(34, 34, 22));
  p.setBrush(felt);
  p.drawEllipse(c, rx, ry);
  QPen seam(QColor(176, 166, 116, 150), 0.9, Qt::CustomDashLine);
  seam.setDashPattern({3, 2.5});
  p.setPen(seam);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, rx - 5, ry - 5);
  // Stencilled word, half worn away.
  const QPainterPath word = textPath(QStringLiteral("水"), kaiFont(30, true), QPointF(0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(214, 206, 160, 120));
  // The stencilled word is centred on the body, 4 pixels below the middle, and half transparent so
  // it looks worn.
  p.drawPath(word.translated(c - word.boundingRect().center() + QPointF(0, 4)));
  // Lugs.
  for (const QPointF& lug : {lugL, lugR}) {
    p.setPen(QPen(QColor(40, 38, 34), 2.6));
    p.drawEllipse(lug, 3.4, 3.4);
    p.setPen(QPen(QColor(170, 170, 172), 1.3));
    p.drawEllipse(lug, 3.4, 3.4);
  }
}

// A folded scrap of map with the way from the camp drawn in red.
void drawTrailMap(QPainter& p, double w, double h) {
  // The map is centred on the origin so the caller can place and turn it with the painter.
  const QRectF r(-w / 2, -h / 2, w, h);
  // The outline's lower right corner is cut across in three steps.
  const QPainterPath sheet =
      poly({r.topLeft(), r.topRight(), r.bottomRight() + QPointF(0, -14),
            r.bottomRight() + QPointF(-9, -6), r.bottomRight() + QPointF(-16, 0), r.bottomLeft()});
  p.save();
  p.setClipPath(sheet);
  // Six panels between the folds, each catching the light a little differently.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) {
      const QRectF panel(r.left() + i * w / 3, r.top() + j * h / 2, w / 3, h / 2);
      QLinearGradient g(panel.topLeft(), panel.topRight());
      // Odd columns are 14 darker and even columns 8 lighter, with the lower row 6 darker again.
      // For example, the middle lower panel shifts by -20, giving colours from (158, 140, 102) to
      // (136, 118, 82).
      const int k = (i % 2 ? -14 : 8) + (j ? -6 : 0);
      g.setColorAt(0, QColor(178 + k, 160 + k, 122 + k));
      g.setColorAt(1, QColor(156 + k, 138 + k, 102 + k));
      p.fillRect(panel, g);
    }
  }
  // Hills as contour rings, a river and a few ruined blocks.
  p.setBrush(Qt::NoBrush);
  // Four hill rings of radius 8, 15, 22 and 29 circle (-34, -18). They are stretched 1.3 times
  // across and 0.8 times down, and wobble by up to about a quarter of their radius.
  for (int ring = 0; ring < 4; ++ring) {
    QPainterPath contour;
    const double rr = 8 + ring * 7;
    // There are 41 points for 40 steps: the last point is at 2π and lands on the first, closing
    // the ring.
    for (int i = 0; i <= 40; ++i) {
      const double a = i * 2 * std::numbers::pi / 40;
      const double wob = rr * (1 + 0.18 * std::sin(a * 3 + ring) + 0.08 * std::sin(a * 5));
      const QPointF pt(-34 + std::cos(a) * wob * 1.3, -18 + std::sin(a) * wob * 0.8);
      if (i == 0)
        contour.moveTo(pt);
      else
        contour.lineTo(pt);
    }
    p.setPen(QPen(QColor(120, 86, 56, 130), 0.7));
    p.drawPath(contour);
  }
  QPainterPath river(QPointF(r.left(), 26));
  river.cubicTo(QPointF(-30, 10), QPointF(10, 40), QPointF(r.right(), 6));
  p.setPen(QPen(QColor(64, 96, 108, 170), 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(river);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(80, 62, 50, 150));
  // A fixed seed places nine ruined blocks between x = 16 and 56 and y = -36 and -16 every time.
  Rng rng(515);
  for (int i = 0; i < 9; ++i)
    p.drawRect(
        QRectF(30 + rng.range(-14, 26), -36 + rng.range(0, 20), rng.range(3, 6), rng.range(3, 6)));
  // The way there, and where it ends.
  QPainterPath route(QPointF(-52, 32));
  route.cubicTo(QPointF(-20, 40), QPointF(-4, 2), QPointF(14, -4));
  route.cubicTo(QPointF(30, -10), QPointF(40, -16), QPointF(50, -24));
  QPen red(QColor(156, 32, 24, 230), 1.5, Qt::CustomDashLine, Qt::RoundCap);
  red.setDashPattern({3, 2.2});
  p.setPen(red);
  p.setBrush(Qt::NoBrush);
  p.drawPath(route);
  p.setPen(QPen(QColor(156, 32, 24, 230), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(46, -28), QPointF(54, -20));
  p.drawLine(QPointF(54, -28), QPointF(46, -20));
  p.drawEllipse(QPointF(50, -24), 7.5, 6.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(46, 36, 30, 220));
  // The dark triangle marks the camp at the route's start, with its name below and to the left.
  p.drawPath(poly({{-57, 36}, {-52, 27}, {-47, 36}}));
  const QPainterPath label = textPath(QStringLiteral("营地"), kaiFont(10, true), QPointF(-66, 48));
  p.drawPath(label);
  // Creases.
  for (int i = 1; i < 3; ++i) {
    const double x = r.left() + i * w / 3;
    p.setPen(QPen(QColor(90, 70, 50, 110), 0.8));
    p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    p.setPen(QPen(QColor(230, 214, 176, 90), 0.8));
    p.drawLine(QPointF(x + 0.9, r.top()), QPointF(x + 0.9, r.bottom()));
  }
  p.setPen(QPen(QColor(90, 70, 50, 110), 0.8));
  p.drawLine(QPointF(r.left(), 0), QPointF(r.right(), 0));
  p.setPen(QPen(QColor(230, 214, 176, 90), 0.8));
  p.drawLine(QPointF(r.left(), 0.9), QPointF(r.right(), 0.9));
  // Browned edges.
  p.setPen(QPen(QColor(110, 76, 44, 120), 5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(sheet);
  p.restore();
}

// A heading stamped into the leather in worn gold, with a rule either side.
void stampHeading(QImage& img, const QString& text, double left, double right, double baseline) {
  QPainterPath glyphs = textPath(text, kaiFont(24, true), QPointF(0, 0));
  const QRectF b = glyphs.boundingRect();
  // The glyphs are centred between left and right, with their baseline at baseline.
  glyphs.translate((left + right) / 2 - b.center().x(), baseline);
  const QRectF gb = glyphs.boundingRect();
  const double midY = gb.center().y();
  QPainterPath all = glyphs;
  for (int side : {-1, 1}) {
    // Each rule starts 12 pixels out from the glyphs and runs to left or right. It is 1.4 pixels
    // thick, and a diamond 3.5 pixels in half-size sits at its inner end.
    const double inner = side < 0 ? gb.left() - 12 : gb.right() + 12;
    const double outer = side < 0 ? left : right;
    all.addRect(QRectF(std::min(inner, outer), midY - 0.7, std::abs(outer - inner), 1.4));
    all.addPath(poly({{inner, midY - 3.5},
                      {inner + side * 3.5, midY},
                      {inner, midY + 3.5},
                      {inner - side * 3.5, midY}}));
  }
  // The rules, diamonds and glyphs overlap. Under the path's default odd-even fill those overlaps
  // would show as holes, and the half-transparent copies below would darken twice there.
  // simplified() merges them into one outline.
  all = all.simplified();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // Pressed in: a light lip below, a dark wall above.
  p.setBrush(QColor(150, 100, 72, 120));
  // A light copy below and to the right, then a dark copy above and to the left, leave a dark wall
  // on the top-left and a light lip on the bottom-right once the gold covers the middle.
  p.drawPath(all.translated(0.9, 1.2));
  p.setBrush(QColor(6, 3, 3, 230));
  p.drawPath(all.translated(-0.7, -0.9));
  QLinearGradient gold(0, gb.top(), 0, gb.bottom());
  gold.setColorAt(0, QColor(236, 204, 132));
  gold.setColorAt(0.55, QColor(196, 152, 80));
  gold.setColorAt(1, QColor(140, 96, 50));
  p.setPen(QPen(QBrush(gold), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(gold);
  p.drawPath(all);
  // Where the foil has rubbed off.
  p.setClipPath(all);
  p.setPen(Qt::NoPen);
  // Seeding by left gives each heading its own specks. There are 140 of them, spread over the
  // whole width and the glyphs' height.
  Rng rng(static_cast<uint64_t>(left));
  for (int i = 0; i < 140; ++i) {
    p.setBrush(QColor(60, 34, 24, static_cast<int>(rng.range(60, 170))));
    p.drawEllipse(QPointF(rng.range(left, right), rng.range(gb.top(), gb.bottom())),
                  rng.range(0.3, 1.1), rng.range(0.3, 0.8));
  }
}

}  // namespace

QImage paintPlayerBackground(const ScreenLayout& layout, int scale) {
  QImage img = makeImageAt(kW, kH, scale, Qt::black);
  // The first painted frame is taken as the leather panel set into the metal.
  const PaintedFrame frame = paintedFrames(layout).front();
  const QRectF leather = frame.rect;
  // Nothing bright of the metal (rivets, scratches) under a control.
  const auto underControl = [&](QRectF r) {
    for (const ControlBox& c : layout.controls())
      if (c.rect.adjusted(-4, -4, 4, 4).intersects(r)) return true;
    return false;
  };
  // Brushed, rusting metal with worn pebbled leather set into it.
  const double corner = 0.5 - 0.5 / scale;  // from shadeScene's point to the pixel's corner
  shadeScene(img, [&](double x, double y, Rgb& c) {
    // Whether the pixel's top-left corner lies on the leather: its edge as sharp at any scale.
    const bool inLeather = leather.contains(x + corner, y + corner);
    if (inLeather) {
      // The leather has fine pebbling on a 3-pixel grain and a slow variation about 90 pixels
      // across.
      const double n = fbm(x / 3.0, y / 3.0, 2, 11);
      const double big = fbm(x / 90.0, y / 90.0, 4, 12);
      c = Rgb{62, 38, 30} * (0.75 + 0.35 * n) * (0.8 + 0.4 * big);
      const double dx = std::min(x - leather.left(), leather.right() - x);
      const double dy = std::min(y - leather.top(), leather.bottom() - y);
      // The leather darkens to 55 percent at its edge and reaches full brightness two border
      // widths in. For a 20-pixel border that is 40 pixels inside.
      c = c * (0.55 + 0.45 * smoothstep(0, frame.border * 2, std::min(dx, dy)));
    } else {
      // Dividing x by 140 and y by 2 draws the noise out into long horizontal lines: brushed
      // metal. Rust covers up to 80 percent where the other noise rises through 0.55 to 0.75.
      const double streak = fbm(x / 140.0, y / 2.0, 3, 13);
      const double rust = smoothstep(0.55, 0.75, fbm(x / 40.0, y / 40.0, 4, 14));
      c = lerp(Rgb{58, 58, 66} * (0.75 + 0.45 * streak), Rgb{112, 54, 32} * (0.7 + 0.4 * streak),
               rust * 0.8);
    }
  });
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Bevel around the leather and the outer edge.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(10, 8, 10, 220), 4));
  p.drawRect(leather.adjusted(-2, -2, 2, 2));
  p.setPen(QPen(QColor(150, 150, 160, 90), 1.2));
  p.drawLine(leather.bottomLeft() + QPointF(-4, 4), leather.bottomRight() + QPointF(4, 4));
  p.drawLine(leather.topRight() + QPointF(4, -4), leather.bottomRight() + QPointF(4, 4));
  p.setPen(QPen(QColor(200, 200, 210, 70), 1.5));
  p.drawRect(QRectF(3, 3, kW - 6, kH - 6));
  // Stitching, half way into the leather's border.
  QPen stitch(QColor(190, 160, 110, 170), 1.6, Qt::CustomDashLine, Qt::RoundCap);
  stitch.setDashPattern({4, 3});
  p.setPen(stitch);
  // The stitching runs half a border width inside the leather's edge.
  const double seam = frame.border / 2;
  p.drawRoundedRect(leather.adjusted(seam, seam, -seam, -seam), 6, 6);
  // Scratches in the metal.
  Rng rng(55);
  for (int i = 0; i < 60; ++i) {
    const QPointF a(rng.range(0, kW), rng.range(0, kH));
    const double ang = rng.range(-0.4, 0.4) + (rng.chance(0.5) ? 0 : 1.57);
    const double len = rng.range(6, 30);
    const int alpha = static_cast<int>(rng.range(30, 90));
    const QPointF b = a + QPointF(std::cos(ang), std::sin(ang)) * len;
    // A scratch is skipped if it starts within 4 pixels of the leather or if its box comes near a
    // control.
    if (leather.adjusted(-4, -4, 4, 4).contains(a) ||
        underControl(QRectF(a, b).normalized().adjusted(-1, -1, 1, 1)))
      continue;
    p.setPen(QPen(QColor(200, 200, 210, alpha), 0.7));
    p.drawLine(a, b);
  }
  // Rivets along the middle of the metal frame, wherever no control lies over it.
  auto rivet = [&](QPointF c) {
    if (leather.adjusted(-8, -8, 8, 8).contains(c) ||
        underControl(QRectF(c - QPointF(5, 5), QSizeF(10, 10))))
      return;
    QRadialGradient g(c + QPointF(-1.5, -1.5), 6);
    g.setColorAt(0, QColor(210, 206, 200));
    g.setColorAt(0.5, QColor(110, 104, 100));
    g.setColorAt(1, QColor(30, 26, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawEllipse(c + QPointF(1.5, 2), 5, 5);
    p.setBrush(g);
    p.drawEllipse(c, 5, 5);
  };
  // Rivets run along the middle of each metal margin. The top and bottom rows go every 71 pixels
  // from the left margin's middle, and the side columns start 26 below the leather's top.
  const double sideMid = leather.left() / 2, topMid = leather.top() / 2;
  const double bottomMid = (leather.bottom() + kH) / 2, rightMid = (leather.right() + kW) / 2;
  for (double x = sideMid; x < kW; x += 71) {
    rivet(QPointF(x, topMid));
    rivet(QPointF(x, bottomMid));
  }
  for (double y = leather.top() + 26; y < leather.bottom() - 14; y += 71) {
    rivet(QPointF(sideMid, y));
    rivet(QPointF(rightMid, y));
  }
  // Soft warm light on the leather where the photo hangs.
  addGlow(p, QPointF(600, 170), 280, 200, QColor(255, 150, 90, 30));
  // The painter is ended because stampHeading opens its own painter on img, and a picture can be
  // painted by only one painter at a time.
  p.end();

  // Headings over the food list and the prop list, in the room between the level line and the
  // lists.
  for (const auto& [list, heading] :
       {std::pair{"List1", QStringLiteral("食物")}, std::pair{"List2", QStringLiteral("道具")}}) {
    // Each heading is stamped 7 pixels above its list's top edge and spans the list's width, less
    // 6 on the left and 4 on the right.
    const QRectF r = layout.at(list).rect;
    stampHeading(img, heading, r.left() + 6, r.right() - 4, r.top() - 7);
  }

  // The things pinned and hung on the right: the survivor's photo, a compass, a map and the
  // canteen. They are painted twice as large on a layer of their own, which also casts their
  // shadow on the leather. The compass hangs above the way back to camp and the canteen below
  // it, so that the strip behind those words stays bare.
  const QRectF way = layout.at("Label9").rect;
  // The props layer holds twice the final pixels each way. makeImage fills it with transparency by
  // default, so only the props themselves cover the leather.
  QImage props = makeImage(kW * 2 * scale, kH * 2 * scale);
  {
    QPainter lp(&props);
    lp.setRenderHint(QPainter::Antialiasing);
    lp.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling by 2 * scale lets everything below be placed in screen pixels.
    lp.scale(2 * scale, 2 * scale);
    constexpr double cw = 160, ch = 172;
    lp.save();
    // The photo is centred at x = 588, 96 pixels below the leather's top, and turned 3 degrees.
    // Its pin sits 7 in from the card's top edge.
    lp.translate(588, leather.top() + 96);
    lp.rotate(-3);
    lp.drawImage(QRectF(-cw / 2, -ch / 2, cw, ch), paintPhotoCard(cw, ch, scale));
    drawPin(lp, QPointF(0, -ch / 2 + 7), QColor(170, 36, 28));
    lp.restore();
    // The compass is centred 90 above the label and hangs from a snap 10 pixels below the
    // leather's top edge.
    drawCompass(lp, QPointF(778, way.top() - 90), 38, QPointF(788, leather.top() + 10));
    lp.save();
    lp.translate(585, 376);
    lp.rotate(4);
    // The map is 150 x 104, so its pins at ±66, -44 sit 9 in from each side and 8 down from the
    // top.
    drawTrailMap(lp, 150, 104);
    drawPin(lp, QPointF(-66, -44), QColor(176, 140, 70));
    drawPin(lp, QPointF(66, -44), QColor(176, 140, 70));
    lp.restore();
    // The canteen's ring is 118 above its centre and its tab reaches 18 higher. That puts the top
    // of the tab 19 pixels below the label's bottom, which keeps the label's strip bare.
    drawCanteen(lp, QPointF(776, way.bottom() + 155));
  }
  // A smooth halving of the pixels gives the props soft edges. The device pixel ratio then makes
  // the layer cover kW x kH screen pixels when drawn.
  props = props.scaled(kW * scale, kH * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  props.setDevicePixelRatio(scale);
  mottle(props, 9, 0.22, 56);
  // SourceIn replaces each pixel's colour with black and scales the fill's alpha of 200 by that
  // pixel's own alpha. The shadow therefore takes the props' exact shape. The rectangle is in
  // screen pixels because the ratio is already set.
  QImage shadow = props.copy();
  {
    QPainter sp(&shadow);
    sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
    sp.fillRect(QRect(0, 0, kW, kH), QColor(0, 0, 0, 200));
  }
  // The shadow is blurred by 8, drawn 4 pixels right and 6 down, and then covered by the props
  // themselves.
  shadow = boxBlur(shadow, 8);
  p.begin(&img);
  p.drawImage(QPointF(4, 6), shadow);
  p.drawImage(0, 0, props);
  p.end();

  // Vignette and grain come last, so they cover the props too.
  applyVignette(img, 0.5);
  addGrain(img, 0.035, 55);
  return img;
}

QImage paintSleep(const ScreenLayout& sleep, int scale) {
  // The rest scene is 450 x 317 screen pixels.
  constexpr int w = 450, h = 317;
  QImage img = makeImageAt(w, h, scale, Qt::black);
  // The ramp runs over y / 230. The hills and field drawn later cover everything below about y =
  // 236, so only the upper part of this sky shows.
  const Ramp night{{0.0, {8, 8, 26}}, {0.6, {24, 22, 56}}, {1.0, {60, 36, 70}}};
  // No star behind the countdown.
  const QRectF countdown = sleep.at("Label1").rect.adjusted(-6, -4, 6, 4);
  shadeScene(img, [&](double x, double y, Rgb& c) {
    c = night.at(y / 230.0);
    // Stars, each a pixel of the screen.
    const int sx = static_cast<int>(std::lround(x)), sy = static_cast<int>(std::lround(y));
    // About 0.4 percent of screen pixels get a star. As with the dusk sky, rounding makes every
    // star one screen pixel wide.
    if (hashUnit(sx, sy, 450) < 0.004 && !countdown.contains(sx, sy)) {
      // A star's brightness fades with height and reaches zero at y = 260. Its blue is boosted 10
      // percent.
      const double s = hashUnit(sx, sy, 451) * 200 * (1 - y / 260.0);
      c = c + Rgb{s, s, s * 1.1};
    }
  });
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The moon is a disc of radius 22 at (370, 60), with a disc of radius 20 moved by (10, -8) taken
  // out of it, and a glow out to 60.
  drawCrescentMoon(p, QPointF(370, 60), 22, QPointF(10, -8), 20, QColor(250, 240, 200),
                   QColor(220, 220, 170, 70), 60);
  p.setPen(Qt::NoPen);
  // Hills and the ground.
  p.setBrush(QColor(26, 20, 40));
  QPainterPath hills(QPointF(0, 200));
  hills.cubicTo(90, 160, 170, 190, 240, 178);
  hills.cubicTo(320, 164, 390, 196, 450, 184);
  hills.lineTo(450, h);
  hills.lineTo(0, h);
  p.drawPath(hills);
  QLinearGradient ground(0, 225, 0, h);
  ground.setColorAt(0, QColor(40, 30, 38));
  ground.setColorAt(1, QColor(16, 12, 18));
  p.setBrush(ground);
  QPainterPath field(QPointF(0, 236));
  field.cubicTo(150, 222, 300, 230, 450, 226);
  field.lineTo(450, h);
  field.lineTo(0, h);
  p.drawPath(field);
  // The tent behind.
  drawTent(p, QPointF(92, 232), 120, 84, QColor(60, 120, 118), 1);
  // Embers of the fire, a thin thread of smoke.
  addGlow(p, QPointF(360, 254), 90, 40, QColor(255, 90, 30, 110));
  p.setPen(QPen(QColor(30, 18, 16), 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(340, 258), QPointF(380, 250));
  p.drawLine(QPointF(344, 250), QPointF(378, 258));
  Rng rng(12);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 16; ++i) {
    // Green between 60 and 160 with full red makes each ember anything from deep orange to yellow.
    p.setBrush(QColor(255, static_cast<int>(rng.range(60, 160)), 30, 220));
    p.drawEllipse(QPointF(rng.range(344, 378), rng.range(248, 258)), rng.range(1, 2.4),
                  rng.range(0.8, 1.6));
  }
  // Smoke: soft puffs growing and fading as they rise.
  for (int i = 0; i < 14; ++i) {
    const double u = i / 13.0;
    const QPointF at(360 + 8 * std::sin(u * 7), 244 - u * 150);
    QRadialGradient puff(at, 5 + 12 * u);
    puff.setColorAt(0, QColor(170, 160, 180, static_cast<int>(50 * (1 - u))));
    puff.setColorAt(1, QColor(170, 160, 180, 0));
    p.setBrush(puff);
    p.drawEllipse(at, 5 + 12 * u, 5 + 12 * u);
  }
  // The sleeper, tucked into a bag, cap pulled down.
  const QColor ink(16, 12, 20);
  QPainterPath bag;
  bag.addRoundedRect(QRectF(128, 226, 180, 40), 20, 20);
  QLinearGradient bg(0, 226, 0, 266);
  bg.setColorAt(0, QColor(120, 140, 70));
  bg.setColorAt(1, QColor(60, 74, 40));
  p.setPen(QPen(ink, 2.5));
  p.setBrush(bg);
  p.drawPath(bag);
  p.setPen(QPen(QColor(40, 50, 26), 1.6));
  // Quilting lines go every 26 pixels from x = 170, each leaning slightly.
  for (double x = 170; x < 300; x += 26) p.drawLine(QPointF(x, 230), QPointF(x - 4, 262));
  // Warm light on the bag from the embers.
  addGlow(p, QPointF(300, 246), 40, 18, QColor(255, 110, 40, 50));
  // Backpack pillow.
  p.setPen(QPen(ink, 2.2));
  p.setBrush(QColor(150, 70, 40));
  p.drawRoundedRect(QRectF(96, 238, 44, 28), 9, 9);
  // Head.
  p.setBrush(QColor(236, 190, 150));
  p.drawEllipse(QPointF(142, 232), 17, 15);
  p.setBrush(QColor(190, 40, 34));
  QPainterPath cap;
  cap.moveTo(126, 230);
  cap.cubicTo(124, 210, 158, 206, 160, 228);
  cap.lineTo(126, 230);
  p.drawPath(cap);
  p.setBrush(QColor(240, 230, 210));
  // The small pale disc at the cap's tip is its bobble.
  p.drawEllipse(QPointF(128, 212), 5, 5);
  // Closed eyes, rosy cheek, a small smile.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
  // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock. An arc
  // from 200 to 340 degrees is the lower curve, which gives the closed eyes and the smile.
  p.drawArc(QRectF(136, 232, 8, 5), 200 * 16, 140 * 16);
  p.drawArc(QRectF(148, 232, 8, 5), 200 * 16, 140 * 16);
  p.drawArc(QRectF(141, 238, 9, 6), 200 * 16, 140 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 120, 110, 120));
  p.drawEllipse(QPointF(156, 240), 3.5, 2.2);
  // Zzz floating up.
  QPainterPath zs;
  zs.addPath(textPath("Z", kaiFont(22, true), QPointF(166, 210)));
  zs.addPath(textPath("z", kaiFont(30, true), QPointF(186, 186)));
  zs.addPath(textPath("Z", kaiFont(42, true), QPointF(210, 158)));
  // The painter is ended before the picture goes to paintHalo, and begun again after it. begin()
  // resets the painter's settings, so antialiasing is set again.
  p.end();
  // The blue halo goes behind the Zs, which are then drawn over it with a dark outline and a pale
  // fill.
  paintHalo(img, zs, QColor(120, 160, 255), 10, 0.8);
  p.begin(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 30, 70), 2.5));
  p.setBrush(QColor(220, 230, 255));
  p.drawPath(zs);
  p.end();
  // Vignette and grain come last, over everything painted on the picture.
  applyVignette(img, 0.5);
  addGrain(img, 0.035, 317);
  return img;
}

}  // namespace art
