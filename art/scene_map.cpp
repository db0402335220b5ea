// The wasteland map on old, scorched paper, and the ink-and-wash pictures of its places.
#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "paint_util.h"
#include "scenes.h"

namespace art {
namespace {

const Rgb kPaper{206, 180, 134};
const QColor kInk(56, 36, 26, 225);

Rgb paperAt(int x, int y, uint32_t seed) {
  const double blotch = fbm(x / 130.0, y / 130.0, 4, seed);
  const double fibre = valueNoise(x / 1.5, y / 6.0, seed + 3);
  Rgb c = kPaper * (0.86 + 0.22 * blotch + 0.05 * fibre);
  // Old tea and water stains with darker rims.
  const double s = fbm(x / 70.0, y / 70.0, 3, seed + 9);
  c = lerp(c, Rgb{150, 110, 70}, smoothstep(0.64, 0.78, s) * 0.35);
  c = c * (1.0 - 0.07 * smoothstep(0.008, 0.0, std::abs(s - 0.64)));
  return c;
}

QImage paperImage(int w, int h, uint32_t seed) {
  QImage img = makeImage(w, h, Qt::black);
  shadePixels(img, [&](int x, int y, Rgb& c) { c = paperAt(x, y, seed); });
  return img;
}

QPen inkPen(double width, int alpha = 225) {
  return QPen(QColor(kInk.red(), kInk.green(), kInk.blue(), alpha), width, Qt::SolidLine,
              Qt::RoundCap, Qt::RoundJoin);
}

QColor wash(int r, int g, int b, int a = 110) {
  return QColor(r, g, b, a);
}

void drawPeak(QPainter& p, QPointF base, double w, double h, bool snow) {
  const QPointF top = base + QPointF(w * 0.08, -h);
  QPainterPath hill = poly({base + QPointF(-w / 2, 0), top, base + QPointF(w / 2, 0)});
  p.setPen(Qt::NoPen);
  p.setBrush(wash(110, 110, 120, 120));
  p.drawPath(hill);
  p.setBrush(wash(60, 50, 60, 90));
  p.drawPath(poly({top, base + QPointF(w / 2, 0), base + QPointF(w * 0.1, 0)}));
  if (snow) {
    p.setBrush(QColor(246, 240, 226, 220));
    p.drawPath(poly({top, top + QPointF(-w * 0.16, h * 0.3), top + QPointF(-w * 0.04, h * 0.24),
                     top + QPointF(w * 0.04, h * 0.34), top + QPointF(w * 0.15, h * 0.28)}));
  }
  p.setPen(inkPen(std::max(0.8, w * 0.02)));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF{base + QPointF(-w / 2, 0), top, base + QPointF(w / 2, 0)});
  // Hatching on the shadow side.
  p.setPen(inkPen(std::max(0.5, w * 0.01), 150));
  for (int i = 1; i < 6; ++i) {
    const double u = i / 6.0;
    const QPointF a = top + (base + QPointF(w / 2, 0) - top) * u;
    p.drawLine(a, a + QPointF(-w * 0.12, h * 0.1));
  }
}

void drawPine(QPainter& p, QPointF base, double h, QColor tone) {
  const double w = h * 0.5;
  QPainterPath tree;
  for (int k = 0; k < 3; ++k) {
    const double y0 = base.y() - h * (0.25 + k * 0.25), y1 = y0 - h * 0.45;
    tree.addPath(poly({{base.x() - w * (0.5 - k * 0.12), y0},
                       {base.x(), y1},
                       {base.x() + w * (0.5 - k * 0.12), y0}}));
  }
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
  p.drawRect(QRectF(base.x() - w * 0.12, base.y() - h * 0.55, w * 0.24, h * 0.55));
}

void paintPlaceArt(QPainter& p, Place place, double w, double h) {
  const QPointF c(w / 2, h / 2);
  const double s = std::min(w, h) / 100.0;
  Rng rng(static_cast<uint64_t>(place) + 40);
  switch (place) {
    case Place::City: {
      addGlow(p, c + QPointF(0, 8 * s), 60 * s, 30 * s, QColor(220, 110, 60, 90));
      for (int i = 0; i < 6; ++i) {
        const double bw = rng.range(10, 18) * s, bh = rng.range(30, 62) * s;
        const double x = c.x() - 48 * s + i * 17 * s;
        const QPainterPath tower = ruinOutline(rng, x, c.y() + 30 * s, bw, bh);
        p.setPen(Qt::NoPen);
        p.setBrush(wash(90, 70, 96, 170));
        p.drawPath(tower);
        p.setPen(inkPen(1.0 * s));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tower);
        p.setPen(inkPen(0.8 * s, 170));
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
          const double x = c.x() - 42 * s + i * 17 * s + row * 8 * s + rng.range(-3, 3) * s;
          const double y = c.y() - 8 * s + row * 15 * s;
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
      QPainterPath q = textPath(QStringLiteral("？"), kaiFont(size, true), QPointF(0, 0));
      const QRectF b = q.boundingRect();
      q.translate(c - b.center());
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

}  // namespace

QImage paintPlace(Place place, int w, int h) {
  const QImage paper = paperImage(w, h, 60 + static_cast<uint32_t>(place));
  QImage img = supersample(w, h, 4, [&](QPainter& p) {
    p.drawImage(QRectF(0, 0, w, h), paper);
    paintPlaceArt(p, place, w, h);
    // The picture fades into the paper at its edges, so it sits well on the map.
    QRadialGradient fade(QPointF(w / 2.0, h / 2.0), std::max(w, h) * 0.62);
    fade.setColorAt(0.72, QColor(206, 180, 134, 0));
    fade.setColorAt(1.0, QColor(196, 168, 122, 220));
    p.fillRect(QRectF(0, 0, w, h), fade);
  });
  addGrain(img, 0.025, 61 + static_cast<uint32_t>(place));
  return img;
}

QImage paintMapBackground() {
  constexpr int kW = 900, kH = 600;
  QImage img = makeImage(kW, kH, Qt::black);
  shadePixels(img, [&](int x, int y, Rgb& c) {
    c = paperAt(x, y, 600);
    // Scorched, ragged edges.
    const double edge =
        std::min({x, y, kW - 1 - x, kH - 1 - y}) + 26 * fbm(x / 30.0, y / 30.0, 3, 601);
    c = lerp(c, Rgb{120, 70, 36}, smoothstep(46, 20, edge) * 0.7);
    c = lerp(c, Rgb{24, 14, 10}, smoothstep(24, 8, edge));
  });
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Rng rng(602);
  // A faint survey grid.
  p.setPen(QPen(QColor(120, 80, 50, 45), 1));
  for (int x = 75; x < kW; x += 75) p.drawLine(x, 20, x, kH - 20);
  for (int y = 75; y < kH; y += 75) p.drawLine(20, y, kW - 20, y);
  // The river.
  QPainterPath river(QPointF(640, -10));
  river.cubicTo(600, 90, 700, 170, 560, 250);
  river.cubicTo(440, 320, 500, 400, 360, 440);
  river.cubicTo(240, 470, 200, 560, 120, 620);
  QPainterPathStroker stroker;
  stroker.setWidth(14);
  stroker.setCapStyle(Qt::RoundCap);
  const QPainterPath water = stroker.createStroke(river);
  p.setPen(Qt::NoPen);
  p.setBrush(wash(70, 110, 120, 120));
  p.drawPath(water);
  p.setPen(inkPen(1.2, 190));
  p.setBrush(Qt::NoBrush);
  p.drawPath(water);
  p.setPen(inkPen(0.7, 110));
  for (int i = 1; i < 30; ++i) {
    const QPointF at = river.pointAtPercent(i / 30.0);
    p.drawLine(at + QPointF(-3, 0), at + QPointF(3, 1));
  }
  // Roads: dashed red-brown ink.
  QPen road(QColor(130, 52, 32, 190), 2.2, Qt::CustomDashLine, Qt::RoundCap);
  road.setDashPattern({5, 3});
  p.setPen(road);
  QPainterPath r1(QPointF(60, 120));
  r1.cubicTo(200, 160, 300, 120, 420, 200);
  r1.cubicTo(520, 270, 640, 320, 840, 300);
  p.drawPath(r1);
  QPainterPath r2(QPointF(420, 200));
  r2.cubicTo(380, 300, 300, 360, 260, 520);
  p.drawPath(r2);
  QPainterPath r3(QPointF(640, 320));
  r3.cubicTo(680, 400, 620, 470, 700, 560);
  p.drawPath(r3);
  // Mountains to the north-east, woods to the west, a crater in the south-east.
  for (int i = 0; i < 7; ++i)
    drawPeak(p, QPointF(700 + i * 28 + rng.range(-6, 6), 120 + (i % 2) * 16), rng.range(36, 56),
             rng.range(34, 60), i % 3 == 1);
  for (int i = 0; i < 26; ++i)
    drawPine(p, QPointF(rng.range(40, 220), rng.range(240, 420)), rng.range(14, 22),
             wash(50, 86, 60, 150));
  QRadialGradient crater(QPointF(760, 440), 50);
  crater.setColorAt(0, QColor(120, 40, 20, 110));
  crater.setColorAt(0.7, QColor(140, 70, 30, 60));
  crater.setColorAt(1, QColor(140, 70, 30, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(crater);
  p.drawEllipse(QPointF(760, 440), 60, 40);
  p.setPen(inkPen(1.0, 160));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(760, 440), 44, 28);
  for (int i = 0; i < 36; ++i) {
    const double a = i * 2 * std::numbers::pi / 36;
    const QPointF at(760 + std::cos(a) * 44, 440 + std::sin(a) * 28);
    p.drawLine(at, at + QPointF(std::cos(a) * 7, std::sin(a) * 5));
  }
  // Stippled wasteland.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(80, 50, 30, 90));
  for (int i = 0; i < 700; ++i)
    p.drawEllipse(QPointF(rng.range(30, 870), rng.range(30, 570)), 0.8, 0.8);
  // Compass rose.
  const QPointF cc(822, 524);
  p.setPen(inkPen(1.2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(cc, 30, 30);
  p.drawEllipse(cc, 24, 24);
  for (int i = 0; i < 4; ++i) {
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
  p.drawPath(north.translated(cc + QPointF(0, -50) - north.boundingRect().center()));
  // Fold creases.
  for (int x : {300, 600}) {
    p.setPen(QPen(QColor(90, 60, 40, 60), 2));
    p.drawLine(x, 0, x, kH);
    p.setPen(QPen(QColor(255, 240, 210, 50), 1));
    p.drawLine(x + 2, 0, x + 2, kH);
  }
  p.setPen(QPen(QColor(90, 60, 40, 60), 2));
  p.drawLine(0, 300, kW, 300);
  p.setPen(QPen(QColor(255, 240, 210, 50), 1));
  p.drawLine(0, 302, kW, 302);
  p.end();
  applyVignette(img, 0.35);
  addGrain(img, 0.03, 603);
  return img;
}

}  // namespace art
