// The wasteland map on old, scorched paper, and the ink-and-wash pictures of its places.
#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "layout.h"
#include "paint_util.h"
#include "scenes.h"

namespace art {
namespace {

// Both colours come from the shared palette, so the map matches the ink and paper used elsewhere.
const Rgb kPaper = rgbOf(palette::kMapPaper);
const QColor kInk = colorOf(palette::kInk, 225);

// The paper itself, its fibres and blotches, without anything spilt on it.
Rgb cleanPaperAt(double x, double y, uint32_t seed) {
  // The blotches vary slowly, over about 130 units. The fibres are stretched four times taller
  // than wide, which gives fine vertical streaks.
  const double blotch = fbm(x / 130.0, y / 130.0, 4, seed);
  const double fibre = valueNoise(x / 1.5, y / 6.0, seed + 3);
  return kPaper * (0.86 + 0.22 * blotch + 0.05 * fibre);
}

// The stains are kept out of cleanPaperAt, so the caption pass in paintMapScene can bring back
// unstained paper.
Rgb paperAt(double x, double y, uint32_t seed) {
  Rgb c = cleanPaperAt(x, y, seed);
  // Old tea and water stains with darker rims.
  const double s = fbm(x / 70.0, y / 70.0, 3, seed + 9);
  c = lerp(c, Rgb{150, 110, 70}, smoothstep(0.64, 0.78, s) * 0.35);
  // The rim darkens the paper by up to 7% where the stain noise is within 0.008 of 0.64, the
  // stain's outer threshold.
  c = c * (1.0 - 0.07 * smoothstep(0.008, 0.0, std::abs(s - 0.64)));
  return c;
}

// Round caps and joins keep thin strokes looking like a brush at small sizes.
QPen inkPen(double width, int alpha = 225) {
  return QPen(QColor(kInk.red(), kInk.green(), kInk.blue(), alpha), width, Qt::SolidLine,
              Qt::RoundCap, Qt::RoundJoin);
}

QColor wash(int r, int g, int b, int a = 110) {
  return QColor(r, g, b, a);
}

void drawPeak(QPainter& p, QPointF base, double w, double h, bool snow) {
  // The summit sits 8% of the width right of centre, so the left slope is the longer one.
  const QPointF top = base + QPointF(w * 0.08, -h);
  QPainterPath hill = poly({base + QPointF(-w / 2, 0), top, base + QPointF(w / 2, 0)});
  p.setPen(Qt::NoPen);
  p.setBrush(wash(110, 110, 120, 120));
  p.drawPath(hill);
  p.setBrush(wash(60, 50, 60, 90));
  // The shadow fills the triangle from the summit to the right corner and to a point just right of
  // centre on the base.
  p.drawPath(poly({top, base + QPointF(w / 2, 0), base + QPointF(w * 0.1, 0)}));
  if (snow) {
    p.setBrush(QColor(246, 240, 226, 220));
    p.drawPath(poly({top, top + QPointF(-w * 0.16, h * 0.3), top + QPointF(-w * 0.04, h * 0.24),
                     top + QPointF(w * 0.04, h * 0.34), top + QPointF(w * 0.15, h * 0.28)}));
  }
  p.setPen(inkPen(std::max(0.8, w * 0.02)));
  p.setBrush(Qt::NoBrush);
  // The outline is a polyline without the base line, so the peak stands open on the ground.
  p.drawPolyline(QPolygonF{base + QPointF(-w / 2, 0), top, base + QPointF(w / 2, 0)});
  // Hatching on the shadow side.
  p.setPen(inkPen(std::max(0.5, w * 0.01), 150));
  // Five hatch strokes are spaced evenly down the right slope. Each runs down and to the left into
  // the shadow.
  for (int i = 1; i < 6; ++i) {
    const double u = i / 6.0;
    const QPointF a = top + (base + QPointF(w / 2, 0) - top) * u;
    p.drawLine(a, a + QPointF(-w * 0.12, h * 0.1));
  }
}

void drawPine(QPainter& p, QPointF base, double h, QColor tone) {
  const double w = h * 0.5;
  QPainterPath tree;
  // Three triangles are stacked, each a quarter of h higher and narrower. Their tips overlap the
  // triangle above.
  for (int k = 0; k < 3; ++k) {
    const double y0 = base.y() - h * (0.25 + k * 0.25), y1 = y0 - h * 0.45;
    tree.addPath(poly({{base.x() - w * (0.5 - k * 0.12), y0},
                       {base.x(), y1},
                       {base.x() + w * (0.5 - k * 0.12), y0}}));
  }
  // simplified() merges the triangles into one outline, so the ink stroke traces only the outer
  // edge and not the overlaps.
  tree = tree.simplified();
  p.setPen(Qt::NoPen);
  p.setBrush(tone);
  p.drawPath(tree);
  p.setPen(inkPen(std::max(0.6, h * 0.035)));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tree);
  p.drawLine(base, base + QPointF(0, -h * 0.25));
}

void drawHouse(QPainter& p, QPointF base, double w, double h, bool broken) {
  p.setPen(inkPen(std::max(0.7, w * 0.04)));
  p.setBrush(wash(170, 130, 100, 150));
  p.drawRect(QRectF(base.x() - w / 2, base.y() - h, w, h));
  // A broken roof swaps the single ridge for a jagged top with a dip. Both versions overhang the
  // walls by 0.1 w on each side.
  QPainterPath roof = broken ? poly({{base.x() - w * 0.6, base.y() - h},
                                     {base.x() - w * 0.1, base.y() - h * 1.7},
                                     {base.x() + w * 0.05, base.y() - h * 1.35},
                                     {base.x() + w * 0.2, base.y() - h * 1.5},
                                     {base.x() + w * 0.6, base.y() - h}})
                             : poly({{base.x() - w * 0.6, base.y() - h},
                                     {base.x(), base.y() - h * 1.7},
                                     {base.x() + w * 0.6, base.y() - h}});
  p.setBrush(wash(120, 50, 36, 170));
  p.drawPath(roof);
  p.setBrush(QColor(40, 28, 24, 200));
  // The door is 24% of the width and 55% of the height, centred on the base.
  p.drawRect(QRectF(base.x() - w * 0.12, base.y() - h * 0.55, w * 0.24, h * 0.55));
}

// The painter is expected to be translated to the box's top-left corner. All art is laid out for a
// 100-unit box and scaled by s. For example, an 80 by 60 box gives s = 0.6.
void paintPlaceArt(QPainter& p, Place place, double w, double h) {
  const QPointF c(w / 2, h / 2);
  const double s = std::min(w, h) / 100.0;
  // Seeding from the place's value gives each place the same picture every time, whatever else is
  // drawn.
  Rng rng(static_cast<uint64_t>(place) + 40);
  switch (place) {
    case Place::City: {
      addGlow(p, c + QPointF(0, 8 * s), 60 * s, 30 * s, QColor(220, 110, 60, 90));
      for (int i = 0; i < 6; ++i) {
        const double bw = rng.range(10, 18) * s, bh = rng.range(30, 62) * s;
        // Six towers are spaced 17 s apart, starting 48 s left of centre. All of them stand on the
        // ground line at 30 s below centre.
        const double x = c.x() - 48 * s + i * 17 * s;
        const QPainterPath tower = ruinOutline(rng, x, c.y() + 30 * s, bw, bh);
        p.setPen(Qt::NoPen);
        p.setBrush(wash(90, 70, 96, 170));
        p.drawPath(tower);
        p.setPen(inkPen(1.0 * s));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tower);
        p.setPen(inkPen(0.8 * s, 170));
        // Floor lines run from 8 s below each tower's top to just above the ground line.
        for (double y = c.y() + 30 * s - bh + 8 * s; y < c.y() + 26 * s; y += 7 * s)
          p.drawLine(QPointF(x + 3 * s, y), QPointF(x + bw - 3 * s, y));
      }
      // Smoke rising.
      p.setPen(inkPen(2.5 * s, 70));
      QPainterPath smoke(c + QPointF(10 * s, -20 * s));
      smoke.cubicTo(c + QPointF(0, -30 * s), c + QPointF(20 * s, -38 * s),
                    c + QPointF(12 * s, -48 * s));
      p.drawPath(smoke);
      p.setPen(inkPen(1.2 * s));
      p.drawLine(c + QPointF(-52 * s, 30 * s), c + QPointF(52 * s, 30 * s));
      break;
    }
    case Place::Forest: {
      for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 6 - row; ++i) {
          // Each row moves 8 s right and holds one pine fewer than the row above. Later rows are
          // lower, so they are drawn over the earlier ones.
          const double x = c.x() - 42 * s + i * 17 * s + row * 8 * s + rng.range(-3, 3) * s;
          const double y = c.y() - 8 * s + row * 15 * s;
          // Nearer rows are a slightly lighter green.
          const int g = 70 + row * 12;
          drawPine(p, QPointF(x, y + 12 * s), rng.range(28, 38) * s, wash(40, g, 56, 190));
        }
      }
      break;
    }
    case Place::Town: {
      p.setPen(inkPen(0.9 * s, 160));
      p.drawLine(c + QPointF(-60 * s, 34 * s), c + QPointF(60 * s, 32 * s));
      drawHouse(p, c + QPointF(-40 * s, 32 * s), 30 * s, 28 * s, false);
      drawHouse(p, c + QPointF(2 * s, 30 * s), 38 * s, 38 * s, true);
      drawHouse(p, c + QPointF(44 * s, 34 * s), 28 * s, 26 * s, true);
      break;
    }
    case Place::Mountains: {
      drawPeak(p, c + QPointF(-22 * s, 34 * s), 60 * s, 52 * s, true);
      drawPeak(p, c + QPointF(22 * s, 36 * s), 70 * s, 72 * s, true);
      drawPeak(p, c + QPointF(0, 40 * s), 50 * s, 34 * s, false);
      break;
    }
    case Place::Camp: {
      addGlow(p, c + QPointF(14 * s, 22 * s), 30 * s, 18 * s, QColor(255, 120, 40, 120));
      p.setPen(inkPen(1.0 * s));
      for (int i = 0; i < 9; ++i) {
        const double x = c.x() - 44 * s + i * 11 * s;
        // The fence posts lean by a random amount at the top.
        p.drawLine(QPointF(x, c.y() + 30 * s), QPointF(x + rng.range(-2, 2) * s, c.y() + 14 * s));
      }
      p.drawLine(QPointF(c.x() - 46 * s, c.y() + 20 * s), QPointF(c.x() + 46 * s, c.y() + 20 * s));
      QPainterPath tent = poly({c + QPointF(-30 * s, 26 * s), c + QPointF(-10 * s, -8 * s),
                                c + QPointF(10 * s, 26 * s)});
      p.setBrush(wash(60, 120, 118, 190));
      p.drawPath(tent);
      p.setPen(inkPen(1.2 * s));
      p.drawLine(c + QPointF(-10 * s, -8 * s), c + QPointF(-10 * s, -36 * s));
      p.setBrush(wash(190, 50, 36, 210));
      p.drawPath(poly({c + QPointF(-10 * s, -36 * s), c + QPointF(12 * s, -30 * s),
                       c + QPointF(-10 * s, -24 * s)}));
      // The camp fire uses a fixed seed of its own, so it does not consume draws from rng.
      Rng fire(3);
      drawFire(p, fire, c + QPointF(22 * s, 24 * s), 0.35 * s, false);
      break;
    }
    case Place::Cabin: {
      drawPine(p, c + QPointF(-32 * s, 30 * s), 44 * s, wash(40, 80, 56, 190));
      drawPine(p, c + QPointF(34 * s, 28 * s), 52 * s, wash(40, 76, 56, 190));
      p.setPen(inkPen(1.1 * s));
      p.setBrush(wash(130, 80, 50, 190));
      p.drawRect(QRectF(c.x() - 20 * s, c.y() + 6 * s, 40 * s, 24 * s));
      for (double y = c.y() + 10 * s; y < c.y() + 30 * s; y += 5 * s)
        p.drawLine(QPointF(c.x() - 20 * s, y), QPointF(c.x() + 20 * s, y));
      p.setBrush(wash(80, 44, 30, 200));
      p.drawPath(
          poly({c + QPointF(-26 * s, 7 * s), c + QPointF(0, -12 * s), c + QPointF(26 * s, 7 * s)}));
      // The chimney is drawn with the roof's brush. The smoke below starts just above it.
      p.drawRect(QRectF(c.x() + 8 * s, c.y() - 14 * s, 6 * s, 12 * s));
      p.setBrush(wash(255, 190, 90, 230));
      p.drawRect(QRectF(c.x() - 6 * s, c.y() + 13 * s, 9 * s, 8 * s));
      p.setPen(inkPen(2.4 * s, 60));
      p.setBrush(Qt::NoBrush);
      QPainterPath smoke(c + QPointF(11 * s, -16 * s));
      smoke.cubicTo(c + QPointF(4 * s, -26 * s), c + QPointF(18 * s, -32 * s),
                    c + QPointF(10 * s, -44 * s));
      p.drawPath(smoke);
      break;
    }
    case Place::Gate: {
      addGlow(p, c + QPointF(0, 10 * s), 40 * s, 44 * s, QColor(230, 40, 20, 140));
      QPainterPath rock = poly({c + QPointF(-44 * s, 44 * s), c + QPointF(-38 * s, -10 * s),
                                c + QPointF(-30 * s, -30 * s), c + QPointF(-10 * s, -40 * s),
                                c + QPointF(10 * s, -40 * s), c + QPointF(30 * s, -30 * s),
                                c + QPointF(38 * s, -10 * s), c + QPointF(44 * s, 44 * s)});
      QPainterPath arch;
      arch.moveTo(c + QPointF(-20 * s, 44 * s));
      arch.lineTo(c + QPointF(-20 * s, 0));
      arch.quadTo(c + QPointF(0, -34 * s), c + QPointF(20 * s, 0));
      arch.lineTo(c + QPointF(20 * s, 44 * s));
      arch.closeSubpath();
      p.setPen(inkPen(1.3 * s));
      p.setBrush(wash(70, 50, 56, 200));
      // The rock is drawn with the arch cut out, so the fire gradient can fill the opening
      // separately.
      p.drawPath(rock.subtracted(arch));
      QRadialGradient fire(c + QPointF(0, 22 * s), 34 * s);
      fire.setColorAt(0, QColor(255, 200, 90));
      fire.setColorAt(0.5, QColor(220, 50, 20));
      fire.setColorAt(1, QColor(60, 6, 6));
      p.setBrush(fire);
      p.drawPath(arch);
      // Horns on the gate.
      for (int side : {-1, 1}) {
        p.setBrush(wash(230, 220, 196, 230));
        p.drawPath(poly({c + QPointF(side * 22 * s, -36 * s), c + QPointF(side * 40 * s, -50 * s),
                         c + QPointF(side * 30 * s, -30 * s)}));
      }
      break;
    }
    case Place::Unknown1:
    case Place::Unknown2: {
      // Drifting fog in grey washes.
      p.setPen(Qt::NoPen);
      // Nine fog puffs are placed at random. Each is an ellipse 1.5 times wider than tall, fading
      // out at its edge.
      for (int i = 0; i < 9; ++i) {
        const QPointF at = c + QPointF(rng.range(-34, 34) * s, rng.range(-30, 30) * s);
        const double r = rng.range(18, 34) * s;
        QRadialGradient fog(at, r * 1.5);
        fog.setColorAt(0, QColor(96, 88, 92, 80));
        fog.setColorAt(1, QColor(96, 88, 92, 0));
        p.setBrush(fog);
        p.drawEllipse(at, r * 1.5, r);
      }
      p.setPen(inkPen(1.2 * s, 120));
      p.setBrush(Qt::NoBrush);
      for (int i = 0; i < 3; ++i) {
        QPainterPath swirl(c + QPointF(-40 * s, (i - 1) * 22 * s));
        swirl.cubicTo(c + QPointF(-15 * s, (i - 1) * 22 * s - 10 * s),
                      c + QPointF(15 * s, (i - 1) * 22 * s + 10 * s),
                      c + QPointF(40 * s, (i - 1) * 22 * s - 4 * s));
        p.drawPath(swirl);
      }
      const double size = std::min(w, h) * 0.85;
      // The glyph is laid out at the origin and then moved so its bounding box centres on the box.
      QPainterPath q = textPath(QStringLiteral("？"), kaiFont(size, true), QPointF(0, 0));
      const QRectF b = q.boundingRect();
      q.translate(c - b.center());
      // A thick pale stroke first gives the glyph a halo against the fog. The ink outline and dark
      // fill are drawn over it.
      p.setPen(QPen(QColor(246, 232, 200, 200), 3 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPath(q);
      p.setPen(inkPen(1.5 * s));
      p.setBrush(QColor(60, 30, 24, 230));
      p.drawPath(q);
      break;
    }
  }
}

