/*
 * Painting helpers shared by the picture painters: colour conversion, images that carry a device
 * pixel ratio, per-pixel shading, blur, grain, vignette, bloom, glows and drawn pieces such as
 * cracks, fire, ruined skylines and rubble. An image made at a scale keeps that scale as its
 * device pixel ratio, and the helpers read it back with scaleOf and multiply their radii, sizes
 * and origins by it, so callers give every measure in screen pixels and the same picture comes out
 * at 1x and 2x. The drawn pieces take every random choice from the caller's Rng, so the result
 * depends on the order and number of draws made before them.
 */
#include "paint_util.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {
// Rounds to the nearest integer and clamps to 0..255: 127.4 gives 127, 254.6 gives 255 and -3
// gives 0.
int clampByte(double v) {
  return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v + 0.5));
}

// One running-sum box pass over a float plane, along rows (dx = 1) or columns.
// The four channels of a pixel, blurred side by side.
constexpr int kLanes = 4;

// One box pass over the rows or the columns of a picture of four channels to a pixel, in place;
// tmp holds as many values. Each channel of each row or column is summed as on its own, the
// channels side by side and the columns all at once, a row at a time, so that the picture is read
// in memory order.
void boxPass(std::vector<float>& plane, std::vector<float>& tmp, int w, int h, int r, bool rows) {
  // Each output is the mean of the 2r+1 samples centred on it; r = 2 divides each sum by 5.
  const float inv = 1.0f / static_cast<float>(2 * r + 1);
  if (rows) {
    for (int l = 0; l < h; ++l) {
      const float* line = plane.data() + static_cast<size_t>(l) * w * kLanes;
      float* out = tmp.data() + static_cast<size_t>(l) * w * kLanes;
      // Indices outside the row are clamped, so the window repeats the edge pixel rather than
      // reading past the line.
      const auto at = [&](int i) {
        return line + static_cast<size_t>(std::clamp(i, 0, w - 1)) * kLanes;
      };
      float sum[kLanes] = {};
      // Primes the sums with the window of position 0, indices -r..r, the negative ones all
      // reading pixel 0.
      for (int i = -r; i <= r; ++i)
        for (int c = 0; c < kLanes; ++c) sum[c] += at(i)[c];
      for (int i = 0; i < w; ++i) {
        const float *enter = at(i + r + 1), *leave = at(i - r);
        for (int c = 0; c < kLanes; ++c) {
          out[static_cast<size_t>(i) * kLanes + c] = sum[c] * inv;
          // The mean is written before the window slides: pixel i+r+1 enters and i-r leaves. With
          // r = 1, out[0] = (p0+p0+p1)/3, then the sum becomes p0+p1+p2 for position 1.
          sum[c] += enter[c] - leave[c];
        }
      }
    }
  } else {
    // A whole row of floats, every channel of every column, is summed as independent lanes, so
    // each step of the column pass walks one contiguous row.
    const size_t n = static_cast<size_t>(w) * kLanes;
    const auto row = [&](int i) {
      return plane.data() + static_cast<size_t>(std::clamp(i, 0, h - 1)) * n;
    };
    std::vector<float> sums(n, 0.0f);
    for (int i = -r; i <= r; ++i) {
      const float* in = row(i);
      for (size_t x = 0; x < n; ++x) sums[x] += in[x];
    }
    for (int i = 0; i < h; ++i) {
      float* out = tmp.data() + static_cast<size_t>(i) * n;
      const float *enter = row(i + r + 1), *leave = row(i - r);
      for (size_t x = 0; x < n; ++x) {
        out[x] = sums[x] * inv;
        sums[x] += enter[x] - leave[x];
      }
    }
  }
  // Leaves the result in plane and hands the old buffer back as scratch; both must hold w*h*kLanes
  // floats.
  std::swap(plane, tmp);
}
}  // namespace

// Channels are rounded and clamped; alpha is passed through as given.
QColor Rgb::toColor(int alpha) const {
  return QColor(clampByte(r), clampByte(g), clampByte(b), alpha);
}

