#include "app/moon_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace tidewatch {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A fixed sequence, so the picture is the same on every machine and run.
class Scatter {
 public:
  explicit Scatter(std::uint32_t seed) : state_(seed) {}
  // Uniform in [lower, upper).
  double next(double lower, double upper) {
    state_ = state_ * 1664525u + 1013904223u;
    return lower + (upper - lower) * (state_ >> 8) / double(1u << 24);
  }

 private:
  std::uint32_t state_;
};

// A soft-edged elliptical patch: full colour in the middle, fading to nothing
// at the ellipse's edge. Coordinates are the unit disc's, y down.
void softPatch(QPainter& painter, double x, double y, double rx, double ry, double turn, const QColor& colour,
               double core = 0.55) {
  painter.save();
  painter.translate(x, y);
  painter.rotate(turn);
  painter.scale(rx, ry);
  QRadialGradient gradient(0, 0, 1);
  QColor edge = colour;
  edge.setAlpha(0);
  gradient.setColorAt(0, colour);
  gradient.setColorAt(core, colour);
  gradient.setColorAt(1, edge);
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  painter.drawEllipse(QPointF(0, 0), 1, 1);
  painter.restore();
}

struct Mare {
  double x, y, rx, ry, turn, darkness;  // darkness 0..1 scales the mare's alpha
};

// The dark plains as seen with north up, in the unit disc.
constexpr Mare kMaria[] = {
    {-0.28, -0.40, 0.25, 0.20, -10, 1.0},  // the great round plain, upper left
    {-0.58, 0.00, 0.25, 0.44, 15, 0.85},   // the ocean along the left
    {-0.40, 0.22, 0.16, 0.12, 0, 0.6},     // its southern bay
    {0.15, -0.36, 0.14, 0.13, 0, 1.0},     // serene
    {0.30, -0.08, 0.20, 0.15, 20, 1.0},    // tranquil
    {0.66, -0.30, 0.11, 0.085, 0, 1.0},    // the isolated oval on the right
    {0.56, 0.13, 0.11, 0.16, -15, 0.85},   // fertile
    {0.36, 0.29, 0.08, 0.08, 0, 0.8},      // nectar
    {-0.16, 0.34, 0.15, 0.12, 0, 0.8},     // clouds
    {-0.46, 0.35, 0.08, 0.08, 0, 0.9},     // moist
    {-0.02, -0.72, 0.46, 0.06, 5, 0.7},    // the cold band in the north
    {0.00, -0.19, 0.07, 0.05, 0, 0.75},    // vapours
    {-0.30, 0.08, 0.10, 0.08, 0, 0.45},    // islands
    {0.86, 0.05, 0.05, 0.10, 0, 0.6},      // the rim plains on the right
};

struct Crater {
  double x, y, r;
  double glow;   // bright halo, 0..1
  double floor;  // dark floor, 0..1
  int rays;      // bright rays thrown out
  double reach;  // longest ray, unit disc
};

constexpr Crater kCraters[] = {
    {-0.10, 0.66, 0.035, 1.0, 0.2, 26, 0.95},  // the bright rayed crater in the south
    {-0.27, -0.08, 0.040, 0.8, 0.3, 14, 0.28}, {-0.50, -0.06, 0.022, 0.7, 0.2, 10, 0.16},
    {-0.66, -0.30, 0.016, 1.0, 0.0, 0, 0},  // the brightest spot
    {-0.10, -0.70, 0.040, 0.0, 0.9, 0, 0},  // dark-floored in the cold band
    {-0.88, 0.10, 0.050, 0.0, 0.9, 0, 0},   // dark-floored at the left limb
    {0.80, 0.16, 0.040, 0.4, 0.3, 0, 0},       {0.25, 0.20, 0.035, 0.4, 0.3, 0, 0},
    {-0.15, 0.86, 0.070, 0.2, 0.2, 0, 0},      {0.45, 0.62, 0.030, 0.5, 0.2, 6, 0.2},
};

void paintCrater(QPainter& painter, const Crater& c, Scatter& scatter) {
  const QColor light(255, 253, 246);
  // Rays first, so the crater sits on them.
  for (int i = 0; i < c.rays; ++i) {
    const double direction = scatter.next(0, 2 * kPi);
    const double length = c.reach * scatter.next(0.35, 1.0);
    const QPointF from(c.x, c.y);
    const QPointF to(c.x + length * std::cos(direction), c.y + length * std::sin(direction));
    QLinearGradient fade(from, to);
    fade.setColorAt(0, QColor(255, 253, 246, int(70 * c.glow)));
    fade.setColorAt(1, QColor(255, 253, 246, 0));
    painter.setPen(QPen(QBrush(fade), c.r * scatter.next(0.25, 0.6), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
  }
  if (c.glow > 0) {
    QColor halo = light;
    halo.setAlpha(int(150 * c.glow));
    softPatch(painter, c.x, c.y, c.r * 2.2, c.r * 2.2, 0, halo, 0.2);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 252, 240, 150), c.r * 0.28));
  painter.drawEllipse(QPointF(c.x, c.y), c.r, c.r);
  if (c.floor > 0) softPatch(painter, c.x, c.y, c.r * 0.9, c.r * 0.9, 0, QColor(90, 88, 86, int(200 * c.floor)), 0.7);
  // The inner wall away from the light keeps a thin shade.
  painter.setPen(QPen(QColor(70, 68, 66, 90), c.r * 0.18));
  painter.drawArc(QRectF(c.x - c.r * 0.8, c.y - c.r * 0.8, c.r * 1.6, c.r * 1.6), 60 * 16, 120 * 16);
}

