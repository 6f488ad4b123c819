// The report sections in one scrolling column for a real report, saved as a
// picture in the build folder for people to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "app/distance_section.h"
#include "app/events_section.h"
#include "app/info_section.h"
#include "app/main_screen.h"
#include "app/moon_picture.h"
#include "app/moon_symbols.h"
#include "app/moons_section.h"
#include "app/position_section.h"
#include "app/pull_to_refresh.h"
#include "app/times_section.h"
#include "section_fixture.h"
#include "settings/theme.h"
#include "tests/support/contrast.h"
#include "tests/support/grabs.h"
#include "window_fixture.h"

namespace tidewatch::testing {
namespace {

using SectionsGrabTest = SectionTest;

// Chooses the place and builds the report, as the appear handler does.
void placeAndReport(Screen& screen) {
  consoleLines([&] {
    screen.view.getLocation();
    screen.view.updateInfo();
  });
}

// The real main screen, on a report that only records calls so that what
// shows is the report already built, shown at a phone's width unless told
// (a window too narrow is widened to the narrowest it accepts). Each level of
// the column settles its layout in a turn of the event loop.
struct ShownScreen {
  explicit ShownScreen(Screen& screen, int width = 430) : report(screen.view), window(screen.view, report) {
    window.resize(width, 900);
    window.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    window.render();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  RecordingReport report;
  MainScreen window;
};

TEST_F(SectionsGrabTest, LondonOnTheWolfMoonFillsEverySection) {
  registerMoonPhaseSymbols();
  screen.location.status = platform::AuthorizationStatus::authorizedWhenInUse;
  screen.location.fix = platform::Location{51.5072, -0.1276, Date(utc(2024, 1, 25, 21))};
  placeAndReport(screen);
  ShownScreen shown(screen);
  MainScreen& window = shown.window;
  const std::vector<Section*>& all = window.sections();
  ASSERT_EQ(all.size(), 7u);
  // The column's report sections, after the moon picture.
  const std::vector<Section*> sections(all.begin() + 1, all.end());
  QWidget* column = window.column()->widget();
  QScrollArea& area = *window.column();

  const InfoSection& info = *static_cast<InfoSection*>(sections[0]);
  EXPECT_EQ(textOf(info, "dateLine"), "Thu 25 Jan 2024 at 22:00");
  EXPECT_TRUE(shows(info, "fullMoonName"));
  for (Section* card : {sections[2], sections[3], sections[4]}) {
    EXPECT_TRUE(static_cast<CardSection*>(card)->card()->isVisible()) << card->objectName().toStdString();
  }
  EXPECT_NE(textOf(*sections[3], "moonPosition").find("northern hemisphere."), std::string::npos);
  EXPECT_EQ(static_cast<EventsSection*>(sections[5])->shownRows().size(), monthEvents().size());
  EXPECT_FALSE(monthEvents().empty());
  // Paragraphs wrap: the column never scrolls sideways, only down.
  EXPECT_LE(column->width(), area.viewport()->width());
  EXPECT_GT(column->height(), area.viewport()->height());

  // In both themes, saved for people to look at; every text reads on what it
  // is drawn on, the warning in a full moon's period included: 4.5:1 or more.
  EXPECT_FALSE(textOf(info, "warning").empty());
  for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
    const bool dark = scheme == platform::ColorScheme::dark;
    QApplication::setPalette(paletteFor(scheme));
    screen.view.colorScheme = scheme;
    window.render();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const QImage picture = column->grab().toImage();
    const QString path =
        testing::grabPath(dark ? "main_screen_london_2024-01-25_dark.png" : "main_screen_london_2024-01-25.png");
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
    int measured = 0;
    for (const QLabel* label : column->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(column) || label->text().trimmed().isEmpty()) continue;
      const QRect area(label->mapTo(column, QPoint(0, 0)), label->size());
      EXPECT_GE(textContrast(picture, area), 4.5) << (dark ? "dark " : "light ") << label->text().toStdString();
      ++measured;
    }
    EXPECT_GT(measured, 20);
  }
  QApplication::setPalette(QPalette());
  screen.view.colorScheme = platform::ColorScheme::light;
  window.render();

