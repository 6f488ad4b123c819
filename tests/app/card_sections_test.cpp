/*
 * Tests the times, position, distance and moons sections by writing text into the fixture's shared
 * moon report, calling render with the fixture state, and then checking which cards show, what
 * each named label holds and how tall each section asks to be. Sections are built fresh in each
 * test, and every change to the report is followed by a render call before anything is checked.
 */
#include <gtest/gtest.h>

#include <QLayout>
#include <cmath>

#include "app/card_section.h"
#include "app/distance_section.h"
#include "app/moons_section.h"
#include "app/position_section.h"
#include "app/section_rows.h"
#include "app/times_section.h"
#include "section_fixture.h"

namespace tidewatch::testing {
namespace {

using CardSectionsTest = SectionTest;

// isVisibleTo asks whether the card would be visible if the section were shown, so this holds for
// sections that are never shown on screen.
bool cardShows(const CardSection& section) { return section.card()->isVisibleTo(&section); }

TEST_F(CardSectionsTest, EachCardShowsWhileItsOwnTextIsNotEmpty) {
  struct Case {
    const char* name;
    const char* moonTimes;
    const char* sunTimes;
    const char* position;
    const char* distance;
    bool times, positionShown, distanceShown;
  };
  // Each case sets all four report fields, so no text carries over from the case before it. The
  // times card follows the moon times alone: sun times without moon times leave it hidden, while a
  // lone space or newline counts as text and shows a card.
  const Case cases[] = {
      {"before the first report", "", "", "", "", false, false, false},
      {"blanks count as text", " ", "", "\n", " ", true, true, true},
      {"sun times alone hide the times", "", "Sunrise 07:50", "", "", false, false, false},
      {"moon times without sun times", "Moonrise 14:00", "", "", "384,400 km", true, false, true},
      {"position alone", "", "", "Azimuth 120", "", false, true, false},
  };
  TimesSection times;
  PositionSection position;
  DistanceSection distance;
  for (const auto& c : cases) {
    MoonReport& report = screen.view.report;
    report.strMoonTimes = c.moonTimes;
    report.strSunTimes = c.sunTimes;
    report.strMoonPosition = c.position;
    report.strMoonDistance = c.distance;
    // All three sections read the same report, so each case renders every one of them before any
    // card is checked.
    for (Section* section : std::initializer_list<Section*>{&times, &position, &distance}) section->render(state());
    EXPECT_EQ(cardShows(times), c.times) << c.name;
    EXPECT_EQ(cardShows(position), c.positionShown) << c.name;
    EXPECT_EQ(cardShows(distance), c.distanceShown) << c.name;
    // Label text is checked only for cards that show, since a hidden card's labels are not part of
    // what the case expects.
    if (c.times) {
      EXPECT_EQ(textOf(times, "moonTimes"), c.moonTimes) << c.name;
      EXPECT_EQ(textOf(times, "sunTimes"), c.sunTimes) << c.name;
    }
    if (c.distanceShown) {
      EXPECT_EQ(textOf(distance, "moonDistance"), c.distance) << c.name;
    }
  }
}

// With an empty report the card is hidden, yet the last item of the section's layout is still a
// spacer, so the section keeps a positive height.
TEST_F(CardSectionsTest, TheTimesSectionKeepsItsSpacerWithoutItsCard) {
  TimesSection times;
  times.render(state());
  ASSERT_FALSE(cardShows(times));
  QLayout* column = times.layout();
  EXPECT_NE(column->itemAt(column->count() - 1)->spacerItem(), nullptr);
  EXPECT_GT(times.sizeHint().height(), 0);
}

// An absent card takes no room in the column: only the Times section keeps
// its spacer.
TEST_F(CardSectionsTest, AnAbsentCardTakesNoRoom) {
  TimesSection times;
  PositionSection position;
  DistanceSection distance;
  const auto renderAll = [&] {
    for (Section* section : std::initializer_list<Section*>{&times, &position, &distance}) section->render(state());
  };
  renderAll();
  // An empty report leaves the times section exactly one spacer tall, kSpacing, and the other two
  // sections at zero height.
  EXPECT_EQ(times.sizeHint().height(), kSpacing);
  EXPECT_EQ(position.sizeHint().height(), 0);
  EXPECT_EQ(distance.sizeHint().height(), 0);

  MoonReport& report = screen.view.report;
  report.strMoonTimes = "Moonrise 14:00";
  report.strMoonPosition = "Azimuth 120";
  report.strMoonDistance = "384,400 km";
  renderAll();
  // Once they have text, each section asks for more height than its card alone, so it adds room
  // around the card.
  for (const CardSection* section : std::initializer_list<const CardSection*>{&times, &position, &distance}) {
    EXPECT_GT(section->sizeHint().height(), section->card()->sizeHint().height())
        << section->objectName().toStdString();
  }

  // The chained assignment empties all three fields at once, and the heights must return to their
  // empty values, so hiding a card undoes the room it took.
  report.strMoonTimes = report.strMoonPosition = report.strMoonDistance = "";
  renderAll();
  EXPECT_EQ(times.sizeHint().height(), kSpacing);
  EXPECT_EQ(position.sizeHint().height(), 0);
  EXPECT_EQ(distance.sizeHint().height(), 0);
}

// Northern is expected for 0, 51.5 and 90, so both ends of that range count. Below 0, above 90 or
// NaN, southern is expected.
TEST_F(CardSectionsTest, ThePositionEndsWithTheHemisphereOfTheLatitudeInUse) {
  const struct {
    double latitude;
    const char* hemisphere;
  } cases[] = {{0, "northern"},     {90, "northern"},   {51.5, "northern"},
               {-0.01, "southern"}, {90.5, "southern"}, {std::nan(""), "southern"}};
  PositionSection position;
  screen.view.report.strMoonPosition = "Azimuth 120° ESE\nAltitude 12°";
  for (const auto& c : cases) {
    // The model changes without a new report.
    screen.global.setLatitude(c.latitude);
    position.render(state());
    // The expected text is the report's position, one blank line, and then the hemisphere sentence
    // for the latitude set just before the render.
    EXPECT_EQ(textOf(position, "moonPosition"),
              std::string("Azimuth 120° ESE\nAltitude 12°\n\nYour location is in the ") + c.hemisphere + " hemisphere.")
        << c.latitude;
  }
}

// Before any dates arrive, each of the four rows still shows with its bare prefix, "Next: " or
// "Last: ", and rendering again appends each report date to its prefix.
TEST_F(CardSectionsTest, TheFullAndNewMoonsAlwaysShowTheirLabels) {
  MoonsSection moons;
  moons.render(state());
  for (const char* name : {"nextFullMoon", "lastFullMoon", "nextNewMoon", "lastNewMoon"}) {
    EXPECT_TRUE(shows(moons, name)) << name;
  }
  EXPECT_EQ(textOf(moons, "nextFullMoon"), "Next: ");
  EXPECT_EQ(textOf(moons, "lastNewMoon"), "Last: ");

  MoonReport& report = screen.view.report;
  report.strNextFullMoon = "Sat 24 Feb 2024, 12:30";
  report.strLastFullMoon = "Thu 25 Jan 2024, 17:54";
  report.strNextNewMoon = "Fri 09 Feb 2024, 22:59";
  report.strLastNewMoon = "Thu 11 Jan 2024, 11:57";
  moons.render(state());
  EXPECT_EQ(textOf(moons, "nextFullMoon"), "Next: Sat 24 Feb 2024, 12:30");
  EXPECT_EQ(textOf(moons, "lastFullMoon"), "Last: Thu 25 Jan 2024, 17:54");
  EXPECT_EQ(textOf(moons, "nextNewMoon"), "Next: Fri 09 Feb 2024, 22:59");
  EXPECT_EQ(textOf(moons, "lastNewMoon"), "Last: Thu 11 Jan 2024, 11:57");
  // Only the full moons' last row opens a gap below it.
  EXPECT_GT(child(moons, "lastFullMoon").contentsMargins().bottom(), 0);
  EXPECT_EQ(child(moons, "lastNewMoon").contentsMargins().bottom(), 0);
}

}  // namespace
}  // namespace tidewatch::testing
