// The camp hub background, the character screen and the night's rest.
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "paint_util.h"
#include "scenes.h"

namespace art {
namespace {

constexpr int kW = 900, kH = 600;

// Dusk sky with streaks of cloud, down to the horizon line.
void paintDuskSky(QImage& img, double horizon, uint32_t seed, const Ramp& ramp) {
  shadePixels(img, [&](int x, int y, Rgb& c) {
    const double t = clamp01(y / horizon);
    c = ramp.at(t);
    const double n = fbm(x / 220.0, y / 40.0 + x / 1400.0, 5, seed);
    const double a =
        smoothstep(0.5, 0.7, n) * smoothstep(0.05, 0.3, t) * (1 - smoothstep(0.8, 1.0, t));
    c = lerp(c, lerp(ramp.at(clamp01(t + 0.2)) * 1.1, Rgb{24, 16, 36}, smoothstep(0.55, 0.8, n)),
             a * 0.85);
    if (t < 0.4 && hashUnit(x, y, seed + 1) < 0.0015) {
      const double s = (1 - a) * hashUnit(x, y, seed + 2) * 170;
      c = c + Rgb{s, s, s};
    }
  });
}

// A fence of scrap: corrugated sheets, planks and posts.
void drawScrapWall(QPainter& p, Rng& rng, double x0, double x1, double baseY, double height) {
  double x = x0;
  while (x < x1) {
    const double w = rng.range(26, 60), h = height * rng.range(0.7, 1.1);
    const Rgb base = lerp(Rgb{70, 40, 36}, Rgb{112, 56, 34}, rng.uniform()) * rng.range(0.5, 0.8);
    p.save();
    p.translate(x, baseY);
    p.rotate(rng.range(-4, 4));
    QLinearGradient g(0, 0, w, 0);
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
      p.drawRect(QRectF(rng.range(0, w - 4), -h + rng.range(0, 10), rng.range(2, 5),
                        h * rng.range(0.3, 0.8)));
    }
    p.restore();
    if (rng.chance(0.4)) {
      p.setPen(QPen(QColor(30, 20, 18), rng.range(4, 7)));
      p.drawLine(QPointF(x + w - 2, baseY),
                 QPointF(x + w - 2 + rng.range(-3, 3), baseY - height * 1.2));
    }
    x += w * rng.range(0.75, 0.95);
  }
  // Barbed wire along the top.
  p.setPen(QPen(QColor(22, 16, 18), 1.2));
  p.setBrush(Qt::NoBrush);
  for (double wx = x0; wx < x1; wx += 11) p.drawEllipse(QPointF(wx, baseY - height - 4), 6.5, 4.5);
}

void drawTent(QPainter& p, QPointF base, double w, double h, QColor cloth, double lightFromRight) {
  const QPointF apex = base + QPointF(0, -h);
  const QPointF left = base + QPointF(-w / 2, 0), right = base + QPointF(w / 2, 0);
  const QPointF back = apex + QPointF(w * 0.32, -h * 0.05);
  p.setPen(Qt::NoPen);
  // Far panel, lit or shadowed.
  p.setBrush(cloth.darker(lightFromRight > 0 ? 110 : 190));
  p.drawPolygon(QPolygonF{apex, back, right + QPointF(w * 0.3, -2), right});
  p.setBrush(cloth.darker(lightFromRight > 0 ? 170 : 120));
  p.drawPolygon(QPolygonF{apex, left, right});
  // Dark door flap.
  p.setBrush(QColor(14, 10, 14));
  p.drawPolygon(QPolygonF{apex + QPointF(0, h * 0.25), base + QPointF(-w * 0.16, 0),
                          base + QPointF(w * 0.12, 0)});
  p.setPen(QPen(QColor(20, 14, 16), 1.5));
  p.drawLine(apex, apex + QPointF(0, -8));
  p.drawLine(left, left + QPointF(-12, 4));
  p.drawLine(right + QPointF(w * 0.3, -2), right + QPointF(w * 0.3 + 12, 4));
}

void drawStringLights(QPainter& p, QPointF a, QPointF b, double sag, int bulbs) {
  QPainterPath wire(a);
  const QPointF mid = (a + b) / 2 + QPointF(0, sag * 2);
  wire.quadTo(mid, b);
  p.setPen(QPen(QColor(16, 12, 14), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(wire);
  for (int i = 1; i < bulbs; ++i) {
    const QPointF at = wire.pointAtPercent(static_cast<double>(i) / bulbs) + QPointF(0, 3);
    addGlow(p, at, 14, 14, QColor(255, 170, 80, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 150));
    p.drawEllipse(at, 1.8, 2.4);
  }
}

void drawWatchtower(QPainter& p, QPointF base) {
  const QColor wood(34, 22, 20);
  p.setPen(QPen(wood, 5));
  p.drawLine(base + QPointF(-26, 0), base + QPointF(-16, -190));
  p.drawLine(base + QPointF(26, 0), base + QPointF(16, -190));
  p.setPen(QPen(wood, 2.2));
  for (int i = 0; i < 4; ++i) {
    const double y0 = -i * 45.0, y1 = -(i + 1) * 45.0;
    p.drawLine(base + QPointF(-26 + i * 2.5, y0), base + QPointF(16 + (3 - i) * 2.5, y1));
    p.drawLine(base + QPointF(26 - i * 2.5, y0), base + QPointF(-16 - (3 - i) * 2.5, y1));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(wood);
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

}  // namespace

QImage paintCampBackground() {
  QImage img = makeImage(kW, kH, Qt::black);
  const Ramp sky{
      {0.0, {10, 9, 28}}, {0.4, {36, 24, 62}}, {0.75, {104, 44, 62}}, {1.0, {196, 96, 60}}};
  paintDuskSky(img, 330, 808, sky);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(909);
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
  mottle(img, 14, 0.35, 808);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng fire(31);
    drawFire(p, fire, QPointF(420, 566), 1.1);
    // Calm, dark areas for the interface: the panel (x 24..641, y 64..537) ...
    QImage shade = makeImage(kW, kH);
    {
      QPainter sp(&shade);
      sp.setRenderHint(QPainter::Antialiasing);
      sp.setPen(Qt::NoPen);
      sp.setBrush(QColor(8, 6, 12, 190));
      sp.drawRoundedRect(QRectF(30, 70, 605, 461), 10, 10);
      sp.setBrush(QColor(4, 3, 8, 200));
      sp.drawRect(QRectF(0, 0, kW, 40));
    }
    p.drawImage(0, 0, boxBlur(shade, 24));
    // ... and a board of dark planks for the menu words (x 656..857, y 104..509).
    const QRectF board(650, 92, 214, 428);
    p.setPen(QPen(QColor(40, 28, 22), 2.5));
    p.drawLine(QPointF(676, 40), board.topLeft() + QPointF(26, 0));
    p.drawLine(QPointF(838, 40), board.topRight() + QPointF(-26, 0));
    QImage shadow = makeImage(kW, kH);
    {
      QPainter sp(&shadow);
      sp.fillRect(board.translated(6, 8), QColor(0, 0, 0, 190));
    }
    p.drawImage(0, 0, boxBlur(shadow, 14));
    Rng rng(77);
    for (double y = board.top(); y < board.bottom() - 1; y += 61) {
      const QRectF plank(board.left(), y, board.width(), std::min(60.0, board.bottom() - y));
      QLinearGradient g(plank.topLeft(), plank.bottomLeft());
      const int k = static_cast<int>(rng.range(-4, 5));
      g.setColorAt(0, QColor(44 + k, 30 + k, 24 + k));
      g.setColorAt(1, QColor(26 + k, 18 + k, 15 + k));
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawRect(plank);
      p.setPen(QPen(QColor(70, 48, 36, 80), 1));
      for (int i = 0; i < 4; ++i) {
        const double gy = plank.top() + rng.range(8, 52);
        QPainterPath grain(QPointF(plank.left(), gy));
        grain.cubicTo(QPointF(plank.left() + 70, gy + rng.range(-4, 4)),
                      QPointF(plank.left() + 140, gy + rng.range(-4, 4)),
                      QPointF(plank.right(), gy + rng.range(-3, 3)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(grain);
      }
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(120, 100, 90));
      p.drawEllipse(QPointF(plank.left() + 9, plank.center().y()), 2, 2);
      p.drawEllipse(QPointF(plank.right() - 9, plank.center().y()), 2, 2);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(140, 80, 50, 90), 1.2));
    p.drawRect(board.adjusted(0.5, 0.5, -0.5, -0.5));
  }
  addBloom(img, 0.6, 10, 0.45);
  applyVignette(img, 0.55);
  addGrain(img, 0.04, 808);
  return img;
}

QImage paintPlayerBackground() {
  QImage img = makeImage(kW, kH, Qt::black);
  const QRectF leather(46, 46, kW - 92, kH - 92);
  // Brushed, rusting metal with worn pebbled leather set into it.
  shadePixels(img, [&](int x, int y, Rgb& c) {
    const bool inLeather = leather.contains(x, y);
    if (inLeather) {
      const double n = fbm(x / 3.0, y / 3.0, 2, 11);
      const double big = fbm(x / 90.0, y / 90.0, 4, 12);
      c = Rgb{62, 38, 30} * (0.75 + 0.35 * n) * (0.8 + 0.4 * big);
      const double dx = std::min(x - leather.left(), leather.right() - x);
      const double dy = std::min(y - leather.top(), leather.bottom() - y);
      c = c * (0.55 + 0.45 * smoothstep(0, 40, std::min(dx, dy)));
    } else {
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
  // Stitching.
  QPen stitch(QColor(190, 160, 110, 170), 1.6, Qt::CustomDashLine, Qt::RoundCap);
  stitch.setDashPattern({4, 3});
  p.setPen(stitch);
  p.drawRoundedRect(leather.adjusted(12, 12, -12, -12), 6, 6);
  // Scratches in the metal.
  Rng rng(55);
  for (int i = 0; i < 60; ++i) {
    const QPointF a(rng.range(0, kW), rng.range(0, kH));
    if (leather.adjusted(-4, -4, 4, 4).contains(a)) continue;
    const double ang = rng.range(-0.4, 0.4) + (rng.chance(0.5) ? 0 : 1.57);
    const double len = rng.range(6, 30);
    p.setPen(QPen(QColor(200, 200, 210, static_cast<int>(rng.range(30, 90))), 0.7));
    p.drawLine(a, a + QPointF(std::cos(ang), std::sin(ang)) * len);
  }
  // Rivets along the frame.
  auto rivet = [&](QPointF c) {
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
  for (double x = 23; x < kW; x += 71) {
    rivet(QPointF(x, 23));
    rivet(QPointF(x, kH - 23));
  }
  for (double y = 94; y < kH - 60; y += 71) {
    rivet(QPointF(23, y));
    rivet(QPointF(kW - 23, y));
  }
  p.end();
  applyVignette(img, 0.5);
  addGrain(img, 0.035, 55);
  return img;
}

QImage paintSleep() {
  constexpr int w = 450, h = 317;
  QImage img = makeImage(w, h, Qt::black);
  const Ramp night{{0.0, {8, 8, 26}}, {0.6, {24, 22, 56}}, {1.0, {60, 36, 70}}};
  shadePixels(img, [&](int x, int y, Rgb& c) {
    c = night.at(y / 230.0);
    if (hashUnit(x, y, 450) < 0.004) {
      const double s = hashUnit(x, y, 451) * 200 * (1 - y / 260.0);
      c = c + Rgb{s, s, s * 1.1};
    }
  });
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Crescent moon.
  addGlow(p, QPointF(370, 60), 60, 60, QColor(220, 220, 170, 70));
  QPainterPath moon;
  moon.addEllipse(QPointF(370, 60), 22, 22);
  QPainterPath bite;
  bite.addEllipse(QPointF(380, 52), 20, 20);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 240, 200));
  p.drawPath(moon.subtracted(bite));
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
  p.drawEllipse(QPointF(128, 212), 5, 5);
  // Closed eyes, rosy cheek, a small smile.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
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
  p.end();
  paintHalo(img, zs, QColor(120, 160, 255), 10, 0.8);
  p.begin(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 30, 70), 2.5));
  p.setBrush(QColor(220, 230, 255));
  p.drawPath(zs);
  p.end();
  applyVignette(img, 0.5);
  addGrain(img, 0.035, 317);
  return img;
}

}  // namespace art
