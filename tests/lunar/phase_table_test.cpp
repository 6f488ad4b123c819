/*
 * Tests the table of moon phases, one row per phase code, looked up through phaseRow. The tests
 * check three things: each row's place and angle, the texts each reader shows, and the picture
 * pictureFor picks from a lit percentage. Codes outside the cycle fall back to the new-moon row.
 */
#include "lunar/phase_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lunar/messages.h"

namespace tidewatch {
namespace {

TEST(PhaseTable, OneRowPerCodeInCycleOrder) {
  // The named phases lie 45 degrees of elongation apart, from the new moon.
  const auto& table = phaseTable();
  for (std::int64_t code = isNew; code <= isWaningCrescent; ++code) {
    // Indexing the table by the code itself only works while the rows stay in cycle order with no
    // gaps.
    const PhaseRow& row = table[static_cast<std::size_t>(code)];
    EXPECT_EQ(row.code, code);
    EXPECT_EQ(row.phase.angle(), 45.0 * static_cast<double>(code)) << code;
    // phaseRow must hand back the table's own row, not a copy, so the address matches.
    EXPECT_EQ(&phaseRow(code), &row);
  }
  // Codes below the cycle, just past it, or far past it all read as the new-moon row.
  for (std::int64_t outside : {-1, 8, 1000}) EXPECT_EQ(phaseRow(outside).code, isNew) << outside;
}

TEST(PhaseTable, EveryReaderFindsItsTexts) {
  struct Case {
    std::int64_t code;
    const char* spanLabel;
    const char* periodLine;
    const char* eventImage;
    const char* eventName;
    const char* title;
  };
  const Case cases[] = {
      {isNew, "New ", "In a new moon period ", "moonphase.new.moon", "New Moon", "New moon"},
      {isFirstQuarter, "First quarter ", "In a first quarter period ", "moonphase.first.quarter", "First Quarter",
       "First quarter (half moon)"},
      {isFull, "Full ", "In a full moon period ", "moonphase.full.moon", "Full Moon", "Full moon"},
      {isWaningCrescent, "Waning crescent ", "In a waning crescent period ", "moonphase.waning.crescent",
       "Waning Crescent", "Waning crescent"},
  };
  for (const Case& c : cases) {
    const PhaseRow& row = phaseRow(c.code);
    EXPECT_EQ(row.spanLabel, c.spanLabel);
    EXPECT_EQ(row.periodLine, c.periodLine);
    EXPECT_EQ(row.eventImage, c.eventImage);
    EXPECT_EQ(row.eventName, c.eventName);
    EXPECT_EQ(row.title, c.title);
  }
  EXPECT_EQ(phaseRow(isNew).scientifically, newMoonScientifically);
  EXPECT_EQ(phaseRow(isNew).spiritually, newMoonSpiritually);
  for (std::int64_t code = isNew; code <= isWaningCrescent; ++code) {
    const PhaseRow& row = phaseRow(code);
    EXPECT_FALSE(row.scientifically.empty()) << code;
    // Only the waning gibbous text ends with a full stop; any other row ending in one fails this
    // check.
    EXPECT_EQ(row.spiritually.ends_with('.'), code == isWaningGibbous) << code;
  }
}

struct PictureCase {
  std::int64_t moonType;
  double percentLit;
  const char* want;
};

// The lit percentage can move a phase to a neighbour's picture. For waxing crescent, 20 still
// gives picture 1 and 20.01 gives picture 2. A first quarter at 75 already shows waxing gibbous 2.
TEST(PhaseTable, TheLitPercentagePicksTheNeighbourPicture) {
  const PictureCase cases[] = {
      {isNew, 3, "new_moon"},
      {isWaxingCrescent, 20, "waxing_crescent1"},
      {isWaxingCrescent, 20.01, "waxing_crescent2"},
      {isFirstQuarter, 70, "first_quarter"},
      {isFirstQuarter, 75, "waxing_gibbous2"},
      {isFirstQuarter, 85, "waxing_gibbous1"},
      {isWaxingGibbous, 80, "waxing_gibbous2"},
      {isWaxingGibbous, 80.5, "waxing_gibbous1"},
      {isFull, 99, "full_moon"},
      {isWaningGibbous, 70, "waning_gibbous2"},
      {isWaningGibbous, 71, "waning_gibbous1"},
      {isLastQuarter, 40, "last_quarter"},
      {isLastQuarter, 39.99, "waning_crescent2"},
      {isLastQuarter, 19.99, "waning_crescent1"},
      {isWaningCrescent, 20, "waning_crescent2"},
      {isWaningCrescent, 19.99, "waning_crescent1"},
      {isFirstQuarter, std::nan(""), "first_quarter"},
      {9, 50, "new_moon"},
  };
  for (const PictureCase& c : cases)
    EXPECT_EQ(phaseRow(c.moonType).pictureFor(c.percentLit), c.want) << c.moonType << " " << c.percentLit;
}

}  // namespace
}  // namespace tidewatch
