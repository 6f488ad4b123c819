#include "platform/foundation/device.h"

#include <gtest/gtest.h>
#include <unicode/gregocal.h>
#include <unicode/strenum.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/foundation/formatters.h"
#include "zone_fixture.h"

namespace tidewatch::platform {
namespace {

TEST(DevicePin, PinsAndRestoresZoneLocaleAndClock) {
  std::string outerZone;
  {
    DevicePin outer;
    outer.zone("Europe/Berlin").locale("de_DE").now(1000.0);
    outerZone = zoneId();
    {
      DevicePin inner;
      inner.zone("Asia/Tokyo").now(5.0);
      EXPECT_EQ(zoneId(), "Asia/Tokyo");
      EXPECT_EQ(now(), 5.0);
      EXPECT_STREQ(locale().getName(), "de_DE");
    }
    EXPECT_EQ(zoneId(), "Europe/Berlin");
    EXPECT_EQ(now(), 1000.0);
    EXPECT_EQ(Date::now(), Date(1000.0));
  }
  EXPECT_EQ(outerZone, "Europe/Berlin");
}

// One thread that keeps running the work it is given, so what it read of the
// device before stays with it between two questions.
class Worker {
 public:
  Worker() : thread_([this] { run(); }) {}
  ~Worker() {
    give(nullptr);
    thread_.join();
  }
  template <typename Work>
  auto ask(Work work) {
    std::packaged_task<decltype(work())()> task(work);
    auto answer = task.get_future();
    give([&task] { task(); });
    return answer.get();
  }