  // The zodiac unfolded, on a pad in landscape.
  view.dgZodiac = true;
  view.orientation = Qt::LandscapeOrientation;
  isPad = true;
  for (Section* section : sections) section->render(state());
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(shows(info, "zodiacDetails"));
  const QString unfolded = testing::grabPath("main_screen_london_2024-01-25_unfolded_pad.png");
  EXPECT_TRUE(column->grab().save(unfolded)) << unfolded.toStdString();
}

// Away from London: an evening crescent in the south, and the Times cards of
// a polar-night and a midnight-sun day, whose sunrise and sunset belong to
// other days.
TEST(SectionsGrab, SydneyCrescentAndTromsoPolarNight) {
  struct GrabCase {
    const char* file;
    const char* zone;
    double latitude, longitude, at;
    const char* hemisphere;
    const char* sunTimes;  // a piece of the Times card's sun row
    int width = 430;
  };
  const GrabCase cases[] = {
      {"main_screen_sydney_2024-01-14.png", "Australia/Sydney", -33.87, 151.21, utc(2024, 1, 14, 9),
       "southern hemisphere.", "Sunrise: 05:58:"},
      {"main_screen_tromso_2024-12-20.png", "Europe/Oslo", 69.65, 18.96, utc(2024, 12, 20, 11), "northern hemisphere.",
       "Sunrise: Wed 15 Jan 2025, 11:2"},
      // Midnight sun, and the full moon below the horizon for days: every
      // time above the moon carries its date.
      {"main_screen_tromso_2024-06-20.png", "Europe/Oslo", 69.65, 18.96, utc(2024, 6, 20, 11), "northern hemisphere.",
       "Sunset: Fri 26 Jul 2024, "},
      // The same two places in the narrowest window the program accepts.
      {"main_screen_sydney_2024-01-14_narrowest.png", "Australia/Sydney", -33.87, 151.21, utc(2024, 1, 14, 9),
       "southern hemisphere.", "Sunrise: 05:58:", 1},
      {"main_screen_tromso_2024-06-20_narrowest.png", "Europe/Oslo", 69.65, 18.96, utc(2024, 6, 20, 11),
       "northern hemisphere.", "Sunset: Fri 26 Jul 2024, ", 1},
  };
  registerMoonPhaseSymbols();
  for (const GrabCase& c : cases) {
    SCOPED_TRACE(c.file);
    platform::DevicePin pin;
    pin.zone(c.zone).locale("en_GB").now(c.at);
    monthEvents().clear();
    Screen screen;
    screen.settings.setSpecificCoords(true);
    screen.settings.setCoordsLat(c.latitude);
    screen.settings.setCoordsLon(c.longitude);
    screen.view.theDate = Date(c.at);
    placeAndReport(screen);
    ShownScreen shown(screen, c.width);
    if (c.width < 430) {
      EXPECT_LT(shown.window.width(), 430);
      // The moon is drawn whole: its block is as wide as the picture.
      const QRect block = shown.window.sections()[0]->findChild<QWidget*>("moonPicture")->geometry();
      EXPECT_GE(block.width(), MoonPictureSection::kBlockHeight);
    }
    const std::vector<Section*>& sections = shown.window.sections();
    EXPECT_NE(textOf(*sections[4], "moonPosition").find(c.hemisphere), std::string::npos);
    EXPECT_NE(textOf(*sections[3], "sunTimes").find(c.sunTimes), std::string::npos) << textOf(*sections[3], "sunTimes");

    const QString column = testing::grabPath(c.file);
    EXPECT_TRUE(shown.window.column()->widget()->grab().save(column)) << column.toStdString();
    const QString times = testing::grabPath(QString(c.file).replace("main_screen", "times_card"));
    EXPECT_TRUE(static_cast<CardSection*>(sections[3])->card()->grab().save(times)) << times.toStdString();
  }
  monthEvents().clear();
}

}  // namespace
}  // namespace tidewatch::testing
