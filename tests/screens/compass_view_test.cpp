/*
 * Checks the compass dial's markers and the compass screen as drawn. The marker tests cover the
 * twelve-marker list, its degree texts, and equality and hashing. The screen tests share one
 * fixture: a CompassHeading that the CompassView is built on. face() pushes a magnetic heading
 * into it through the location manager's heading callback. Each test then reads the tick positions
 * back, or grabs the widget and inspects its pixels.
 */
#include "screens/compass_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGeoPositionInfoSource>
#include <QImage>
#include <unordered_set>

#include "settings/compass_heading.h"
#include "settings/theme.h"
#include "tests/support/grabs.h"

namespace tidewatch {
namespace {

TEST(Marker, TwelveMarkersEveryThirtyDegreesWithTheFourCardinalLabels) {
  const char* labels[] = {"N", "", "", "E", "", "", "S", "", "", "W", "", ""};
  const std::vector<Marker> markers = Marker::markers();
  ASSERT_EQ(markers.size(), 12u);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    EXPECT_EQ(markers[i].degrees, 30.0 * i);
    EXPECT_EQ(markers[i].label, labels[i]) << i;
    EXPECT_EQ(markers[i].degreeText(), std::to_string(30 * i));
  }
  // Degree text rounds to the nearest whole degree and does not wrap 359.6 round to 0.
  EXPECT_EQ(Marker(359.6).degreeText(), "360");
  EXPECT_EQ(Marker(45).label, "");
}

TEST(Marker, EqualMarkersHashAlikeAndTheLabelCounts) {
  const std::hash<Marker> hash;
  EXPECT_EQ(Marker(90, "E"), Marker(90, "E"));
  EXPECT_EQ(hash(Marker(90, "E")), hash(Marker(90, "E")));
  // The label is part of equality: the same degrees without "E" is a different marker.
  EXPECT_NE(Marker(90, "E"), Marker(90));
  EXPECT_NE(Marker(90, "E"), Marker(270, "E"));
  const std::vector<Marker> markers = Marker::markers();
  std::unordered_set<Marker> distinct(markers.begin(), markers.end());
  // Marker(0, "N") equals the first listed marker, so the set stays at 12, which also shows that
  // all twelve hash to distinct entries.
  distinct.insert(Marker(0, "N"));
  EXPECT_EQ(distinct.size(), 12u);
}

TEST(CompassMarkerView, OnlyTheNorthTickIsLongRedAndWide) {
  const struct {
    double degrees;
    double width, height;
    QColor colour;
  } cases[] = {{0, 7, 45, Qt::red}, {30, 3, 30, Qt::gray}, {90, 3, 30, Qt::gray}, {330, 3, 30, Qt::gray}};
  for (const auto& c : cases) {
    const CompassMarkerView view{Marker(c.degrees), 0};
    EXPECT_EQ(view.capsuleWidth(), c.width) << c.degrees;
    EXPECT_EQ(view.capsuleHeight(), c.height) << c.degrees;
    EXPECT_EQ(view.capsuleColor(), c.colour) << c.degrees;
  }
}

// Loose thresholds accept an antialiased red, not just pure 255,0,0.
bool isRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }

class CompassViewTest : public ::testing::Test {
 protected:
  CompassViewTest() : heading(std::make_unique<platform::LocationManager>(nullptr)), compass(heading) {
    compass.resize(compass.sizeHint());
  }

  // The device turns to this magnetic heading.
  void face(double magneticHeading) {
    // This manager serves only as the callback's sender argument; the heading goes to the
    // fixture's CompassHeading.
    platform::LocationManager manager(nullptr);
    heading.locationManagerDidUpdateHeading(manager, {magneticHeading});
  }

  // Must stay declared before compass, which is built from it in the initialiser list and would
  // otherwise receive an unconstructed heading.
  CompassHeading heading;
  CompassView compass;
};

TEST_F(CompassViewTest, TheMarkerOfTheHeadingStandsUnderThePointer) {
  const Marker north(0, "N");
  const Marker east(90, "E");
  const struct {
    double heading;
    Marker top;
    QPointF northOffset;  // unit direction from the dial's centre to the north tick
  } cases[] = {{0, north, {0, -1}}, {90, east, {-1, 0}}, {180, Marker(180, "S"), {0, 1}}};
  for (const auto& c : cases) {
    face(c.heading);
    const QPointF centre = compass.dialRect().center();
    const QPointF top = compass.tickCentre(c.top);
    EXPECT_NEAR(top.x(), centre.x(), 0.01) << c.heading;
    EXPECT_LT(top.y(), centre.y() - 60) << c.heading;

    // The north tick is the only red ink on the dial.
    const QPointF northTick = compass.tickCentre(north);
    const QPointF offset = northTick - centre;
    // A projection above 60 pixels onto the expected unit direction puts north on the right side.
    // For example, at heading 90 the dial turns so north lies to the left, along (-1, 0).
    EXPECT_GT(QPointF::dotProduct(offset, c.northOffset), 60) << c.heading;
    const QImage image = compass.grab().toImage();
    EXPECT_TRUE(isRed(image.pixel(northTick.toPoint()))) << c.heading;
    // When north is on top, that pixel is meant to be red, so the not-red check applies only to
    // other markers.
    if (c.top.degrees != 0) {
      EXPECT_FALSE(isRed(image.pixel(top.toPoint()))) << c.heading;
    }
  }
  // For people to look at.
  face(30);
  compass.grab().save(testing::grabPath("compass_view_heading_30.png"));
  // The light palette is kept and put back so later tests do not draw in the dark theme.
  const QPalette light = QApplication::palette();
  QApplication::setPalette(paletteFor(platform::ColorScheme::dark));
  CompassView dark(heading);
  dark.resize(compass.size());
  dark.grab().save(testing::grabPath("compass_view_heading_30_dark.png"));
  QApplication::setPalette(light);
}

TEST_F(CompassViewTest, ThePointerStaysAtTheTopWhateverTheHeading) {
  for (double h : {0.0, 90.0, 225.0}) {
    face(h);
    const QImage image = compass.grab().toImage();
    const QColor ink = compass.palette().color(QPalette::WindowText);
    // Row 25 of the centre column falls on the pointer, which must keep the text ink at every
    // heading.
    EXPECT_EQ(QColor(image.pixel(compass.width() / 2, 25)).rgb(), ink.rgb()) << h;
  }
}

TEST_F(CompassViewTest, PointerAndDialStandInTheMiddleOfALargerView) {
  compass.resize(400, 600);
  const QSize stack = compass.sizeHint();
  // The pointer and dial stack is centred vertically in the taller view. The dial's centre sits
  // 150 pixels above the stack's bottom, and the pointer sits 25 pixels below its top.
  const double top = (600 - stack.height()) / 2.0;
  EXPECT_EQ(compass.dialRect().center(), QPointF(200, top + stack.height() - 150));
  const QImage image = compass.grab().toImage();
  const QRgb ink = compass.palette().color(QPalette::WindowText).rgb();
  EXPECT_EQ(image.pixel(200, static_cast<int>(top) + 25), ink);
  // Five pixels above the stack there must be no ink, so the pointer is not stretched to the
  // view's top.
  EXPECT_NE(image.pixel(200, static_cast<int>(top) - 5), ink);
}

}  // namespace
}  // namespace tidewatch