// qRgb makes the pixel fully opaque.
QRgb Rgb::toRgb() const {
  return qRgb(clampByte(r), clampByte(g), clampByte(b));
}

// Needs at least one stop, in ascending t; t before the first or after the last gives the end
// colour. With stops at 0 and 1, t = 0.25 lerps a quarter of the way from the first colour to the
// second.
Rgb Ramp::at(double t) const {
  if (t <= stops_.front().first) return stops_.front().second;
  for (size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].first) {
      const auto& [t0, c0] = stops_[i - 1];
      const auto& [t1, c1] = stops_[i];
      return lerp(c0, c1, (t - t0) / (t1 - t0));
    }
  }
  return stops_.back().second;
}

// Premultiplied ARGB, the format boxBlur also converts to and writes.
QImage makeImage(int w, int h, QColor fill) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(fill);
  return img;
}

// w and h are in screen pixels; the buffer is scale times larger (900x600 at 2 is 1800x1200) and
// the ratio lets a QPainter draw in screen coordinates.
QImage makeImageAt(int w, int h, int scale, QColor fill) {
  QImage img = makeImage(w * scale, h * scale, fill);
  img.setDevicePixelRatio(scale);
  return img;
}

// Same pixel size and ratio as img, so the layer can be drawn back over img at 0,0.
QImage makeLayer(const QImage& img, QColor fill) {
  QImage layer = makeImage(img.width(), img.height(), fill);
  layer.setDevicePixelRatio(img.devicePixelRatio());
  return layer;
}

// The ratio rounded to an integer, never below 1.
int scaleOf(const QImage& img) {
  return std::max(1, static_cast<int>(std::lround(img.devicePixelRatio())));
}

int scaleOn(const QPainter& p) {
  return std::max(1, static_cast<int>(std::lround(p.device()->devicePixelRatio())));
}

// Screen rectangle to buffer pixels: (10,20) 30x40 at scale 2 is (20,40) 60x80.
QRect atScale(const QRect& r, int scale) {
  return {r.topLeft() * scale, r.size() * scale};
}

// f gets buffer pixel coordinates and the colour to change in place; toRgb writes every pixel back
// opaque.
void shadePixels(QImage& img, const std::function<void(int, int, Rgb&)>& f) {
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      Rgb c = Rgb::from(line[x]);
      f(x, y, c);
      line[x] = c.toRgb();
    }
  }
}

// Like shadePixels, but f gets the coordinates that sceneOf gives for each pixel at the image's
// scale, so one shading function serves every scale.
void shadeScene(QImage& img, const std::function<void(double, double, Rgb&)>& f) {
  const int scale = scaleOf(img);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const double sy = sceneOf(y, scale);
    for (int x = 0; x < img.width(); ++x) {
      Rgb c = Rgb::from(line[x]);
      f(sceneOf(x, scale), sy, c);
      line[x] = c.toRgb();
    }
  }
}

// Three box passes each way approximate a Gaussian blur. radius is in screen pixels and is
// multiplied by the scale, and each pass uses half of it, at least 1: radius 8 at scale 2 becomes
// 16, a pass radius of 8 and a 17-pixel window. A radius below 1 or an empty image returns the
// converted copy unblurred.
QImage boxBlur(const QImage& srcIn, int radius) {
  QImage src = srcIn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = src.width(), h = src.height();
  if (radius < 1 || w == 0 || h == 0) return src;
  radius *= scaleOf(src);
  // One float per channel, interleaved a, r, g, b per pixel, as boxPass expects.
  std::vector<float> plane(static_cast<size_t>(w) * h * kLanes);
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    float* to = plane.data() + static_cast<size_t>(y) * w * kLanes;
    for (int x = 0; x < w; ++x, to += kLanes) {
      to[0] = static_cast<float>(qAlpha(line[x]));
      to[1] = static_cast<float>(qRed(line[x]));
      to[2] = static_cast<float>(qGreen(line[x]));
      to[3] = static_cast<float>(qBlue(line[x]));
    }
  }
  std::vector<float> tmp(plane.size());
  // Half the radius per pass, so the three passes together spread about as far as the radius.
  const int r = std::max(1, radius / 2);
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(plane, tmp, w, h, r, true);
    boxPass(plane, tmp, w, h, r, false);
  }
  QImage out = makeLayer(src);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const float* from = plane.data() + static_cast<size_t>(y) * w * kLanes;
    for (int x = 0; x < w; ++x, from += kLanes) {
      const int a = clampByte(from[0]);
      // Each colour is capped at the alpha so that rounding in the blur cannot leave an invalid
      // premultiplied pixel.
      line[x] = qRgba(std::min(a, clampByte(from[1])), std::min(a, clampByte(from[2])),
                      std::min(a, clampByte(from[3])), a);
    }
  }
  return out;
}

