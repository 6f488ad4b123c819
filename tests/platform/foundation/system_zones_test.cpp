// Zones built from the system's zone files against the C library reading the
// same files, so the tests hold whatever tzdata version the machine has.

#include "platform/foundation/system_zones.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unicode/basictz.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/device.h"
#include "platform/foundation/formatters.h"
#include "platform/foundation/system_error.h"
#include "zone_fixture.h"

namespace tidewatch::platform {
namespace {

using testing::LibcLocal;
using testing::LibcZone;
using testing::ScratchLocaltime;
using testing::ZoneFolderPin;
namespace fs = std::filesystem;

constexpr std::int64_t kWeek = 7 * 86400;
constexpr std::int64_t k1970 = 0, k2000 = 946684800, k2038 = 2145916800, k2051 = 2556144000;

struct Reading {
  long offset;
  bool isDst;
  bool operator==(const Reading&) const = default;
};

Reading icuReading(const icu::TimeZone& zone, std::int64_t seconds) {
  std::int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  zone.getOffset(static_cast<UDate>(seconds) * 1000.0, false, raw, dst, status);
  EXPECT_TRUE(U_SUCCESS(status));
  return {(raw + dst) / 1000, dst != 0};
}

Reading libcReading(const LibcZone& libc, std::int64_t seconds) {
  const LibcLocal l = libc.at(seconds);
  return {l.offset, l.isDst};
}

// Every instant where the zone's reading differs from the C library's, at
// most a few: weekly over the range, and a second either side of each
// change from 2000 on, as the C library and the zone each see the changes.
std::vector<std::string> disagreements(const icu::TimeZone& zone, const LibcZone& libc, std::int64_t from,
                                       std::int64_t to) {
  std::vector<std::string> out;
  const auto check = [&](std::int64_t t) {
    const Reading want = libcReading(libc, t), got = icuReading(zone, t);
    if (want != got && out.size() < 4)
      out.push_back(std::to_string(t) + ": " + std::to_string(got.offset) + (got.isDst ? " dst" : "") + " | libc " +
                    std::to_string(want.offset) + (want.isDst ? " dst" : ""));
  };
  std::set<std::int64_t> changes;
  Reading before = libcReading(libc, from);
  for (std::int64_t t = from; t < to; t += kWeek) {
    const Reading now = libcReading(libc, t);
    check(t);
    if (t >= k2000 && now != before) {
      // The second the C library's reading changes within the week.
      std::int64_t lo = t - kWeek, hi = t;
      while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (libcReading(libc, mid) == before ? lo : hi) = mid;
      }
      changes.insert(hi);
    }
    before = now;
  }
  if (const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(&zone)) {
    icu::TimeZoneTransition tr;
    for (UDate at = static_cast<UDate>(std::max(from, k2000)) * 1000.0;
         basic->getNextTransition(at, false, tr) && tr.getTime() < static_cast<UDate>(to) * 1000.0; at = tr.getTime()) {
      changes.insert(static_cast<std::int64_t>(tr.getTime() / 1000.0));
    }
  }
  for (const std::int64_t t : changes) {
    check(t - 1);
    check(t);
    check(t + 1);
  }
  return out;
}

// Every zone file of the system's database, by identifier: links are the
// same files under other names, posix/ and right/ copies or leap-second
// variants, and the tables are not zones.
std::vector<std::string> everyZoneFile() {
  const fs::path root = zoneFolder();
  const std::set<std::string> skipped = {"posixrules",  "localtime",         "Factory",
                                         "leapseconds", "leap-seconds.list", "SECURITY"};
  std::vector<std::string> ids;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string rel = fs::relative(it->path(), root).string();
    if (it->is_directory() && (rel == "posix" || rel == "right")) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink() || !it->is_regular_file()) continue;
    const std::string ext = it->path().extension().string();
    if (ext == ".tab" || ext == ".zi" || skipped.count(it->path().filename().string()) != 0) continue;
    std::ifstream in(it->path(), std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    if (std::string(magic, 4) != "TZif") continue;
    ids.push_back(rel);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST(SystemZones, EveryZoneFileReadsAsTheCLibraryReadsIt) {
  const std::vector<std::string> ids = everyZoneFile();
  ASSERT_GT(ids.size(), 300u) << "no zone files under " << zoneFolder();
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    const auto zone = systemZone(id);
    ASSERT_NE(zone, nullptr);
    icu::UnicodeString got;
    EXPECT_EQ(toUtf8(zone->getID(got)), id);
    const LibcZone libc(":" + id);
    auto wrong = disagreements(*zone, libc, k1970, k2038);
    // On to 2050, where the files list no more changes and the rule at
    // their end speaks.
    for (std::int64_t t = k2038; wrong.empty() && t < k2051; t += kWeek) {
      if (icuReading(*zone, t) != libcReading(libc, t)) wrong.push_back(std::to_string(t) + ": the file's rule");
    }
    EXPECT_TRUE(wrong.empty()) << wrong.front();
  }
}

struct RuleCase {
  const char* name;
  const char* rule;
};

// POSIX rules the way a TZ variable or a file's end gives them, against the
// C library reading the same text.
TEST(SystemZones, PosixRulesReadAsTheCLibraryReadsThem) {
  const RuleCase cases[] = {
      {"no daylight time", "<+05>-5"},
      {"United States", "EST5EDT,M3.2.0,M11.1.0"},
      {"southern hemisphere", "<-04>4<-03>,M9.1.6/24,M4.1.6/24"},
      {"negative daylight time", "IST-1GMT0,M10.5.0,M3.5.0/1"},
      {"two days past the fourth Thursday", "EET-2EEST,M3.4.4/50,M10.4.4/50"},
      {"an hour before the last Sunday", "<-02>2<-01>,M3.5.0/-1,M10.5.0/0"},
      {"the day after the last Thursday", "EET-2EEST,M4.5.5/0,M10.5.4/24"},
      {"half an hour of daylight time", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"},
      {"Julian days", "AAA3BBB,J60/2,J300/2"},
      {"days counting 29 February", "AAA-3BBB,100/2,250/2"},
      {"past the year's last Sunday, written out", "AAA-1BBB,M3.5.0,M12.5.0/26"},
      {"the eve of 1 March as a Julian day, written out", "AAA3BBB,J60/-1,J300/2"},
      {"a Julian 28 February past midnight, written out", "AAA3BBB,J59/25,J300/2"},
      {"day 59, 29 February in a leap year", "AAA-3BBB,59/2,M10.5.0/3"},
      {"day 58 past midnight, written out", "AAA-3BBB,58/25,250/2"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto zone = zoneFromPosixRule(c.rule, "Test/Rule");
    ASSERT_NE(zone, nullptr);
    const LibcZone libc(c.rule);
    const auto wrong = disagreements(*zone, libc, k2000, k2038);
    EXPECT_TRUE(wrong.empty()) << wrong.front();
  }
  for (const char* malformed : {"", "AB5", "EST", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.2.0", "<+05-5"})
    EXPECT_EQ(zoneFromPosixRule(malformed, "Test/Rule"), nullptr) << malformed;
}

struct SplitCase {
  const char* id;
  std::chrono::year_month_day day;  // at 12:00 UTC
  std::int32_t raw, dst;            // seconds
};

// ICU's raw and daylight parts, not only their sum: a daylight period is
// counted from the standard offset in force, also where it is negative.
TEST(SystemZones, OffsetsSplitIntoTheirStandardAndDaylightParts) {
  using namespace std::chrono;
  const SplitCase cases[] = {
      {"Europe/Dublin", 2024y / January / 15, 3600, -3600},  // winter is the negative daylight time
      {"Europe/Dublin", 2024y / July / 15, 3600, 0},
      {"Africa/Windhoek", 1995y / July / 15, 7200, -3600},  // winter time from 1994 to 2017
      {"Africa/Windhoek", 2016y / January / 15, 7200, 0},
      {"Africa/Windhoek", 2018y / July / 15, 7200, 0},
      {"Africa/Casablanca", 2024y / March / 25, 3600, -3600},  // Ramadan
      {"Africa/Casablanca", 2024y / May / 1, 3600, 0},
      {"Australia/Lord_Howe", 2024y / January / 15, 37800, 1800},  // half an hour of daylight time
      {"Australia/Lord_Howe", 2024y / July / 15, 37800, 0},
      {"America/New_York", 2024y / July / 15, -18000, 3600},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(static_cast<int>(c.day.year())) + "-" +
                 std::to_string(static_cast<unsigned>(c.day.month())));
    const auto zone = systemZone(c.id);
    ASSERT_NE(zone, nullptr);
    const double at = (sys_days(c.day).time_since_epoch() / 1s + 43200) * 1000.0;
    std::int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(at, false, raw, dst, status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(raw, c.raw * 1000);
    EXPECT_EQ(dst, c.dst * 1000);
  }
}

// A rule with daylight time and no dates takes the days of its changes from
// the posixrules file, as the C library does (its 2005 is the United States'
// of that year), each change at the hour the file gives it in local time. The
// C library moves those hours by the offsets' difference, so its readings
// are compared away from the days of change; the hours are checked apart.
// Without the file it takes the United States' rules of today.
TEST(SystemZones, ARuleWithoutDatesTakesItsChangesFromThePosixrulesFile) {
  constexpr std::int64_t kDay = 86400, k2005 = 1104537600, k2020 = 1577836800, k2030 = 1893456000;
  const char* rules[] = {"XYZ3ABC", "EST5EDT", "<+0530>-5:30<+0630>", "AAA-10BBB-11"};
  ASSERT_TRUE(fs::exists(fs::path(zoneFolder()) / "posixrules"));
  for (const char* rule : rules) {
    SCOPED_TRACE(rule);
    const auto zone = zoneFromPosixRule(rule, "Test/Rule");
    ASSERT_NE(zone, nullptr);
    const LibcZone libc(rule);
    for (const std::int64_t year : {k2005, k2020}) {
      for (std::int64_t noon = year + kDay / 2; noon < year + 365 * kDay; noon += kDay) {
        const Reading want = libcReading(libc, noon);
        if (libcReading(libc, noon - kDay) != want || libcReading(libc, noon + kDay) != want) continue;
        EXPECT_EQ(icuReading(*zone, noon), want) << noon;
      }
    }
  }
  // 02:00 local, as the file's changes are.
  const auto zone = zoneFromPosixRule("XYZ3ABC", "Test/Rule");
  for (const std::int64_t change : {1112504400, 1130644800, 1583643600, 1604203200}) {  // 3 Apr and 30 Oct 2005,
    EXPECT_NE(icuReading(*zone, change - 1), icuReading(*zone, change)) << change;      // 8 Mar and 1 Nov 2020
  }
  EXPECT_EQ(icuReading(*zone, 1112504400), (Reading{-7200, true}));

  const ScratchLocaltime empty;  // a folder with no posixrules file
  const ZoneFolderPin folder(fs::path(empty.file()).parent_path().string());
  for (const char* rule : rules) {
    SCOPED_TRACE(std::string(rule) + " without posixrules");
    const auto without = zoneFromPosixRule(rule, "Test/Rule");
    ASSERT_NE(without, nullptr);
    const LibcZone libc(rule);
    const auto wrong = disagreements(*without, libc, k2000, k2030);
    EXPECT_TRUE(wrong.empty()) << wrong.front();
  }
}

TEST(SystemZones, OnlyPlainNamesAndTzifFilesAreZones) {
  EXPECT_EQ(systemZone("Mars/Olympus_Mons"), nullptr);
  EXPECT_EQ(systemZone("zone1970.tab"), nullptr);  // a file, but no zone
  EXPECT_EQ(systemZone("localtime"), nullptr);     // the machine's zone of the moment, not one zone
  EXPECT_EQ(systemZone("../zoneinfo/Europe/London"), nullptr);
  EXPECT_EQ(systemZone("/usr/share/zoneinfo/Europe/London"), nullptr);
  EXPECT_EQ(zoneFromTzif("TZif2 but cut short", "Test/Cut"), nullptr);
  EXPECT_NE(systemZone("Europe/London"), nullptr);
}

struct TzCase {
  const char* name;
  std::optional<std::string> tz;  // unset: the localtime file
  const char* localtimeLinksTo;   // or is a copy of, with `copy`
  bool copy;
  const char* wantId;
  std::string reference;  // what the C library reads as TZ for the same zone
  std::optional<ZoneRefusal> refusal = std::nullopt;
};

// A refusal is UTC, as the process settled on it reads it.
TEST(MachineZone, TakenFromTzOrTheLocaltimeFileAsTheCLibraryTakesIt) {
  const std::string folder = zoneFolder();
  const std::string noFile = systemReason(ENOENT);
  const TzCase cases[] = {
      {"an identifier", "America/Mexico_City", nullptr, false, "America/Mexico_City", "America/Mexico_City"},
      {"a colon and an identifier", ":Africa/Cairo", nullptr, false, "Africa/Cairo", ":Africa/Cairo"},
      {"an absolute path", folder + "/America/Nuuk", nullptr, false, "America/Nuuk", folder + "/America/Nuuk"},
      {"a POSIX rule", "<+05>-5", nullptr, false, "<+05>-5", "<+05>-5"},
      {"a POSIX rule with daylight time", "EST5EDT,M3.2.0,M11.1.0", nullptr, false, "EST5EDT,M3.2.0,M11.1.0",
       "EST5EDT,M3.2.0,M11.1.0"},
      {"a misspelt identifier is refused", "Europe/Londn", nullptr, false, "UTC", "UTC0",
       ZoneRefusal{folder + "/Europe/Londn", noFile}},
      {"an unknown identifier is refused", "Mars/Olympus_Mons", nullptr, false, "UTC", "UTC0",
       ZoneRefusal{folder + "/Mars/Olympus_Mons", noFile}},
      {"a missing path is refused", "/nowhere/Europe/London", nullptr, false, "UTC", "UTC0",
       ZoneRefusal{"/nowhere/Europe/London", noFile}},
      {"a name and no offset is refused", "XYZ", nullptr, false, "UTC", "UTC0", ZoneRefusal{folder + "/XYZ", noFile}},
      {"a name out of the zone folder is refused", "../zoneinfo/Europe/London", nullptr, false, "UTC", "UTC0",
       ZoneRefusal{folder + "/../zoneinfo/Europe/London", "not a name within the zone folder"}},
      {"an empty TZ is UTC", "", nullptr, false, "UTC", ""},
      {"a colon alone is UTC", ":", nullptr, false, "UTC", ":"},
      // As the C library names it, and as a run on a refused file reads it again.
      {"UTC0 is named UTC", "UTC0", nullptr, false, "UTC", "UTC0"},
      {"an empty TZ is UTC, not the localtime file", "", "Asia/Tokyo", false, "UTC", ""},
      {"unset, a link", std::nullopt, "Asia/Almaty", false, "Asia/Almaty", ":Asia/Almaty"},
      {"unset, a copy is named as its zone's file", std::nullopt, "America/Asuncion", true, "America/Asuncion",
       ":America/Asuncion"},
      {"unset, no file is UTC", std::nullopt, nullptr, false, "UTC", "UTC0"},
  };
  for (const TzCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchLocaltime scratch;
    if (c.localtimeLinksTo) c.copy ? scratch.copyOf(c.localtimeLinksTo) : scratch.linkTo(c.localtimeLinksTo);
    ::testing::internal::CaptureStderr();
    const MachineZoneReading reading = readMachineZone({c.tz, scratch.file()});
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(reading.zone, nullptr);
    icu::UnicodeString id;
    EXPECT_EQ(toUtf8(reading.zone->getID(id)), c.wantId);
    EXPECT_EQ(reading.refusal, c.refusal);
    EXPECT_EQ(said, c.refusal ? "Time zone: not using " + c.refusal->path + ": " + c.refusal->reason + "\n" : "");
    const LibcZone libc(c.reference);
    const auto wrong = disagreements(*reading.zone, libc, k2000, k2038);
    EXPECT_TRUE(wrong.empty()) << wrong.front();
  }
}

// How a case names the zone's file: the localtime file links to it or is a
// copy of it, or TZ is its path or the path of a copy of it outside the folder.
enum class Named { link, copy, tzPath, tzCopy };

struct LabelCase {
  const char* name;
  Named named;
  std::string file;  // a link's target as written, else the file
  const char* wantId;
  const char* summer;  // the abbreviation en_GB shows on 1 July 2025
};

// However the machine names London's file (a link, a link relative to its
// folder, a copy, a path under the zone folder or to a copy outside it),
// en_GB shows its summer as "BST", as for the zone named by identifier. A
// link is named as it says, where a copy of the same bytes is named after the
// zone ICU knows; a copy of a file ICU has under another name is found by
// walking the folder, past what no walk may wait on or read.
TEST(MachineZone, ACopyOrAPathIsNamedAndLabelledAsItsZone) {
  const ScratchLocaltime scratch;
  const std::string localtime = scratch.file();
  const fs::path root = fs::path(localtime).parent_path();
  const fs::path zones = root / "zones", copied = root / "copied";
  const fs::path system = zoneFolder();
  fs::create_directories(zones / "Europe");
  fs::create_directories(zones / "Custom");
  fs::copy_file(system / "Europe/London", zones / "Europe/London");
  fs::create_symlink("Europe/London", zones / "GB");
  // London's bytes under a name of the folder's own, which only a link can give.
  fs::copy_file(system / "Europe/London", zones / "Custom/Britain");
  fs::create_symlink("Custom/Britain", zones / "Britain");
  fs::copy_file(system / "Asia/Tokyo", zones / "Custom/Tokyo");
  ASSERT_EQ(::mkfifo((zones / "Custom/Fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", zones / "Custom/Zero");
  fs::create_symlink("Loop", zones / "Custom/Loop");
  const ZoneFolderPin folder(zones.string());
  const std::string london = (zones / "Europe/London").string();
  const LabelCase cases[] = {
      {"a link", Named::link, london, "Europe/London", "BST"},
      {"a link relative to its folder", Named::link, "zones/Europe/London", "Europe/London", "BST"},
      {"a relative link is named as it says", Named::link, "zones/Custom/Britain", "Custom/Britain", "GMT+1"},
      {"a copy", Named::copy, london, "Europe/London", "BST"},
      {"TZ, a path under the zone folder", Named::tzPath, london, "Europe/London", "BST"},
      {"TZ, a relative link under the zone folder", Named::tzPath, (zones / "GB").string(), "Europe/London", "BST"},
      {"TZ, a relative link is named as it says", Named::tzPath, (zones / "Britain").string(), "Custom/Britain",
       "GMT+1"},
      {"TZ, a path to a copy elsewhere", Named::tzCopy, london, "Europe/London", "BST"},
      {"a copy of a file ICU has under another name", Named::copy, (system / "Asia/Tokyo").string(), "Custom/Tokyo",
       "GMT+9"},
      {"a copy of no file there", Named::copy, (system / "Asia/Almaty").string(), "localtime", "GMT+5"},
  };
  const double july = 1751383380.0;  // 1 Jul 2025 15:23 UTC
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(localtime);
    fs::remove(copied);
    std::optional<std::string> tz;
    switch (c.named) {
      case Named::link:
        fs::create_symlink(c.file, localtime);
        break;
      case Named::copy:
        fs::copy_file(c.file, localtime);
        break;
      case Named::tzPath:
        tz = c.file;
        break;
      case Named::tzCopy:
        fs::copy_file(c.file, copied);
        tz = copied.string();
        break;
    }
    DevicePin pin;
    pin.machineZone({tz, localtime}).locale("en_GB");
    EXPECT_EQ(zoneId(), c.wantId);
    EXPECT_EQ(formatDate(july, "z"), c.summer);
  }
}

// A change of the localtime file, or of TZ, shows in the stamp taken with
// one file-status call; an untouched source keeps its stamp.
TEST(MachineZone, StampsChangeWithTheSource) {
  const ScratchLocaltime scratch;
  scratch.linkTo("America/Mexico_City");
  const MachineZoneSource source{std::nullopt, scratch.file()};
  const ZoneSourceStamp first = stampOf(source);
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(stampOf(source), first);
  scratch.linkTo("Europe/London");
  const ZoneSourceStamp relinked = stampOf(source);
  EXPECT_NE(relinked, first);
  scratch.copyOf("Europe/London");
  EXPECT_NE(stampOf(source), relinked);
  EXPECT_NE(stampOf({std::string("Asia/Tokyo"), scratch.file()}), stampOf(source));
}

}  // namespace
}  // namespace tidewatch::platform
