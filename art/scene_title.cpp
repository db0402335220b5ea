// The title screen: a ruined city at dusk, a camp fire, the game's name, and a storm over a
// broken radio tower whose light flickers in the top-right picture.
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <map>
#include <mutex>

#include "layout.h"
#include "paint_util.h"
#include "scenes.h"

namespace art {
namespace {

// Paints the title picture at a given scale from three cached layers: a sky with its per-pixel
// cloud cover, a lightning bolt, and a foreground of ruins, ground and camp fire. titleLayers
// paints these once for each scale. renderTitle copies them and adds storm light, a bolt and a
// tower lamp, all scaled by a storm level from 0 to 1, followed by the title glyphs and
// whole-image effects. The storm light is held to the flicker rectangle by stormMask, so
// paintTitleFlicker can crop that rectangle from a full render and get frames that line up exactly
// with paintTitle.
constexpr int kW = 900, kH = 600;
const QPointF kSun(452, 398);
const QPointF kStormCentre(380 + 232, 64);
const QPointF kTowerBase(742, 276);
const QPointF kTowerTop(752, 40);

// Where the title screen's controls are: the flicker picture at the top right and the welcome
// line along the bottom.
struct TitlePlaces {
  // Scene-unit rectangle from the layout; renderTitle scales it to device pixels with atScale when
  // looping or cropping.
  QRect flicker;
  // Only its top edge is used, to place the dark band that drawCampFire lays along the bottom.
  QRectF welcome;
};

// How much of the storm light reaches a pixel: none outside the flicker picture and fading
// towards its left and bottom edges, so the flicker frames blend into the title picture.
double stormMask(const QRect& flicker, double x, double y) {
  const double fx = x - flicker.left();
  // Only the left and bottom edges cut the mask to zero. The +1 lets fractional scene rows inside
  // the last integer row still count, because QRect::bottom() is top+height-1.
  if (fx < 0 || y > flicker.bottom() + 1) return 0;
  const double h = flicker.height();
  // Rises over the first 120 units from the left edge and falls over the lower part of the height.
  // For a picture 200 high, the fade runs between 110 and 194 units below its top.
  return smoothstep(0, 120, fx) * (1 - smoothstep(h * 0.55, h * 0.97, y - flicker.top()));
}

// Fades a copied layer by the storm mask times strength, with x and y converted from device pixels
// to scene units.
void scaleByMask(QImage& layer, const QRect& flicker, double strength) {
  const int scale = scaleOf(layer);
  for (int y = 0; y < layer.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
    for (int x = 0; x < layer.width(); ++x) {
      const double m = stormMask(flicker, sceneOf(x, scale), sceneOf(y, scale)) * strength;
      const QRgb c = line[x];
      // All four channels are scaled by the same factor, so a premultiplied pixel stays valid and
      // fades evenly to nothing.
      line[x] = qRgba(static_cast<int>(qRed(c) * m), static_cast<int>(qGreen(c) * m),
                      static_cast<int>(qBlue(c) * m), static_cast<int>(qAlpha(c) * m));
    }
  }
}

// Sky colours keyed by height: t=0 at the top of the picture, t=1 at scene y 440 and below.
const Ramp& skyRamp() {
  static const Ramp ramp{{0.00, {16, 12, 40}},  {0.30, {40, 25, 72}},   {0.55, {94, 40, 80}},
                         {0.75, {170, 66, 54}}, {0.90, {228, 118, 56}}, {1.00, {248, 180, 100}}};
  return ramp;
}

// The sky without storm light, and how cloudy each of its pixels is.
QImage paintSky(int scale, std::vector<float>& cloud) {
  QImage sky = makeImageAt(kW, kH, scale, Qt::black);
  // One float per device pixel, row-major with the sky's width. renderTitle indexes it the same
  // way, so it must stay the same size as the sky image.
  cloud.assign(static_cast<size_t>(sky.width()) * sky.height(), 0.0f);
  const Ramp& ramp = skyRamp();
  for (int py = 0; py < sky.height(); ++py) {
    auto* line = reinterpret_cast<QRgb*>(sky.scanLine(py));
    const double y = sceneOf(py, scale);
    // For example, y=220 gives t=0.5, and anything at or below 440 gets the horizon colour.
    const double t = clamp01(y / 440.0);
    for (int px = 0; px < sky.width(); ++px) {
      const double x = sceneOf(px, scale);
      Rgb c = ramp.at(t);
      // Stretching dy by 1.7 flattens the glow vertically. Together with the 150-unit Gaussian
      // width, this gives a wide, low sunset halo.
      const double dx = x - kSun.x(), dy = (y - kSun.y()) * 1.7;
      const double ds = std::sqrt(dx * dx + dy * dy);
      c = screen(c, Rgb{255, 150, 70} * (0.6 * std::exp(-ds * ds / (2 * 150.0 * 150.0))));
      // Long streaks of cloud, dark on top and lit by the low sun underneath.
      const double n = fbm(x / 240.0, y / 46.0 + x / 1100.0, 5, 11);
      // The band is zero at the very top and from about t=0.97 (y≈427) down, so clouds never cover
      // the zenith or the horizon.
      const double band = smoothstep(0.0, 0.16, t) * (1 - smoothstep(0.78, 0.97, t));
      const double a = smoothstep(0.46, 0.66, n) * band;
      const double thick = smoothstep(0.52, 0.8, n);
      const Rgb dark = lerp({24, 16, 42}, {88, 38, 54}, clamp01(t * 1.15));
      const Rgb rim =
          screen(ramp.at(clamp01(t + 0.16)), Rgb{255, 140, 70} * (0.75 * std::exp(-ds / 360)));
      c = lerp(c, lerp(rim, dark, std::pow(thick, 0.55)), a * 0.93);
      // A few stars where the sky is still dark and clear, each a pixel of the screen.
      const int sx = static_cast<int>(std::lround(x)), sy = static_cast<int>(std::lround(y));
      // Stars appear only above t=0.35 (y<154), on about 0.12% of positions, and they fade as t
      // approaches 0.35 or cloud cover rises.
      if (t < 0.35 && hashUnit(sx, sy, 5) < 0.0012) {
        const double s = (1 - a) * (1 - t / 0.35) * hashUnit(sx, sy, 6) * 190;
        c = c + Rgb{s, s, s * 1.1};
      }
      // Cloud opacity saved here makes storm light in renderTitle brighter in cloudy pixels.
      cloud[static_cast<size_t>(py) * sky.width() + px] = static_cast<float>(a);
      line[px] = c.toRgb();
    }
  }
  // The sun disc sinking behind the city.
  QPainter p(&sky);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient disc(kSun, 34);
  disc.setColorAt(0, QColor(255, 236, 190, 250));
  disc.setColorAt(0.8, QColor(255, 186, 110, 230));
  // Alpha 0 at the edge blends the disc softly into the sky glow beneath it.
  disc.setColorAt(1, QColor(255, 150, 80, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(disc);
  p.drawEllipse(kSun, 34, 34);
  // The painter must be ended before sky is handed to makeLayer and later repainted.
  p.end();
  // Faint rays fanning up from the sun through the haze.
  QImage rays = makeLayer(sky);
  QPainter rp(&rays);
  rp.setRenderHint(QPainter::Antialiasing);
  rp.setPen(Qt::NoPen);
  // A fixed seed gives the same rays on every call and at every scale.
  Rng rng(3);
  for (int i = 0; i < 11; ++i) {
    // The angles run from about -3.05 to -0.15 radians. Negative angles point up in Qt's y-down
    // coordinates, so the wedges fan over the upper half.
    const double a = -3.05 + i * 0.29 + rng.range(-0.08, 0.08);
    const double len = rng.range(260, 520), spread = rng.range(0.03, 0.07);
    QPolygonF wedge;
    wedge << kSun << kSun + QPointF(std::cos(a - spread), std::sin(a - spread)) * len
          << kSun + QPointF(std::cos(a + spread), std::sin(a + spread)) * len;
    QRadialGradient fade(kSun, len);
    fade.setColorAt(0, QColor(255, 180, 110, static_cast<int>(rng.range(18, 34))));
    fade.setColorAt(1, QColor(255, 180, 110, 0));
    rp.setBrush(fade);
    rp.drawPolygon(wedge);
  }
  rp.end();
  rays = boxBlur(rays, 10);
  p.begin(&sky);
  // Plus composition adds the blurred rays as light, brightening the sky without darkening it.
  p.setCompositionMode(QPainter::CompositionMode_Plus);
  p.drawImage(0, 0, rays);
  return sky;
}

// Builds a polyline from a to b with segments-1 jittered interior points, ending exactly on a and
// b. Vertical jitter is cut to 30% so the line wanders mostly sideways.
QPainterPath jagged(Rng& rng, QPointF a, QPointF b, int segments, double jitter) {
  QPainterPath path(a);
  for (int i = 1; i < segments; ++i) {
    const double u = static_cast<double>(i) / segments;
    path.lineTo(a + (b - a) * u +
                QPointF(rng.range(-jitter, jitter), rng.range(-jitter, jitter) * 0.3));
  }
  path.lineTo(b);
  return path;
}

// The lightning bolt, before masking.
QImage paintBolt(int scale) {
  QImage layer = makeImageAt(kW, kH, scale);
  // The fixed seed keeps the bolt shape identical across calls and scales. The branches draw from
  // the same generator after the main bolt, so changing the bolt's segment count reshapes them
  // too.
  Rng rng(77);
  QPainterPath bolt = jagged(rng, QPointF(380 + 262, -4), QPointF(380 + 206, 186), 16, 11);
  QPainterPath branches;
  for (int i = 0; i < 3; ++i) {
    const QPointF from = bolt.pointAtPercent(0.2 + 0.22 * i);
    // i=0 and i=2 go left and i=1 goes right, all heading downwards, starting 20%, 42% and 64% of
    // the way along the bolt.
    const QPointF to = from + QPointF((i % 2 ? 1 : -1) * rng.range(30, 60), rng.range(40, 70));
    branches.addPath(jagged(rng, from, to, 7, 7));
  }
  QPainter p(&layer);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(150, 130, 255, 120), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(bolt);
  p.setPen(QPen(QColor(150, 130, 255, 70), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(branches);
  p.end();
  // Blurring the wide, faint strokes turns them into a glow. The sharp cores are added afterwards
  // so they stay crisp.
  layer = boxBlur(layer, 8);
  p.begin(&layer);
  p.setRenderHint(QPainter::Antialiasing);
  // Plus mode adds the cores onto the glow so the centre reaches near-white.
  p.setCompositionMode(QPainter::CompositionMode_Plus);
  p.setPen(QPen(QColor(200, 195, 255, 200), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(bolt);
  p.setPen(QPen(QColor(255, 255, 255, 255), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(bolt);
  p.setPen(QPen(QColor(210, 200, 255, 170), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(branches);
  return layer;
}

// Draws the tapered lattice tower between kTowerBase and kTowerTop in one colour. save/restore
// keep its pens and brushes from leaking into later drawing.
void drawTower(QPainter& p, QColor c) {
  const QPointF lb = kTowerBase + QPointF(-24, 0), rb = kTowerBase + QPointF(24, 0);
  const QPointF lt = kTowerTop + QPointF(-3.5, 0), rt = kTowerTop + QPointF(3.5, 0);
  // u=0 is the base and u=1 the top of each leg; the rungs and the dish are placed by these
  // fractions.
  auto left = [&](double u) { return lb + (lt - lb) * u; };
  auto right = [&](double u) { return rb + (rt - rb) * u; };
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(c, 2.6, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(lb, lt);
  p.drawLine(rb, rt);
  p.setPen(QPen(c, 1.1));
  const int levels = 13;
  for (int k = 0; k < levels; ++k) {
    // The exponent 0.85 makes the gaps shrink upwards: the first rung gap is about 11% of the
    // height and the last about 6.6%.
    const double u0 = std::pow(static_cast<double>(k) / levels, 0.85);
    const double u1 = std::pow(static_cast<double>(k + 1) / levels, 0.85);
    p.drawLine(left(u0), right(u0));
    // Each level draws a rung and two crossed diagonals, forming X bracing between u0 and u1.
    p.drawLine(left(u0), right(u1));
    p.drawLine(right(u0), left(u1));
  }
  // The mast snapped at the top and hangs down.
  p.setPen(QPen(c, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath mast(kTowerTop);
  mast.lineTo(kTowerTop + QPointF(1, -14));
  mast.lineTo(kTowerTop + QPointF(20, -4));
  mast.lineTo(kTowerTop + QPointF(27, 22));
  p.drawPath(mast);
  // A dish, and cables sagging towards the street.
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.save();
  // The dish is built about its own origin, then moved beside the right leg at 55% height and
  // tilted 25 degrees.
  p.translate(right(0.55) + QPointF(6, 0));
  p.rotate(-25);
  QPainterPath dish;
  dish.moveTo(0, -13);
  dish.quadTo(12, 0, 0, 13);
  dish.quadTo(5, 0, 0, -13);
  p.drawPath(dish);
  p.drawRect(QRectF(-6, -1, 7, 2));
  p.restore();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(c, 1.0));
  QPainterPath cable(left(0.8));
  cable.quadTo(QPointF(680, 280), QPointF(628, 290));
  p.drawPath(cable);
  QPainterPath cable2(right(0.74));
  cable2.quadTo(QPointF(850, 210), QPointF(905, 150));
  p.drawPath(cable2);
  p.restore();
}

// The ruin on the left with a dark gateway where the eyes appear (x 112..232, y 248..287).
void drawGateRuin(QPainter& p, Rng& rng) {
  QPolygonF poly;
  poly << QPointF(14, 492) << QPointF(14, 214) << QPointF(38, 205) << QPointF(66, 210)
       << QPointF(94, 199) << QPointF(126, 205) << QPointF(150, 195) << QPointF(178, 202)
       << QPointF(204, 198) << QPointF(222, 213) << QPointF(236, 205) << QPointF(252, 224)
       << QPointF(264, 236) << QPointF(276, 258) << QPointF(289, 272) << QPointF(296, 302)
       << QPointF(306, 334) << QPointF(306, 492);
  QPainterPath body;
  body.addPolygon(poly);
  body.closeSubpath();
  QLinearGradient g(14, 0, 306, 0);
  g.setColorAt(0, QColor(18, 11, 20));
  g.setColorAt(0.7, QColor(32, 19, 27));
  g.setColorAt(1, QColor(62, 32, 30));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawPath(body);

  p.save();
  // Clipping to the wall outline keeps the courses, stains and rim light off the sky.
  p.setClipPath(body);
  // Stone courses and stains.
  for (double y = 214; y < 492; y += 13) {
    p.setPen(QPen(QColor(80, 52, 56, 40), 1));
    p.drawLine(QPointF(14, y), QPointF(306, y));
    // Courses alternate offset 0 and 17 (half the 34 joint spacing), giving a running bond. For
    // example, y=214 gives 16%2=0 and y=227 gives 17%2=1.
    const double off = (static_cast<int>(y) / 13 % 2) * 17;
    for (double x = 14 + off; x < 306; x += 34) p.drawLine(QPointF(x, y), QPointF(x, y + 13));
  }
  for (int i = 0; i < 14; ++i) {
    const double x = rng.range(14, 300);
    QLinearGradient sg(0, 215, 0, 470);
    sg.setColorAt(0, QColor(8, 5, 8, 120));
    sg.setColorAt(1, QColor(8, 5, 8, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sg);
    p.drawRect(QRectF(x, 205, rng.range(3, 12), rng.range(80, 240)));
  }
  // Cracks, a cornice and a hole or two in the old stone.
  p.setPen(QPen(QColor(70, 44, 48, 120), 3));
  p.drawLine(QPointF(14, 236), QPointF(262, 236));
  p.setPen(QPen(QColor(6, 4, 8, 160), 1.5));
  p.drawLine(QPointF(14, 239), QPointF(262, 239));
  for (int i = 0; i < 6; ++i) {
    const QPointF start(rng.range(20, 290), rng.range(205, 470));
    drawCrack(p, rng, start, rng.range(1.2, 2.0), rng.range(30, 80), 1.4, 2, QColor(6, 4, 8, 200),
              QColor(110, 70, 60, 60));
  }
  p.setPen(Qt::NoPen);
  for (const QPointF c : {QPointF(44, 300), QPointF(280, 380), QPointF(40, 420)}) {
    QPolygonF hole;
    for (int k = 0; k < 7; ++k) {
      const double a = k * 0.8976 + rng.range(-0.3, 0.3);
      hole << c + QPointF(std::cos(a) * rng.range(8, 14), std::sin(a) * rng.range(7, 12));
    }
    p.setBrush(QColor(6, 4, 8, 230));
    p.drawPolygon(hole);
  }
  // Warm light from the fire and the sun licking the broken right edge.
  QLinearGradient rim(250, 0, 306, 0);
  rim.setColorAt(0, QColor(255, 120, 50, 0));
  rim.setColorAt(1, QColor(255, 120, 50, 60));
  p.setBrush(rim);
  p.drawRect(QRectF(250, 200, 60, 300));
  p.restore();

  // The gateway: stone arch, pitch dark inside.
  QPainterPath gate;
  gate.moveTo(96, 492);
  gate.lineTo(96, 262);
  // The rectangle is centred at y 262, so the 180-degree start sits exactly where the line ended.
  // The -180 sweep runs clockwise over the top to (252,262).
  gate.arcTo(QRectF(96, 222, 156, 80), 180, -180);
  gate.lineTo(252, 492);
  gate.closeSubpath();
  QRadialGradient dark(QPointF(174, 300), 170);
  dark.setColorAt(0, QColor(3, 2, 5));
  dark.setColorAt(0.7, QColor(6, 4, 8));
  dark.setColorAt(1, QColor(16, 9, 14));
  p.setBrush(dark);
  p.drawPath(gate);
  // Faint fire light on the rubble at the foot of the gateway.
  p.save();
  p.setClipPath(gate);
  QLinearGradient floor(0, 420, 0, 492);
  floor.setColorAt(0, QColor(90, 40, 20, 0));
  floor.setColorAt(1, QColor(90, 40, 20, 70));
  p.setBrush(floor);
  p.drawRect(QRectF(96, 420, 156, 72));
  p.restore();
  // Voussoirs, one of them fallen.
  p.setBrush(Qt::NoBrush);
  // The arch stones follow an ellipse slightly larger than the gateway opening, so they frame it.
  const QRectF arch(90, 216, 168, 92);
  for (int i = 0; i < 11; ++i) {
    // Skipping index 7 leaves the gap of the fallen stone.
    if (i == 7) continue;
    // Each of the 11 stones covers about 16.4 degrees, shortened by 1.2 degrees to leave a mortar
    // gap. drawArc takes sixteenths of a degree, hence the *16.
    const double a0 = 180 - i * 180.0 / 11, span = -180.0 / 11 + 1.2;
    p.setPen(QPen(QColor(58, 36, 40), 10, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(arch, static_cast<int>(a0 * 16), static_cast<int>(span * 16));
    p.setPen(QPen(QColor(110, 60, 48, 90), 1.4, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(arch.adjusted(-5, -5, 5, 5), static_cast<int>(a0 * 16), static_cast<int>(span * 16));
  }
  p.setPen(QPen(QColor(20, 12, 16), 1.6, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 5; ++i) {
    const QPointF a(232 + i * 12, 214 + i * 14);
    p.drawLine(a, a + QPointF(rng.range(4, 14), -rng.range(10, 24)));
  }
  drawRubble(p, rng, QPointF(262, 494), 26, 16, QColor(40, 26, 28));
  drawRubble(p, rng, QPointF(70, 496), 20, 12, QColor(36, 22, 26));
}

// The dark hulk on the right behind the menu words (x 632..753, y 328..505).
void drawRightRuin(QPainter& p, Rng& rng) {
  QPolygonF poly;
  poly << QPointF(548, 500) << QPointF(548, 338) << QPointF(566, 318) << QPointF(580, 322)
       << QPointF(596, 300);
  // The roof steps every 14 units from 610 to 890 and rises slightly towards the right (about 17
  // units over the run). It drops 22 units between x 800 and 860 for a broken section.
  for (double x = 610; x <= 900; x += 14)
    poly << QPointF(x, 286 - (x - 610) * 0.06 + rng.range(-5, 5) + (x > 800 && x < 860 ? 22 : 0));
  poly << QPointF(900, 500);
  QPainterPath body;
  body.addPolygon(poly);
  body.closeSubpath();
  QLinearGradient g(0, 270, 0, 500);
  g.setColorAt(0, QColor(30, 18, 30));
  g.setColorAt(1, QColor(14, 9, 15));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawPath(body);
  p.save();
  p.setClipPath(body);
  // Window holes: dark recesses, a couple of them glowing faintly.
  for (double y = 300; y < 480; y += 36) {
    // Floor slabs show as pale ledges.
    p.setBrush(QColor(70, 44, 52, 60));
    p.drawRect(QRectF(548, y - 6, 360, 3));
    for (double x = 566; x < 900; x += 44) {
      if (rng.chance(0.12)) continue;
      const QRectF win(x + rng.range(-3, 3), y + rng.range(-2, 2), rng.range(16, 26),
                       rng.range(14, 22));
      p.setBrush(QColor(8, 5, 9, 220));
      if (rng.chance(0.18)) {
        QPolygonF hole;
        for (int k = 0; k < 7; ++k) {
          const double a = k * 0.8976 + rng.range(-0.3, 0.3);
          hole << win.center() +
                      QPointF(std::cos(a) * rng.range(12, 22), std::sin(a) * rng.range(10, 18));
        }
        p.drawPolygon(hole);
      } else {
        p.drawRect(win);
      }
      // Only the far right columns and the single column at x 566 can glow, leaving the middle
      // dark behind the menu.
      if ((x > 780 && rng.chance(0.25)) || (x < 610 && rng.chance(0.3))) {
        p.setBrush(QColor(200, 80, 30, 90));
        p.drawRect(win.adjusted(3, 10, -3, 0));
        addGlow(p, win.center(), 24, 16, QColor(255, 110, 40, 40));
      }
    }
  }
  QLinearGradient rim(548, 0, 580, 0);
  rim.setColorAt(0, QColor(255, 120, 60, 55));
  rim.setColorAt(1, QColor(255, 120, 60, 0));
  p.setBrush(rim);
  p.drawRect(QRectF(548, 290, 40, 220));
  p.restore();
  drawRubble(p, rng, QPointF(580, 500), 30, 22, QColor(34, 22, 26));
  drawRubble(p, rng, QPointF(860, 502), 34, 20, QColor(30, 20, 24));
}

// Draws the ground below the horizon into its own device-scale image, pixel by pixel, then paints
// it onto p.
void drawGround(QPainter& p) {
  const int scale = scaleOn(p);
  QImage ground = makeImageAt(kW, kH, scale);
  const Ramp ramp{
      {0.0, {126, 64, 46}}, {0.07, {88, 46, 40}}, {0.3, {46, 28, 30}}, {1.0, {12, 9, 12}}};
  // Rows above scene y 420 stay transparent; the horizon yg lies a few units either side of 447.
  for (int py = 420 * scale; py < ground.height(); ++py) {
    auto* line = reinterpret_cast<QRgb*>(ground.scanLine(py));
    const double y = sceneOf(py, scale);
    for (int px = 0; px < ground.width(); ++px) {
      const double x = sceneOf(px, scale);
      const double yg = 447 + 3 * std::sin(x / 70.0) + 6 * valueNoise(x / 60.0, 0.5, 21);
      // The horizon's edge is a pixel of the picture wide, whatever its scale.
      const double cover = clamp01((y - yg) * scale + 0.5);
      if (cover <= 0) continue;
      // t runs from 0 at the horizon to 1 at the bottom edge and picks the colour from the ramp.
      const double t = clamp01((y - yg) / (kH - yg));
      Rgb c = ramp.at(t);
      const double sheen =
          std::exp(-std::pow((x - kSun.x()) / 130.0, 2)) * std::pow(1 - t, 4) * 0.7;
      c = screen(c, Rgb{220, 110, 50} * sheen);
      const double n = fbm(x / 36.0, y / 8.0, 4, 31);
      c = c * (0.74 + 0.5 * n);
      // An old road running from the horizon towards the right foreground.
      const double d = y - 449.0;
      if (d > 0) {
        // The road starts under the sun and widens as it nears. At the bottom (d=151), its centre
        // is near x 656 and its half-width about 182.
        const double cx = kSun.x() + d * 1.35, half = d * 1.2 + 1;
        const double off = std::abs(x - cx);
        const double road =
            smoothstep(half + 2, half - 2, off) * (0.6 + 0.4 * smoothstep(0.35, 0.6, n));
        c = lerp(c, c * Rgb{150, 150, 175} * 0.8, road);
        // Taking the log of the distance spaces the dashes further apart towards the viewer, as
        // perspective would.
        const double dash = std::fmod(std::log(d + 1) * 7.0, 1.0);
        if (off < 0.7 + d * 0.022 && dash < 0.45)
          c = lerp(c, Rgb{170, 140, 80}, 0.45 * road * (1 - t));
        // Pixels within a narrow band of the road's edge are brightened by 25%, drawing kerb
        // lines.
        if (std::abs(off - half) < 0.6 + d * 0.01) c = c * 1.25;
      }
      const QRgb opaque = c.toRgb();
      // The colour is premultiplied by the cover alpha so the anti-aliased horizon edge composites
      // correctly.
      line[px] = qPremultiply(
          qRgba(qRed(opaque), qGreen(opaque), qBlue(opaque), static_cast<int>(cover * 255)));
    }
  }
  p.drawImage(0, 0, ground);
}

void drawSurvivor(QPainter& p, QPointF at) {
  QPainterPath body;
  body.addEllipse(at + QPointF(4, -16), 9, 14);
  body.addEllipse(at + QPointF(-1, -33), 6.5, 7);
  QPainterPath hood;
  hood.moveTo(at + QPointF(-4, -40));
  hood.quadTo(at + QPointF(6, -44), at + QPointF(8, -30));
  hood.lineTo(at + QPointF(0, -28));
  hood.closeSubpath();
  body.addPath(hood);
  body.addRoundedRect(QRectF(at.x() - 18, at.y() - 10, 24, 9), 4, 4);
  body.addRoundedRect(QRectF(at.x() - 20, at.y() - 3, 10, 4), 2, 2);
  // Merging the overlapping shapes into one outline stops overlapping translucent fills from
  // doubling up.
  body = body.simplified();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 140, 60, 200));
  // A warm copy offset slightly left is drawn first. The dark body covers most of it, leaving a
  // fire-lit rim on the side facing the fire at x 398.
  p.drawPath(body.translated(-1.4, 0.3));
  p.setBrush(QColor(14, 9, 14));
  p.drawPath(body);
  // A pack leaning on a rock behind.
  p.setBrush(QColor(20, 14, 18));
  p.drawRoundedRect(QRectF(at.x() + 14, at.y() - 14, 11, 15), 3, 3);
  p.restore();
}

// Paints back to front, so each call covers the ones before it. rng is shared in a fixed order, so
// adding or moving a call reshapes everything that draws from it afterwards.
void drawForeground(QPainter& p) {
  Rng rng(1234);
  p.setRenderHint(QPainter::Antialiasing);
  drawSkyline(p, rng, -10, 420, 442, 26, 86, QColor(104, 52, 82), 0.0, QColor());
  drawSkyline(p, rng, 420, 490, 444, 10, 34, QColor(110, 56, 84), 0.0, QColor());
  drawSkyline(p, rng, 490, 910, 442, 26, 86, QColor(104, 52, 82), 0.0, QColor());
  QLinearGradient haze(0, 330, 0, 446);
  haze.setColorAt(0, QColor(232, 120, 70, 0));
  haze.setColorAt(1, QColor(232, 120, 70, 80));
  p.fillRect(QRectF(0, 330, kW, 120), haze);
  // The middle row leaves a gap where the sun sets.
  drawSkyline(p, rng, -10, 392, 454, 44, 148, QColor(40, 21, 38), 0.05, QColor(255, 160, 70));
  drawSkyline(p, rng, 508, 910, 454, 44, 148, QColor(40, 21, 38), 0.05, QColor(255, 160, 70));
  drawSkyline(p, rng, 392, 508, 456, 18, 40, QColor(46, 24, 40), 0.0, QColor());
  QLinearGradient haze2(0, 404, 0, 458);
  haze2.setColorAt(0, QColor(210, 96, 60, 0));
  haze2.setColorAt(1, QColor(210, 96, 60, 40));
  p.fillRect(QRectF(0, 404, kW, 56), haze2);
  drawGround(p);

  // A leaning pole with sagging wires, black against the sun.
  const QColor ink(16, 10, 16);
  p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(522, 478), QPointF(506, 318));
  p.setPen(QPen(ink, 3));
  p.drawLine(QPointF(490, 326), QPointF(526, 320));
  p.setPen(QPen(ink, 1.0));
  p.setBrush(Qt::NoBrush);
  for (double dx : {-14.0, 16.0}) {
    QPainterPath w(QPointF(508 + dx, 323));
    w.quadTo(QPointF(560, 372), QPointF(600, 322));
    p.drawPath(w);
    QPainterPath w2(QPointF(508 + dx, 323));
    w2.quadTo(QPointF(420, 380), QPointF(300, 318));
    p.drawPath(w2);
  }

  // Cracked earth, a few cracks still glowing from below.
  Rng crackRng(99);
  for (int i = 0; i < 16; ++i) {
    const QPointF start(crackRng.range(20, 880), crackRng.range(505, 590));
    drawCrack(p, crackRng, start, crackRng.range(0, 6.28), crackRng.range(40, 120),
              crackRng.range(1.2, 2.4), 2, QColor(6, 4, 8, 230), QColor(130, 80, 60, 70));
  }
  for (int i = 0; i < 3; ++i) {
    const QPointF start(crackRng.range(200, 380), crackRng.range(528, 545));
    // Angles stay near 0 or near pi (odd i), so the glowing cracks run roughly left and right near
    // the fire.
    drawCrack(p, crackRng, start, crackRng.range(-0.4, 0.4) + (i % 2) * 3.14,
              crackRng.range(50, 90), 1.0, 1, QColor(190, 50, 20, 110), QColor(255, 110, 40, 30));
  }

  drawRightRuin(p, rng);
  drawTower(p, QColor(12, 8, 14));
  drawGateRuin(p, rng);
}

// The lit parts in front, painted after the texture pass.
void drawCampFire(QPainter& p, const QRectF& welcome) {
  p.setRenderHint(QPainter::Antialiasing);
  Rng fireRng(5);
  drawFire(p, fireRng, QPointF(398, 516), 0.85);
  drawSurvivor(p, QPointF(440, 518));

  // A dark band along the bottom, all the way across, for the scrolling welcome line.
  QLinearGradient band(0, welcome.top() - 20, 0, welcome.top() + 8);
  band.setColorAt(0, QColor(6, 4, 8, 0));
  band.setColorAt(1, QColor(6, 4, 8, 225));
  // The fill starts 12 units above where the gradient begins. Gradient padding keeps that strip
  // fully transparent, so the band fades in without a hard top edge.
  p.fillRect(QRectF(0, welcome.top() - 32, kW, kH - welcome.top() + 32), band);
}

// Paints the three-glyph title in layers: blurred shadow, two halos, dark outline, gradient fill,
// wear and cracks clipped to the glyphs, and an edge highlight.
void paintTitleText(QImage& img) {
  struct Glyph {
    QString ch;
    double x, baseline, size, angle;
  };
  const Glyph glyphs[] = {{QStringLiteral("拓"), 24, 170, 120, -4},
                          {QStringLiteral("荒"), 140, 160, 112, 2},
                          {QStringLiteral("录"), 252, 174, 114, -2}};
  QPainterPath all;
  for (const auto& g : glyphs) {
    QPainterPath glyph = textPath(g.ch, kaiFont(g.size, true), QPointF(0, 0));
    QTransform t;
    // Qt applies the later rotate to points first, so each glyph turns about its own baseline
    // origin before being moved into place.
    t.translate(g.x, g.baseline);
    t.rotate(g.angle);
    all.addPath(t.map(glyph));
  }
  // Merging the glyphs into one outline lets the halos, fill and clip treat the word as a single
  // shape.
  all = all.simplified();

  // Soft drop shadow, then the ember glow.
  {
    QPainter p(&img);
    drawBlurred(p, 8, [&](QPainter& sp) {
      sp.setRenderHint(QPainter::Antialiasing);
      sp.setPen(Qt::NoPen);
      sp.setBrush(QColor(0, 0, 0, 200));
      sp.drawPath(all.translated(6, 7));
    });
  }
  paintHalo(img, all, QColor(255, 96, 24, 255), 30, 0.9);
  paintHalo(img, all, QColor(255, 150, 60, 255), 10, 0.6);

  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 50, 0, 180);
  fill.setColorAt(0.0, QColor(255, 240, 190));
  fill.setColorAt(0.4, QColor(252, 176, 72));
  fill.setColorAt(0.75, QColor(220, 88, 30));
  fill.setColorAt(1.0, QColor(150, 34, 18));
  // The Kai strokes are thin; a pen in the fill colour thickens them like a loaded brush.
  p.setPen(QPen(QColor(48, 10, 6), 7.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(all);
  p.setPen(QPen(QBrush(fill), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPath(all);

  // Dry-brush wear and cracks through the strokes.
  p.setClipPath(all);
  // The specks and cracks use a fixed seed, so the wear pattern is the same on every render.
  Rng rng(42);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 900; ++i) {
    const QPointF at(rng.range(20, 370), rng.range(40, 190));
    p.setBrush(QColor(90, 24, 10, static_cast<int>(rng.range(40, 140))));
    p.drawEllipse(at, rng.range(0.4, 1.6), rng.range(0.3, 0.9));
  }
  for (int i = 0; i < 7; ++i) {
    const QPointF start(rng.range(30, 360), rng.range(60, 170));
    drawCrack(p, rng, start, rng.range(0, 6.28), rng.range(30, 70), 1.8, 1, QColor(50, 10, 6, 230),
              QColor(255, 220, 160, 110));
  }
  // Highlight along the upper edges.
  p.setClipping(false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 250, 220, 90), 1.0));
  p.drawPath(all.translated(-0.8, -1.0));
}

}  // namespace

namespace {
// What every storm level of the title shares, painted once for each scale.
struct TitleLayers {
  std::vector<float> cloud;
  QImage sky, bolt, fg;
};

// Paints the layers for a scale on first use and returns the cached set afterwards. The welcome
// band uses the places from the first call for that scale.
const TitleLayers& titleLayers(const TitlePlaces& at, int scale) {
  struct Entry {
    std::once_flag painted;
    TitleLayers layers;
  };
  static std::mutex mutex;
  // std::map nodes stay put when other scales are inserted, so the pointer taken under the lock
  // remains valid after unlocking.
  static std::map<int, Entry> entries;
  Entry* entry = nullptr;
  {
    const std::lock_guard lock(mutex);
    entry = &entries[scale];
  }
  // The mutex covers only the lookup. call_once lets different scales paint in parallel, while
  // callers for the same scale wait until its painting has finished.
  std::call_once(entry->painted, [&] {
    TitleLayers& l = entry->layers;
    l.sky = paintSky(scale, l.cloud);
    l.bolt = paintBolt(scale);
    l.fg = makeImageAt(kW, kH, scale);
    QPainter p(&l.fg);
    drawForeground(p);
    // The painter is ended so mottle works on an image no painter is using. Painting resumes
    // afterwards for the untextured camp fire.
    p.end();
    mottle(l.fg, 16, 0.4, 55);
    p.begin(&l.fg);
    drawCampFire(p, at.welcome);
  });
  return entry->layers;
}

// Builds one frame: it copies the cached sky, adds storm light and the bolt inside the flicker
// area, then lays on the foreground, the lamp, the title and the whole-image effects.
QImage renderTitle(const TitlePlaces& at, double storm, int scale) {
  const TitleLayers& layers = titleLayers(at, scale);
  QImage img = layers.sky.copy();
  // Storm light in the clouds around the bolt.
  const double r2 = 2 * 190.0 * 190.0;
  const QRect flicker = atScale(at.flicker, scale);
  for (int py = flicker.top(); py <= flicker.bottom(); ++py) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
    const double y = sceneOf(py, scale);
    // x runs to the image's right edge rather than the rectangle's; stormMask decides which of
    // these pixels receive light.
    for (int px = flicker.left(); px < img.width(); ++px) {
      const double x = sceneOf(px, scale);
      const double m = stormMask(at.flicker, x, y);
      if (m <= 0) continue;
      const double dx = x - kStormCentre.x(), dy = (y - kStormCentre.y()) * 1.3;
      const double fall = std::exp(-(dx * dx + dy * dy) / r2);
      // Reads the sky's cloud array. img is a copy of the sky, so its width matches the layout the
      // array was written with.
      const double a = layers.cloud[static_cast<size_t>(py) * img.width() + px];
      // Cloud raises the light: at full storm and mask, a clear pixel at the centre gets 0.25 and
      // a fully cloudy one 1.35, capped to 1.
      const double light = storm * m * fall * (0.25 + 1.1 * a);
      line[px] = screen(Rgb::from(line[px]), Rgb{200, 186, 255} * std::min(1.0, light)).toRgb();
    }
  }
  {
    QImage b = layers.bolt.copy();
    // Below storm 0.05 the bolt is invisible; from about 0.79 up it shows at full strength.
    scaleByMask(b, at.flicker, clamp01((storm - 0.05) * 1.35));
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.drawImage(0, 0, b);
    // The foreground goes over the additive sky and bolt with normal blending, so the ruins hide
    // the storm light behind them.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(0, 0, layers.fg);
    // The warning lamp on the tower, brighter with the storm.
    const double lamp = 0.45 + 0.55 * storm;
    addGlow(p, kTowerTop + QPointF(0, -2), 26, 26,
            QColor(255, 40, 30, static_cast<int>(150 * lamp)));
    addGlow(p, kTowerTop + QPointF(0, -2), 5, 5,
            QColor(255, 200, 180, static_cast<int>(255 * lamp)));
  }
  paintTitleText(img);
  addBloom(img, 0.55, 14, 0.5);
  applyVignette(img, 0.6);
  // Fixed grain seed: frames at different storm levels differ only in storm effects, not in noise.
  addGrain(img, 0.045, 9001);
  return img;
}
}  // namespace

namespace {

TitlePlaces placesOf(const ScreenLayout& title) {
  // Takes the layout entries named "Image2" and "Label5". toRect rounds the flicker rectangle to
  // whole scene units.
  return {title.at("Image2").rect.toRect(), title.at("Label5").rect};
}

}  // namespace

QImage paintTitle(const ScreenLayout& title, double storm, int scale) {
  return renderTitle(placesOf(title), storm, scale);
}

QImage paintTitleFlicker(const ScreenLayout& title, double storm, int scale) {
  const TitlePlaces at = placesOf(title);
  // Crops a full render instead of painting only the area, so each flicker frame matches the full
  // title pixel for pixel at its place.
  return renderTitle(at, storm, scale).copy(atScale(at.flicker, scale));
}

}  // namespace art