QImage paintFullMoon(int pixels) {
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(pixels / 2.0, pixels / 2.0);
  painter.scale(pixels / 2.0, pixels / 2.0);

  // Highlands, a little warmer in the middle.
  QRadialGradient highland(-0.1, -0.1, 1.4);
  highland.setColorAt(0, QColor(232, 229, 220));
  highland.setColorAt(1, QColor(200, 196, 188));
  painter.setPen(Qt::NoPen);
  painter.setBrush(highland);
  painter.drawRect(QRectF(-1, -1, 2, 2));

  Scatter scatter(0x6d6f6f6e);
  // Mottling of the highlands.
  for (int i = 0; i < 260; ++i) {
    const double a = scatter.next(0, 2 * kPi), d = std::sqrt(scatter.next(0, 1));
    const double size = scatter.next(0.015, 0.07);
    const bool darker = scatter.next(0, 1) < 0.6;
    const QColor tone = darker ? QColor(150, 146, 140, int(scatter.next(10, 30))) : QColor(250, 248, 240, 25);
    softPatch(painter, d * std::cos(a), d * std::sin(a), size, size, 0, tone, 0.2);
  }
  // Maria: each a few overlapping soft patches, so the shores are ragged.
  for (const Mare& m : kMaria) {
    const QColor tone(118, 116, 114, int(210 * m.darkness));
    softPatch(painter, m.x, m.y, m.rx, m.ry, m.turn, tone, 0.6);
    for (int i = 0; i < 5; ++i) {
      const double dx = scatter.next(-0.6, 0.6) * m.rx, dy = scatter.next(-0.6, 0.6) * m.ry;
      const double scale = scatter.next(0.4, 0.7);
      softPatch(painter, m.x + dx, m.y + dy, m.rx * scale, m.ry * scale, m.turn,
                QColor(108, 106, 104, int(120 * m.darkness)), 0.4);
    }
  }
  // Small craters scattered over the southern highlands.
  for (int i = 0; i < 28; ++i) {
    const double x = scatter.next(-0.7, 0.75), y = scatter.next(0.35, 0.9);
    if (x * x + y * y > 0.85) continue;
    const Crater small{x, y, scatter.next(0.008, 0.025), scatter.next(0, 0.4), 0.2, 0, 0};
    paintCrater(painter, small, scatter);
  }
  for (const Crater& c : kCraters) paintCrater(painter, c, scatter);

  // A gentle darkening towards the limb.
  QRadialGradient limb(0, 0, 1);
  limb.setColorAt(0, QColor(0, 0, 0, 0));
  limb.setColorAt(0.75, QColor(0, 0, 0, 0));
  limb.setColorAt(1, QColor(40, 36, 30, 70));
  painter.setPen(Qt::NoPen);
  painter.setBrush(limb);
  painter.drawRect(QRectF(-1, -1, 2, 2));

  // The soft limb: the disc fades out over about a pixel and a half.
  const double soft = std::min(0.5, 3.0 / pixels);
  QRadialGradient edge(0, 0, 1);
  edge.setColorAt(0, Qt::black);
  edge.setColorAt(1 - soft, Qt::black);
  edge.setColorAt(1, Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  painter.setBrush(edge);
  painter.drawRect(QRectF(-1, -1, 2, 2));
  return image;
}

// The same moon in shadow: dark and faintly blue, a trace of earthshine.
QImage darkenToNewMoon(const QImage& full) { return multiplyColor(full, QColor::fromRgbF(0.20f, 0.23f, 0.33f)); }

std::map<std::pair<MoonArt, int>, QImage>& cache() {
  static std::map<std::pair<MoonArt, int>, QImage> drawn;
  return drawn;
}

}  // namespace

QImage moonArt(MoonArt art, int pixels) {
  pixels = std::max(pixels, 1);
  auto& drawn = cache();
  if (auto found = drawn.find({art, pixels}); found != drawn.end()) return found->second;
  // A few sizes at most are on screen at once; a window moved between
  // screens or a shrinking picture should not pile images up.
  if (drawn.size() >= 8) drawn.clear();
  QImage full;
  if (auto found = drawn.find({MoonArt::fullMoon, pixels}); found != drawn.end()) {
    full = found->second;
  } else {
    full = paintFullMoon(pixels);
    drawn[{MoonArt::fullMoon, pixels}] = full;
  }
  if (art == MoonArt::fullMoon) return full;
  QImage dark = darkenToNewMoon(full);
  drawn[{MoonArt::newMoon, pixels}] = dark;
  return dark;
}

void clearMoonArtCache() { cache().clear(); }

QColor tintColor(const Color& color) {
  const auto unit = [](double v) { return static_cast<float>(v > 0 ? std::min(v, 1.0) : 0.0); };
  return QColor::fromRgbF(unit(color.red), unit(color.green), unit(color.blue));
}

QImage multiplyColor(const QImage& image, const QColor& tint) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int r = tint.red(), g = tint.green(), b = tint.blue();
  if (r == 255 && g == 255 && b == 255) return out;
  // Premultiplied channels scale like straight ones: (c a) t = (c t) a.
  const auto times = [](int channel, int factor) { return (channel * factor + 127) / 255; };
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = line[x];
      line[x] = qRgba(times(qRed(p), r), times(qGreen(p), g), times(qBlue(p), b), qAlpha(p));
    }
  }
  return out;
}

}  // namespace tidewatch