// origin is in screen pixels and is scaled to buffer pixels; it is added to the hash coordinates,
// so a piece painted apart gets the same grain as the larger picture at that place.
void addGrain(QImage& img, double amount, uint32_t seed, QPoint origin) {
  origin *= scaleOf(img);
  shadePixels(img, [&](int x, int y, Rgb& c) {
    const double lum = (c.r * 0.3 + c.g * 0.59 + c.b * 0.11) / 255.0;
    // Grain shows most in the mid tones, as on film.
    const double weight = 0.45 + 1.6 * lum * (1.0 - lum);
    // Two hash samples are summed and recentred by 1. Blue and green get slightly less than red,
    // which tints the grain warm.
    const double n = (hashUnit(x + origin.x(), y + origin.y(), seed) +
                      hashUnit(x + origin.x(), y + origin.y(), seed + 7) - 1.0) *
                     amount * 255.0 * weight;
    c = c + Rgb{n, n * 0.96, n * 0.92};
  });
}

void applyVignette(QImage& img, double strength, QSize full, QPoint origin) {
  // full is the size of the whole picture in screen pixels; an invalid or empty size takes the
  // image's own, and origin places the image within it.
  if (!full.isValid() || full.isEmpty()) full = img.size() / scaleOf(img);
  full *= scaleOf(img);
  origin *= scaleOf(img);
  const double cx = full.width() / 2.0, cy = full.height() / 2.0;
  shadePixels(img, [&](int x, int y, Rgb& c) {
    const double dx = (x + origin.x() - cx) / cx, dy = (y + origin.y() - cy) / cy;
    // The x distance is weighted by 0.8, so the darkening reaches less far in from the sides; the
    // edge midpoints top and bottom sit at d = 1.
    const double d = std::sqrt(dx * dx * 0.8 + dy * dy);
    const double k = 1.0 - strength * smoothstep(0.45, 1.45, d);
    // Shadows lean towards indigo rather than plain grey.
    c = Rgb{c.r * k, c.g * k, c.b * (k + (1 - k) * 0.15)};
  });
}

// Pixels above threshold are kept, weighted by smoothstep on their luminance, then blurred (radius
// in screen pixels) and added over img with Plus at strength opacity.
void addBloom(QImage& img, double threshold, int radius, double strength) {
  QImage bright = makeLayer(img, Qt::black);
  for (int y = 0; y < img.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    auto* dst = reinterpret_cast<QRgb*>(bright.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const Rgb c = Rgb::from(src[x]);
      const double lum = (c.r * 0.3 + c.g * 0.59 + c.b * 0.11) / 255.0;
      const double k = smoothstep(threshold, 1.0, lum);
      dst[x] = (c * k).toRgb();
    }
  }
  bright = boxBlur(bright, radius);
  QPainter p(&img);
  p.setCompositionMode(QPainter::CompositionMode_Plus);
  p.setOpacity(strength);
  p.drawImage(0, 0, bright);
}

// size is in screen pixels and is scaled, so the pattern keeps its size at every scale; fully
// transparent pixels are skipped.
void mottle(QImage& img, double size, double amount, uint32_t seed) {
  const double scale = size * scaleOf(img);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = line[x];
      const int a = qAlpha(c);
      if (a == 0) continue;
      // The factor is 1 - amount/2 + amount*fbm, so an fbm value of 0.5 leaves a pixel as it is.
      const double k = 1.0 - amount * 0.5 + amount * fbm(x / scale, y / scale, 4, seed);
      // Capping at alpha keeps the pixel a valid premultiplied value.
      line[x] = qRgba(std::min(a, clampByte(qRed(c) * k)), std::min(a, clampByte(qGreen(c) * k)),
                      std::min(a, clampByte(qBlue(c) * k)), a);
    }
  }
}

