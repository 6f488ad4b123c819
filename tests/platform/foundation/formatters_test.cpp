#include "platform/foundation/formatters.h"

#include <gtest/gtest.h>
#include <unicode/simpletz.h>

#include "platform/foundation/device.h"

namespace tidewatch::platform {
namespace {

constexpr double kInstant = 1679835600.0;  // 2023-03-26 13:00 UTC

// Texts and formatters are kept by zone: two zones with one identifier but
// different offsets (custom rules), or one zone whose offset moved, must not
// share a kept text.
TEST(FormattedDates, ZonesWithOneIdentifierKeepTheirOwnTexts) {
  DevicePin pin;
  pin.zone("UTC").locale("en_US").now(kInstant);
  const icu::SimpleTimeZone plusTwo(2 * 3600 * 1000, "Tidewatch/Custom");
  const icu::SimpleTimeZone minusFive(-5 * 3600 * 1000, "Tidewatch/Custom");
  EXPECT_EQ(formatDate(kInstant, "HH:mm", &plusTwo), "15:00");
  EXPECT_EQ(formatDate(kInstant, "HH:mm", &minusFive), "08:00");
  // The locale's own styles, compared with zones of those offsets under names of their own.
  const icu::SimpleTimeZone plusTwoAlone(2 * 3600 * 1000, "Tidewatch/PlusTwo");
  const icu::SimpleTimeZone minusFiveAlone(-5 * 3600 * 1000, "Tidewatch/MinusFive");
  EXPECT_EQ(formatStyled(kInstant, Style::none, Style::brief, &plusTwo),
            formatStyled(kInstant, Style::none, Style::brief, &plusTwoAlone));
  EXPECT_EQ(formatStyled(kInstant, Style::none, Style::brief, &minusFive),
            formatStyled(kInstant, Style::none, Style::brief, &minusFiveAlone));

  icu::SimpleTimeZone moved(3600 * 1000, "Tidewatch/Moved");
  EXPECT_EQ(formatDate(kInstant, "HH:mm", &moved), "14:00");
  moved.setRawOffset(-3600 * 1000);
  EXPECT_EQ(formatDate(kInstant, "HH:mm", &moved), "12:00");
}

}  // namespace
}  // namespace tidewatch::platform
