#include "app/moon_picture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "app/mask_flip.h"
#include "app/moon_art.h"
#include "lunar/moon_light.h"
#include "lunar/phase_codes.h"
#include "settings/preference_codes.h"
#include "tests/report/report_fixture.h"
#include "tests/report/sky_cases.h"
#include "tests/report/swe_reference.h"
#include "tests/support/grabs.h"

namespace tidewatch {
namespace {

// A solid disc of one colour on a clear square: the stand-in art.
QImage solidDisc(QColor colour) {
  QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(0, 0, 256, 256));
  return image;
}

// A section with blue unlit and red lit stand-ins, on a pinned device.
struct PictureFixture {
  PictureFixture() {
    pin.zone("UTC").locale("en_US").now(testing::utc(2024, 1, 25, 22));
    section.setArt(solidDisc(Qt::blue), solidDisc(Qt::red));
  }
  void render() {
    section.render(ScreenState{screen.view, view});
    section.resize(360, section.sizeHint().height());
    section.show();
    QCoreApplication::processEvents();  // lays out the rows as well
  }
  QWidget* disc() { return section.findChild<QWidget*>("moonPicture"); }
  // The texts of the rise and set rows.
  void riseAndSet(const char* rise, const char* set, const char* risePosition, const char* setPosition) {
    MoonReport& r = screen.view.report;
    r.strMoonRise = rise;
    r.strMoonSet = set;
    r.strMoonRisePosition = risePosition;
    r.strMoonSetPosition = setPosition;
  }
  // The picture block alone, on a clear background.
  QImage block() {
    QImage image(disc()->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    disc()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  }

  platform::DevicePin pin;
  testing::Screen screen;
  ViewState view;
  MoonPictureSection section;
};

// 'R' red (lit), 'B' blue (unlit), '-' not probed; probes at 30 % of the side
// left, right, above and below the centre.
std::string litSides(const QImage& image, double side) {
  const QPointF c(image.width() / 2.0, image.height() / 2.0);
  const QPointF probes[] = {{-0.3, 0}, {0.3, 0}, {0, -0.3}, {0, 0.3}};
  std::string seen;
  for (QPointF d : probes) {
    const QRgb p = image.pixel((c + d * side).toPoint());
    const bool red = qRed(p) > 250 && qBlue(p)<5, blue = qBlue(p)> 250 && qRed(p) < 5;
    seen += red ? 'R' : blue ? 'B' : '?';
  }
  return seen;
}

bool matches(const std::string& seen, const std::string& want) {
  for (std::size_t i = 0; i < want.size(); ++i)
    if (want[i] != '-' && want[i] != seen[i]) return false;
  return true;
}

TEST(MoonPicture, LitPartFollowsTheFractionMirrorAndTilt) {
  struct LitCase {
    const char* what;
    double percentLit, degrees, moonAngle;
    bool depictAngle;
    const char* want;
  };
  const LitCase cases[] = {
      {"half lit, not mirrored: left", 50, 0, 0, false, "RB--"},
      {"half lit, mirrored: right", 50, 180, 0, false, "BR--"},
      {"no tilt while the angle is not depicted", 50, 0, 90, false, "RB--"},
      {"depicted: the lit side faces up", 50, 0, 0, true, "--RB"},
      {"depicted: faces right, the mirror left aside", 50, 0, 90, true, "BR--"},
      {"depicted: faces left, the mirror left aside", 50, 180, -90, true, "RB--"},
      {"depicted: faces down", 50, 180, 180, true, "--BR"},
      {"nothing lit", 0, 0, 0, true, "BBBB"},
      {"all lit", 100, 180, 33, true, "RRRR"},
      {"waxing crescent on the right", 25, 180, 0, false, "BR--"},
      {"waning gibbous on the left, bulging right", 75, 0, 0, false, "RBRR"},
  };
  for (const LitCase& c : cases) {
    PictureFixture f;
    f.screen.settings.setDepictAngle(c.depictAngle);
    f.screen.view.report.percentLit = c.percentLit;
    f.screen.view.report.moonAngle = c.moonAngle;
    f.view.degrees = c.degrees;
    f.render();
    const std::string seen = litSides(f.block(), 256);
    EXPECT_TRUE(matches(seen, c.want)) << c.what << ": saw " << seen;
  }
}

// Where the lit part of a picture with the stand-in art lies: degrees
// clockwise from up of the centroid of its red pixels about the centre.
double litDirection(const QImage& image) {
  const QPointF centre(image.width() / 2.0, image.height() / 2.0);
  QPointF sum;
  double count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qAlpha(p) < 250 || qRed(p) < 128) continue;
      sum += QPointF(x + 0.5, y + 0.5) - centre;
      ++count;
    }
  }
  if (count == 0) return std::nan("");
  return std::atan2(sum.x(), -sum.y()) / testing::kDegree;  // y grows downwards
}

