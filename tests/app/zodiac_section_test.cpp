/*
 * Tests the zodiac group of InfoSection, which renders from the fixture's state(): folded on Aries
 * before any report, toggled only by taps on its sign row, and switched between tropical and
 * sidereal by a setting. After follow(), a tap emits one toggleRequested, flips view.dgZodiac and
 * changes the details and arrow at once. The sidereal setting chooses heading, sign text and
 * details together, and on the main screen it re-renders the group without rebuilding the report.
 * Each sign's astrology paragraph opens with its element's symbol.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/info_section.h"
#include "app/main_screen.h"
#include "lunar/zodiac_texts.h"
#include "screens/symbols.h"
#include "section_fixture.h"
#include "window_fixture.h"

namespace tidewatch::testing {
namespace {

using ZodiacGroupTest = SectionTest;

TEST_F(ZodiacGroupTest, FirstRenderingBeforeAnyReportDescribesAriesFolded) {
  InfoSection section;
  section.render(state());
  EXPECT_EQ(textOf(section, "zodiacHeading"), "Tropical Zodiac");
  EXPECT_EQ(textOf(section, "signText"), getStarSignLatinString(ZodiacSign::aries));
  EXPECT_EQ(symbolOf(section, "zodiacArrow"), "chevron.right");
  EXPECT_FALSE(shows(section, "zodiacDetails"));
}

TEST_F(ZodiacGroupTest, ATapOnTheSignRowFoldsAndUnfoldsTheDetails) {
  InfoSection section;
  follow(section);
  QSignalSpy taps(&section, &Section::toggleRequested);
  const struct {
    bool open;
    const char* arrow;
  } after[] = {{true, "chevron.up"}, {false, "chevron.right"}, {true, "chevron.up"}};
  for (const auto& want : after) {
    QTest::mouseClick(&child(section, "signRow"), Qt::LeftButton);
    EXPECT_EQ(view.dgZodiac, want.open);
    EXPECT_EQ(shows(section, "zodiacDetails"), want.open);
    EXPECT_EQ(symbolOf(section, "zodiacArrow"), want.arrow);
  }
  ASSERT_EQ(taps.size(), 3);
  // The first signal's argument names dgZodiac, and dgEvents is still true after the taps.
  EXPECT_EQ(taps.front().front().value<ViewFlag>(), ViewFlag::dgZodiac);
  EXPECT_TRUE(view.dgEvents) << "only its own flag changes";
}

TEST_F(ZodiacGroupTest, ATapOnTheHeadingOrTheDetailsDoesNothing) {
  InfoSection section;
  view.dgZodiac = true;
  follow(section);
  QSignalSpy taps(&section, &Section::toggleRequested);
  // With the details open, a click on the heading, the details' symbol or their texts emits
  // nothing and leaves them shown.
  for (const char* name : {"zodiacHeading", "moon.stars", "astronomy", "personality"}) {
    QTest::mouseClick(&child(section, name), Qt::LeftButton);
  }
  EXPECT_EQ(taps.size(), 0);
  EXPECT_TRUE(shows(section, "zodiacDetails"));
}

TEST_F(ZodiacGroupTest, TheSwitchChoosesHeadingSignAndDetailsTogether) {
  // The two zodiacs put the sun in different signs on the same day.
  screen.view.report.tropicalZodiac.longitude = 305;  // aquarius
  screen.view.report.siderealZodiac.longitude = 281;  // capricorn
  screen.view.report.strTropicalZodiac = "Aquarius ♒︎";
  screen.view.report.strSiderealZodiac = "Capricorn ♑︎";
  const struct {
    bool sidereal;
    const char* heading;
    const char* signText;
    ZodiacSign sign;
  } cases[] = {{false, "Tropical Zodiac", "Aquarius ♒︎", ZodiacSign::aquarius},
               {true, "Sidereal Zodiac", "Capricorn ♑︎", ZodiacSign::capricorn}};
  InfoSection section;
  view.dgZodiac = true;
  for (const auto& c : cases) {
    screen.settings.setShowSiderealZodiac(c.sidereal);
    section.render(state());
    EXPECT_EQ(textOf(section, "zodiacHeading"), c.heading);
    // The sign text is the report's string followed directly by the sign's Latin name.
    EXPECT_EQ(textOf(section, "signText"), c.signText + getStarSignLatinString(c.sign));
    EXPECT_EQ(textOf(section, "astronomyLabel"), "\nAstronomy");
    EXPECT_EQ(textOf(section, "astronomy"), getStarSignAstronomyString(c.sign) + "\n");
    EXPECT_EQ(textOf(section, "astrologyLabel"), "Astrology");
    EXPECT_EQ(textOf(section, "astrology"), " " + getStarSignAstrologyString(c.sign) + "\n");
    EXPECT_EQ(textOf(section, "personality"), "Personality traits: " + getStarSignPersonalityTraitsString(c.sign));
  }
}

// The group reads the switch itself, so flipping it in the open preferences
// sheet changes the main screen at once, with no new report.
TEST_F(ZodiacGroupTest, TheSwitchShowsOnTheMainScreenAtOnce) {
  screen.view.report.strTropicalZodiac = "Aquarius ♒︎";
  screen.view.report.strSiderealZodiac = "Capricorn ♑︎";
  RecordingReport report(screen.view);
  MainScreen window(screen.view, report);
  const InfoSection& info = *window.findChild<InfoSection*>();
  ASSERT_EQ(textOf(info, "zodiacHeading"), "Tropical Zodiac");
  report.calls.clear();

  // Only the setting changes here: no render() call and no report call, yet the heading follows.
  screen.settings.setShowSiderealZodiac(true);
  EXPECT_EQ(textOf(info, "zodiacHeading"), "Sidereal Zodiac");
  // rfind from position 0 returns 0 only when the text starts with the sidereal string.
  EXPECT_EQ(textOf(info, "signText").rfind("Capricorn ♑︎", 0), 0u);
  screen.settings.setShowSiderealZodiac(false);
  EXPECT_EQ(textOf(info, "zodiacHeading"), "Tropical Zodiac");
  EXPECT_TRUE(report.calls.empty());  // no report is rebuilt for it
}

TEST_F(ZodiacGroupTest, TheAstrologyParagraphStartsWithItsElementSymbol) {
  // Elements repeat every four signs, so the index is the sign number modulo 4.
  const char* elements[] = {"flame", "globe.americas", "wind", "drop"};  // fire, earth, air, water
  InfoSection section;
  view.dgZodiac = true;
  for (int sign = 0; sign < 12; ++sign) {
    // Each longitude lies 15 degrees into its 30-degree sign: sign 4 at 135 degrees picks
    // elements[0], flame.
    screen.view.report.tropicalZodiac.longitude = sign * 30 + 15;
    section.render(state());
    EXPECT_EQ(symbolOf(section, "elementSymbol"), elements[sign % 4]) << "sign " << sign;
    // Each element's symbol must also exist among the drawable symbols.
    EXPECT_TRUE(hasSymbol(QString::fromUtf8(elements[sign % 4])));
  }
}

}  // namespace
}  // namespace tidewatch::testing
