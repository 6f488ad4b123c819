/*
 * Tests setupNotifications, which turns coming full and new moons into calendar-triggered
 * reminders. These are held in view.ncArray and handed to the notification centre; the method also
 * posts badge numbers through the main queue and may ask for an icon change. Each test pins the
 * zone, locale and clock, sets notification preferences on a fresh Screen, runs setupNotifications
 * while capturing console lines, and reads the reminders back as month, day, title and subtitle.
 * Badge numbers appear only after the queue is drained, so badge checks drain it first. Further
 * tests cover the trigger time, sounds, the kinds asked for, switching off, missing permission,
 * console lines and the duplicate check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"
#include "settings/preference_codes.h"
#include "settings/sounds.h"
#include "tests/platform/foundation/zone_fixture.h"

namespace tidewatch::testing {
namespace {

// The full moon of 2024-01-25 (17:54 UTC): its true period runs from the 25th
// to the 28th; the next one, of 2024-02-24, from the 24th to the 27th.

struct Reminder {
  // The trigger's calendar month and day; hour and minute are left out so the tables compare only
  // which days fire and with which texts.
  int month;
  int day;
  std::string title;
  std::string subtitle;
};

// Keeps ncArray's order, so one EXPECT_EQ compares a whole schedule and the expected tables must
// list days in the order they are scheduled.
std::vector<Reminder> reminders(const ContentView& view) {
  std::vector<Reminder> out;
  for (const auto& r : view.ncArray)
    out.push_back({r.trigger.month, r.trigger.day, r.content.title, r.content.subtitle});
  return out;
}

// Lets EXPECT_EQ compare vectors of Reminder; all four fields must match.
bool operator==(const Reminder& a, const Reminder& b) {
  return a.month == b.month && a.day == b.day && a.title == b.title && a.subtitle == b.subtitle;
}

// gtest calls this to print a Reminder in failure messages, as month/day followed by the quoted
// title and subtitle.
void PrintTo(const Reminder& r, std::ostream* os) {
  *os << r.month << "/" << r.day << " \"" << r.title << "\" \"" << r.subtitle << "\"";
}

// The preference values are stored as given, out-of-range ones included; wantIconCalls is counted
// after the queue has been drained.
struct ReminderCase {
  const char* name;
  double now;
  std::int64_t notifyWhen;
  std::int64_t notifyDaysBefore;
  std::int64_t daysEitherSide;
  std::vector<Reminder> want;
  std::vector<int> wantBadges;  // in the order posted
  std::size_t wantIconCalls;
};

// Subtitle of every countdown reminder before the full moon of 25 January 2024; the event day
// itself has an empty subtitle.
const std::string due = "Due on Thu 25 Jan 2024";

TEST(SetupNotifications, SchedulesTheDaysOfEachMode) {
  // In days-before mode with 2 days and now on the 20th, reminders fall on the 23rd, 24th and
  // 25th; with now on the 24th, the 23rd is past and left out. Entire-period mode widens the true
  // period, 25 to 28 January, by daysEitherSide each way: 2 gives the 23rd to the 30th and 0 gives
  // the 25th to the 28th. The out-of-range values 12 and 9 act as 2.
  const ReminderCase cases[] = {
      {"days before: five days ahead, no badge",
       utc(2024, 1, 20, 10),
       notifyWhen_DaysBefore,
       2,
       2,
       {{1, 23, "Full moon in 2 days", due}, {1, 24, "Full moon in 1 day", due}, {1, 25, "Full moon today", ""}},
       {0},
       0},
      {"days before: the day before counts down, yesterday is skipped",
       utc(2024, 1, 24, 10),
       notifyWhen_DaysBefore,
       2,
       2,
       {{1, 24, "Full moon in 1 day", due}, {1, 25, "Full moon today", ""}},
       {0, 1, 1},
       2},
      {"days before: on the event day there is no count",
       utc(2024, 1, 25, 10),
       notifyWhen_DaysBefore,
       2,
       2,
       {{1, 25, "Full moon today", ""}},
       {0},
       0},
      {"days before: none at all with 0 days", utc(2024, 1, 20, 10), notifyWhen_DaysBefore, 0, 2, {}, {0}, 0},
      {"days before: out of range counts as 2",
       utc(2024, 1, 20, 10),
       notifyWhen_DaysBefore,
       12,
       2,
       {{1, 23, "Full moon in 2 days", due}, {1, 24, "Full moon in 1 day", due}, {1, 25, "Full moon today", ""}},
       {0},
       0},
      {"entire period: every day of the widened period",
       utc(2024, 1, 20, 10),
       notifyWhen_EntirePeriod,
       2,
       2,
       {{1, 23, "Full moon in 2 days", due},
        {1, 24, "Full moon in 1 day", due},
        {1, 25, "Full moon today", ""},
        {1, 26, "Full moon 1 day ago", "4 days left in period"},
        {1, 27, "Full moon 2 days ago", "3 days left in period"},
        {1, 28, "Full moon 3 days ago", "2 days left in period"},
        {1, 29, "Full moon 4 days ago", "1 day left in period"},
        {1, 30, "Full moon 5 days ago", "Period ends today"}},
       {0},
       0},
      {"entire period: inside it, the days left today included",
       utc(2024, 1, 26, 10),
       notifyWhen_EntirePeriod,
       2,
       2,
       {{1, 26, "Full moon 1 day ago", "4 days left in period"},
        {1, 27, "Full moon 2 days ago", "3 days left in period"},
        {1, 28, "Full moon 3 days ago", "2 days left in period"},
        {1, 29, "Full moon 4 days ago", "1 day left in period"},
        {1, 30, "Full moon 5 days ago", "Period ends today"}},
       {0, 5, 5},
       2},
      {"entire period: out-of-range days either side count as 2",
       utc(2024, 1, 26, 10),
       notifyWhen_EntirePeriod,
       2,
       9,
       {{1, 26, "Full moon 1 day ago", "4 days left in period"},
        {1, 27, "Full moon 2 days ago", "3 days left in period"},
        {1, 28, "Full moon 3 days ago", "2 days left in period"},
        {1, 29, "Full moon 4 days ago", "1 day left in period"},
        {1, 30, "Full moon 5 days ago", "Period ends today"}},
       {0, 5, 5},
       2},
      {"entire period: 0 days either side is the true period",
       utc(2024, 1, 20, 10),
       notifyWhen_EntirePeriod,
       2,
       0,
       {{1, 25, "Full moon today", ""},
        {1, 26, "Full moon 1 day ago", "2 days left in period"},
        {1, 27, "Full moon 2 days ago", "1 day left in period"},
        {1, 28, "Full moon 3 days ago", "Period ends today"}},
       {0},
       0},
  };
  for (const ReminderCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DevicePin pin;
    pin.zone("UTC").locale("en_US").now(c.now);
    Screen screen;
    screen.view.notificationsAllowed = true;
    screen.settings.setWantNotifications(true);
    screen.settings.setNotifyType(notifyOfFullMoon);
    screen.settings.setNotifyWhen(c.notifyWhen);
    screen.settings.setNotifyDaysBefore(c.notifyDaysBefore);
    screen.settings.setDaysEitherSide(c.daysEitherSide);
    // Only the time of day of this date matters; the Berlin test shows the date and the seconds
    // being dropped.
    screen.settings.setNotifyTimeOfDay(Date(utc(2023, 6, 1, 8, 30)));

    consoleLines([&] { screen.view.setupNotifications(); });

    EXPECT_EQ(reminders(screen.view), c.want);
    EXPECT_TRUE(screen.badge.numbers.empty()) << "badge set before the main queue ran";
    screen.queue.drain();
    // Every case posts a 0 first. When now lies inside the countdown or the period, two more
    // numbers follow, along with two icon calls. These are the days to the full moon (1 on the
    // 24th) or the days left in the period (5 on the 26th).
    EXPECT_EQ(screen.badge.numbers, c.wantBadges);
    EXPECT_EQ(screen.icon.calls.size(), c.wantIconCalls);
    // Pending requests are removed once per run, and the centre ends up holding one request per
    // ncArray entry.
    EXPECT_EQ(screen.centre.removals, 1);
    EXPECT_EQ(screen.centre.pending.size(), c.want.size());
  }
}

TEST(SetupNotifications, EachReminderFiresOnceAtTheChosenTime) {
  platform::DevicePin pin;
  pin.zone("Europe/Berlin").locale("en_US").now(utc(2024, 1, 20, 10));
  Screen screen;
  screen.view.notificationsAllowed = true;
  screen.settings.setWantNotifications(true);
  screen.settings.setNotifyType(notifyOfFullMoon);
  screen.settings.setNotifyWhen(notifyWhen_DaysBefore);
  screen.settings.setNotifySoundFull(soundInvasion);
  screen.settings.setNotifyTimeOfDay(Date(utc(2023, 6, 1, 19, 45, 30)));  // 21:45:30 in Berlin

  consoleLines([&] { screen.view.setupNotifications(); });

  ASSERT_FALSE(screen.view.ncArray.empty());
  const auto& first = screen.view.ncArray.front();
  // 19:45:30 UTC in June is 21:45:30 in Berlin summer time, yet the January trigger keeps 21:45
  // local with seconds set to 0. So the chosen time is kept as a wall-clock hour and minute, not
  // as an instant. With the default days-before setting, the first reminder falls on the 23rd, two
  // days before the full moon.
  EXPECT_EQ(first.trigger, (platform::CalendarTrigger{2024, 1, 23, 21, 45, 0}));
  EXPECT_EQ(first.content.sound, "/Sounds/" + getSoundFileName(soundInvasion));
  EXPECT_FALSE(first.content.body.empty());
  // The identifier has the 36-character form of a UUID string, made of uppercase hexadecimal
  // digits and dashes, and the first two reminders get different ones.
  EXPECT_EQ(first.identifier.size(), 36u);
  EXPECT_EQ(first.identifier.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << first.identifier;
  for (const auto& r : screen.view.ncArray) EXPECT_EQ(r.content.body, first.content.body) << "one warning per run";
  EXPECT_NE(screen.view.ncArray[0].identifier, screen.view.ncArray[1].identifier);
}

// Mexico City has kept no daylight time since 2022: a 09:00 reminder in July
// fires at 09:00 by the desktop clock, as the C library reads the system's rules.
TEST(SetupNotifications, FiresAtTheWallClockTimeOfTheSystemsZoneRules) {
  platform::DevicePin pin;
  pin.zone("America/Mexico_City").locale("en_US").now(utc(2025, 7, 5, 10));  // full moon on 10 July
  Screen screen;
  screen.view.notificationsAllowed = true;
  screen.settings.setWantNotifications(true);
  screen.settings.setNotifyType(notifyOfFullMoon);
  screen.settings.setNotifyWhen(notifyWhen_DaysBefore);
  screen.settings.setNotifyTimeOfDay(Date(utc(2025, 6, 1, 15)));  // 09:00 in Mexico City

  consoleLines([&] { screen.view.setupNotifications(); });

  ASSERT_FALSE(screen.view.ncArray.empty());
  // The leading colon is the POSIX TZ form that names a zone file, so LibcZone reads the offset
  // from the system's own rules. Each trigger must fire at 09:00 on its day minus that offset: at
  // UTC-6, 09:00 local is 15:00 UTC.
  const platform::testing::LibcZone libc(":America/Mexico_City");
  for (const auto& r : screen.view.ncArray) {
    EXPECT_EQ(r.trigger.hour, 9) << r.trigger.day;
    EXPECT_EQ(r.trigger.minute, 0) << r.trigger.day;
    const auto fires = r.trigger.nextTriggerDate();
    ASSERT_TRUE(fires);
    const double seconds = fires->timeIntervalSince1970();
    EXPECT_EQ(seconds, utc(2025, 7, r.trigger.day, 9) - libc.at(static_cast<std::int64_t>(seconds)).offset);
  }
}

TEST(SetupNotifications, KeepsTheNextPeriodOnTheLastDayOfThisOne) {
  // Today is the last day of January's true period: the earlier anchor gives
  // January's period, tomorrow's gives February's, whose later days have the
  // same titles and subtitles as January's still-future ones.
  platform::DevicePin pin;
  // With two days either side, January's widened period runs to the 30th. February's, around the
  // full moon of the 24th, runs from the 22nd to the 29th.
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 28, 10));
  Screen screen;
  screen.view.notificationsAllowed = true;
  screen.settings.setWantNotifications(true);
  screen.settings.setNotifyType(notifyOfFullMoon);
  screen.settings.setNotifyWhen(notifyWhen_EntirePeriod);
  screen.settings.setDaysEitherSide(2);

  consoleLines([&] { screen.view.setupNotifications(); });

  const std::vector<Reminder> want = {
      {1, 28, "Full moon 3 days ago", "2 days left in period"},
      {1, 29, "Full moon 4 days ago", "1 day left in period"},
      {1, 30, "Full moon 5 days ago", "Period ends today"},
      {2, 22, "Full moon in 2 days", "Due on Sat 24 Feb 2024"},
      {2, 23, "Full moon in 1 day", "Due on Sat 24 Feb 2024"},
      {2, 24, "Full moon today", ""},
      {2, 25, "Full moon 1 day ago", "4 days left in period"},
      {2, 26, "Full moon 2 days ago", "3 days left in period"},
      {2, 27, "Full moon 3 days ago", "2 days left in period"},
      {2, 28, "Full moon 4 days ago", "1 day left in period"},
      {2, 29, "Full moon 5 days ago", "Period ends today"},
  };
  // Both widened periods are scheduled in full. 27 to 29 February repeat the titles and subtitles
  // of 28 to 30 January and are still kept, so a match on text alone would drop them.
  EXPECT_EQ(reminders(screen.view), want);
}

// notifyType picks full, new or both. Each reminder's kind is read from its title prefix, and its
// sound must be the one set for that kind.
TEST(SetupNotifications, BuildsOnlyTheKindsAskedFor) {
  struct KindCase {
    std::int64_t notifyType;
    bool full;
    bool fresh;
  };
  const KindCase cases[] = {
      {notifyOfFullMoon, true, false}, {notifyOfNewMoon, false, true}, {notifyOfBothMoons, true, true}};
  for (const KindCase& c : cases) {
    platform::DevicePin pin;
    pin.zone("UTC").locale("en_US").now(utc(2024, 1, 20, 10));
    Screen screen;
    screen.view.notificationsAllowed = true;
    screen.settings.setWantNotifications(true);
    screen.settings.setNotifyWhen(notifyWhen_EntirePeriod);
    screen.settings.setNotifyType(c.notifyType);
    screen.settings.setNotifySoundFull(soundHowl2);
    screen.settings.setNotifySoundNew(soundCuckoo);
    consoleLines([&] { screen.view.setupNotifications(); });
    bool full = false;
    bool fresh = false;
    for (const auto& r : screen.view.ncArray) {
      const bool isFull = r.content.title.starts_with("Full moon");
      full = full || isFull;
      fresh = fresh || r.content.title.starts_with("New moon");
      EXPECT_EQ(r.content.sound, "/Sounds/" + getSoundFileName(isFull ? soundHowl2 : soundCuckoo)) << r.content.title;
    }
    EXPECT_EQ(full, c.full) << c.notifyType;
    EXPECT_EQ(fresh, c.fresh) << c.notifyType;
  }
}

TEST(SetupNotifications, SwitchedOffClearsEverythingAndTheBadge) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 20, 10));
  Screen screen;
  screen.view.notificationsAllowed = true;
  screen.settings.setWantNotifications(true);
  consoleLines([&] { screen.view.setupNotifications(); });
  screen.queue.drain();
  ASSERT_FALSE(screen.view.ncArray.empty());

  screen.settings.setWantNotifications(false);
  // Cleared so that only the switched-off run's badge numbers are seen: a single 0.
  screen.badge.numbers.clear();
  const auto lines = consoleLines([&] { screen.view.setupNotifications(); });
  screen.queue.drain();
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(screen.view.ncArray.empty());
  EXPECT_TRUE(screen.centre.pending.empty());
  EXPECT_EQ(screen.badge.numbers, std::vector<int>{0});
}

// Without notificationsAllowed nothing runs, even with the preference on: the seeded entry stays,
// nothing is removed, no badge is posted and nothing is printed.
TEST(SetupNotifications, WithoutPermissionNothingIsTouched) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 20, 10));
  Screen screen;
  screen.settings.setWantNotifications(true);
  screen.view.ncArray.push_back({});
  const auto lines = consoleLines([&] { screen.view.setupNotifications(); });
  screen.queue.drain();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(screen.centre.removals, 0);
  EXPECT_EQ(screen.view.ncArray.size(), 1u);
  EXPECT_TRUE(screen.badge.numbers.empty());
}

TEST(SetupNotifications, ConsoleLines) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 24, 10));
  Screen screen;
  screen.view.notificationsAllowed = true;
  screen.settings.setWantNotifications(true);
  screen.settings.setNotifyType(notifyOfFullMoon);
  screen.settings.setNotifyWhen(notifyWhen_DaysBefore);
  // Every add to the centre fails with this text, which is printed after each reminder's title
  // line.
  screen.centre.failWith = "queue not writable";

  const auto lines = consoleLines([&] { screen.view.setupNotifications(); });

  // Now is the 24th in days-before mode, so only the 24th and 25th are scheduled. The event day's
  // empty subtitle leaves a trailing space on its line.
  const std::vector<std::string> want = {
      "-> nc: Cleared",
      "-->BADGE PERIOD TRU  2024-01-25 00:00:00 +0000 2024-01-28 00:00:00 +0000",
      "-->BADGE PERIOD TRU  2024-01-25 00:00:00 +0000 2024-01-28 00:00:00 +0000",
      "----> nc:  Full moon in 1 day Due on Thu 25 Jan 2024",
      "Notification Error:  queue not writable",
      "----> nc:  Full moon today ",
      "Notification Error:  queue not writable",
  };
  EXPECT_EQ(lines, want);
}

TEST(NcArrayContainsOther, ComparesTitleSubtitleAndTrigger) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 25));
  Screen screen;
  const platform::CalendarTrigger jan{2024, 1, 29, 8, 30, 0};
  const platform::CalendarTrigger feb{2024, 2, 28, 8, 30, 0};
  // Two entries with the same texts and trigger but different identifiers, so the identifier takes
  // no part in the match.
  screen.view.ncArray = {{"A", {"Full moon today", "", "", ""}, jan}, {"B", {"Full moon today", "", "", ""}, jan}};
  // The entry at the given index is skipped. Index 1 matches A, while a different trigger or
  // subtitle matches nothing. Once B is gone, index 0 cannot match itself.
  EXPECT_TRUE(screen.view.ncArrayContainsOther(1, "Full moon today", "", jan));
  EXPECT_FALSE(screen.view.ncArrayContainsOther(1, "Full moon today", "", feb));
  EXPECT_FALSE(screen.view.ncArrayContainsOther(1, "Full moon today", "x", jan));
  screen.view.ncArray.pop_back();
  EXPECT_FALSE(screen.view.ncArrayContainsOther(0, "Full moon today", "", jan));
}

}  // namespace
}  // namespace tidewatch::testing
