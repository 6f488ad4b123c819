#include "app/moon_art.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>
#include <QStandardPaths>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <numbers>
#include <set>
#include <utility>

#include "platform/services/file_writer.h"

namespace tidewatch {

namespace {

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

// Smooth value noise from a fixed hash of the lattice: 0..1.
double lattice(int x, int y, std::uint32_t seed) {
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return (h ^ (h >> 16)) / 4294967296.0;
}

double valueNoise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  const double tx = x - fx, ty = y - fy;
  const double u = tx * tx * (3 - 2 * tx), v = ty * ty * (3 - 2 * ty);
  const double top = lattice(ix, iy, seed) + u * (lattice(ix + 1, iy, seed) - lattice(ix, iy, seed));
  const double bottom = lattice(ix, iy + 1, seed) + u * (lattice(ix + 1, iy + 1, seed) - lattice(ix, iy + 1, seed));
  return top + v * (bottom - top);
}

// Noise of several octaves, -1..1.
double fractalNoise(double x, double y, std::uint32_t seed, int octaves) {
  double sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * valueNoise(x, y, seed + o);
    weight += amplitude;
    amplitude /= 2;
    x *= 2;
    y *= 2;
  }
  return 2 * sum / weight - 1;
}

double smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

struct Mare {
  double x, y, rx, ry, turn, darkness;  // unit disc, y down; turn in degrees; darkness 0..1
};

// The dark plains as seen with north up.
constexpr Mare kMaria[] = {
    {-0.29, -0.42, 0.25, 0.21, -10, 0.95},  // the great round plain, upper left
    {-0.58, -0.30, 0.14, 0.22, 20, 0.75},   // the ocean: its northern reach
    {-0.66, -0.02, 0.17, 0.30, 10, 0.80},   // the ocean along the left limb
    {-0.46, 0.06, 0.17, 0.20, 0, 0.65},     // the ocean towards the middle
    {-0.45, 0.30, 0.14, 0.10, 0, 0.60},     // its southern bay
    {-0.47, 0.40, 0.08, 0.075, 0, 0.85},    // moist
    {-0.17, 0.35, 0.17, 0.12, 10, 0.70},    // clouds
    {-0.20, 0.12, 0.10, 0.09, 0, 0.45},     // the middle shoals
    {-0.05, -0.68, 0.40, 0.065, 3, 0.60},   // the cold band in the north
    {-0.50, -0.60, 0.10, 0.05, -30, 0.50},  // where the cold band meets the ocean
    {0.17, -0.37, 0.15, 0.14, 0, 0.95},     // serene
    {0.31, -0.08, 0.20, 0.15, 25, 0.95},    // tranquil
    {0.00, -0.22, 0.12, 0.08, -20, 0.70},   // vapours, joining the plains above
    {-0.02, -0.01, 0.06, 0.05, 0, 0.50},    // the middle bay
    {0.68, -0.28, 0.11, 0.085, 0, 1.0},     // the isolated oval on the right
    {0.53, 0.12, 0.11, 0.19, -15, 0.85},    // fertile
    {0.35, 0.28, 0.08, 0.08, 0, 0.80},      // nectar
    {0.88, 0.04, 0.05, 0.12, 0, 0.55},      // the rim plains on the right
};

// How much of a mare lies under a point of the unit disc, 0..1. The plane is
// bent a little and the shores roughened, so no plain stays an ellipse.
double mareCover(double x, double y) {
  const double bentX = x + 0.07 * fractalNoise(4 * x, 4 * y, 41, 3);
  const double bentY = y + 0.07 * fractalNoise(4 * x + 19, 4 * y - 5, 43, 3);
  const double rough = 0.22 * fractalNoise(9 * x + 7, 9 * y + 3, 11, 4);
  struct Turned {
    double cos, sin;
  };
  static const auto turns = [] {
    std::array<Turned, std::size(kMaria)> t{};
    for (std::size_t i = 0; i < t.size(); ++i)
      t[i] = {std::cos(kMaria[i].turn * std::numbers::pi / 180), std::sin(kMaria[i].turn * std::numbers::pi / 180)};
    return t;
  }();
  constexpr double kShore = 0.72, kOpenSea = 1.12;  // reach where a plain is full, and where it ends
  const double end = kOpenSea - rough;
  double clear = 1;
  for (std::size_t i = 0; i < std::size(kMaria); ++i) {
    const Mare& m = kMaria[i];
    const double dx = bentX - m.x, dy = bentY - m.y;
    const double along = (dx * turns[i].cos + dy * turns[i].sin) / m.rx;
    const double across = (-dx * turns[i].sin + dy * turns[i].cos) / m.ry;
    const double squared = along * along + across * across;
    if (squared >= end * end) continue;  // beyond this plain's shore
    clear *= 1 - m.darkness * (1 - smoothstep(kShore, kOpenSea, std::sqrt(squared) + rough));
  }
  if (clear == 1) return 0;
  // Darker and lighter flows within the plains.
  const double flows = 0.82 + 0.18 * fractalNoise(6 * x, 6 * y, 31, 3);
  return std::clamp((1 - clear) * flows, 0.0, 1.0);
}