 private:
  void give(std::function<void()> job) {
    {
      const std::lock_guard hold(mutex_);
      jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
  }
  void run() {
    for (;;) {
      std::unique_lock hold(mutex_);
      ready_.wait(hold, [this] { return !jobs_.empty(); });
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      hold.unlock();
      if (!job) return;
      job();
    }
  }
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  std::thread thread_;
};

// A thread that read the device before reads it anew after each pin moves it.
TEST(DevicePin, AnotherThreadSeesEveryChange) {
  Worker worker;
  const auto seen = [&] {
    return worker.ask([] { return zoneId() + " " + locale().getName() + " " + std::to_string(now()); });
  };
  DevicePin outer;
  outer.zone("Europe/Berlin").locale("de_DE").now(1000.0);
  EXPECT_EQ(seen(), "Europe/Berlin de_DE 1000.000000");
  {
    DevicePin inner;
    inner.zone("Asia/Tokyo");
    EXPECT_EQ(seen(), "Asia/Tokyo de_DE 1000.000000");
    inner.now(5.0);
    EXPECT_EQ(seen(), "Asia/Tokyo de_DE 5.000000");
    inner.locale("fr_FR");
    EXPECT_EQ(seen(), "Asia/Tokyo fr_FR 5.000000");
  }
  EXPECT_EQ(seen(), "Europe/Berlin de_DE 1000.000000");
}

TEST(DevicePin, UnknownZoneIsRejected) {
  DevicePin pin;
  EXPECT_THROW(pin.zone("Mars/Olympus_Mons"), std::invalid_argument);
  EXPECT_EQ(zoneNamed("Mars/Olympus_Mons"), nullptr);
  EXPECT_NE(zoneNamed("UTC"), nullptr);
}

// The kept zones answer each identifier with its own zone, also once more
// identifiers were asked for than the store keeps, and unknown ones with
// nothing: the system's rules where it has a file for the identifier (as the
// C library reads them), ICU's own where it has none.
TEST(ZoneNamed, EachIdentifierGetsItsOwnZone) {
  std::vector<std::string> ids;
  std::unique_ptr<icu::StringEnumeration> all(icu::TimeZone::createEnumeration());
  UErrorCode status = U_ZERO_ERROR;
  while (const icu::UnicodeString* id = all->snext(status)) {
    if (ids.size() == 100) break;
    ids.push_back(toUtf8(*id));
  }
  ASSERT_EQ(ids.size(), 100u);
  ids.push_back("America/Ciudad_Juarez");  // a file, unknown to ICU 72
  ids.push_back("Mars/Olympus_Mons");
  const double instants[] = {1736899200, 1751328000};  // 15 Jan and 1 Jul 2025
  for (int round = 0; round < 2; ++round) {
    for (const std::string& id : ids) {
      SCOPED_TRACE(id);
      const auto zone = zoneNamed(id);
      if (id == "Mars/Olympus_Mons") {
        EXPECT_EQ(zone, nullptr);
        continue;
      }
      ASSERT_NE(zone, nullptr);
      icu::UnicodeString got;
      EXPECT_EQ(toUtf8(zone->getID(got)), id);
      const bool hasFile = std::filesystem::is_regular_file(zoneFolder() + "/" + id);
      std::unique_ptr<icu::TimeZone> own(icu::TimeZone::createTimeZone(fromUtf8(id)));
      const testing::LibcZone libc(":" + id);
      for (const double t : instants) {
        std::int32_t raw = 0, dst = 0;
        zone->getOffset(t * 1000.0, false, raw, dst, status);
        if (hasFile) {
          EXPECT_EQ((raw + dst) / 1000, libc.at(static_cast<std::int64_t>(t)).offset) << t;
          EXPECT_EQ(dst != 0, libc.at(static_cast<std::int64_t>(t)).isDst) << t;
        } else {
          std::int32_t ownRaw = 0, ownDst = 0;
          own->getOffset(t * 1000.0, false, ownRaw, ownDst, status);
          EXPECT_EQ(raw, ownRaw) << t;
          EXPECT_EQ(dst, ownDst) << t;
        }
      }
      ASSERT_TRUE(U_SUCCESS(status));
    }
  }
}

// The machine's zone is read at first use and again only when its file
// changed, which a look at the file finds; the device's answers follow.
TEST(FollowMachineZone, AChangedLocaltimeFileMovesTheDevice) {
  const testing::ScratchLocaltime localtime;
  localtime.linkTo("America/Mexico_City");
  DevicePin pin;
  pin.machineZone({std::nullopt, localtime.file()}).locale("en_US");
  const double t = 1751383380.0;  // 1 Jul 2025 15:23 UTC
  EXPECT_EQ(zoneId(), "America/Mexico_City");
  EXPECT_EQ(formatDate(t, "HH:mm"), "09:23");
  const std::uint64_t before = generation();
  EXPECT_FALSE(followMachineZone());
  EXPECT_EQ(generation(), before);
  localtime.linkTo("Asia/Almaty");
  EXPECT_TRUE(followMachineZone());
  EXPECT_NE(generation(), before);
  EXPECT_EQ(zoneId(), "Asia/Almaty");
  EXPECT_EQ(formatDate(t, "HH:mm"), "20:23");
  EXPECT_FALSE(followMachineZone());
}

TEST(DevicePin, PosixLocaleReadsAsEnUs) {
  DevicePin pin;
  pin.locale("en_US_POSIX");
  EXPECT_STREQ(locale().getName(), "en_US");
}

TEST(Calendar, IsGregorianEvenWhereTheLocalePrefersAnother) {
  DevicePin pin;
  pin.zone("UTC").locale("th_TH");
  icu::Calendar& cal = calendar();
  EXPECT_STREQ(cal.getType(), "gregorian");
  // 2024-01-25 00:00 UTC
  EXPECT_EQ(formatDate(1706140800.0, "yyyy-MM-dd"), "2024-01-25");
}

TEST(Calendar, RepeatedWallTimeTakesTheFirstOccurrence) {
  DevicePin pin;
  pin.zone("Europe/London");
  auto cal = newCalendar();
  UErrorCode status = U_ZERO_ERROR;
  cal->set(2023, UCAL_OCTOBER, 29, 1, 30, 0);  // 01:30 happens twice that night
  const UDate d = cal->getTime(status);
  ASSERT_TRUE(U_SUCCESS(status));
  EXPECT_EQ(d / 1000.0, 1698539400.0);  // 00:30 UTC, still on summer time
}

// The fields of an instant against a Gregorian calendar of ICU's own, made
// here: around the start of the common era, where the era's year counts
// back, and now, in a zone east of UTC.
TEST(DateFields, AreTheCalendarsFieldsOfTheInstant) {
  DevicePin pin;
  pin.locale("en_US");
  const double instants[] = {-62185708800,  // 2 BC, 1 June
                             -62154086400,  // 1 BC, 1 June
                             -62135596801,  // the last second of 1 BC
                             -62122550400,  // AD 1, 1 June
                             1706140800};   // 2024-01-25
  for (const char* zone : {"UTC", "Asia/Tokyo"}) {
    pin.zone(zone);
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar own(zoneNamed(zone)->clone(), icu::Locale("en_US"), status);
    own.setGregorianChange(-std::numeric_limits<double>::max(), status);
    ASSERT_TRUE(U_SUCCESS(status));
    for (const double seconds : instants) {
      SCOPED_TRACE(std::string(zone) + " " + std::to_string(seconds));
      own.setTime(seconds * 1000.0, status);
      const DateFields f = dateFields(Date(seconds));
      EXPECT_EQ(f.year, own.get(UCAL_EXTENDED_YEAR, status));
      EXPECT_EQ(f.eraYear(), own.get(UCAL_YEAR, status));
      EXPECT_EQ(f.month, own.get(UCAL_MONTH, status) + 1);
      EXPECT_EQ(f.day, own.get(UCAL_DATE, status));
      EXPECT_EQ(f.hour, own.get(UCAL_HOUR_OF_DAY, status));
      EXPECT_EQ(f.minute, own.get(UCAL_MINUTE, status));
      EXPECT_EQ(f.second, own.get(UCAL_SECOND, status));
      ASSERT_TRUE(U_SUCCESS(status));
    }
  }
}

TEST(DateFrom, FormsValidFieldsInTheDeviceZoneAndRejectsTheRest) {
  DevicePin pin;
  pin.zone("Europe/Berlin");
  EXPECT_EQ(Date::from(2023, 1, 1, 8, 30, 0), Date(1672558200.0));  // 07:30 UTC
  EXPECT_EQ(Date::from(2024, 2, 29, 0, 0, 0), Date(1709161200.0));
  EXPECT_FALSE(Date::from(2023, 13, 1, 0, 0, 0));
  EXPECT_FALSE(Date::from(2023, 2, 29, 0, 0, 0));
  EXPECT_FALSE(Date::from(2023, 4, 1, 24, 0, 0));
  // The extremes of int, where a month made 0-based would overflow.
  EXPECT_FALSE(Date::from(2023, std::numeric_limits<int>::min(), 1, 0, 0, 0));
  EXPECT_FALSE(Date::from(2023, std::numeric_limits<int>::max(), 1, 0, 0, 0));
  // The device's calendar it reads with stays lenient for its other users: a
  // refused day does not make the 32nd of January fail to roll over.
  EXPECT_FALSE(Date::from(2023, 2, 30, 0, 0, 0));
  icu::Calendar& cal = calendar();
  cal.clear();
  cal.set(2024, 0, 32, 0, 0, 0);
  UErrorCode status = U_ZERO_ERROR;
  EXPECT_EQ(cal.getTime(status) / 1000.0, 1706742000.0);  // 1 February, midnight in Berlin
  EXPECT_TRUE(U_SUCCESS(status));
  // Asked again after the zone moved: formed in the new zone.
  pin.zone("Asia/Tokyo");
  EXPECT_EQ(Date::from(2023, 1, 1, 8, 30, 0), Date(1672529400.0));  // 23:30 UTC the day before
}

struct DecimalCase {
  const char* locale;
  double value;
  const char* want;
};

TEST(FormatDecimal, CommaGroupingAndTwoDecimalsInEveryLocale) {
  const DecimalCase cases[] = {
      {"en_US", 1234567.891, "1,234,567.89"},
      {"en_US", 250000, "250,000"},
      {"en_US", 0.5, "0.5"},
      {"en_US", 0.125, "0.12"},  // half to even
      {"en_US_POSIX", 1234.5, "1,234.5"},
      {"de_DE", 1234567.891, "1,234,567,89"},
  };
  for (const auto& c : cases) {
    DevicePin pin;
    pin.locale(c.locale);
    EXPECT_EQ(formatDecimal(c.value), c.want) << c.locale << " " << c.value;
  }
}

TEST(FormatDate, PatternsFollowTheDeviceZone) {
  DevicePin pin;
  pin.zone("America/New_York").locale("en_US");
  const double t = 1679835600.0;  // 2023-03-26 13:00 UTC
  EXPECT_EQ(formatDate(t, "EEE dd MMM yyyy HH:mm"), "Sun 26 Mar 2023 09:00");
  auto utc = zoneNamed("UTC");
  EXPECT_EQ(formatDate(t, "HH:mm", utc.get()), "13:00");
}

// Texts are kept per instant: one formatted again after the device changed
// follows the new zone and the new locale, never the text kept before.
TEST(FormatDate, AnInstantFormattedAgainFollowsAChangedDevice) {
  DevicePin pin;
  pin.zone("America/New_York").locale("en_US");
  const double t = 1679835600.0;  // 2023-03-26 13:00 UTC
  EXPECT_EQ(formatDate(t, "EEE HH:mm"), "Sun 09:00");
  EXPECT_EQ(formatStyled(t, Style::medium, Style::none), "Mar 26, 2023");
  pin.zone("Australia/Sydney");
  EXPECT_EQ(formatDate(t, "EEE HH:mm"), "Mon 00:00");
  EXPECT_EQ(formatStyled(t, Style::medium, Style::none), "Mar 27, 2023");
  pin.locale("de_DE");
  EXPECT_EQ(formatDate(t, "EEE HH:mm"), "Mo. 00:00");
  EXPECT_EQ(formatStyled(t, Style::medium, Style::none), "27.03.2023");
}

TEST(ShortestText, RoundTripsWithPointZeroOnWholeNumbers) {
  const struct {
    double value;
    const char* want;
  } cases[] = {
      {90.5, "90.5"},     {91, "91.0"},
      {-0.12, "-0.12"},   {0.1 + 0.2, "0.30000000000000004"},
      {0, "0.0"},         {100000, "100000.0"},
      {0.0003, "0.0003"}, {0.0001, "0.0001"},
      {0.00001, "1e-05"}, {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},    {-384400.25, "-384400.25"},
  };
  for (const auto& c : cases) EXPECT_EQ(shortestText(c.value), c.want) << c.want;
}

}  // namespace
}  // namespace tidewatch::platform
