/*
 * Checks the helpers that turn a coordinate field's text into a number and back. Each check runs
 * under a locale set on a device pin just before the call. Parsing must take the whole text in
 * that locale or give no value, and formatting must give at most ten fraction digits with trailing
 * zeros dropped.
 */
#include "screens/form_number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/device.h"

namespace tidewatch {
namespace {

TEST(FieldNumber, ReadsOnlyWholeNumbersInTheLocale) {
  struct Case {
    const char* locale;
    const char* text;
    std::optional<double> want;
  };
  // Spaces around the text and an en_US group separator are accepted. Text with leftover
  // characters, a second point or a doubled sign gives no value.
  const Case cases[] = {
      {"en_US", "45.5", 45.5},       {"en_US", " -0.118092 ", -0.118092}, {"en_US", "1,234.5", 1234.5},
      {"de_DE", "45,5", 45.5},       {"en_US", "", std::nullopt},         {"en_US", "abc", std::nullopt},
      {"en_US", "4x", std::nullopt}, {"en_US", "1.2.3", std::nullopt},    {"en_US", "--3", std::nullopt},
  };
  for (const auto& c : cases) {
    // A fresh pin per case, so each text is read in its own locale only.
    platform::DevicePin pin;
    pin.locale(c.locale);
    EXPECT_EQ(parseFieldNumber(c.text), c.want) << c.locale << " " << c.text;
  }
}

TEST(FieldNumber, NonFiniteTextsNeverComeBackAsOrdinaryNumbers) {
  platform::DevicePin pin;
  pin.locale("en_US");
  for (const char* text : {"nan", "NaN", "inf", "∞", "-∞"}) {
    const auto value = parseFieldNumber(QString::fromUtf8(text));
    // Either outcome passes, refusal or a non-finite value, as long as no finite number comes
    // back.
    EXPECT_TRUE(!value || !std::isfinite(*value)) << text;
  }
}

TEST(FieldNumber, ShowsAtMostTenFractionDigitsWithoutTrailingZeros) {
  platform::DevicePin pin;
  pin.locale("en_US");
  // Ten fraction digits give 51.1234567890, and the trailing zero is dropped.
  EXPECT_EQ(formatFieldNumber(51.123456789012345), "51.123456789");
  // The first ten fraction digits of 0.00000000004 are all zero, so only "0" is left.
  EXPECT_EQ(formatFieldNumber(0.00000000004), "0");
  EXPECT_EQ(formatFieldNumber(-90), "-90");
  EXPECT_EQ(formatFieldNumber(45.5), "45.5");
  pin.locale("de_DE");
  EXPECT_EQ(formatFieldNumber(-0.5), "-0,5");
}

}  // namespace
}  // namespace tidewatch
