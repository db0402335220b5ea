// The fight picture: a ruined street at night under a red moon, burning barrels, a dying teal
// street lamp and a barricade at the far end.
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "paint_util.h"
#include "scenes.h"

namespace art {
namespace {

// The scene is laid out in these units, kW by kH. makeImageAt builds the image at scale times this
// size, and sceneOf maps device pixels back into these units.
constexpr int kW = 672, kH = 535;
// The horizon runs through the vanishing point at y 258. paintSkyAndStreet shades rows above it as
// sky and rows from it down as street.
const QPointF kVp(336, 258);  // vanishing point of the street
const QPointF kMoon(352, 150);
// Beyond this lateral position the walls drawn by drawStreetSide stand. Pavement is shaded only
// between 1.0 and this value.
constexpr double kWallU = 1.6;  // lateral position of the house fronts (road edge is 1.0)

// Screen point on the ground at lateral position u and screen distance d below the horizon.
QPointF ground(double u, double d) {
  // A one-point perspective on the ground plane: the lateral offset grows in step with the depth
  // below the horizon. For example, ground(1, 100) gives (436, 358) on the road edge, and
  // ground(-1.25, 150) gives (148.5, 408), where the lamp stands.
  return {kVp.x() + u * d, kVp.y() + d};
}

// Shades every pixel directly through scanLine. It therefore needs an image that stores one QRgb
// per pixel, and it must run before any QPainter is opened on the image.
void paintSkyAndStreet(QImage& img) {
  const Ramp sky{{0.0, {5, 4, 12}}, {0.45, {20, 13, 32}}, {0.8, {54, 22, 38}}, {1.0, {92, 34, 36}}};
  const Ramp street{{0.0, {70, 34, 38}}, {0.12, {44, 26, 32}}, {1.0, {20, 16, 22}}};
  const int scale = scaleOf(img);
  for (int py = 0; py < img.height(); ++py) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
    // Each device pixel is converted back to scene units, so the picture has the same layout at
    // every scale and only gains detail.
    const double y = sceneOf(py, scale);
    for (int px = 0; px < img.width(); ++px) {
      const double x = sceneOf(px, scale);
      Rgb c;
      if (y < kVp.y()) {
        // t rises from 0 at the top edge to just under 1 at the horizon. It picks the sky colour
        // from the ramp and also weights the clouds.
        const double t = y / kVp.y();
        c = sky.at(t);
        // The moon's halo falls off exponentially. At 70 units from the centre it adds 0.55 / e,
        // about 0.2, of its red.
        const double dm = std::hypot(x - kMoon.x(), y - kMoon.y());
        c = screen(c, Rgb{200, 60, 40} * (0.55 * std::exp(-dm / 70)));
        // The noise is stretched five times wider than it is tall, so the clouds form horizontal
        // streaks.
        const double n = fbm(x / 150.0, y / 30.0, 4, 71);
        // Clouds appear only where the noise passes 0.5 and fully from 0.72. They are faded out in
        // the top tenth of the sky, where t < 0.1.
        const double a = smoothstep(0.5, 0.72, n) * smoothstep(0.1, 0.5, t);
        c = lerp(c,
                 lerp(Rgb{70, 30, 40}, Rgb{16, 10, 22}, smoothstep(0.55, 0.8, n)) *
                     (0.6 + 0.6 * std::exp(-dm / 120)),
                 a * 0.85);
      } else {
        // d is the depth below the horizon. Because y is at least kVp.y() in this branch, the
        // added 0.5 keeps d at 0.5 or more and the divisions below never hit zero.
        const double d = y - kVp.y() + 0.5;
        // This inverts ground(): u is the lateral position on the road plane, so |u| = 1 is the
        // road edge at every depth.
        const double u = (x - kVp.x()) / d;
        // t reaches 1 at the bottom edge, where d is kH - 258 = 277.
        const double t = clamp01(d / (kH - kVp.y()));
        c = street.at(t);
        // Texture in perspective: stretched along the street.
        const double n = fbm(u * 9, 400.0 / d, 4, 72);
        c = c * (0.78 + 0.42 * n);
        const double au = std::abs(u);
        if (au > 1.0 && au < kWallU) {
          // Pavement slabs.
          c = c * 1.18;
          // Slab joints fall where 600/d crosses a whole number, which gives evenly spaced rows in
          // depth. A second seam runs along |u| = 1.3.
          if (std::fmod(600.0 / d, 1.0) < 0.06 || std::abs(au - 1.3) < 0.01) c = c * 0.7;
        } else if (au <= 1.0) {
          if (std::abs(au - 1.0) < 0.02) c = c * 1.35;  // kerb
          // The centre-line dashes repeat once per unit of 900/d. The lit half, dash < 0.5, gives
          // equal dashes and gaps in depth.
          const double dash = std::fmod(900.0 / d, 1.0);
          if (au < 0.025 && dash < 0.5) c = lerp(c, Rgb{150, 130, 90}, 0.35 * (0.5 + n));
          // Puddles catching the red sky.
          const double pud = smoothstep(0.66, 0.69, fbm(u * 6, 220.0 / d, 3, 73)) * 0.8;
          if (pud > 0) {
            // Wet patches mirror the sky, brightest under the moon.
            const double ry = kVp.y() - d * 0.6;
            Rgb refl = sky.at(clamp01(ry / kVp.y())) * 0.9;
            refl =
                screen(refl, Rgb{230, 80, 60} * (0.7 * std::exp(-std::abs(x - kMoon.x()) / 18.0)));
            c = lerp(c, refl, pud * 0.85);
          }
          // Cracks are the thin contour where a separate noise field is within 0.005 of 0.5.
          if (std::abs(fbm(u * 5, 250.0 / d, 3, 74) - 0.5) < 0.005) c = c * 0.6;
        }
        // Mist lying over the far end of the street.
        c = lerp(c, Rgb{96, 44, 50}, std::exp(-d / 22) * 0.7);
      }
      line[px] = c.toRgb();
    }
  }
}

// The gradient centre is offset up and to the left, so the disc looks lit from there. The crater
// blotches come from a fixed seed, 8, and look the same on every call.
void drawMoon(QPainter& p) {
  addGlow(p, kMoon, 90, 90, QColor(220, 60, 40, 70));
  QRadialGradient g(kMoon + QPointF(-6, -6), 30);
  g.setColorAt(0, QColor(236, 120, 90));
  g.setColorAt(1, QColor(170, 46, 36));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(kMoon, 24, 24);
  Rng rng(8);
  for (int i = 0; i < 6; ++i) {
    p.setBrush(QColor(120, 30, 28, 90));
    p.drawEllipse(kMoon + QPointF(rng.range(-14, 12), rng.range(-14, 12)), rng.range(3, 7),
                  rng.range(3, 6));
  }
}

// The house fronts along one side of the street, with broken tops and windows in perspective.
void drawStreetSide(QPainter& p, Rng& rng, double side) {
  // Houses are laid from the near depth toward the far one until a house reaches dFar.
  const double dNear = 260, dFar = 52;
  double d0 = dNear;
  while (d0 > dFar) {
    // Each house covers a random step in inverse depth, which is uniform along the street in
    // perspective. For example, from d0 = 260 (1/d ≈ 0.00385) a step of 0.004 gives d1 ≈ 127. The
    // clamp to dFar ends the loop.
    const double d1 = std::max(dFar, 1.0 / (1.0 / d0 + rng.range(0.0025, 0.006)));
    const double hr = rng.range(1.6, 3.2);  // height relative to distance
    auto base = [&](double d) { return ground(side * kWallU, d); };
    // Roof height is hr times the depth, so a house keeps the same height-to-width ratio whatever
    // its distance.
    auto top = [&](double d) { return QPointF(kVp.x() + side * kWallU * d, kVp.y() - hr * d); };
    QPolygonF wall;
    wall << base(d0) << top(d0);
    const int steps = 10;
    const double bite = rng.range(0.2, 0.8), biteDepth = rng.range(0.1, 0.45);
    for (int i = 1; i < steps; ++i) {
      const double u = static_cast<double>(i) / steps;
      // Roofline points are interpolated in 1/d, so they are spaced evenly along the wall in depth
      // rather than on screen.
      const double d = 1.0 / mix(1.0 / d0, 1.0 / d1, u);
      QPointF pt = top(d);
      // The bite is a triangular notch centred at the fraction bite of the wall's length, about
      // 0.29 wide on each side. At its deepest it drops the roof by biteDepth of the house's
      // height.
      const double drop = std::max(0.0, 1 - std::abs(u - bite) * 3.5) * biteDepth * hr * d;
      pt.ry() += drop + rng.range(-2, 2);
      wall << pt;
    }
    wall << top(d1) << base(d1);
    // Darker near the viewer, fading into the red mist far away.
    const double shade = rng.range(0.8, 1.2);
    const Rgb body = Rgb{40, 26, 38} * shade;
    // The farther edge, d1, is blended more toward the mist colour. At d = 60 the body colour
    // keeps about 63% of its weight.
    const Rgb fogged = lerp(body, Rgb{100, 46, 52}, std::exp(-d1 / 60.0));
    QLinearGradient g(base(d0), base(d1));
    g.setColorAt(0, lerp(body, Rgb{100, 46, 52}, std::exp(-d0 / 60.0)).toColor());
    g.setColorAt(1, fogged.toColor());
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPolygon(wall);
    // A second pass overlays the same polygon with a vertical gradient: a faint reddish sky
    // reflection at the top, clear in the middle and darker toward the foot.
    QLinearGradient sky(0, kVp.y() - hr * d0, 0, kVp.y() + d0);
    sky.setColorAt(0, QColor(120, 60, 80, 50));
    sky.setColorAt(0.5, QColor(0, 0, 0, 0));
    sky.setColorAt(1, QColor(0, 0, 0, 90));
    p.setBrush(sky);
    p.drawPolygon(wall);
    // Windows: a grid in the plane of the wall.
    QPainterPath clip;
    clip.addPolygon(wall);
    // The clip keeps windows and the corner edge inside this wall. restore() at the end removes
    // the clip and the pen.
    p.save();
    p.setClipPath(clip);
    const int cols = 2 + rng.below(3);
    // hr is between 1.6 and 3.2, so a house has between 3 and 7 floors.
    const double floors = std::floor(hr * 2.2);
    for (int c = 0; c < cols; ++c) {
      const double ua = (c + 0.25) / cols, ub = (c + 0.7) / cols;
      const double da = 1.0 / mix(1.0 / d0, 1.0 / d1, ua), db = 1.0 / mix(1.0 / d0, 1.0 / d1, ub);
      for (int f = 0; f < floors; ++f) {
        // Each window spans 0.35 to 0.8 of a floor's band, so a gap of wall remains between
        // floors.
        const double h0 = (f + 0.35) / (floors + 0.4) * hr, h1 = (f + 0.8) / (floors + 0.4) * hr;
        QPolygonF win;
        win << QPointF(kVp.x() + side * kWallU * da, kVp.y() - h0 * da)
            << QPointF(kVp.x() + side * kWallU * da, kVp.y() - h1 * da)
            << QPointF(kVp.x() + side * kWallU * db, kVp.y() - h1 * db)
            << QPointF(kVp.x() + side * kWallU * db, kVp.y() - h0 * db);
        // 6% of windows are lit with a fire glow, and 85% of the rest are dark with a sill. The
        // remaining windows draw nothing. Every chance() call draws from the shared rng, so
        // changing these rules shifts all later random shapes.
        if (rng.chance(0.06)) {
          p.setBrush(QColor(230, 110, 40, 170));
          p.drawPolygon(win);
          addGlow(p, win.boundingRect().center(), 20, 16, QColor(255, 100, 40, 50));
        } else if (rng.chance(0.85)) {
          p.setBrush(QColor(8, 5, 10, 220));
          p.drawPolygon(win);
          // Sill catching a little light.
          p.setPen(QPen(QColor(110, 60, 60, 70), 1.0));
          p.drawLine(win[0], win[3]);
          p.setPen(Qt::NoPen);
        }
      }
    }
    // The vertical edge where one house meets the next.
    p.setPen(QPen(QColor(60, 36, 44, 160), 1.2));
    p.drawLine(base(d1), top(d1));
    p.restore();
    // The next house starts where this one ended, so the fronts form an unbroken row.
    d0 = d1;
  }
}

void drawLamp(QPainter& p, QPointF base, double h) {
  const QColor ink(10, 8, 12);
  // The head hangs 14 units to the right of the pole's top. The arm curves over to it from 10
  // units below the top.
  const QPointF head = base + QPointF(14, -h);
  p.setPen(QPen(ink, 3.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(base, base + QPointF(0, -h + 10));
  QPainterPath arm(base + QPointF(0, -h + 10));
  arm.quadTo(base + QPointF(2, -h - 2), head);
  p.setBrush(Qt::NoBrush);
  p.drawPath(arm);
  // A cone of cold light on the wet street.
  QPolygonF cone;
  // The cone is a triangle from the head to the ground line at the pole's base. It is wider on the
  // right, at +70, than on the left, at -60.
  cone << head << head + QPointF(-60, h) << head + QPointF(70, h);
  QLinearGradient lg(head, head + QPointF(0, h));
  lg.setColorAt(0, QColor(90, 200, 190, 70));
  lg.setColorAt(1, QColor(90, 200, 190, 0));
  p.save();
  // Plus mode adds the teal to what lies beneath, so the cone brightens the street instead of
  // covering it.
  p.setCompositionMode(QPainter::CompositionMode_Plus);
  p.setPen(Qt::NoPen);
  p.setBrush(lg);
  p.drawPolygon(cone);
  p.restore();
  // A flat glow at the foot of the cone forms the pool of light on the ground. The smaller,
  // stronger glow marks the lamp head itself.
  addGlow(p, head + QPointF(4, h - 4), 70, 14, QColor(90, 200, 190, 60));
  addGlow(p, head + QPointF(0, 2), 22, 22, QColor(120, 230, 220, 140));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(QRectF(head.x() - 8, head.y() - 3, 16, 6), 2, 2);
  p.setBrush(QColor(210, 255, 250));
  p.drawEllipse(head + QPointF(0, 3), 4.5, 2);
}

// Every size is a multiple of s, so one barrel can be drawn at any depth. The wide glow lies
// around the upper body and the flat one on the ground.
void drawBarrel(QPainter& p, Rng& rng, QPointF base, double s) {
  addGlow(p, base + QPointF(0, -30 * s), 110 * s, 110 * s, QColor(255, 110, 40, 60));
  addGlow(p, base + QPointF(0, -2 * s), 90 * s, 22 * s, QColor(255, 110, 40, 80));
  p.setPen(Qt::NoPen);
  QLinearGradient g(base.x() - 9 * s, 0, base.x() + 9 * s, 0);
  g.setColorAt(0, QColor(40, 18, 14));
  g.setColorAt(0.4, QColor(120, 50, 28));
  g.setColorAt(1, QColor(30, 14, 12));
  p.setBrush(g);
  p.drawRect(QRectF(base.x() - 9 * s, base.y() - 24 * s, 18 * s, 24 * s));
  p.setBrush(QColor(20, 10, 10));
  p.drawRect(QRectF(base.x() - 9 * s, base.y() - 17 * s, 18 * s, 1.5 * s));
  p.drawRect(QRectF(base.x() - 9 * s, base.y() - 8 * s, 18 * s, 1.5 * s));
  p.setBrush(QColor(255, 150, 60));
  p.drawEllipse(base + QPointF(0, -24 * s), 9 * s, 2.4 * s);
  // The flames start at the rim ellipse at -24 s and are drawn last, so they cover the rim.
  drawFire(p, rng, base + QPointF(0, -23 * s), 0.55 * s, false);
}

void drawCarWreck(QPainter& p, QPointF base, double w) {
  // The wreck's height is 0.55 of its width. The outline steps up from the sides to a roof
  // spanning -0.28 w to 0.3 w.
  const double h = w * 0.55;
  QPainterPath car;
  car.moveTo(base + QPointF(-w / 2, 0));
  car.lineTo(base + QPointF(-w / 2, -h * 0.55));
  car.lineTo(base + QPointF(-w * 0.36, -h * 0.62));
  car.lineTo(base + QPointF(-w * 0.28, -h));
  car.lineTo(base + QPointF(w * 0.3, -h * 0.96));
  car.lineTo(base + QPointF(w * 0.38, -h * 0.6));
  car.lineTo(base + QPointF(w / 2, -h * 0.52));
  car.lineTo(base + QPointF(w / 2, 0));
  car.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(22, 14, 18));
  p.drawPath(car);
  // Burnt-out rear window and tail lights.
  QPolygonF window;
  window << base + QPointF(-w * 0.24, -h * 0.92) << base + QPointF(w * 0.26, -h * 0.9)
         << base + QPointF(w * 0.32, -h * 0.64) << base + QPointF(-w * 0.31, -h * 0.66);
  p.setBrush(QColor(6, 4, 8));
  p.drawPolygon(window);
  p.setBrush(QColor(120, 20, 20));
  p.drawRect(QRectF(base.x() - w * 0.46, base.y() - h * 0.48, w * 0.12, h * 0.08));
  p.drawRect(QRectF(base.x() + w * 0.34, base.y() - h * 0.48, w * 0.12, h * 0.08));
  p.setBrush(QColor(10, 8, 10));
  p.drawRect(QRectF(base.x() - w * 0.46, base.y() - h * 0.06, w * 0.16, h * 0.14));
  p.drawRect(QRectF(base.x() + w * 0.3, base.y() - h * 0.06, w * 0.16, h * 0.14));
  p.setPen(QPen(QColor(150, 70, 50, 120), 1.2));
  // A faint reddish line along the roof edge catches the fire light.
  p.drawLine(base + QPointF(-w * 0.28, -h), base + QPointF(w * 0.3, -h * 0.96));
}

void drawBarricade(QPainter& p, Rng& rng) {
  // The barricade stands near the far end at depth 56. It spans lateral positions -1.5 to 1.5,
  // inside the house fronts at 1.6.
  const double d = 56;
  const QPointF l = ground(-1.5, d), r = ground(1.5, d);
  p.setPen(Qt::NoPen);
  // The spacing, height, shade and tilt of each plank come from rng, so the barricade changes with
  // any earlier draw from the same generator.
  for (double x = l.x(); x < r.x(); x += rng.range(6, 14)) {
    const double h = rng.range(10, 30);
    p.setBrush(QColor(static_cast<int>(rng.range(20, 40)), 14, 20));
    p.save();
    // Each plank is rotated about its own foot on the barricade's ground line.
    p.translate(x, l.y());
    p.rotate(rng.range(-20, 20));
    p.drawRect(QRectF(-5, -h, rng.range(8, 18), h));
    p.restore();
  }
  // Barbed wire along the top.
  p.setPen(QPen(QColor(20, 12, 18), 1.0));
  p.setBrush(Qt::NoBrush);
  // The wire loops sit 30 units up, the height of the tallest planks.
  for (double x = l.x(); x < r.x(); x += 9) p.drawEllipse(QPointF(x, l.y() - 30), 5.5, 4);
}

void drawWires(QPainter& p) {
  p.setPen(QPen(QColor(8, 6, 10), 1.3));
  p.setBrush(Qt::NoBrush);
  const double hs[] = {-120, 40};
  for (double hy : hs) {
    // Each wire runs from just beyond the left edge to just beyond the right. Its control point is
    // at the vanishing point's x, so it sags in the middle.
    QPainterPath w(QPointF(-10, hy + 190));
    w.quadTo(QPointF(336, hy + 250), QPointF(682, hy + 180));
    p.drawPath(w);
  }
}

}  // namespace

QImage paintCombatBackground(int scale) {
  // Drawing happens in two painter passes around mottle(), so the lamp, wreck, barrels and rubble
  // of the second pass are not mottled.
  QImage img = makeImageAt(kW, kH, scale, Qt::black);
  paintSkyAndStreet(img);
  // This generator is shared, in order, by the skyline, barricade, both street sides and the
  // rubble. Any change to the number of draws in an earlier call reshapes everything after it.
  Rng rng(404);
  {
    // The painter lives in a block, so it is destroyed before mottle() works on the pixels.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawMoon(p);
    drawSkyline(p, rng, 200, 472, 266, 20, 70, QColor(70, 32, 46), 0.03, QColor(255, 130, 60));
    QLinearGradient fog(0, 190, 0, 300);
    fog.setColorAt(0, QColor(100, 44, 50, 0));
    fog.setColorAt(0.7, QColor(100, 44, 50, 120));
    fog.setColorAt(1, QColor(100, 44, 50, 0));
    // The fog band covers y 190 to 300 and is densest at 0.7 of it, y 267, just below the horizon.
    p.fillRect(QRectF(0, 190, kW, 110), fog);
    // The barricade is drawn before the house fronts, so the walls cover its ends.
    drawBarricade(p, rng);
    drawStreetSide(p, rng, -1);
    drawStreetSide(p, rng, 1);
    drawWires(p);
  }
  mottle(img, 12, 0.3, 404);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawLamp(p, ground(-1.25, 150), 150);
    drawCarWreck(p, ground(-0.72, 200) + QPointF(0, 6), 96);
    // The flames use their own seed, so they do not depend on the shared rng or move when it
    // changes.
    Rng fire(17);
    drawBarrel(p, fire, ground(1.3, 95), 1.0);
    // The second barrel is farther away, at depth 62, and is scaled down to 0.65.
    drawBarrel(p, fire, ground(-1.3, 62), 0.65);
    drawRubble(p, rng, ground(1.2, 250), 30, 18, QColor(40, 26, 30));
    drawRubble(p, rng, ground(-0.2, 236), 16, 8, QColor(36, 24, 28));
    drawRubble(p, rng, ground(0.7, 120), 10, 8, QColor(40, 26, 30));
    // Keep the top dark for the goal text (x 72..497, y 0..49).
    QLinearGradient top(0, 0, 0, 90);
    top.setColorAt(0, QColor(0, 0, 0, 210));
    top.setColorAt(1, QColor(0, 0, 0, 0));
    // The black fades from alpha 210 at the top edge to nothing at y 90, which covers the 0 to 49
    // band the comment above names.
    p.fillRect(QRectF(0, 0, kW, 90), top);
  }
  // Bloom, vignette and grain work on the finished pixels. Grain is added last, so it lies on top
  // of everything.
  addBloom(img, 0.5, 12, 0.5);
  applyVignette(img, 0.7);
  addGrain(img, 0.045, 404);
  return img;
}

}  // namespace art
