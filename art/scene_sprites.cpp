// Small pictures: the six monsters, the glowing eyes of the title screen and the window icon.
// Each is painted four times larger and scaled down for clean edges.
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "layout.h"
#include "paint_util.h"
#include "platform/control.h"
#include "scenes.h"

namespace art {
namespace {

constexpr int kMw = 80, kMh = 76;

// The shadow a monster casts on the ground at its feet.
void monsterShadow(QPainter& p) {
  QRadialGradient floor(QPointF(40, 72), 34);
  floor.setColorAt(0, QColor(0, 0, 0, 150));
  floor.setColorAt(1, QColor(0, 0, 0, 0));
  p.save();
  // The three transforms squash the radial fade to a quarter of its height about y = 72, so the
  // 34-unit circle becomes an ellipse 34 wide on each side and 8.5 tall, and the filled band y
  // 40..110 lands on y 64..81.5.
  p.translate(0, 72);
  p.scale(1, 0.25);
  p.translate(0, -72);
  p.fillRect(QRectF(0, 40, kMw, 70), floor);
  p.restore();
}

// Draws a soft halo 3.2 times the radius, a slightly flattened iris and a small bright core; the
// halo reuses the iris colour at alpha 150, whatever alpha the caller gave. For r = 1.9 the halo
// reaches about 6.1 units and the core is 0.86 by 0.76. The pen is left off and the brush left on
// core, and later drawing in the caller inherits both.
void glowingEye(QPainter& p, QPointF c, double r, QColor glow, QColor core) {
  addGlow(p, c, r * 3.2, r * 3.2, QColor(glow.red(), glow.green(), glow.blue(), 150));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(c, r, r * 0.8);
  p.setBrush(core);
  p.drawEllipse(c, r * 0.45, r * 0.4);
}

// Draws back to front (shadow, hands, shirt, neck, then the tilted head and its features), so each
// later part covers the earlier ones.
void paintZombie(QPainter& p) {
  monsterShadow(p);
  const QColor skin(128, 150, 100), skinDark(70, 88, 60);
  // Reaching hands on both sides.
  for (int side : {-1, 1}) {
    p.save();
    // Each hand sits 30 units either side of the centre and is mirrored by scale(side, 1), so one
    // set of coordinates serves both; save/restore keeps the mirror from reaching the shirt.
    p.translate(40 + side * 30, 46);
    p.scale(side, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(skinDark);
    p.drawPath(poly({{-6, 30}, {-3, 6}, {4, 6}, {7, 30}}));
    p.setBrush(skin);
    p.drawEllipse(QPointF(0, 4), 6, 5);
    p.setPen(QPen(skin, 2.1, Qt::SolidLine, Qt::RoundCap));
    for (int f = 0; f < 4; ++f)
      p.drawLine(QPointF(-4 + f * 2.6, 1), QPointF(-5.5 + f * 3.2, -6 + std::abs(f - 1.5)));
    p.setPen(QPen(QColor(40, 20, 20), 0.8));
    // Dark nail dots sit 0.4 above each finger tip.
    for (int f = 0; f < 4; ++f) p.drawPoint(QPointF(-5.5 + f * 3.2, -6.4 + std::abs(f - 1.5)));
    p.restore();
  }
  // Torn shirt.
  QPainterPath shirt = poly({{12, 76}, {16, 56}, {28, 50}, {52, 50}, {64, 56}, {68, 76}});
  QLinearGradient sg(0, 50, 0, 76);
  sg.setColorAt(0, QColor(70, 92, 90));
  sg.setColorAt(1, QColor(30, 40, 42));
  p.setPen(Qt::NoPen);
  p.setBrush(sg);
  p.drawPath(shirt);
  p.setBrush(QColor(18, 14, 16));
  p.drawPath(poly({{30, 76}, {34, 62}, {37, 68}, {41, 58}, {44, 70}, {48, 64}, {50, 76}}));
  p.setBrush(QColor(110, 30, 26, 200));
  p.drawEllipse(QPointF(56, 62), 4, 3);
  // Neck and head, tilted.
  p.setBrush(skinDark);
  p.drawRect(QRectF(34, 42, 12, 10));
  // The head, hair, eyes, mouth and wound are all drawn in a frame centred at (40, 31) and turned
  // 9 degrees; the matching restore is at the end of the function.
  p.save();
  p.translate(40, 31);
  p.rotate(9);
  QRadialGradient hg(QPointF(-3, -8), 22);
  hg.setColorAt(0, QColor(160, 178, 122));
  hg.setColorAt(0.6, skin);
  hg.setColorAt(1, skinDark);
  p.setBrush(hg);
  p.drawEllipse(QPointF(0, 0), 14, 17);
  // Patchy hair.
  p.setBrush(QColor(30, 26, 22));
  p.drawPath(poly({{-13, -6},
                   {-10, -15},
                   {-2, -18},
                   {6, -17},
                   {13, -9},
                   {8, -12},
                   {3, -9},
                   {-3, -13},
                   {-8, -8}}));
  // Sunken eyes with mismatched pupils.
  p.setBrush(QColor(36, 30, 24));
  p.drawEllipse(QPointF(-6, -1), 4.6, 4);
  p.drawEllipse(QPointF(6, 0), 4.0, 3.6);
  // The left pupil is larger than the right (1.9 against 1.2), which gives the mismatched look.
  glowingEye(p, QPointF(-6, -0.6), 1.9, QColor(230, 220, 120), QColor(255, 255, 230));
  glowingEye(p, QPointF(6, 0.4), 1.2, QColor(230, 220, 120), QColor(255, 255, 230));
  // Gaping mouth with broken teeth.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 10, 12));
  p.drawPath(poly({{-7, 7}, {-3, 6}, {3, 6.5}, {7, 7.5}, {5, 12}, {0, 13.5}, {-5, 12}}));
  p.setBrush(QColor(210, 200, 160));
  // Teeth alternate 2.2 and 1.2 tall, which gives the broken edge.
  for (int i = 0; i < 4; ++i) p.drawRect(QRectF(-5 + i * 2.8, 6.5, 1.6, 2.2 - (i % 2)));
  // Wound and stitches.
  p.setPen(QPen(QColor(90, 20, 20), 1.3));
  p.drawLine(QPointF(4, -12), QPointF(11, -4));
  p.setPen(QPen(QColor(20, 18, 16), 0.6));
  for (int i = 0; i < 4; ++i) {
    // Stitch centres step 1.7 right and 1.9 down, close to the slope of the wound from (4, -12) to
    // (11, -4), so the four crossing strokes follow it.
    const QPointF c(5.5 + i * 1.7, -10.5 + i * 1.9);
    p.drawLine(c + QPointF(-1.3, 1), c + QPointF(1.3, -1));
  }
  p.restore();
}

// The wolf faces left: body, spines and leg come first, then the mouth, then the head outline over
// it, then the details on top.
void paintWolf(QPainter& p) {
  monsterShadow(p);
  const QColor fur(122, 72, 48), furDark(56, 30, 26), furLight(186, 132, 92);
  // Hunched body with bony spines along the back.
  p.setPen(Qt::NoPen);
  QPainterPath body;
  body.moveTo(44, 40);
  body.cubicTo(56, 26, 74, 28, 82, 40);
  body.lineTo(82, 78);
  body.lineTo(40, 78);
  body.closeSubpath();
  QLinearGradient bg(0, 28, 0, 78);
  bg.setColorAt(0, fur);
  bg.setColorAt(1, furDark);
  p.setBrush(bg);
  p.drawPath(body);
  p.setBrush(QColor(206, 190, 156));
  // Five spines run from x = 54 to 78 along the back, alternating 6 and 9 units tall.
  for (int i = 0; i < 5; ++i) {
    const QPointF b(54 + i * 6, 31 + i * 0.6);
    p.drawPath(
        poly({b + QPointF(-2.5, 2), b + QPointF(1.5, -6.0 - (i % 2) * 3.0), b + QPointF(3, 2)}));
  }
  p.setBrush(fur);
  p.drawPath(poly({{44, 60}, {54, 60}, {56, 74}, {60, 77}, {44, 77}, {42, 68}}));
  // The open mouth behind the jaws.
  p.setBrush(QColor(90, 12, 18));
  p.drawPath(poly({{6, 34.5}, {31, 37}, {12, 46}, {7, 41}}));
  // Head in profile, snarling to the left.
  QPainterPath head;
  head.moveTo(60, 46);
  head.cubicTo(60, 34, 57, 26, 51, 22);
  head.lineTo(53, 5);
  head.lineTo(44, 17);
  head.lineTo(40, 4);
  head.lineTo(34, 19);
  head.cubicTo(30, 20, 27, 22, 24, 24);
  head.cubicTo(18, 25, 10, 26, 5, 28);
  head.cubicTo(2.5, 29, 2.5, 33, 6, 34);
  head.cubicTo(12, 35, 22, 36, 31, 37);
  head.lineTo(12, 45);
  head.cubicTo(8.5, 47, 9, 50.5, 12, 50.5);
  head.cubicTo(22, 50, 30, 48, 36, 50);
  head.lineTo(40, 56);
  head.lineTo(44, 54);
  head.lineTo(48, 60);
  head.lineTo(52, 56);
  head.closeSubpath();
  QLinearGradient hg(0, 6, 0, 56);
  hg.setColorAt(0, furLight);
  hg.setColorAt(0.45, fur);
  hg.setColorAt(1, furDark);
  p.setBrush(hg);
  p.drawPath(head);
  // Inner ears and the dark nose.
  p.setBrush(QColor(80, 26, 28));
  p.drawPath(poly({{51.5, 10}, {47, 18}, {50, 20}}));
  p.drawPath(poly({{39.5, 9}, {36, 19}, {40, 19}}));
  p.setBrush(QColor(16, 10, 10));
  p.drawEllipse(QPointF(5, 30.5), 2.6, 2.0);
  // Fangs on both jaws.
  p.setBrush(QColor(240, 232, 206));
  for (int i = 0; i < 4; ++i) {
    // Upper fangs sit at x = 9, 14, 19 and 24 and step down 0.55 per tooth to follow the jaw; the
    // first is 6 long and the rest 4, all pointing down.
    const double x = 9 + i * 5;
    const double y = 34.6 + i * 0.55;
    p.drawPath(poly({{x, y}, {x + 1.3, y + (i == 0 ? 6.0 : 4.0)}, {x + 2.6, y + 0.2}}));
    // Lower fangs are placed along the lower jaw line from (12.5, 45.5) to (30, 37.5) at fractions
    // 0.12, 0.32, 0.52 and 0.72, and point upwards.
    const QPointF j =
        QPointF(12.5, 45.5) + (QPointF(30, 37.5) - QPointF(12.5, 45.5)) * (0.12 + i * 0.2);
    p.drawPath(poly({j + QPointF(-1.2, 0.4), j + QPointF(0.6, -3.6), j + QPointF(1.6, -0.4)}));
  }
  // Three red eyes: the mutation.
  glowingEye(p, QPointF(28, 25.5), 1.9, QColor(255, 50, 30), QColor(255, 230, 160));
  glowingEye(p, QPointF(35, 24.5), 1.5, QColor(255, 50, 30), QColor(255, 230, 160));
  glowingEye(p, QPointF(31, 20.5), 1.1, QColor(255, 50, 30), QColor(255, 230, 160));
  // Snarl wrinkles, a scar and the rim of light on the snout.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(furDark, 0.8));
  p.drawLine(QPointF(14, 28), QPointF(17, 31));
  p.drawLine(QPointF(18, 27.5), QPointF(21, 30.5));
  p.setPen(QPen(QColor(220, 150, 120), 0.8));
  p.drawLine(QPointF(44, 26), QPointF(50, 38));
  p.setPen(QPen(QColor(255, 190, 140, 160), 0.8));
  // A thin warm line along the top of the snout acts as rim light.
  p.drawLine(QPointF(24, 24.3), QPointF(6, 28.2));
}

void paintBlob(QPainter& p) {
  monsterShadow(p);
  // Tentacles curling out from under the body.
  Rng rng(61);
  for (int i = 0; i < 7; ++i) {
    const double x = 14 + i * 8.5;
    // The first three tentacles curl left and the other four right, each scaled by a random 0.6 to
    // 1.2; stroke widths alternate 5 and 4.
    const double dir = (i < 3 ? -1 : 1) * rng.range(0.6, 1.2);
    QPainterPath t(QPointF(x, 56));
    t.cubicTo(QPointF(x + dir * 6, 64), QPointF(x + dir * 14, 62),
              QPointF(x + dir * 16, 70 + rng.range(-3, 4)));
    QPen pen(QColor(60, 96, 100), 5 - i % 2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(t);
    // A dotted purple stroke over the same path puts spots along each tentacle.
    p.setPen(QPen(QColor(150, 90, 150), 1.2, Qt::DotLine, Qt::RoundCap));
    p.drawPath(t);
  }
  // The mound.
  QPainterPath body;
  body.moveTo(8, 60);
  body.cubicTo(4, 30, 24, 10, 42, 11);
  body.cubicTo(62, 12, 78, 32, 72, 60);
  body.cubicTo(60, 66, 22, 66, 8, 60);
  QRadialGradient bg(QPointF(32, 24), 46);
  bg.setColorAt(0, QColor(120, 190, 170));
  bg.setColorAt(0.5, QColor(60, 120, 116));
  bg.setColorAt(1, QColor(30, 50, 60));
  p.setPen(Qt::NoPen);
  p.setBrush(bg);
  p.drawPath(body);
  p.save();
  // Blotches are clipped to the mound so none spill over its edge; the save/restore drops the clip
  // before the eyes.
  p.setClipPath(body);
  for (int i = 0; i < 9; ++i) {
    p.setBrush(QColor(120, 70, 130, 120));
    p.drawEllipse(QPointF(rng.range(12, 70), rng.range(20, 60)), rng.range(2, 5), rng.range(2, 4));
  }
  p.restore();
  // Many eyes.
  const struct {
    double x, y, r;
  } eyes[] = {{30, 28, 6},   {50, 26, 5},   {40, 18, 3.2}, {22, 40, 3},
              {60, 40, 3.6}, {16, 30, 2.2}, {66, 30, 2.4}};
  for (const auto& e : eyes) {
    p.setBrush(QColor(250, 236, 150));
    p.drawEllipse(QPointF(e.x, e.y), e.r, e.r * 0.9);
    p.setBrush(QColor(20, 10, 10));
    p.drawEllipse(QPointF(e.x + e.r * 0.15, e.y), e.r * 0.22, e.r * 0.75);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(e.x - e.r * 0.4, e.y - e.r * 0.4), e.r * 0.2, e.r * 0.2);
  }
  // A wide toothy mouth, dripping.
  QPainterPath mouth;
  mouth.moveTo(26, 49);
  mouth.quadTo(41, 44, 56, 49);
  mouth.quadTo(41, 60, 26, 49);
  p.setBrush(QColor(40, 8, 20));
  p.drawPath(mouth);
  p.setBrush(QColor(230, 230, 200));
  for (int i = 0; i < 6; ++i) {
    const double x = 29 + i * 4.4;
    // Tooth tops are raised by up to 2 along a sine over the row (about 0 at the ends, 1.9 for the
    // middle two) to follow the arched upper lip.
    p.drawPath(poly({{x, 48.2 - std::sin(i / 5.0 * 3.14) * 2},
                     {x + 1.4, 51.5},
                     {x + 2.8, 48.2 - std::sin(i / 5.0 * 3.14) * 2}}));
  }
  p.setBrush(QColor(150, 220, 120, 200));
  p.drawEllipse(QPointF(44, 57), 1.1, 2.6);
  // Wet shine.
  p.setBrush(QColor(255, 255, 255, 70));
  p.drawEllipse(QPointF(26, 18), 7, 3);
}

void paintBrute(QPainter& p) {
  monsterShadow(p);
  // The brute is big: shrink it a little so the horns stay in the picture.
  p.translate(4, 7.6);
  p.scale(0.9, 0.9);
  const QColor skin(130, 52, 40), skinDark(64, 22, 20);
  // Huge shoulders with scrap-metal plates.
  QPainterPath shoulders = poly({{0, 76}, {0, 50}, {16, 42}, {64, 42}, {80, 50}, {80, 76}});
  QLinearGradient sg(0, 42, 0, 76);
  sg.setColorAt(0, skin);
  sg.setColorAt(1, skinDark);
  p.setPen(Qt::NoPen);
  p.setBrush(sg);
  p.drawPath(shoulders);
  for (int side : {-1, 1}) {
    p.save();
    // Plates are mirrored per side like the zombie's hands; each has two rivets and a spike.
    p.translate(40 + side * 29, 50);
    p.scale(side, 1);
    QLinearGradient mg(-10, -8, 10, 8);
    mg.setColorAt(0, QColor(120, 120, 126));
    mg.setColorAt(1, QColor(44, 40, 46));
    p.setBrush(mg);
    p.drawPath(poly({{-12, 6}, {-8, -6}, {8, -8}, {13, 4}, {4, 10}}));
    p.setBrush(QColor(150, 70, 40));
    p.drawEllipse(QPointF(-3, 0), 1.2, 1.2);
    p.drawEllipse(QPointF(5, -1), 1.2, 1.2);
    p.setBrush(QColor(170, 170, 170));
    p.drawPath(poly({{2, -7}, {6, -17}, {7, -7}}));
    p.restore();
  }
  // Horns curling up and out.
  for (int side : {-1, 1}) {
    QPainterPath horn;
    // Each horn is a closed crescent: one curve goes out along the top to the tip at x = 40 ± 30,
    // y = -2, and a second comes back along the inner edge to the base. The gradient runs from
    // base to tip on the same side.
    horn.moveTo(40 + side * 9, 17);
    horn.cubicTo(QPointF(40 + side * 22, 14), QPointF(40 + side * 30, 8),
                 QPointF(40 + side * 30, -2));
    horn.cubicTo(QPointF(40 + side * 26, 6), QPointF(40 + side * 20, 10),
                 QPointF(40 + side * 10, 10));
    QLinearGradient hg(40, 14, 40 + side * 30, -2);
    hg.setColorAt(0, QColor(120, 100, 80));
    hg.setColorAt(1, QColor(236, 222, 190));
    p.setBrush(hg);
    p.drawPath(horn);
    p.setPen(QPen(QColor(80, 60, 48), 0.6));
    for (int r = 1; r < 4; ++r) {
      // Ridge lines join outline points at 10 and 90, 20 and 80, and 30 and 70 percent of the
      // path, so each crosses the horn from one edge to the other.
      const QPointF a = horn.pointAtPercent(0.1 * r), b = horn.pointAtPercent(1.0 - 0.1 * r);
      p.drawLine(a, b);
    }
    // The pen is cleared again so the next horn and the head fill without an outline.
    p.setPen(Qt::NoPen);
  }
  // Head.
  QPainterPath head =
      poly({{26, 16}, {40, 10}, {54, 16}, {58, 30}, {54, 44}, {40, 50}, {26, 44}, {22, 30}});
  QRadialGradient g(QPointF(36, 22), 26);
  g.setColorAt(0, QColor(176, 80, 60));
  g.setColorAt(0.7, skin);
  g.setColorAt(1, skinDark);
  p.setBrush(g);
  p.drawPath(head);
  // Heavy brow and burning eyes.
  p.setBrush(skinDark);
  p.drawPath(poly({{24, 24}, {40, 29}, {56, 24}, {54, 20}, {40, 24}, {26, 20}}));
  glowingEye(p, QPointF(33, 28), 2.4, QColor(255, 150, 30), QColor(255, 250, 200));
  glowingEye(p, QPointF(47, 28), 2.4, QColor(255, 150, 30), QColor(255, 250, 200));
  // Flat nose, snarl and tusks.
  p.setBrush(QColor(70, 24, 22));
  p.drawEllipse(QPointF(38, 35), 1.3, 1);
  p.drawEllipse(QPointF(42, 35), 1.3, 1);
  p.drawPath(poly({{30, 41}, {50, 41}, {47, 45}, {33, 45}}));
  p.setBrush(QColor(240, 230, 200));
  p.drawPath(poly({{31, 44}, {29, 35}, {34, 42}}));
  p.drawPath(poly({{49, 44}, {51, 35}, {46, 42}}));
  // A scar across the face.
  p.setPen(QPen(QColor(220, 140, 120), 0.8));
  p.drawLine(QPointF(27, 30), QPointF(36, 44));
}

// Builds the ghost outline: a dome from (20, 40) to (60, 40), a tail down to (74, 70), then seven
// quadratic steps back left to (16, 66), and a curve up to the start. wave sets how far the
// control points swing up and down in turn, and jag lifts them all; (4, 0) swings ±4, while (6, 3)
// gives -9 and +3 for sharper flame tips.
QPainterPath ghostShape(double wave, double jag) {
  QPainterPath g;
  g.moveTo(20, 40);
  g.cubicTo(18, 14, 62, 14, 60, 40);
  // A tail that trails off to the lower right in waves or flames.
  g.cubicTo(62, 54, 66, 60, 74, 70);
  const int n = 7;
  for (int i = 0; i < n; ++i) {
    const double u0 = static_cast<double>(i) / n, u1 = (i + 1.0) / n;
    const QPointF a(74 - u0 * 58, 70 - u0 * 4), b(74 - u1 * 58, 70 - u1 * 4);
    // For even i the control point moves up by wave + jag; for odd i it moves down by wave - jag.
    const QPointF mid = (a + b) / 2 + QPointF(0, (i % 2 ? wave : -wave) - jag);
    g.quadTo(mid, b);
  }
  g.cubicTo(14, 56, 21, 50, 20, 40);
  return g;
}

void paintPaleGhost(QPainter& p) {
  monsterShadow(p);
  const QPainterPath g = ghostShape(4, 0);
  // The glow is painted first so the translucent body lies over it.
  addGlow(p, QPointF(40, 40), 40, 36, QColor(140, 190, 255, 90));
  QRadialGradient body(QPointF(36, 28), 44);
  body.setColorAt(0, QColor(240, 248, 255, 245));
  body.setColorAt(0.55, QColor(190, 214, 236, 215));
  body.setColorAt(1, QColor(110, 140, 190, 90));
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawPath(g);
  // Wispy arms.
  p.setBrush(QColor(210, 228, 246, 180));
  p.drawPath(poly({{21, 40}, {8, 48}, {6, 46}, {12, 40}, {20, 35}}));
  p.drawPath(poly({{59, 40}, {70, 34}, {72, 36}, {66, 42}, {60, 46}}));
  // Hollow eyes and a wailing mouth.
  p.setBrush(QColor(16, 16, 30));
  p.drawEllipse(QPointF(33, 32), 4, 5.2);
  p.drawEllipse(QPointF(47, 32), 4, 5.2);
  p.drawEllipse(QPointF(40, 45), 3.2, 4.6);
  p.setBrush(QColor(140, 200, 255, 160));
  p.drawEllipse(QPointF(33, 33), 1.1, 1.1);
  p.drawEllipse(QPointF(47, 33), 1.1, 1.1);
}

void paintRedGhost(QPainter& p) {
  monsterShadow(p);
  // Glow before the shape, as for the pale ghost.
  addGlow(p, QPointF(40, 40), 42, 38, QColor(255, 60, 30, 120));
  const QPainterPath g = ghostShape(6, 3);
  QRadialGradient body(QPointF(38, 30), 44);
  body.setColorAt(0, QColor(255, 170, 110, 250));
  body.setColorAt(0.45, QColor(220, 50, 30, 235));
  body.setColorAt(1, QColor(90, 10, 16, 160));
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawPath(g);
  // Flame licks over the head.
  p.setBrush(QColor(255, 110, 50, 200));
  for (int i = 0; i < 4; ++i) {
    const double x = 27 + i * 8.5;
    // Four flame points over the head; the odd ones lean 2 to the right and reach 4 higher.
    p.drawPath(poly({{x - 3, 22}, {x + 1 + (i % 2) * 2.0, 9.0 - (i % 2) * 4.0}, {x + 4, 22}}));
  }
  // Claws.
  p.setBrush(QColor(150, 20, 20, 230));
  p.drawPath(poly({{21, 42}, {6, 40}, {4, 36}, {9, 38}, {6, 33}, {12, 37}, {12, 32}, {20, 37}}));
  p.drawPath(
      poly({{59, 42}, {74, 40}, {76, 36}, {71, 38}, {74, 33}, {68, 37}, {68, 32}, {60, 37}}));
  // Slanted furious eyes.
  p.setBrush(QColor(30, 4, 6));
  p.drawPath(poly({{28, 27}, {38, 31}, {37, 35}, {29, 33}}));
  p.drawPath(poly({{52, 27}, {42, 31}, {43, 35}, {51, 33}}));
  glowingEye(p, QPointF(33, 31.5), 1.6, QColor(255, 230, 80), QColor(255, 255, 230));
  glowingEye(p, QPointF(47, 31.5), 1.6, QColor(255, 230, 80), QColor(255, 255, 230));
  // Fanged grin.
  QPainterPath mouth;
  mouth.moveTo(30, 41);
  mouth.quadTo(40, 46, 50, 41);
  mouth.quadTo(40, 54, 30, 41);
  p.setBrush(QColor(30, 0, 6));
  p.drawPath(mouth);
  p.setBrush(QColor(255, 236, 210));
  for (int i = 0; i < 5; ++i) {
    const double x = 32 + i * 3.6;
    p.drawPath(poly({{x, 42.5}, {x + 1.2, 46.5 - (i % 2) * 1.5}, {x + 2.4, 42.5}}));
  }
}

}  // namespace

// Each monster is painted four times larger on a transparent image and mottled, then composited
// onto a plain key-coloured image of the same size.
QImage paintMonster(Monster m, int scale) {
  // Painted on nothing, then laid on the key colour: the game shows the street through it.
  QImage monster = supersample(
      kMw, kMh, scale, 4,
      [m](QPainter& p) {
        switch (m) {
          case Monster::Zombie:
            paintZombie(p);
            break;
          case Monster::Wolf:
            paintWolf(p);
            break;
          case Monster::Blob:
            paintBlob(p);
            break;
          case Monster::Brute:
            paintBrute(p);
            break;
          case Monster::PaleGhost:
            paintPaleGhost(p);
            break;
          case Monster::RedGhost:
            paintRedGhost(p);
            break;
        }
      },
      Qt::transparent);
  // The last argument adds the monster's enum value to 300, so each monster gets a different
  // mottle.
  mottle(monster, 6, 0.12, 300 + static_cast<uint32_t>(m));
  const thl::Color key = thl::colors::PictureKey;
  QImage img = makeImageAt(kMw, kMh, scale, QColor(key.r, key.g, key.b));
  QPainter p(&img);
  // Drawn with normal source-over blending, so the half-transparent shadow and glows are mixed
  // with the key colour rather than kept as alpha.
  p.drawImage(0, 0, monster);
  return img;
}

// Returns a picture of only the title's Image1 area, holding the two eyes over that area's own
// background.
QImage paintEyes(const ScreenLayout& title, const QImage& titlePicture, int scale) {
  // The title picture itself under them, so that they open in the dark and not on a square.
  const QRect at = title.at("Image1").rect.toRect();
  // at is in layout units; atScale turns it into the matching region of titlePicture at this
  // scale, which is cut out and drawn back first.
  const QImage ground = titlePicture.copy(atScale(at, scale));
  const int w = at.width(), h = at.height();
  QImage img = supersample(w, h, scale, 4, [&](QPainter& p) {
    p.drawImage(QRectF(0, 0, w, h), ground);
    // After the background is drawn at layout size, the painter is rescaled so the eyes are
    // designed on a fixed 120 by 39 grid whatever the rectangle's size; on that grid they sit at x
    // = 33 and 87, y = 20.
    p.scale(w / 120.0, h / 39.0);
    for (int side : {-1, 1}) {
      const QPointF c(60 + side * 27, 20);
      addGlow(p, c, 30, 16, QColor(255, 30, 20, 120));
      p.save();
      p.translate(c);
      // Mirroring before the rotation makes the right eye's -12 degree turn go the other way, so
      // both eyes tilt towards the middle.
      p.scale(side, 1);
      p.rotate(-12);  // slanted down towards the nose: a hungry glare
      QPainterPath eye;
      eye.moveTo(-15, 1);
      eye.cubicTo(-8, -8, 8, -8, 15, -1);
      eye.cubicTo(8, 6, -8, 7, -15, 1);
      QRadialGradient iris(QPointF(0, 0), 14);
      iris.setColorAt(0, QColor(255, 230, 140));
      iris.setColorAt(0.35, QColor(255, 90, 30));
      iris.setColorAt(1, QColor(150, 10, 10));
      p.setPen(Qt::NoPen);
      p.setBrush(iris);
      p.drawPath(eye);
      p.setBrush(QColor(10, 0, 0));
      // A narrow upright slit pupil, then a small highlight up and to the left.
      p.drawEllipse(QPointF(0.5, 0), 1.6, 5.2);
      p.setBrush(QColor(255, 255, 240, 220));
      p.drawEllipse(QPointF(-4, -2.4), 1.3, 1.0);
      p.restore();
    }
  });
  addGrain(img, 0.02, 77);
  return img;
}

namespace {

// The icon as shapes on a 256 x 256 canvas, painted into every PNG size and written as the SVG.
struct IconShapes {
  QPainterPath frame;                                  // the rounded tile
  std::vector<std::pair<QPainterPath, QColor>> ruins;  // buildings and their lit windows
  QPainterPath glyph;                                  // 荒
};

// The glow, edge and rim colours are shared by the PNG and SVG writers so both versions of the
// icon match.
const QColor kIconGlow(255, 110, 30);
const QColor kIconEdge(50, 12, 6);
const QColor kIconRim(255, 200, 140, 120);

// Each gradient is built in one place and read both by paintAppIcon and, through svgStops, by
// appIconSvg. The SVG gradients repeat the end points (0, 6) to (0, 250) and (0, 40) to (0, 200),
// and these must change together.
QLinearGradient iconSky() {
  QLinearGradient sky(0, 6, 0, 250);
  sky.setColorAt(0, QColor(34, 22, 66));
  sky.setColorAt(0.5, QColor(120, 44, 64));
  sky.setColorAt(0.8, QColor(232, 120, 52));
  sky.setColorAt(1, QColor(250, 190, 110));
  return sky;
}

QLinearGradient iconGlyphFill() {
  QLinearGradient fill(0, 40, 0, 200);
  fill.setColorAt(0, QColor(255, 244, 200));
  fill.setColorAt(0.5, QColor(255, 180, 70));
  fill.setColorAt(1, QColor(220, 80, 30));
  return fill;
}

// The fixed seed makes every call return the same shapes, which is what lets the PNGs and the SVG,
// each calling this, agree.
IconShapes iconShapes() {
  IconShapes icon;
  icon.frame.addRoundedRect(QRectF(6, 6, 244, 244), 46, 46);
  // A row of ruins along the bottom of the tile, a few windows still lit.
  Rng rng(64);
  const QColor body(20, 12, 22);
  // The first building starts up to 33 units left of the tile, and the loop runs until x passes
  // 256; each step advances by 0.7 to 1.05 of the building width, so neighbours mostly overlap.
  for (double x = -rng.range(0, 33); x < 256;) {
    // Widths fall between 0.3 × 110 × 0.6 ≈ 20 and 0.75 × 110 × 1.2 = 99 units; heights are 40 to
    // 110, rising from the bottom edge at y = 256.
    const double h = rng.range(40, 110), w = rng.range(0.3, 0.75) * 110 * rng.range(0.6, 1.2);
    const QPainterPath outline = ruinOutline(rng, x, 256, w, h);
    icon.ruins.push_back(
        {outline.intersected(icon.frame), body.lighter(static_cast<int>(rng.range(92, 112)))});
    for (int k = 0; k < 3; ++k) {
      // Each building tries three windows with a 40 percent chance each; a skipped window draws no
      // further numbers, so how many draws follow depends on earlier outcomes.
      if (!rng.chance(0.4)) continue;
      const QRectF window(x + rng.range(0.15, 0.75) * w, 256 - h * rng.range(0.25, 0.7), 5, 7);
      QPainterPath lit;
      lit.addRect(window);
      // A window is clipped to its own building and to the tile, so one placed above the roof line
      // is cut short or disappears.
      icon.ruins.push_back({lit.intersected(outline).intersected(icon.frame),
                            QColor(255, 170, 80, static_cast<int>(rng.range(150, 240)))});
    }
    x += w * rng.range(0.7, 1.05);
  }
  icon.glyph = textPath(QStringLiteral("荒"), kaiFont(170, true), QPointF(42, 186));
  return icon;
}

// SVG path data of a painter path.
QString svgPath(const QPainterPath& path) {
  QString d;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.type == QPainterPath::MoveToElement) {
      d += QStringLiteral("M%1 %2").arg(e.x, 0, 'f', 2).arg(e.y, 0, 'f', 2);
    } else if (e.type == QPainterPath::LineToElement) {
      d += QStringLiteral("L%1 %2").arg(e.x, 0, 'f', 2).arg(e.y, 0, 'f', 2);
    } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
      const QPainterPath::Element c2 = path.elementAt(i + 1), to = path.elementAt(i + 2);
      d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
               .arg(e.x, 0, 'f', 2)
               .arg(e.y, 0, 'f', 2)
               .arg(c2.x, 0, 'f', 2)
               .arg(c2.y, 0, 'f', 2)
               .arg(to.x, 0, 'f', 2)
               .arg(to.y, 0, 'f', 2);
      i += 2;
    }
  }
  return d;
}

