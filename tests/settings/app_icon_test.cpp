/*
 * Tests for choosing the app icon by moon period. Each case pins the device to UTC at a chosen
 * instant, calls setAppIcon, and lets the event queue run. A signal spy on the shared
 * AlternateIcons then records which icon names were requested. The cases cover the mapping from
 * icon type to name, the full-moon and new-moon days, widening by a days count, the on/off switch,
 * and the support flag.
 */
#include "settings/app_icon.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QSignalSpy>

#include "platform/foundation/device.h"
#include "platform/services/alternate_icons.h"
#include "settings/preference_codes.h"

namespace tidewatch {
namespace {

// Seconds in a day, so jan1 + 24 * day + 43200 is noon on 25 January.
constexpr double day = 86400;
constexpr double jan1 = 1704067200;  // 2024-01-01 00:00 UTC

class SetAppIcon : public ::testing::Test {
 protected:
  SetAppIcon() { pin.zone("UTC").locale("en_US"); }
  // supportsAppIconChange is global state, so a true value set by a test must not leak into the
  // next test.
  ~SetAppIcon() override { supportsAppIconChange = false; }

  // The names asked for, "" for the primary icon, once the main queue has run.
  QStringList requested(double today, bool change, std::int64_t iconType, std::int64_t days) {
    // The clock is pinned before the call because the period check reads the current date.
    pin.now(today);
    // The spy is created before the call so it can catch a request emitted while setAppIcon runs.
    QSignalSpy spy(&platform::AlternateIcons::shared(), &platform::AlternateIcons::alternateIconNameRequested);
    setAppIcon(change, iconType, days);
    QCoreApplication::processEvents();
    QStringList names;
    // Each emission carries the requested name as its first argument.
    for (const auto& args : spy) names << args[0].toString();
    return names;
  }

  platform::DevicePin pin;
};

TEST(AlternateIconName, ByIconType) {
  EXPECT_EQ(alternateIconName(iconErieGlow), "AppIcon-1");
  EXPECT_EQ(alternateIconName(iconBloodDrip), "AppIcon-3");
  // An unknown type such as 5 or -1 falls back to the base name.
  EXPECT_EQ(alternateIconName(5), "AppIcon");
  EXPECT_EQ(alternateIconName(-1), "AppIcon");
}

TEST_F(SetAppIcon, FollowsThePeriodsOfTheRealToday) {
  supportsAppIconChange = true;
  // January 2024 in UTC: new moon on the 11th, full moon on the 25th at 17:54.
  const struct {
    const char* name;
    double today;
    bool change;
    std::int64_t iconType, days;
    const char* want;
  } cases[] = {
      {"full-moon day, blood drip", jan1 + 24 * day + 43200, true, iconBloodDrip, 0, "AppIcon-3"},
      {"full-moon day, erie glow", jan1 + 24 * day + 600, true, iconErieGlow, 0, "AppIcon-1"},
      {"full-moon day, unknown type", jan1 + 24 * day, true, 5, 0, "AppIcon"},
      {"new-moon day", jan1 + 10 * day + 43200, true, iconBloodDrip, 0, "AppIcon-3"},
      {"switch off inside a period", jan1 + 24 * day, false, iconBloodDrip, 0, ""},
      {"outside every period", jan1 + 2 * day, true, iconBloodDrip, 2, ""},
      {"day before, true period only", jan1 + 23 * day + 43200, true, iconBloodDrip, 0, ""},
      {"day before, widened by 2", jan1 + 23 * day + 43200, true, iconBloodDrip, 2, "AppIcon-3"},
      {"five days before, widened by 7", jan1 + 19 * day, true, iconBloodDrip, 7, "AppIcon-3"},
      {"five days before, 9 counts as 2", jan1 + 19 * day, true, iconBloodDrip, 9, ""},
      {"day before, -1 counts as 2", jan1 + 23 * day, true, iconBloodDrip, -1, "AppIcon-3"},
  };
  // A want of "" builds a list holding one empty name, the primary-icon request, so these cases
  // still require exactly one request.
  for (const auto& c : cases) {
    EXPECT_EQ(requested(c.today, c.change, c.iconType, c.days), QStringList{c.want}) << c.name;
  }
}

TEST_F(SetAppIcon, DoesNothingWithoutAlternateIconSupport) {
  supportsAppIconChange = false;
  // An empty list means no request was made at all, unlike the one-element list for the primary
  // icon.
  EXPECT_EQ(requested(jan1 + 24 * day, true, iconBloodDrip, 2), QStringList{});
}

TEST_F(SetAppIcon, TheWindowIconFollowsAndTheLastCallWins) {
  supportsAppIconChange = true;
  pin.now(jan1 + 24 * day);
  setAppIcon(true, iconErieGlow, 2);
  setAppIcon(true, iconBloodDrip, 2);
  // Both calls run before the queue does, and only the final name is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(platform::AlternateIcons::shared().alternateIconName(), "AppIcon-3");
  setAppIcon(false, iconBloodDrip, 2);
  QCoreApplication::processEvents();
  // With the switch off, the primary icon is in use, so there is no alternate name.
  EXPECT_EQ(platform::AlternateIcons::shared().alternateIconName(), std::nullopt);
}

}  // namespace
}  // namespace tidewatch
