#include "app/moon_art.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <cmath>
#include <limits>

#include "app/moon_picture.h"

namespace tidewatch {
namespace {

double luminance(QRgb p) { return 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p); }

// Mean of each channel over a disc of `fraction` of the radius about (x, y)
// in unit-disc coordinates.
struct Mean {
  double red = 0, green = 0, blue = 0, light = 0;
};
Mean meanAround(const QImage& image, double x, double y, double fraction) {
  const double r = image.width() / 2.0;
  Mean m;
  int n = 0;
  for (int py = 0; py < image.height(); ++py) {
    for (int px = 0; px < image.width(); ++px) {
      const double ux = (px + 0.5 - r) / r, uy = (py + 0.5 - r) / r;
      if (std::hypot(ux - x, uy - y) > fraction) continue;
      const QRgb p = image.pixel(px, py);
      m.red += qRed(p), m.green += qGreen(p), m.blue += qBlue(p), m.light += luminance(p);
      ++n;
    }
  }
  m.red /= n, m.green /= n, m.blue /= n, m.light /= n;
  return m;
}

TEST(MoonArt, DrawnTheSameEveryTimeAndKeptOncePerSize) {
  const QImage first = moonArt(MoonArt::fullMoon, 200);
  EXPECT_EQ(moonArt(MoonArt::fullMoon, 200).cacheKey(), first.cacheKey());
  clearMoonArtCache();
  const QImage again = moonArt(MoonArt::fullMoon, 200);
  EXPECT_NE(again.cacheKey(), first.cacheKey());
  EXPECT_EQ(again, first);
  EXPECT_EQ(moonArt(MoonArt::newMoon, 200).size(), QSize(200, 200));
}

// Points the user's cache folder at a scratch one while it lives.
class ScratchCache {
 public:
  ScratchCache() : saved_(qgetenv("XDG_CACHE_HOME")) { qputenv("XDG_CACHE_HOME", folder_.path().toUtf8()); }
  ~ScratchCache() { qputenv("XDG_CACHE_HOME", saved_); }
  QString path() const { return folder_.path(); }

 private:
  QTemporaryDir folder_;
  QByteArray saved_;
};

// Drawn off the main thread, the picture is not waited for: nothing at first,
// then the same picture as drawn at once, announced when it is there; a
// picture of the moon painted meanwhile leaves its block empty.
TEST(MoonArt, DrawnOffTheThreadIsAnnouncedAndTheSame) {
  ScratchCache cacheFolder;
  clearMoonArtCache();
  setMoonArtOffThread(true);
  QSignalSpy drawn(&moonArtDrawn(), &MoonArtDrawn::drawn);
  // The picture asks for its art at the block's side.
  const int pixels = MoonPicture::artPixels(MoonPictureSection::kBlockHeight, 1);
  EXPECT_FALSE(moonArtIfDrawn(MoonArt::fullMoon, pixels));
  MoonPicture picture;
  picture.setLook({96, Qt::white, 60, 0, 0});
  QImage frame(256, 256, QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::transparent);
  {
    QPainter painter(&frame);
    picture.paint(painter, QRectF(0, 0, 256, 256), 1);
  }
  EXPECT_EQ(qAlpha(frame.pixel(128, 128)), 0) << "painted before the art was there";
  ASSERT_TRUE(drawn.wait(10000));
  EXPECT_EQ(drawn.at(0).at(0).toInt(), pixels);
  const std::optional<QImage> full = moonArtIfDrawn(MoonArt::fullMoon, pixels);
  const std::optional<QImage> dark = moonArtIfDrawn(MoonArt::newMoon, pixels);
  setMoonArtOffThread(false);
  ASSERT_TRUE(full && dark);
  clearMoonArtCache();
  EXPECT_EQ(*full, moonArt(MoonArt::fullMoon, pixels));
  EXPECT_EQ(*dark, moonArt(MoonArt::newMoon, pixels));
}

// Finished on the worker, the pictures are taken when first asked for, even
// while the notice of them still waits in the event queue (behind the first
// report, at start); the notice then announces nothing new.
TEST(MoonArt, FinishedOffTheThreadIsTakenBeforeItsNoticeArrives) {
  ScratchCache cacheFolder;
  clearMoonArtCache();
  setMoonArtOffThread(true);
  QSignalSpy drawn(&moonArtDrawn(), &MoonArtDrawn::drawn);
  const int pixels = 48;
  drawMoonArtSoon(pixels);
  QThreadPool::globalInstance()->waitForDone();
  const std::optional<QImage> full = moonArtIfDrawn(MoonArt::fullMoon, pixels);
  const std::optional<QImage> dark = moonArtIfDrawn(MoonArt::newMoon, pixels);
  QCoreApplication::processEvents();
  setMoonArtOffThread(false);
  ASSERT_TRUE(full && dark);
  EXPECT_EQ(drawn.count(), 0);
  clearMoonArtCache();
  EXPECT_EQ(*full, moonArt(MoonArt::fullMoon, pixels));
  EXPECT_EQ(*dark, moonArt(MoonArt::newMoon, pixels));
}

// Drawn off the thread, the full moon is kept in the user's cache folder and
// read from there the next time; a file damaged in any way is drawn over.
TEST(MoonArt, KeptInTheCacheFolderAndADamagedCopyIsDrawnOver) {
  ScratchCache home;
  const int pixels = 40;
  clearMoonArtCache();
  const QImage drawn = moonArt(MoonArt::fullMoon, pixels);
  const auto offThread = [&] {
    clearMoonArtCache();
    setMoonArtOffThread(true);
    std::optional<QImage> full;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (full = moonArtIfDrawn(MoonArt::fullMoon, pixels)).has_value(); }, 10000));
    setMoonArtOffThread(false);
    return full.value_or(QImage());
  };
  EXPECT_EQ(offThread(), drawn);
  const QStringList kept = QDir(home.path() + "/tidewatch").entryList(QDir::Files);
  ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
  const QString file = home.path() + "/tidewatch/" + kept.front();
  const QByteArray good = [&] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_GT(good.size(), pixels * pixels * 4);

  struct Damage {
    const char* name;
    QByteArray content;
  };
  QByteArray flipped = good;
  flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5a);
  const Damage damages[] = {
      {"as written", good},        {"cut short", good.left(good.size() - 7)},
      {"a byte flipped", flipped}, {"other bytes", QByteArray(good.size(), 'x')},
      {"empty", QByteArray()},
  };
  // Dated long ago, so a file written anew shows.
  const QDateTime longAgo(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(d.content);
      ASSERT_TRUE(f.flush());
      ASSERT_TRUE(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(offThread(), drawn);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), good) << "drawn over";
    // A sound copy is read, not drawn and written again.
    EXPECT_EQ(f.fileTime(QFileDevice::FileModificationTime) == longAgo, d.content == good);
  }
}