// A unit circle scaled by rx and ry gives an elliptical glow; the colour falls to 38% of its alpha
// by 0.3, to 10% by 0.65 and to none at the rim. Plus adds the light, and save/restore leave the
// painter as it was.
void addGlow(QPainter& p, QPointF centre, double rx, double ry, QColor color) {
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_Plus);
  p.translate(centre);
  p.scale(rx, ry);
  QRadialGradient g(QPointF(0, 0), 1.0);
  QColor c0 = color, c1 = color, c2 = color;
  c1.setAlphaF(color.alphaF() * 0.38);
  c2.setAlphaF(color.alphaF() * 0.1);
  g.setColorAt(0.0, c0);
  g.setColorAt(0.3, c1);
  g.setColorAt(0.65, c2);
  g.setColorAt(1.0, QColor(color.red(), color.green(), color.blue(), 0));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
  p.restore();
}

void drawCrescentMoon(QPainter& p, QPointF centre, double radius, QPointF bite, double biteRadius,
                      QColor face, QColor glow, double glowRadius) {
  // The glow goes first so the face lies over it.
  addGlow(p, centre, glowRadius, glowRadius, glow);
  QPainterPath disc;
  disc.addEllipse(centre, radius, radius);
  QPainterPath cut;
  // bite is an offset from the centre; the face is the disc with this circle cut away.
  cut.addEllipse(centre + bite, biteRadius, biteRadius);
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(face);
  p.drawPath(disc.subtracted(cut));
  p.restore();
}