// The real report at a place and instant, on a device pinned there, and the
// mirror rule run as the main screen runs it.
struct ReportAt {
  ReportAt(const char* zone, double latitude, double longitude, double at, bool depictAngle = true) {
    pin.zone(zone).locale("en_US").now(at);
    testing::Screen& s = screen.emplace();
    s.settings.setSpecificCoords(true);
    s.settings.setCoordsLat(latitude);
    s.settings.setCoordsLon(longitude);
    s.settings.setDepictAngle(depictAngle);
    s.view.theDate = Date(at);
    testing::consoleLines([&] {
      s.view.getLocation();
      s.view.updateInfo();
    });
    const MoonReport& r = s.view.report;
    view.degrees = maskFlipDegrees(r.moonType, r.percentLit, getNextDayLitValue(s.view.theDate), s.global.Latitude());
  }
  const MoonReport& report() const { return screen->view.report; }
  ScreenState state() const { return {screen->view, view}; }

  platform::DevicePin pin;
  std::optional<testing::Screen> screen;  // made once the device is pinned
  ViewState view;
};

// The picture of that report drawn by the section with the stand-in art.
QImage pictureOf(const testing::SkyCase& c, bool depictAngle) {
  const ReportAt at(c.zone, c.latitude, c.longitude, c.at, depictAngle);
  MoonPictureSection section;
  section.setArt(solidDisc(Qt::blue), solidDisc(Qt::red));
  section.render(at.state());
  section.resize(360, section.sizeHint().height());
  section.layout()->activate();
  QWidget* disc = section.findChild<QWidget*>("moonPicture");
  QImage image(disc->size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  disc->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// With the angle depicted the lit part points where the bright limb points
// in the sky for someone facing the moon, zenith up.
TEST(MoonPicture, DepictedAngleFacesTheSkysBrightLimb) {
  for (const testing::SkyCase& c : testing::kSkyCases) {
    ASSERT_GT(testing::sweMoonAltitude(c.at, c.latitude, c.longitude), 0) << c.name;
    const double want = testing::sweBrightLimbOnScreen(c.at, c.latitude, c.longitude);
    const double seen = litDirection(pictureOf(c, true));
    EXPECT_NEAR(testing::angleBetween(seen, want), 0, 10) << c.name << ": lit towards " << seen << ", sky " << want;
  }
}

// Without the angle the lit part stays where the mirror rule puts it: waxing
// on the right in the north and on the left in the south, waning the other way.
TEST(MoonPicture, WithoutTheAngleTheMirrorRuleStays) {
  const std::pair<const char*, double> cases[] = {
      {"Sydney, evening waxing crescent", -90},     {"London, evening waxing crescent", 90},
      {"London, morning waning crescent", -90},     {"Sydney, morning waning crescent", 90},
      {"Sydney, morning waning gibbous", 90},       {"Singapore, evening waxing gibbous", 90},
      {"Quito, morning waning gibbous", 90},        {"Tromsø, evening waxing gibbous", 90},
      {"Buenos Aires, evening first quarter", -90},
  };
  for (const auto& entry : cases) {
    const auto& [name, want] = entry;
    // A lambda takes the entry: clang 14 cannot capture a structured binding.
    const auto* c = std::find_if(std::begin(testing::kSkyCases), std::end(testing::kSkyCases),
                                 [&](const testing::SkyCase& s) { return std::string_view(s.name) == entry.first; });
    ASSERT_NE(c, std::end(testing::kSkyCases)) << name;
    EXPECT_NEAR(testing::angleBetween(litDirection(pictureOf(*c, false)), want), 0, 1) << name;
  }
}

TEST(MoonPicture, SmallerPictureShrinksInsideABlockThatKeepsItsHeight) {
  PictureFixture f;
  f.screen.view.report.percentLit = 100;
  f.screen.view.report.strPhase = "Full moon";
  f.render();
  const int titleTop = f.section.findChild<QLabel*>("phaseTitle")->geometry().top();
  const QImage large = f.block();

  f.screen.view.report.imgSize = 200;
  f.render();
  EXPECT_EQ(f.disc()->height(), MoonPictureSection::kBlockHeight);
  EXPECT_EQ(f.section.findChild<QLabel*>("phaseTitle")->geometry().top(), titleTop);
  const QImage small = f.block();
  const int cx = small.width() / 2, cy = small.height() / 2;
  for (QPoint d : {QPoint(115, 0), QPoint(-115, 0), QPoint(0, 115), QPoint(0, -115)}) {
    EXPECT_EQ(qAlpha(small.pixel(QPoint(cx, cy) + d)), 0) << d.x() << "," << d.y();
    EXPECT_EQ(large.pixel(QPoint(cx, cy) + d), qRgb(255, 0, 0)) << d.x() << "," << d.y();
  }
  EXPECT_EQ(small.pixel(cx + 90, cy), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(small.pixel(cx + 101, cy + 101)), 0);
}

TEST(MoonPicture, TintMultipliesBothPicturesAndLeavesTheCornersClear) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TintCase {
    const char* what;
    Color moonColor;
    QRgb lit, unlit;
  };
  const TintCase cases[] = {
      {"white leaves the pictures as they are", {1, 1, 1, 1}, qRgb(255, 0, 0), qRgb(0, 0, 255)},
      {"half red", {0.5, 1, 1, 1}, qRgb(128, 0, 0), qRgb(0, 0, 255)},
      {"out-of-range components are clamped", {1.7, -0.3, nan, 1}, qRgb(255, 0, 0), qRgb(0, 0, 0)},
      {"a warm tint", {1, 0.4, 0.6, 1}, qRgb(255, 0, 0), qRgb(0, 0, 153)},
  };
  for (const TintCase& c : cases) {
    PictureFixture f;
    f.screen.view.report.percentLit = 50;
    f.screen.view.report.moonAngle = -90;  // lit on the left
    f.screen.view.report.moonColor = c.moonColor;
    f.render();
    const QImage image = f.block();
    const int cx = image.width() / 2, cy = image.height() / 2;
    EXPECT_EQ(image.pixel(cx - 70, cy), c.lit) << c.what;
    EXPECT_EQ(image.pixel(cx + 70, cy), c.unlit) << c.what;
    // Just inside the square's corners, outside the disc.
    for (QPoint corner : {QPoint(-125, -125), QPoint(124, -125), QPoint(-125, 124), QPoint(124, 124)})
      EXPECT_EQ(qAlpha(image.pixel(QPoint(cx, cy) + corner)), 0) << c.what;
  }
}

TEST(MoonPicture, RiseAndSetRowsShowOnlyWithALocation) {
  PictureFixture f;
  f.riseAndSet("07:12", "16:40", "ENE", "WNW");
  f.screen.view.report.strPhase = "Waxing crescent";
  f.render();
  const auto label = [&](const char* name) { return f.section.findChild<QLabel*>(name); };
  QWidget* rows = f.section.findChild<QWidget*>("riseSetRows");
  EXPECT_FALSE(rows->isVisibleTo(&f.section));
  EXPECT_TRUE(f.disc()->isVisibleTo(&f.section));
  EXPECT_EQ(label("phaseTitle")->text(), "Waxing crescent");
  const int withoutRows = f.section.sizeHint().height();

  f.screen.view.haveLocation = true;
  f.render();
  EXPECT_TRUE(rows->isVisibleTo(&f.section));
  EXPECT_GT(f.section.sizeHint().height(), withoutRows);
  EXPECT_EQ(f.disc()->height(), MoonPictureSection::kBlockHeight);
  const std::pair<const char*, const char*> texts[] = {
      {"riseHeading", "Rise"}, {"setHeading", "Set"},       {"moonRise", "07:12"},
      {"moonSet", "16:40"},    {"moonRisePosition", "ENE"}, {"moonSetPosition", "WNW"},
  };
  for (const auto& [name, want] : texts) EXPECT_EQ(label(name)->text(), want) << name;
  // Leading texts at the left edge, trailing ones at the right.
  const auto inSection = [&](const char* name) {
    return QRect(label(name)->mapTo(&f.section, QPoint(0, 0)), label(name)->size());
  };
  EXPECT_LT(inSection("moonRise").right(), f.section.width() / 2);
  EXPECT_GT(inSection("moonSet").left(), f.section.width() / 2);
  EXPECT_TRUE(label("riseHeading")->font().bold());
  EXPECT_FALSE(label("moonRise")->font().bold());
}

// A set on another day takes two lines; each ends where the other trailing
// texts end, at the section's right edge.
TEST(MoonPicture, ADatedSetStaysFlushRight) {
  PictureFixture f;
  f.riseAndSet("07:12", "Wed 26 Jun 2024\n07:33:33 CEST", "ENE", "222.41° SW");
  f.screen.view.haveLocation = true;
  f.render();
  const QImage rows = f.section.findChild<QWidget*>("riseSetRows")->grab().toImage();
  // The rightmost inked column of each band of rows that holds ink.
  std::vector<int> lineEnds;
  int end = -1;
  for (int y = 0; y < rows.height(); ++y) {
    int rowEnd = -1;
    for (int x = rows.width() - 1; x >= rows.width() / 2 && rowEnd < 0; --x) {
      if (qGray(rows.pixel(x, y)) < 128) rowEnd = x;
    }
    if (rowEnd >= 0) {
      end = std::max(end, rowEnd);
    } else if (end >= 0) {
      lineEnds.push_back(end);
      end = -1;
    }
  }
  if (end >= 0) lineEnds.push_back(end);
  ASSERT_EQ(lineEnds.size(), 4u);  // "Set", the date, the time, the direction
  for (int lineEnd : lineEnds) EXPECT_NEAR(lineEnd, lineEnds.back(), 2);
}

// On a device of two pixels per point the pictures are made at twice the
// size and the cut stays sharp.
TEST(MoonPicture, PaintsAtTwoDevicePixelsPerPoint) {
  MoonPicture picture;
  picture.setArt(solidDisc(Qt::blue), solidDisc(Qt::red));
  picture.setLook({256, Qt::white, 50, 180, 0});
  QImage frame(512, 512, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2);
  frame.fill(Qt::transparent);
  QPainter painter(&frame);
  picture.paint(painter, QRectF(0, 0, 256, 256), 2);
  painter.end();
  EXPECT_EQ(frame.pixel(100, 256), qRgb(0, 0, 255));
  EXPECT_EQ(frame.pixel(253, 256), qRgb(0, 0, 255));
  EXPECT_EQ(frame.pixel(258, 256), qRgb(255, 0, 0));
  EXPECT_EQ(frame.pixel(412, 256), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(frame.pixel(20, 20)), 0);
}

// The picture is drawn apart and copied onto the device where logical pixels
// lie on whole device pixels; it must be the picture drawn in place (here a
// shear too small to move anything, which keeps the painter from copying).
TEST(MoonPicture, APictureDrawnApartIsThePictureDrawnInPlace) {
  struct PlaceCase {
    const char* what;
    double ratio, imgSize, percentLit, tilt;
    QRectF block;
  };
  const PlaceCase cases[] = {
      {"whole block at one pixel per point", 1, 256, 50, 0, {0, 0, 256, 256}},
      {"a smaller picture off whole pixels", 1, 231.37, 30, 20, {3, 1, 300, 256}},
      {"two pixels per point", 2, 240.5, 70, -35, {0, 0, 257, 256}},
      {"a ratio between whole pixels", 1.5, 250.2, 12, 80, {1, 0, 262, 256}},
  };
  for (const PlaceCase& c : cases) {
    const auto paint = [&c](bool inPlace) {
      MoonPicture picture;
      picture.setArt(solidDisc(Qt::blue), solidDisc(Qt::red));
      picture.setLook({c.imgSize, QColor(250, 240, 200), c.percentLit, 0, c.tilt});
      const QSize pixels(static_cast<int>(std::ceil(320 * c.ratio)), static_cast<int>(std::ceil(260 * c.ratio)));
      QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(c.ratio);
      image.fill(Qt::darkGreen);
      QPainter painter(&image);
      if (inPlace) painter.setTransform(QTransform(1, 1e-9, 0, 1, 0, 0));
      picture.paint(painter, c.block, c.ratio);
      return image;
    };
    const QImage apart = paint(false), inPlace = paint(true);
    int worst = 0;
    for (int y = 0; y < apart.height(); ++y) {
      for (int x = 0; x < apart.width(); ++x) {
        const QRgb a = apart.pixel(x, y), b = inPlace.pixel(x, y);
        worst = std::max(
            {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      }
    }
    // Blended over clear pixels first, then over the background: the cut's
    // soft edge rounds a few steps apart. A pixel out of place differs by far more.
    EXPECT_LE(worst, 3) << c.what;
  }
}

// A new look is drawn anew; the picture drawn for the old one is not shown again.
TEST(MoonPicture, ANewLookIsDrawnAnew) {
  MoonPicture picture;
  picture.setArt(solidDisc(Qt::blue), solidDisc(Qt::red));
  QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
  const auto paintLit = [&](double percentLit, double degrees) {
    picture.setLook({256, Qt::white, percentLit, degrees, 0});
    picture.prepareFor(QRectF(0, 0, 256, 256), 1);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.paint(painter, QRectF(0, 0, 256, 256), 1);
    painter.end();
    return litSides(image, 256);
  };
  EXPECT_EQ(paintLit(50, 0).substr(0, 2), "RB");
  EXPECT_EQ(paintLit(50, 180).substr(0, 2), "BR");
  EXPECT_EQ(paintLit(0, 180), "BBBB");
  EXPECT_EQ(paintLit(100, 0), "RRRR");
}

// The real art on two London evenings, saved beside the test program for
// people to look at; the lit side is checked on the way.
TEST(MoonPicture, GrabOfTheRealPictureInLondon) {
  struct GrabCase {
    const char* file;
    double when;
    std::int64_t moonType;
  };
  const GrabCase cases[] = {
      {"moon_picture_2024-01-25_full.png", testing::utc(2024, 1, 25, 20), isFull},
      {"moon_picture_2024-01-14_crescent.png", testing::utc(2024, 1, 14, 18), isWaxingCrescent},
  };
  for (const GrabCase& c : cases) {
    const ReportAt at("Europe/London", LondonLat, LondonLon, c.when);
    const MoonReport& r = at.report();
    ASSERT_EQ(r.moonType, c.moonType) << c.file;
    MoonPictureSection section;
    section.render(at.state());
    section.resize(390, section.sizeHint().height());
    section.layout()->activate();
    const QImage grab = section.grab().toImage();
    EXPECT_TRUE(grab.save(testing::grabPath(c.file))) << c.file;

    // Probes towards the bright limb and away from it, 0.8 of the radius out.
    QWidget* disc = section.findChild<QWidget*>("moonPicture");
    const QPointF centre = QRectF(disc->geometry()).center();
    const double reach = r.imgSize * 0.4, turn = r.moonAngle * testing::kDegree;
    const QPointF towards(reach * std::sin(turn), -reach * std::cos(turn));
    const double lit = qGray(grab.pixel((centre + towards).toPoint()));
    const double away = qGray(grab.pixel((centre - towards).toPoint()));
    if (c.moonType == isWaxingCrescent) {
      EXPECT_GT(lit, away + 40) << c.file;
    } else {
      EXPECT_GT(std::min(lit, away), 100) << c.file;
    }
  }
  // The art itself, large.
  EXPECT_TRUE(moonArt(MoonArt::fullMoon, 512).save(testing::grabPath("moon_art_full_512.png")));
  EXPECT_TRUE(moonArt(MoonArt::newMoon, 512).save(testing::grabPath("moon_art_new_512.png")));
}

}  // namespace
}  // namespace tidewatch