// Highlands and maria, pixel by pixel: brightness and a trace of colour.
void paintSurface(QImage& image) {
  const int pixels = image.width();
  const double r = pixels / 2.0;
  for (int py = 0; py < pixels; ++py) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
    for (int px = 0; px < pixels; ++px) {
      const double x = (px + 0.5 - r) / r, y = (py + 0.5 - r) / r;
      const double rho = std::sqrt(x * x + y * y);
      if (rho > 1 + 2 / r) {  // cut away by the limb anyway
        line[px] = 0;
        continue;
      }
      const double mare = mareCover(x, y);
      const double grain = 1 + 0.06 * fractalNoise(9 * x, 9 * y, 3, 4) + 0.03 * fractalNoise(40 * x, 40 * y, 23, 2);
      // A gentle darkening towards the limb.
      const double limb = 1 - 0.14 * rho * rho * rho;
      const double shade = grain * limb;
      // Highlands a little warm, maria a little cool.
      const double red = (236 * (1 - mare) + 146 * mare) * shade;
      const double green = (233 * (1 - mare) + 146 * mare) * shade;
      const double blue = (223 * (1 - mare) + 147 * mare) * shade;
      const auto byte = [](double v) { return std::clamp(int(std::lround(v)), 0, 255); };
      line[px] = qRgb(byte(red), byte(green), byte(blue));
    }
  }
}

// A soft round patch, full colour in the middle fading out at radius `size`.
void softSpot(QPainter& painter, QPointF at, double size, const QColor& colour, double core = 0.25) {
  QRadialGradient gradient(at, size);
  QColor edge = colour;
  edge.setAlpha(0);
  gradient.setColorAt(0, colour);
  gradient.setColorAt(core, colour);
  gradient.setColorAt(1, edge);
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  painter.drawEllipse(at, size, size);
}

struct Crater {
  double x, y, r;
  double glow;   // bright halo, 0..1
  double floor;  // dark floor, 0..1
  int rays;      // bright rays thrown out
  double reach;  // longest ray, unit disc
};

constexpr Crater kCraters[] = {
    {-0.10, 0.66, 0.032, 1.0, 0.0, 30, 1.0},  // the bright rayed crater in the south
    {-0.27, -0.09, 0.036, 0.7, 0.0, 18, 0.32}, {-0.50, -0.06, 0.018, 0.6, 0.0, 12, 0.18},
    {-0.66, -0.30, 0.014, 1.0, 0.0, 0, 0},  // the brightest spot
    {-0.10, -0.69, 0.036, 0.0, 0.8, 0, 0},  // dark-floored in the cold band
    {-0.89, 0.10, 0.045, 0.0, 0.8, 0, 0},   // dark-floored at the left limb
    {0.80, 0.16, 0.035, 0.35, 0.0, 0, 0},      {0.25, 0.20, 0.030, 0.35, 0.0, 0, 0},
    {-0.15, 0.86, 0.060, 0.15, 0.0, 0, 0},     {0.45, 0.62, 0.026, 0.5, 0.0, 8, 0.22},
};