QFont kaiFont(double pixelSize, bool bold) {
  QFont f(QStringLiteral("AR PL UKai CN"));
  // Rounded to whole pixels, never below 1.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

QPainterPath textPath(const QString& text, const QFont& font, QPointF pos) {
  QPainterPath path;
  path.addText(pos, font, text);
  return path;
}

void drawBlurred(QPainter& p, int radius, const std::function<void(QPainter&)>& paint) {
  QPaintDevice& device = *p.device();
  // The layer has the device's pixel size and ratio, so paint draws in the same coordinates; it is
  // drawn back at 0,0 through p's current transform.
  QImage layer = makeImage(device.width(), device.height());
  layer.setDevicePixelRatio(device.devicePixelRatio());
  {
    QPainter lp(&layer);
    paint(lp);
  }
  p.drawImage(0, 0, boxBlur(layer, radius));
}

void paintHalo(QImage& img, const QPainterPath& path, QColor glow, int radius, double strength) {
  QImage layer = makeLayer(img);
  {
    QPainter lp(&layer);
    lp.setRenderHint(QPainter::Antialiasing);
    // The outline pen, half the radius wide, widens the halo beyond the filled shape.
    lp.setPen(QPen(glow, radius * 0.5));
    lp.setBrush(glow);
    lp.drawPath(path);
  }
  layer = boxBlur(layer, radius);
  QPainter p(&img);
  p.setCompositionMode(QPainter::CompositionMode_Plus);
  p.setOpacity(std::min(1.0, strength));
  p.drawImage(0, 0, layer);
  // Opacity stops at 1, so a strength above 1 adds the layer a second time with the remainder: 1.6
  // is once in full and once at 0.6.
  if (strength > 1.0) {
    p.setOpacity(strength - 1.0);
    p.drawImage(0, 0, layer);
  }
}

// Paints k times larger and scales down smoothly: 80x76 at scale 2 with k = 3 is painted at
// 480x456 and comes out 160x152. The painter is scaled by k*scale, so paint works in screen
// coordinates.
QImage supersample(int w, int h, int scale, int k, const std::function<void(QPainter&)>& paint,
                   QColor fill) {
  QImage big = makeImage(w * scale * k, h * scale * k, fill);
  {
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(k * scale, k * scale);
    paint(p);
  }
  QImage img = big.scaled(w * scale, h * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  img.setDevicePixelRatio(scale);
  return img;
}

void drawCrack(QPainter& p, Rng& rng, QPointF start, double angle, double length, double width,
               int depth, QColor dark, QColor lip) {
  QPainterPath path(start);
  QPointF pt = start;
  double travelled = 0;
  std::vector<std::pair<QPointF, double>> forks;
  // A random walk in steps proportional to the width (at least 0.6) that turn a little each time;
  // the last step may carry it past length.
  while (travelled < length) {
    const double step = rng.range(4, 11) * std::max(0.6, width);
    angle += rng.range(-0.55, 0.55);
    pt += QPointF(std::cos(angle) * step, std::sin(angle) * step);
    path.lineTo(pt);
    travelled += step;
    // With depth 0 no forks are taken, which ends the recursion.
    if (depth > 0 && rng.chance(0.16))
      forks.push_back({pt, angle + (rng.chance(0.5) ? 1 : -1) * rng.range(0.5, 1.1)});
  }
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(lip, width * 0.9 + 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The lip is drawn first, shifted down and right, so it shows as a lighter edge beside the dark
  // line.
  p.drawPath(path.translated(0.9, 1.1));
  p.setPen(QPen(dark, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.restore();
  // Forks are drawn after the main crack, each a quarter to a half as long, 0.6 as wide and one
  // level shallower.
  for (const auto& [at, a] : forks)
    drawCrack(p, rng, at, a, length * rng.range(0.25, 0.5), width * 0.6, depth - 1, dark, lip);
}

namespace {
// From the left of the base up to the tip, shifted sideways by sway, down to the right of the
// base, and closed by a curve dipping halfWidth*0.45 below it.
QPainterPath flameTongue(QPointF base, double halfWidth, double height, double sway) {
  QPainterPath f(QPointF(base.x() - halfWidth, base.y()));
  const QPointF tip(base.x() + sway, base.y() - height);
  f.cubicTo(QPointF(base.x() - halfWidth * 1.2, base.y() - height * 0.45),
            QPointF(tip.x() - halfWidth * 0.35 - sway * 0.4, tip.y() + height * 0.35), tip);
  f.cubicTo(QPointF(tip.x() + halfWidth * 0.3 - sway * 0.2, tip.y() + height * 0.4),
            QPointF(base.x() + halfWidth * 1.25, base.y() - height * 0.4),
            QPointF(base.x() + halfWidth, base.y()));
  f.quadTo(QPointF(base.x(), base.y() + halfWidth * 0.45), QPointF(base.x() - halfWidth, base.y()));
  return f;
}
}  // namespace

// s scales every measure. The campfire alone adds the ring of stones, the glows and the logs; the
// flames and sparks are always drawn.
void drawFire(QPainter& p, Rng& rng, QPointF base, double s, bool campfire) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; campfire && i < 9; ++i) {
    const double a = std::numbers::pi * (0.05 + 0.9 * i / 8.0);
    const QPointF c = base + QPointF(-std::cos(a) * 24 * s, std::sin(a) * 6 * s + 3 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 32, 34));
    p.drawEllipse(c, 5.5 * s, 3.6 * s);
    p.setBrush(QColor(150, 80, 40, 150));
    p.drawEllipse(c + QPointF(0, -1.2 * s), 3.5 * s, 1.6 * s);
  }
  if (campfire) {
    addGlow(p, base + QPointF(0, 4 * s), 130 * s, 42 * s, QColor(255, 120, 40, 120));
    addGlow(p, base + QPointF(0, -18 * s), 70 * s, 70 * s, QColor(255, 150, 60, 110));
  }
  for (int i = 0; campfire && i < 3; ++i) {
    p.save();
    p.translate(base + QPointF((i - 1) * 5 * s, -2 * s));
    p.rotate(-28 + i * 28);
    QLinearGradient lg(0, -3 * s, 0, 3 * s);
    lg.setColorAt(0, QColor(120, 52, 24));
    lg.setColorAt(1, QColor(28, 16, 12));
    p.setBrush(lg);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(-20 * s, -3 * s, 40 * s, 6 * s), 3 * s, 3 * s);
    p.restore();
  }
  // Flames in layers, outer to inner.
  struct Layer {
    QColor c;
    double w, h;
    int n;
  };
  const Layer layers[] = {{QColor(190, 50, 18, 210), 10, 46, 5},
                          {QColor(238, 110, 30, 225), 8, 36, 5},
                          {QColor(255, 180, 60, 235), 6, 25, 4},
                          {QColor(255, 236, 170, 240), 3.6, 14, 3}};
  for (const auto& layer : layers) {
    p.setBrush(layer.c);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < layer.n; ++i) {
      const double off = (i - (layer.n - 1) / 2.0) * layer.w * 0.9 * s + rng.range(-2, 2) * s;
      // Tongues further from the centre are lower: one 30*s off centre loses half its height.
      const double h = layer.h * s * rng.range(0.7, 1.15) * (1.0 - std::abs(off) / (60 * s));
      p.drawPath(flameTongue(base + QPointF(off, -3 * s), layer.w * s * rng.range(0.8, 1.1), h,
                             rng.range(-6, 6) * s));
    }
  }
  // Sparks drifting up.
  p.setCompositionMode(QPainter::CompositionMode_Plus);
  for (int i = 0; i < 14; ++i) {
    const QPointF sp = base + QPointF(rng.range(-22, 22) * s, -rng.range(30, 95) * s);
    const double r = rng.range(0.6, 1.5) * s;
    p.setBrush(QColor(255, rng.range(120, 200), 60, static_cast<int>(rng.range(120, 230))));
    p.drawEllipse(sp, r, r);
  }
  p.restore();
}