// Which place each picture of the map shows.
struct MapPlace {
  // The name of the layout control whose rectangle frames this place's picture.
  const char* control;
  Place place;
};
// paintMapScene paints each listed place into the rectangle of its control, in this order.
constexpr MapPlace kMapPlaces[] = {
    {"Image4", Place::City},      {"Image6", Place::Forest},   {"Image5", Place::Town},
    {"Image9", Place::Mountains}, {"Image2", Place::Camp},     {"Image8", Place::Cabin},
    {"Image1", Place::Gate},      {"Image3", Place::Unknown1}, {"Image7", Place::Unknown2},
};

// Whether a shape of the map would lie on a control (a place or a caption), with room to spare.
bool onControl(const ScreenLayout& layout, const QRectF& r, double spare) {
  // Every control counts, places and captions alike. Each rectangle is grown by spare on all sides
  // before the overlap test.
  for (const ControlBox& c : layout.controls())
    if (c.rect.adjusted(-spare, -spare, spare, spare).intersects(r)) return true;
  return false;
}

QPointF centreOf(const ScreenLayout& layout, const char* control) {
  return layout.at(control).rect.center();
}

// A dashed road from one place to another, leaving each from the side of its picture that faces
// the other and bending on the way.
void drawRoad(QPainter& p, const ScreenLayout& layout, const char* from, const char* to,
              double bend) {
  const QRectF a = layout.at(from).rect, b = layout.at(to).rect;
  // Picks the edge of r that faces the other box. Horizontal and vertical offsets are compared
  // relative to r's width and height. For example, a 100 by 50 box with an offset of (80, 30)
  // gives 80·50 = 4000 > 30·100 = 3000, so the road leaves from the right edge's midpoint.
  const auto port = [](const QRectF& r, QPointF towards) {
    const QPointF d = towards - r.center();
    if (std::abs(d.x()) * r.height() > std::abs(d.y()) * r.width())
      return QPointF(d.x() > 0 ? r.right() : r.left(), r.center().y());
    return QPointF(r.center().x(), d.y() > 0 ? r.bottom() : r.top());
  };
  const QPointF s = port(a, b.center()), e = port(b, a.center());
  const QPointF along = e - s;
  // side is perpendicular to the road, and bend scales it as a fraction of the road's length. Its
  // sign sets which way the road bows.
  const QPointF side(-along.y() * bend, along.x() * bend);
  QPainterPath road(s);
  // Both control points are shifted the same way, so the road makes one arc rather than an S.
  road.cubicTo(s + along / 3 + side, e - along / 3 + side, e);
  QPen pen(QColor(130, 52, 32, 190), 2.2, Qt::CustomDashLine, Qt::RoundCap);
  // Dashes of 5 and gaps of 3, in units of the pen's width.
  pen.setDashPattern({5, 3});
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(road);
}

}  // namespace