void paintCrater(QPainter& painter, const Crater& c, Scatter& scatter) {
  const QPointF at(c.x, c.y);
  for (int i = 0; i < c.rays; ++i) {
    const double direction = scatter.next(0, 2 * std::numbers::pi);
    const double length = c.reach * scatter.next(0.3, 1.0);
    const QPointF to = at + length * QPointF(std::cos(direction), std::sin(direction));
    QLinearGradient fade(at, to);
    fade.setColorAt(0, QColor(255, 254, 248, int(40 * c.glow)));
    fade.setColorAt(1, QColor(255, 254, 248, 0));
    painter.setPen(QPen(QBrush(fade), c.r * scatter.next(0.5, 1.2), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(at, to);
  }
  if (c.glow > 0) softSpot(painter, at, c.r * 2.4, QColor(255, 254, 248, int(140 * c.glow)));
  if (c.floor > 0) softSpot(painter, at, c.r, QColor(112, 112, 114, int(190 * c.floor)), 0.6);
  // A faint rim, lit a little more on the right than on the left.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 253, 245, 60), c.r * 0.22));
  painter.drawEllipse(at, c.r, c.r);
  painter.setPen(QPen(QColor(80, 78, 76, 45), c.r * 0.16));
  painter.drawArc(QRectF(c.x - c.r * 0.85, c.y - c.r * 0.85, c.r * 1.7, c.r * 1.7), 100 * 16, 160 * 16);
}

QImage paintFullMoon(int pixels) {
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  paintSurface(image);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(pixels / 2.0, pixels / 2.0);
  painter.scale(pixels / 2.0, pixels / 2.0);

  Scatter scatter(0x6d6f6f6e);
  // Small craters, thickest in the southern highlands: at full moon little
  // more than bright specks.
  for (int i = 0; i < 40; ++i) {
    const double x = scatter.next(-0.8, 0.8), y = scatter.next(-0.1, 0.92);
    if (x * x + y * y > 0.85 || mareCover(x, y) > 0.3) continue;
    const Crater small{x, y, scatter.next(0.008, 0.022), scatter.next(0.1, 0.5), 0, 0, 0};
    paintCrater(painter, small, scatter);
  }
  for (const Crater& c : kCraters) paintCrater(painter, c, scatter);

  // The soft limb: the disc fades out over about a pixel and a half.
  const double soft = std::min(0.5, 3.0 / pixels);
  QRadialGradient edge(0, 0, 1);
  edge.setColorAt(0, Qt::black);
  edge.setColorAt(1 - soft, Qt::black);
  edge.setColorAt(1, Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  painter.setPen(Qt::NoPen);
  painter.setBrush(edge);
  painter.drawRect(QRectF(-1, -1, 2, 2));
  return image;
}

// The same moon in shadow: dark and faintly blue, a trace of earthshine.
QImage darkenToNewMoon(const QImage& full) { return multiplyColor(full, QColor::fromRgbF(0.19f, 0.21f, 0.29f)); }

std::map<std::pair<MoonArt, int>, QImage>& cache() {
  static std::map<std::pair<MoonArt, int>, QImage> drawn;
  return drawn;
}

// Sizes being drawn on a worker thread.
std::set<int>& underway() {
  static std::set<int> sizes;
  return sizes;
}

bool offThread = false;

// Pictures drawn off the thread are kept in the user's cache folder, so a
// later start reads the full moon (a quarter of a megabyte for the block at a
// pixel ratio of 1) instead of drawing it for tens of milliseconds. A file
// holds one picture of one side in device pixels (the block's side times the
// pixel ratio: the drawing depends on nothing else) and the version of the
// art, which a change to the drawing above must raise. A file that is short,
// of another version or side, or fails its checksum is drawn over.
constexpr quint32 kArtVersion = 1;
constexpr char kArtMagic[8] = {'T', 'W', 'M', 'O', 'O', 'N', 'A', 'R'};

QString cachedArtPath(int pixels) {
  return platform::userFolder(QStandardPaths::GenericCacheLocation,
                              QStringLiteral("tidewatch/moon-art-%1px-v%2.bin").arg(pixels).arg(kArtVersion));
}

struct ArtHeader {
  char magic[8];
  quint32 version;
  quint32 pixels;
  quint32 checksum;
};

quint32 checksumOf(QByteArrayView pixels) { return qChecksum(pixels, Qt::ChecksumIso3309); }

std::optional<QImage> readCachedArt(int pixels) {
  QFile file(cachedArtPath(pixels));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const qsizetype bytes = qsizetype(pixels) * pixels * 4;
  const QByteArray all = file.read(qint64(sizeof(ArtHeader)) + bytes + 1);
  if (all.size() != qsizetype(sizeof(ArtHeader)) + bytes) return std::nullopt;
  ArtHeader header;
  std::memcpy(&header, all.constData(), sizeof header);
  const QByteArrayView data = QByteArrayView(all).sliced(sizeof header);
  if (std::memcmp(header.magic, kArtMagic, sizeof kArtMagic) != 0 || header.version != kArtVersion ||
      header.pixels != quint32(pixels) || header.checksum != checksumOf(data)) {
    return std::nullopt;
  }
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < pixels; ++y)
    std::memcpy(image.scanLine(y), data.constData() + qsizetype(y) * pixels * 4, pixels * 4);
  return image;
}

void writeCachedArt(int pixels, const QImage& full) {
  QByteArray data;
  data.reserve(qsizetype(pixels) * pixels * 4);
  for (int y = 0; y < pixels; ++y) data.append(reinterpret_cast<const char*>(full.constScanLine(y)), pixels * 4);
  ArtHeader header{};
  std::memcpy(header.magic, kArtMagic, sizeof kArtMagic);
  header.version = kArtVersion;
  header.pixels = quint32(pixels);
  header.checksum = checksumOf(data);
  QString why;
  // Without the copy the art is drawn again at the next start; nothing else is lost.
  platform::writeWholeFile(cachedArtPath(pixels),
                           QByteArray(reinterpret_cast<const char*>(&header), sizeof header) + data, why);
}

// The full moon from the cache, else drawn and kept there.
QImage fullMoonFromCache(int pixels) {
  if (std::optional<QImage> cached = readCachedArt(pixels)) return *cached;
  QImage full = paintFullMoon(pixels);
  writeCachedArt(pixels, full);
  return full;
}

void keep(int pixels, const QImage& full, const QImage& dark) {
  auto& drawn = cache();
  // A few sizes at most are on screen at once; a window moved between
  // screens or a shrinking picture should not pile images up.
  if (drawn.size() >= 8) drawn.clear();
  drawn[{MoonArt::fullMoon, pixels}] = full;
  if (!dark.isNull()) drawn[{MoonArt::newMoon, pixels}] = dark;
}

// Pictures a worker finished, full and new moon by size, until the main
// thread keeps them. Its notice waits in the event queue behind whatever was
// posted before it: at start, behind the report for the place, which would
// otherwise go without its moon and have it drawn at its first paint.
struct Finished {
  QMutex mutex;
  std::map<int, std::pair<QImage, QImage>> pictures;
};

Finished& finished() {
  static Finished made;
  return made;
}

// Keeps what a worker finished for that size; whether there was anything.
bool keepFinished(int pixels) {
  std::pair<QImage, QImage> pictures;
  {
    const QMutexLocker lock(&finished().mutex);
    const auto found = finished().pictures.find(pixels);
    if (found == finished().pictures.end()) return false;
    pictures = std::move(found->second);
    finished().pictures.erase(found);
  }
  underway().erase(pixels);
  keep(pixels, pictures.first, pictures.second);
  return true;
}

}  // namespace

QImage moonArt(MoonArt art, int pixels) {
  pixels = std::max(pixels, 1);
  auto& drawn = cache();
  if (auto found = drawn.find({art, pixels}); found != drawn.end()) return found->second;
  QImage full;
  if (auto found = drawn.find({MoonArt::fullMoon, pixels}); found != drawn.end()) {
    full = found->second;
  } else {
    full = paintFullMoon(pixels);
    keep(pixels, full, QImage());
  }
  if (art == MoonArt::fullMoon) return full;
  QImage dark = darkenToNewMoon(full);
  keep(pixels, full, dark);
  return dark;
}

void clearMoonArtCache() { cache().clear(); }

void setMoonArtOffThread(bool on) { offThread = on; }

MoonArtDrawn& moonArtDrawn() {
  // Lives as long as the application, which waits for the worker threads
  // before it lets go of its children.
  static QPointer<MoonArtDrawn> notifier;
  if (!notifier) notifier = new MoonArtDrawn(QCoreApplication::instance());
  return *notifier;
}

void drawMoonArtSoon(int pixels) {
  pixels = std::max(pixels, 1);
  if (cache().count({MoonArt::newMoon, pixels}) != 0 || !underway().insert(pixels).second) return;
  MoonArtDrawn* notifier = &moonArtDrawn();
  QThreadPool::globalInstance()->start([pixels, notifier] {
    QImage full = fullMoonFromCache(pixels);
    QImage dark = darkenToNewMoon(full);
    {
      const QMutexLocker lock(&finished().mutex);
      finished().pictures[pixels] = {std::move(full), std::move(dark)};
    }
    // Taken already when a picture asked for it first: nothing new to show.
    QMetaObject::invokeMethod(
        notifier,
        [pixels, notifier] {
          if (keepFinished(pixels)) emit notifier->drawn(pixels);
        },
        Qt::QueuedConnection);
  });
}

std::optional<QImage> moonArtIfDrawn(MoonArt art, int pixels) {
  pixels = std::max(pixels, 1);
  if (!offThread) return moonArt(art, pixels);
  // Finished on the worker while its notice still waits in the queue.
  keepFinished(pixels);
  if (const auto found = cache().find({art, pixels}); found != cache().end()) return found->second;
  drawMoonArtSoon(pixels);
  return std::nullopt;
}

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