// A closed polygon standing on baseY, with a ragged roof and a sunken bite where the roof has
// collapsed; at least 6 steps, or one per 5 units of width.
QPainterPath ruinOutline(Rng& rng, double x, double baseY, double w, double h) {
  const double top = baseY - h;
  const double biteStart = rng.range(0.1, 0.6) * w;
  const double biteWidth = rng.range(0.25, 0.6) * w;
  const double biteDepth = rng.range(0.12, 0.45) * h;
  const double leftLift = rng.range(-0.08, 0.06) * h;
  QPolygonF poly;
  poly << QPointF(x, baseY) << QPointF(x, top + leftLift);
  const int steps = std::max(6, static_cast<int>(w / 5));
  for (int i = 1; i < steps; ++i) {
    const double u = static_cast<double>(i) / steps;
    const double px = x + u * w;
    double y = top + leftLift * (1 - u);
    // inBite runs 0..1 across the bite, and the sine sinks the roof most at its middle (y grows
    // downwards).
    const double inBite = (u * w - biteStart) / biteWidth;
    if (inBite > 0 && inBite < 1) {
      // A jagged V: the collapsed part of the roof.
      y += biteDepth * std::sin(inBite * std::numbers::pi) * rng.range(0.75, 1.15);
      y += rng.range(-3, 3);
    } else {
      y += rng.chance(0.18) ? -rng.range(1, 4) : rng.range(0, 1.5);
    }
    poly << QPointF(px, y);
  }
  poly << QPointF(x + w, top + rng.range(0, 0.05) * h) << QPointF(x + w, baseY);
  QPainterPath path;
  path.addPolygon(poly);
  path.closeSubpath();
  return path;
}