// #rrggbb carries no alpha, so the alpha goes into fill-opacity with three decimals; alpha 200
// becomes 0.784.
QString svgColor(QColor c) {
  return QStringLiteral("fill=\"%1\" fill-opacity=\"%2\"")
      .arg(c.name(QColor::HexRgb))
      .arg(c.alphaF(), 0, 'f', 3);
}

// Writes one stop per gradient stop with RGB only; the gradients passed in here are fully opaque.
QString svgStops(const QLinearGradient& g) {
  QString out;
  for (const auto& [at, color] : g.stops())
    out += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"/>")
               .arg(at, 0, 'f', 3)
               .arg(color.name(QColor::HexRgb));
  return out;
}

}  // namespace

// Every size is painted at 256 by 256 and smoothly scaled to size, so all the PNGs share one
// drawing.
QImage paintAppIcon(int size) {
  const IconShapes icon = iconShapes();
  QImage big = makeImage(256, 256);
  {
    // Each painter lives in its own block so it has finished with big before paintHalo or the next
    // painter works on the image, since Qt allows only one active painter per device.
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(iconSky());
    p.drawPath(icon.frame);
    for (const auto& [shape, color] : icon.ruins) {
      p.setBrush(color);
      p.drawPath(shape);
    }
  }
  paintHalo(big, icon.glyph, kIconGlow, 26, 1.2);
  {
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    // The dark stroke is 12 wide, 6 beyond the outline; the gradient stroke over it is 7 wide, 3.5
    // beyond, so a dark edge about 2.5 units wide stays visible round the glyph, and the gradient
    // stroke also thickens the letterforms.
    p.setPen(QPen(kIconEdge, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(icon.glyph);
    const QLinearGradient fill = iconGlyphFill();
    p.setPen(QPen(QBrush(fill), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(icon.glyph);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kIconRim, 4));
    p.drawPath(icon.frame);
  }
  // Keep the corners outside the tile clear (the halo spreads beyond it).
  QImage mask = makeImage(256, 256);
  {
    QPainter mp(&mask);
    mp.setRenderHint(QPainter::Antialiasing);
    mp.setPen(Qt::NoPen);
    mp.setBrush(Qt::black);
    mp.drawPath(icon.frame);
  }
  {
    QPainter p(&big);
    // DestinationIn scales each pixel of big by the mask's alpha at that point, so whatever lies
    // outside the painted frame path, such as the spread of the halo, is cut away.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
  }
  return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Writes the same icon as SVG, in the same layer order as paintAppIcon: sky tile, ruins, blurred
// halo clipped to the tile, dark edge, gradient fill, then rim.
QByteArray appIconSvg() {
  const IconShapes icon = iconShapes();
  const QString frame = svgPath(icon.frame);
  // QString::arg fills every occurrence of a marker, so %3 puts the frame path both into the tile
  // clip path and into the sky fill.
  QString svg =
      QStringLiteral(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
          "viewBox=\"0 0 256 256\">\n<defs>\n"
          "<linearGradient id=\"sky\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"6\" "
          "x2=\"0\" y2=\"250\">%1</linearGradient>\n"
          "<linearGradient id=\"glyph\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"40\" "
          "x2=\"0\" y2=\"200\">%2</linearGradient>\n"
          "<clipPath id=\"tile\"><path d=\"%3\"/></clipPath>\n"
          "<filter id=\"halo\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\">"
          "<feGaussianBlur stdDeviation=\"13\"/></filter>\n</defs>\n"
          "<path d=\"%3\" fill=\"url(#sky)\"/>\n")
          .arg(svgStops(iconSky()), svgStops(iconGlyphFill()), frame);
  for (const auto& [shape, color] : icon.ruins)
    svg += QStringLiteral("<path d=\"%1\" %2/>\n").arg(svgPath(shape), svgColor(color));
  const QString glyph = svgPath(icon.glyph);
  // Carries the glyph's Qt fill rule over so overlapping contours fill the same way in the SVG:
  // winding maps to nonzero, and anything else to evenodd.
  const QString rule = icon.glyph.fillRule() == Qt::WindingFill ? "nonzero" : "evenodd";
  // The multi-argument arg replaces %1 to %6 in one pass; the trailing arg then fills %7, the
  // lowest marker left, with the rim alpha, since the hex colour carries none.
  svg += QStringLiteral(
             "<g clip-path=\"url(#tile)\"><path d=\"%1\" fill-rule=\"%2\" fill=\"%3\" "
             "stroke=\"%3\" stroke-width=\"13\" filter=\"url(#halo)\"/></g>\n"
             "<path d=\"%1\" fill-rule=\"%2\" fill=\"none\" stroke=\"%4\" "
             "stroke-width=\"12\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n"
             "<path d=\"%1\" fill-rule=\"%2\" fill=\"url(#glyph)\" stroke=\"url(#glyph)\" "
             "stroke-width=\"7\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n"
             "<path d=\"%5\" fill=\"none\" stroke=\"%6\" stroke-opacity=\"%7\" "
             "stroke-width=\"4\"/>\n</svg>\n")
             .arg(glyph, rule, kIconGlow.name(QColor::HexRgb), kIconEdge.name(QColor::HexRgb),
                  frame, kIconRim.name(QColor::HexRgb))
             .arg(kIconRim.alphaF(), 0, 'f', 3);
  // Encoded as UTF-8 to match the XML declaration at the top.
  return svg.toUtf8();
}

}  // namespace art