// The picture has three stages. The paper and burnt edges are shaded per pixel, then map features
// are painted. Next, masks built from the layout's controls restore bare paper under places and
// captions, and the place art is painted. Last, ground under captions is lightened so their text
// stays readable.
QImage paintMapScene(const ScreenLayout& layout, int scale) {
  // The picture is a little larger than the window, which shows its top-left part.
  constexpr int kW = 900, kH = 600;
  const double shownW = layout.size().width(), shownH = layout.size().height();
  // Takes the first painted frame as the map sheet, so paintedFrames must return at least one
  // frame for this layout.
  const QRectF sheet = paintedFrames(layout).front().rect;
  // Burnt at the edges of the window, within the room the controls leave on each side.
  const auto room = [](double r) { return std::clamp(r, 8.0, 46.0); };
  const double roomL = room(sheet.left()), roomT = room(sheet.top());
  const double roomR = room(shownW - sheet.right()), roomB = room(shownH - sheet.bottom());
  QImage img = makeImageAt(kW, kH, scale, Qt::black);
  shadeScene(img, [&](double x, double y, Rgb& c) {
    c = paperAt(x, y, 600);
    // edge is 46 times the distance to the nearest window edge as a fraction of that side's room,
    // plus noise. For example, at x = 4 with roomL = 8 it is 46·4.5/8 ≈ 26 before noise. Past the
    // shown window the clamped distance is 0, so those parts go dark.
    const double edge = 46 * std::min({(x + 0.5) / roomL, (y + 0.5) / roomT,
                                       std::max(0.0, shownW - x - 0.5) / roomR,
                                       std::max(0.0, shownH - y - 0.5) / roomB}) +
                        26 * fbm(x / 30.0, y / 30.0, 3, 601);
    // Scorch brown starts where edge drops below 46. Near-black char covers edge below 24 and is
    // complete below 8.
    c = lerp(c, Rgb{120, 70, 36}, smoothstep(46, 20, edge) * 0.7);
    c = lerp(c, Rgb{24, 14, 10}, smoothstep(24, 8, edge));
  });
  // Kept for the calm mask further down, which blends this unpainted paper back under places and
  // captions.
  const QImage bare = img.copy();  // the paper before anything is drawn on it
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Rng rng(602);
  // A faint survey grid.
  p.setPen(QPen(QColor(120, 80, 50, 45), 1));
  // Grid lines stop 20 units short of the picture's edges.
  for (int x = 75; x < kW; x += 75) p.drawLine(x, 20, x, kH - 20);
  for (int y = 75; y < kH; y += 75) p.drawLine(20, y, kW - 20, y);
  // The river runs north to south between the places, under the status line's left end.
  const QPointF gate = centreOf(layout, "Image1"), town = centreOf(layout, "Image5");
  const QPointF city = centreOf(layout, "Image4"), cabin = centreOf(layout, "Image8");
  // The river's x positions lie midway in the gaps between named controls, so it passes between
  // places instead of across them.
  const double upper = (layout.at("Image1").rect.right() + layout.at("Label10").rect.left()) / 2;
  const double middle = (layout.at("Image5").rect.right() + layout.at("Image4").rect.left()) / 2;
  const double lower = (layout.at("Label5").rect.right() + layout.at("Image8").rect.left()) / 2;
  // The river starts above the top edge and ends below the bottom, so neither end shows.
  QPainterPath river(QPointF(upper, -10));
  river.cubicTo(upper + 20, gate.y(), middle - 30, gate.y() + 40, middle,
                (town.y() + city.y()) / 2);
  river.cubicTo(middle + 20, town.y() + 30, lower + 10, cabin.y() - 30, lower, cabin.y() + 20);
  river.cubicTo(lower - 10, kH - 60, lower - 40, kH - 30, lower - 50, kH + 10);
  QPainterPathStroker stroker;
  stroker.setWidth(14);
  stroker.setCapStyle(Qt::RoundCap);
  // The stroker turns the centre line into a 14-unit band. Filling it gives the water, and
  // outlining it gives both banks in ink.
  const QPainterPath water = stroker.createStroke(river);
  p.setPen(Qt::NoPen);
  p.setBrush(wash(70, 110, 120, 120));
  p.drawPath(water);
  p.setPen(inkPen(1.2, 190));
  p.setBrush(Qt::NoBrush);
  p.drawPath(water);
  p.setPen(inkPen(0.7, 110));
  // Short ripple ticks are placed at 29 evenly spaced points along the river's length.
  for (int i = 1; i < 30; ++i) {
    const QPointF at = river.pointAtPercent(i / 30.0);
    p.drawLine(at + QPointF(-3, 0), at + QPointF(3, 1));
  }
  // Roads between the places.
  drawRoad(p, layout, "Image2", "Image4", 0.12);
  drawRoad(p, layout, "Image4", "Image5", -0.15);
  drawRoad(p, layout, "Image4", "Image6", 0.1);
  drawRoad(p, layout, "Image6", "Image9", -0.12);
  drawRoad(p, layout, "Image4", "Image8", 0.18);
  drawRoad(p, layout, "Image1", "Image5", 0.1);
  drawRoad(p, layout, "Image5", "Image7", -0.1);
  // Mountains to the north-east, woods to the west and a crater, wherever no place or caption is.
  for (int i = 0; i < 9; ++i) {
    // Random values are drawn before the overlap test, so a skipped peak uses the same draws as a
    // drawn one and the later shapes do not depend on the layout.
    const QPointF base(620 + i * 30 + rng.range(-6, 6), 100 + (i % 2) * 18);
    const double w = rng.range(36, 56), h = rng.range(34, 60);
    // Every third peak, where i % 3 == 1, has snow.
    if (!onControl(layout, QRectF(base.x() - w / 2, base.y() - h, w, h), 4))
      drawPeak(p, base, w, h, i % 3 == 1);
  }
  for (int i = 0; i < 40; ++i) {
    const QPointF base(rng.range(30, 240), rng.range(150, 560));
    const double h = rng.range(14, 22);
    // Pines also draw their random values before the test, so the stippling further down stays put
    // whichever pines are skipped.
    if (!onControl(layout, QRectF(base.x() - h / 2, base.y() - h, h, h), 3))
      drawPine(p, base, h, wash(50, 86, 60, 150));
  }
  // The candidates are tried in order. The first one clear of every control is drawn and the loop
  // then stops, so there is at most one crater, and none if all candidates are blocked.
  for (const QPointF crater : {QPointF(600, 550), QPointF(820, 250), QPointF(420, 520)}) {
    if (onControl(layout, QRectF(crater - QPointF(62, 42), QSizeF(124, 84)), 4)) continue;
    QRadialGradient g(crater, 50);
    g.setColorAt(0, QColor(120, 40, 20, 110));
    g.setColorAt(0.7, QColor(140, 70, 30, 60));
    g.setColorAt(1, QColor(140, 70, 30, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(crater, 60, 40);
    p.setPen(inkPen(1.0, 160));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(crater, 44, 28);
    // Thirty-six short spokes point outward from the rim, which is 44 by 28.
    for (int i = 0; i < 36; ++i) {
      const double a = i * 2 * std::numbers::pi / 36;
      const QPointF at(crater.x() + std::cos(a) * 44, crater.y() + std::sin(a) * 28);
      p.drawLine(at, at + QPointF(std::cos(a) * 7, std::sin(a) * 5));
    }
    break;
  }
  // Stippled wasteland.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(80, 50, 30, 90));
  // The 700 stipples are always drawn, so they cover the whole sheet and are later cleared only
  // where the calm mask restores bare paper.
  for (int i = 0; i < 700; ++i)
    p.drawEllipse(QPointF(rng.range(30, kW - 30), rng.range(30, kH - 30)), 0.8, 0.8);
  // Compass rose, in the first free corner.
  for (const QPointF cc : {QPointF(kW - 78, kH - 76), QPointF(kW - 78, 150), QPointF(70, 100)}) {
    if (onControl(layout, QRectF(cc - QPointF(40, 64), QSizeF(80, 104)), 4)) continue;
    p.setPen(inkPen(1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(cc, 30, 30);
    p.drawEllipse(cc, 24, 24);
    for (int i = 0; i < 4; ++i) {
      // Angles start at -π/2, so i = 0 points up. That north point is the red one.
      const double a = i * std::numbers::pi / 2 - std::numbers::pi / 2;
      const QPointF tip = cc + QPointF(std::cos(a), std::sin(a)) * 38;
      const QPointF l = cc + QPointF(std::cos(a - 0.5), std::sin(a - 0.5)) * 7;
      const QPointF r = cc + QPointF(std::cos(a + 0.5), std::sin(a + 0.5)) * 7;
      p.setBrush(i == 0 ? QColor(150, 40, 28, 220) : QColor(56, 36, 26, 200));
      p.drawPolygon(QPolygonF{tip, l, cc, r});
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(56, 36, 26, 230));
    const QPainterPath north = textPath(QStringLiteral("北"), kaiFont(20, true), QPointF(0, 0));
    // The glyph's bounding box is centred 50 units above the compass centre, above the north tip
    // at 38.
    p.drawPath(north.translated(cc + QPointF(0, -50) - north.boundingRect().center()));
    break;
  }
  // Fold creases.
  for (int x : {kW / 3, kW * 2 / 3}) {
    p.setPen(QPen(QColor(90, 60, 40, 60), 2));
    p.drawLine(x, 0, x, kH);
    p.setPen(QPen(QColor(255, 240, 210, 50), 1));
    p.drawLine(x + 2, 0, x + 2, kH);
  }
  p.setPen(QPen(QColor(90, 60, 40, 60), 2));
  p.drawLine(0, kH / 2, kW, kH / 2);
  p.setPen(QPen(QColor(255, 240, 210, 50), 1));
  p.drawLine(0, kH / 2 + 2, kW, kH / 2 + 2);
  // The painter must end before the masks and shadePixels read and write pixels directly.
  p.end();

  // Bare paper where the places are drawn and under every caption: nothing of the roads or the
  // river crosses a word, and each place sits on the map itself.
  // (Masks of the picture's own pixels.)
  const int w = img.width(), h = img.height();
  // Both masks hold one weight per device pixel, between 0 and 1. calm brings back the bare paper,
  // and words marks where the ground is later lightened for captions.
  std::vector<float> calm(static_cast<size_t>(w) * h, 0.0f);
  std::vector<float> words(calm.size(), 0.0f);
  const auto shelter = [&](std::vector<float>& mask, QRectF r, double feather, double strength) {
    // The feathered rectangle is converted to device pixels. The loops below clamp it to the
    // image.
    const QRect box =
        atScale(r.adjusted(-feather, -feather, feather, feather).toAlignedRect(), scale);
    for (int py = std::max(0, box.top()); py <= std::min(h - 1, box.bottom()); ++py) {
      for (int px = std::max(0, box.left()); px <= std::min(w - 1, box.right()); ++px) {
        const double x = sceneOf(px, scale), y = sceneOf(py, scale);
        // dx and dy are the distances from the pixel centre to the rectangle, and both are 0
        // inside it.
        const double dx = std::max({r.left() - (x + 0.5), (x + 0.5) - r.right(), 0.0});
        const double dy = std::max({r.top() - (y + 0.5), (y + 0.5) - r.bottom(), 0.0});
        // The weight is full strength inside the rectangle and falls to 0 at feather units
        // outside.
        const double m = strength * smoothstep(feather, 0, std::hypot(dx, dy));
        float& at = mask[static_cast<size_t>(py) * w + px];
        // Taking the maximum means overlapping shelters never add up past their strongest value.
        at = std::max(at, static_cast<float>(m));
      }
    }
  };
  // Only captions whose ground is light raise this target. It stays 0 when none do, and then the
  // final loop changes nothing.
  double lightest = 0;  // the lightest ground any caption needs
  for (const ControlBox& c : layout.controls()) {
    if (c.kind == thl::ControlKind::Label) {
      const Ground ground = groundFor(c.fore, c.points);
      if (ground.light) lightest = std::max(lightest, ground.luminance);
      // calm clears a tight 6-unit margin around a caption. words reaches 14 units, so the
      // lightening fades in more softly.
      shelter(calm, c.rect.adjusted(-3, -2, 3, 2), 6, 1.0);
      shelter(words, c.rect.adjusted(-3, -2, 3, 2), 14, 1.0);
    }
    if (c.kind == thl::ControlKind::Image) {
      const QRectF r = c.rect;
      // A picture's shelter is its rectangle shrunk by 18% on each side, feathered by 30% of its
      // shorter side, at strength 0.9. For example, a 100 by 80 box gives 64 by 51.2 with a
      // 24-unit feather.
      shelter(
          calm,
          r.adjusted(r.width() * 0.18, r.height() * 0.18, -r.width() * 0.18, -r.height() * 0.18),
          std::min(r.width(), r.height()) * 0.3, 0.9);
    }
  }
  shadePixels(img, [&](int px, int py, Rgb& c) {
    const float m = calm[static_cast<size_t>(py) * w + px];
    // This brings back the paper as it was before any painting, burnt edges included, so the grid,
    // roads, river and stipple fade out under the mask.
    if (m > 0) c = lerp(c, Rgb::from(bare.pixel(px, py)), m);
  });
  p.begin(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Place art is painted after the calm pass, so it sits on the restored paper and is not cleared.
  for (const MapPlace& place : kMapPlaces) {
    const QRectF r = layout.at(place.control).rect;
    p.save();
    p.translate(r.topLeft());
    paintPlaceArt(p, place.place, r.width(), r.height());
    p.restore();
  }
  p.end();
  // Darker towards the corners, and stained, but under a caption never too dark for its ink.
  applyVignette(img, 0.35);
  shadePixels(img, [&](int px, int py, Rgb& c) {
    const float m = words[static_cast<size_t>(py) * w + px];
    if (m <= 0) return;
    const Rgb clean = cleanPaperAt(sceneOf(px, scale), sceneOf(py, scale), 600);
    // Each step moves the pixel 25%·m of the way toward unstained paper, for at most eight steps,
    // and stops once it is as light as the lightest caption ground needs. At m = 1, eight steps
    // leave about 10% of the original colour.
    for (int i = 0; i < 8 && luminance(c.toColor()) < lightest; ++i) c = lerp(c, clean, 0.25 * m);
  });
  // Grain comes last, over the place art and the lightened caption ground alike.
  addGrain(img, 0.03, 603);
  return img;
}

}  // namespace art
