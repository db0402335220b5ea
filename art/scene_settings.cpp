// The pause menu: the camp at rest under the night sky while the game stands still.
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "layout.h"
#include "paint_util.h"
#include "scenes.h"

namespace art {

QImage paintSettingsBackground(const ScreenLayout& settings, int scale) {
  constexpr int w = 318, h = 201;
  QImage img = makeImageAt(w, h, scale, Qt::black);
  // Night sky, a little warmer towards the ruined horizon, with a few stars.
  const Ramp sky{
      {0.0, {10, 9, 26}}, {0.55, {30, 22, 56}}, {0.85, {70, 34, 62}}, {1.0, {118, 54, 54}}};
  shadeScene(img, [&](double x, double y, Rgb& c) {
    c = sky.at(clamp01(y / 172.0));
    const double cloud = smoothstep(0.55, 0.75, fbm(x / 90.0, y / 18.0, 4, 318));
    c = lerp(c, Rgb{20, 14, 32}, cloud * 0.6);
    // Stars, each a pixel of the screen.
    const int sx = static_cast<int>(std::lround(x)), sy = static_cast<int>(std::lround(y));
    if (sy < 120 && hashUnit(sx, sy, 201) < 0.006) {
      const double s = hashUnit(sx, sy, 202) * 180 * (1 - cloud);
      c = c + Rgb{s, s, s * 1.1};
    }
  });
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A thin moon in the corner, away from the words.
  drawCrescentMoon(p, QPointF(290, 24), 9, QPointF(5, -4), 8, QColor(246, 236, 196),
                   QColor(220, 220, 170, 60), 30);
  // The ruined town on the horizon and the dark ground of the camp.
  Rng rng(2022);
  drawSkyline(p, rng, -6, w + 6, 174, 14, 46, QColor(46, 26, 44), 0.03, QColor(255, 150, 70));
  QLinearGradient ground(0, 172, 0, h);
  ground.setColorAt(0, QColor(58, 34, 34));
  ground.setColorAt(1, QColor(16, 11, 14));
  p.setPen(Qt::NoPen);
  p.setBrush(ground);
  p.drawRect(QRectF(0, 172, w, h - 172));
  // The camp fire burns low while nobody moves: the bottom right, below the buttons.
  Rng fire(64);
  drawFire(p, fire, QPointF(262, 192), 0.32);
  // A calm, dark band behind the red title line.
  const QRectF title = settings.at("Label1").rect.adjusted(-18, -6, 18, 5);
  drawBlurred(p, 10, [&](QPainter& sp) {
    sp.setRenderHint(QPainter::Antialiasing);
    sp.setPen(Qt::NoPen);
    sp.setBrush(QColor(4, 3, 10, 170));
    sp.drawRoundedRect(title, 12, 12);
  });
  p.end();
  addBloom(img, 0.6, 6, 0.4);
  applyVignette(img, 0.45);
  addGrain(img, 0.04, 201);
  return img;
}

}  // namespace art
