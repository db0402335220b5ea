// Shared painting helpers: colours, per-pixel shading, blur, grain, glow, ruins and fire.
//
// Every picture can be painted at a scale: a picture for a display at twice the size has twice
// the pixels each way and says so in its device pixel ratio, so that a painter on it draws in the
// pixels of the screen it is painted for and its shapes come out sharp. Textures, grain and blurs
// are worked out at the picture's own pixels, their sizes given in the screen's pixels.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "palette.h"
#include "rng.h"

namespace art {

namespace palette = thl::palette;

// A colour with double channels in 0..255, for per-pixel work.
struct Rgb {
  double r = 0, g = 0, b = 0;
  Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
  Rgb operator*(double k) const { return {r * k, g * k, b * k}; }
  Rgb operator*(const Rgb& o) const { return {r * o.r / 255.0, g * o.g / 255.0, b * o.b / 255.0}; }
  QColor toColor(int alpha = 255) const;
  QRgb toRgb() const;
  static Rgb from(QColor c) { return {double(c.red()), double(c.green()), double(c.blue())}; }
  static Rgb from(QRgb c) { return {double(qRed(c)), double(qGreen(c)), double(qBlue(c))}; }
};

inline Rgb lerp(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Screen blend, as light added to a surface without blowing out.
inline Rgb screen(const Rgb& a, const Rgb& b) {
  return {255 - (255 - a.r) * (255 - b.r) / 255, 255 - (255 - a.g) * (255 - b.g) / 255,
          255 - (255 - a.b) * (255 - b.b) / 255};
}

// Piecewise-linear colour ramp.
class Ramp {
 public:
  Ramp(std::initializer_list<std::pair<double, Rgb>> stops) : stops_(stops) {}
  Rgb at(double t) const;

 private:
  std::vector<std::pair<double, Rgb>> stops_;
};

// Colours of the game's palette, for per-pixel work and for the painter.
inline Rgb rgbOf(palette::Shade s) {
  return {double(s.r), double(s.g), double(s.b)};
}
inline QColor colorOf(palette::Shade s, int alpha = 255) {
  return QColor(s.r, s.g, s.b, alpha);
}

QImage makeImage(int w, int h, QColor fill = Qt::transparent);
// A picture of w x h pixels of the screen at a scale (w * scale x h * scale pixels of its own).
QImage makeImageAt(int w, int h, int scale, QColor fill = Qt::transparent);
// A picture of the same pixels and scale as img.
QImage makeLayer(const QImage& img, QColor fill = Qt::transparent);
// The scale a picture is painted at, and that of the picture a painter paints on.
int scaleOf(const QImage& img);
int scaleOn(const QPainter& p);
// A rectangle of the screen's pixels in the pixels of a picture at a scale.
QRect atScale(const QRect& r, int scale);

// Calls f(x, y, colour) for every pixel of an opaque picture and writes the colour back; x and y
// are the pixel's own column and row.
void shadePixels(QImage& img, const std::function<void(int, int, Rgb&)>& f);

// The same for a scene at its scale: x and y are where the pixel lies in the screen's pixels, its
// centre less half a pixel of the screen (at scale 1 its own column and row), so that a texture
// lines up with the shapes drawn on it at any scale.
void shadeScene(QImage& img, const std::function<void(double, double, Rgb&)>& f);
// Where pixel i of a picture at a scale lies, as shadeScene gives it.
inline double sceneOf(int i, int scale) {
  return (i + 0.5) / scale - 0.5;
}

// Gaussian-like blur (three box passes) of an ARGB32 premultiplied picture; the radius is in the
// screen's pixels.
QImage boxBlur(const QImage& src, int radius);

// Film grain, one grain to a pixel of the picture whatever its scale, hashed on the picture's
// coordinates shifted by origin (in the screen's pixels), so crops of a scene match it.
void addGrain(QImage& img, double amount, uint32_t seed, QPoint origin = {});

// Darkens the corners. full is the size of the whole scene when img is a crop at origin (both in
// the screen's pixels).
void applyVignette(QImage& img, double strength, QSize full = {}, QPoint origin = {});

// Adds a blurred copy of the bright parts: light bleeding into the air around it.
void addBloom(QImage& img, double threshold, int radius, double strength);

// Multiplies colours by blotchy noise of blotches about `size` pixels of the screen across, for a
// painted, worn surface. Keeps transparency.
void mottle(QImage& img, double size, double amount, uint32_t seed);

// Additive elliptical glow.
void addGlow(QPainter& p, QPointF centre, double rx, double ry, QColor color);

// A crescent moon of the given radius with its glow: a disc with a smaller disc, moved by bite,
// taken out of it.
void drawCrescentMoon(QPainter& p, QPointF centre, double radius, QPointF bite, double biteRadius,
                      QColor face, QColor glow, double glowRadius);

// Calligraphy font used for every Chinese word painted in the pictures.
QFont kaiFont(double pixelSize, bool bold = false);

// Text outline for a string whose baseline starts at pos.
QPainterPath textPath(const QString& text, const QFont& font, QPointF pos);

// Paints on a transparent layer like the picture p paints on, blurs it by radius and lays it over
// p: soft shadows, and calm darkened areas under the interface.
void drawBlurred(QPainter& p, int radius, const std::function<void(QPainter&)>& paint);
// Paints a path with a blurred halo behind it.
void paintHalo(QImage& img, const QPainterPath& path, QColor glow, int radius,
               double strength = 1.0);

// A picture of w x h pixels of the screen at a scale, painted k times larger still (filled with
// fill first) and scaled down smoothly: clean edges at small sizes.
QImage supersample(int w, int h, int scale, int k, const std::function<void(QPainter&)>& paint,
                   QColor fill = Qt::black);

// A branching crack in the ground.
void drawCrack(QPainter& p, Rng& rng, QPointF start, double angle, double length, double width,
               int depth, QColor dark, QColor lip);

// A fire: layered flames and sparks; a camp fire also has logs, a ring of stones and light.
// base is the foot of the flames.
void drawFire(QPainter& p, Rng& rng, QPointF base, double scale, bool campfire = true);

// Outline of a ruined building: a block whose top has broken away in a jagged bite.
QPainterPath ruinOutline(Rng& rng, double x, double baseY, double w, double h);

// A row of ruined buildings between x0 and x1 standing on baseY.
void drawSkyline(QPainter& p, Rng& rng, double x0, double x1, double baseY, double hMin,
                 double hMax, QColor body, double litWindows, QColor windowLight);

// A few rubble chunks around a point.
void drawRubble(QPainter& p, Rng& rng, QPointF centre, double spread, int count, QColor base);

bool saveJpeg(const QImage& img, const QString& path);

// A closed polygon through the points.
QPainterPath poly(std::initializer_list<QPointF> pts);

}  // namespace art