TEST(MoonArt, DiscFillsTheSquareAndTheCornersStayClear) {
  for (MoonArt art : {MoonArt::newMoon, MoonArt::fullMoon}) {
    const QImage image = moonArt(art, 256);
    ASSERT_EQ(image.size(), QSize(256, 256));
    for (QPoint corner : {QPoint(0, 0), QPoint(255, 0), QPoint(0, 255), QPoint(255, 255), QPoint(37, 37)})
      EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    // Opaque right up to the limb on every side.
    for (QPoint inside : {QPoint(128, 128), QPoint(3, 128), QPoint(252, 128), QPoint(128, 3), QPoint(128, 252)})
      EXPECT_EQ(qAlpha(image.pixel(inside)), 255) << inside.x() << "," << inside.y();
  }
}

TEST(MoonArt, FullMoonHasDarkPlainsAndTheNewMoonIsItDarkAndBlue) {
  const QImage full = moonArt(MoonArt::fullMoon, 256);
  const QImage dark = moonArt(MoonArt::newMoon, 256);
  // The great plain in the upper left against the southern highlands.
  EXPECT_LT(meanAround(full, -0.28, -0.40, 0.12).light + 30, meanAround(full, 0.2, 0.55, 0.1).light);
  const Mean lit = meanAround(full, 0, 0, 0.95), unlit = meanAround(dark, 0, 0, 0.95);
  EXPECT_LT(unlit.light, 0.35 * lit.light);
  EXPECT_GT(unlit.light, 25);  // still reads against black
  EXPECT_GT(unlit.blue, unlit.red + 10);
}

TEST(TintColor, ComponentsAreClampedToTheUnitRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TintCase {
    Color color;
    QColor want;
  };
  const TintCase cases[] = {
      {{1, 1, 1, 1}, QColor(255, 255, 255)},
      {{1.4, -0.2, 0.5, 1}, QColor(255, 0, 128)},
      {{nan, 0.25, 2, 1}, QColor(0, 64, 255)},
      {{-1e300, 1e300, 0, 0.3}, QColor(0, 255, 0)},
  };
  for (const TintCase& c : cases) EXPECT_EQ(tintColor(c.color).rgba(), c.want.rgba()) << c.color.red;
}

TEST(MultiplyColor, ScalesEachChannelAndKeepsTheImagesAlpha) {
  QImage image(3, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(0, 0, 0, 0));
  image.setPixel(1, 0, qRgba(200, 100, 50, 255));
  image.setPixel(2, 0, qRgba(255, 255, 255, 128));
  const QImage tinted = multiplyColor(image, QColor(128, 255, 0)).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(tinted.pixel(0, 0), qRgba(0, 0, 0, 0));  // clear stays clear
  EXPECT_EQ(tinted.pixel(1, 0), qRgba(100, 100, 0, 255));
  EXPECT_EQ(qAlpha(tinted.pixel(2, 0)), 128);
  EXPECT_NEAR(qRed(tinted.pixel(2, 0)), 128, 2);
  EXPECT_EQ(qGreen(tinted.pixel(2, 0)), 255);
  EXPECT_EQ(qBlue(tinted.pixel(2, 0)), 0);
  EXPECT_EQ(multiplyColor(image, Qt::white), image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace
}  // namespace tidewatch