void drawSkyline(QPainter& p, Rng& rng, double x0, double x1, double baseY, double hMin,
                 double hMax, QColor body, double litWindows, QColor windowLight) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Starts a little before x0 so the first building does not begin exactly at the edge; each
  // advance is 0.7..1.05 of the width, so neighbours may overlap.
  double x = x0 - rng.range(0, hMax * 0.3);
  while (x < x1) {
    const double h = rng.range(hMin, hMax);
    const double w = rng.range(0.3, 0.75) * hMax * rng.range(0.6, 1.2);
    const QPainterPath outline = ruinOutline(rng, x, baseY, w, h);
    QColor c = body;
    c = c.lighter(static_cast<int>(rng.range(92, 112)));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(outline);
    // Girders and antennae sticking out of the broken tops.
    if (rng.chance(0.45)) {
      p.setPen(QPen(c, std::max(1.0, w * 0.03)));
      const double gx = x + rng.range(0.1, 0.9) * w;
      const double gy = baseY - h * rng.range(0.8, 1.0);
      p.drawLine(QPointF(gx, gy + 4), QPointF(gx + rng.range(-6, 6), gy - rng.range(6, 22)));
    }
    // Windows: dark holes, a few still lit.
    p.save();
    // Windows are clipped to the outline, so the broken roof cuts them off.
    p.setClipPath(outline);
    const double ww = std::max(1.5, w * rng.range(0.06, 0.12)),
                 wh = std::max(2.0, w * rng.range(0.08, 0.13));
    const double gapX = rng.range(1.6, 2.4), gapY = rng.range(1.7, 2.3);
    const double present = rng.range(0.35, 0.85);
    // Rows and columns of window slots spaced by the gaps; each slot is kept with chance present,
    // then lit with chance litWindows.
    for (double wy = baseY - h + wh * 1.2; wy < baseY - wh; wy += wh * gapY) {
      for (double wx = x + ww; wx < x + w - ww; wx += ww * gapX) {
        if (!rng.chance(present)) continue;
        if (rng.chance(litWindows)) {
          p.setPen(Qt::NoPen);
          QColor l = windowLight;
          l.setAlpha(static_cast<int>(rng.range(140, 255)));
          p.setBrush(l);
          p.drawRect(QRectF(wx, wy, ww, wh));
          addGlow(p, QPointF(wx + ww / 2, wy + wh / 2), ww * 3, wh * 2.2,
                  QColor(l.red(), l.green(), l.blue(), 50));
        } else {
          p.setPen(Qt::NoPen);
          p.setBrush(c.darker(static_cast<int>(rng.range(125, 175))));
          // Some openings are blown out into ragged holes.
          if (rng.chance(0.1)) {
            QPolygonF hole;
            for (int k = 0; k < 6; ++k) {
              const double a = k * std::numbers::pi / 3 + rng.range(-0.4, 0.4);
              hole << QPointF(wx + ww / 2 + std::cos(a) * ww * rng.range(0.8, 1.6),
                              wy + wh / 2 + std::sin(a) * wh * rng.range(0.8, 1.5));
            }
            p.drawPolygon(hole);
          } else {
            p.drawRect(QRectF(wx, wy, ww, wh * rng.range(0.6, 1.0)));
          }
        }
      }
    }
    p.restore();
    x += w * rng.range(0.7, 1.05);
  }
  p.restore();
}

void drawRubble(QPainter& p, Rng& rng, QPointF centre, double spread, int count, QColor base) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < count; ++i) {
    // Spread sideways both ways, but only upwards from the centre, and flatter than wide.
    const QPointF c =
        centre + QPointF(rng.gauss() * spread, -std::abs(rng.gauss()) * spread * 0.35);
    const double r = rng.range(0.15, 0.5) * spread * 0.3 + 1.5;
    QPolygonF poly;
    const int n = 4 + rng.below(3);
    for (int k = 0; k < n; ++k) {
      const double a = 2 * std::numbers::pi * k / n + rng.range(-0.3, 0.3);
      poly << c + QPointF(std::cos(a) * r * rng.range(0.7, 1.3),
                          std::sin(a) * r * 0.7 * rng.range(0.7, 1.3));
    }
    p.setBrush(base.lighter(static_cast<int>(rng.range(80, 135))));
    p.drawPolygon(poly);
  }
  p.restore();
}

bool saveJpeg(const QImage& img, const QString& path) {
  // RGB32 drops the alpha before the JPEG is written at quality 90.
  return img.convertToFormat(QImage::Format_RGB32).save(path, "JPG", 90);
}

// The first point starts the path, the rest are joined by lines, and the outline is closed back to
// the start.
QPainterPath poly(std::initializer_list<QPointF> pts) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& pt : pts) {
    if (first)
      path.moveTo(pt);
    else
      path.lineTo(pt);
    first = false;
  }
  path.closeSubpath();
  return path;
}

}  // namespace art
