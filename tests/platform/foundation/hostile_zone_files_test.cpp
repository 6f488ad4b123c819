// What TZ, TZDIR and the files they name may hold is outside input: folders,
// devices, pipes, huge or cut files and lying counts give UTC for TZ and no
// zone for an identifier, at once and with a line saying why, never a hang,
// a crash or a file read whole.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/device.h"
#include "platform/foundation/system_zones.h"
#include "process_zone.h"
#include "tests/support/bytes_read.h"
#include "zone_fixture.h"

namespace tidewatch::platform::hostile_zones {

namespace fs = std::filesystem;
using testing::LibcLocal;
using testing::LibcZone;
using testing::ProcessTz;
using testing::ZoneFolderPin;

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string idOf(const icu::TimeZone& zone) {
  icu::UnicodeString id;
  return toUtf8(zone.getID(id));
}

long offsetOf(const icu::TimeZone& zone, std::int64_t seconds) {
  std::int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  zone.getOffset(static_cast<UDate>(seconds) * 1000.0, false, raw, dst, status);
  EXPECT_TRUE(U_SUCCESS(status));
  return (raw + dst) / 1000;
}

// A version-1 TZif file of `count` transitions a minute apart from 2000 on,
// alternating between two types, the second `offset` seconds east.
std::string tzifWith(std::uint32_t count, std::uint32_t claimed, std::int32_t offset = 3600) {
  const auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  std::string b = "TZif";
  b += std::string(16, '\0');
  for (const std::uint32_t n : {0u, 0u, 0u, claimed, 2u, 8u}) b += be32(n);
  for (std::uint32_t i = 0; i < count; ++i) b += be32(946684800u + 60u * i);
  for (std::uint32_t i = 0; i < count; ++i) b += static_cast<char>(i % 2);
  b += be32(0) + std::string{'\0', '\0'} + be32(static_cast<std::uint32_t>(offset)) + std::string{'\1', '\4'};
  b += std::string("AAA\0BBB\0", 8);
  return b;
}

class Scratch {
 public:
  Scratch() : root_(fs::temp_directory_path() / ("tidewatch-hostile-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "zones");
  }
  ~Scratch() { fs::remove_all(root_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  fs::path path(const std::string& name) const { return root_ / name; }
  fs::path zones() const { return root_ / "zones"; }

 private:
  fs::path root_;
};

struct HostileCase {
  const char* name;
  std::function<void(const fs::path&)> make;  // lays the hostile thing at the path
  const char* why;                            // in the line on standard error; empty: none
  bool libcReadsUtc;                          // the C library answers UTC too (and does not block)
};

TEST(HostileZoneFiles, AreRefusedAtOnceWithALineSayingWhy) {
  const Scratch scratch;
  const HostileCase cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "Is a directory", true},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file", false},
      {"endless zeros", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file", true},
      {"endless noise", [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); }, "not a regular file", true},
      {"a 1 GiB sparse file", [](const fs::path& p) { write(p, ""), fs::resize_file(p, std::uintmax_t{1} << 30); },
       "larger than any zone file", true},
      {"a million transitions", [](const fs::path& p) { write(p, tzifWith(1'000'000, 1'000'000)); },
       "larger than any zone file", false},
      {"more transitions than any zone has", [](const fs::path& p) { write(p, tzifWith(2001, 2001)); },
       "not a zone file", false},
      {"a count past the end", [](const fs::path& p) { write(p, tzifWith(10, 1500)); }, "not a zone file", true},
      // An hour past any clock, and still inside what a 32-bit count of milliseconds holds.
      {"a 27 hour offset", [](const fs::path& p) { write(p, tzifWith(2, 2, 27 * 3600)); }, "not a zone file", false},
      {"a -27 hour offset", [](const fs::path& p) { write(p, tzifWith(2, 2, -27 * 3600)); }, "not a zone file", false},
      {"a symlink loop", [](const fs::path& p) { fs::create_symlink(p, p); }, "Too many levels of symbolic links",
       true},
      {"transitions out of order",
       [](const fs::path& p) {
         std::string b = tzifWith(3, 3);
         std::swap_ranges(b.begin() + 44, b.begin() + 48, b.begin() + 48);  // the first two times
         write(p, b);
       },
       "not a zone file", false},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = scratch.zones() / "Hostile";
    fs::remove_all(file);
    c.make(file);

    // A reader blocked on the FIFO is freed by a writer, so the test fails
    // rather than hangs; no reader that leaves the FIFO alone waits a minute,
    // however busy the machine.
    std::promise<void> done;
    std::atomic<bool> freed = false;
    std::thread watchdog([&file, &freed, finished = done.get_future()] {
      if (finished.wait_for(std::chrono::seconds(60)) == std::future_status::ready) return;
      freed = true;
      do {
        const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      } while (finished.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
    });
    // Through TZ, as a path: UTC, as the C library has it.
    ::testing::internal::CaptureStderr();
    long long readBefore = tidewatch::testing::bytesReadSoFar();
    const auto machine = machineZoneFrom({file.string(), scratch.path("no-localtime").string()});
    long long read = tidewatch::testing::bytesReadSoFar() - readBefore;
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(idOf(*machine), "UTC");
    EXPECT_EQ(offsetOf(*machine, 1'750'000'000), 0);
    if (*c.why) {
      EXPECT_EQ(said, "Time zone: not using " + file.string() + ": " + c.why + "\n");
    }
    if (c.libcReadsUtc) {
      EXPECT_EQ(LibcZone(file.string()).at(1'750'000'000).offset, 0);
    }

    // Through TZDIR, as an identifier: no zone from the system's files.
    const ZoneFolderPin folder(scratch.zones().string());
    ::testing::internal::CaptureStderr();
    readBefore = tidewatch::testing::bytesReadSoFar();
    EXPECT_EQ(systemZone("Hostile"), nullptr);
    const auto machineById = machineZoneFrom({std::string("Hostile"), scratch.path("no-localtime").string()});
    read += tidewatch::testing::bytesReadSoFar() - readBefore;
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(idOf(*machineById), "UTC");
    done.set_value();
    watchdog.join();
    // Nothing above may wait on the file or read it whole.
    EXPECT_FALSE(freed) << "waited on the file";
    EXPECT_LT(read, 1 << 20) << "read the file whole";
  }
}

struct RuleCase {
  const char* name;
  std::function<void(const fs::path&)> make;  // lays the bad file at the path
  bool libcReadsIt;                           // without blocking
};

// Where TZ is a whole POSIX rule, a bad file of its name in the zone folder
// gives way to the rule, as for the C library: no UTC and no word about a
// file the user never named.
TEST(HostileZoneFiles, ARuleStandsWhereTheFileOfItsNameIsBad) {
  const Scratch scratch;
  const std::string london = bytesOf(fs::path(zoneFolder()) / "Europe/London");
  const RuleCase cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, true},
      {"endless zeros", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, true},
      {"a cut file", [&london](const fs::path& p) { write(p, london.substr(0, london.size() / 2)); }, true},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
  };
  // Summer and winter, then the first Sunday of November 2025 at 05:59 and 06:00 UTC.
  const std::int64_t instants[] = {1'750'000'000, 1'766'000'000, 1'762'063'140, 1'762'063'200};
  const fs::path empty = scratch.path("empty");
  fs::create_directories(empty);
  for (const char* rule : {"EST5EDT", "EST5EDT,M3.2.0,M11.1.0", "<+0330>-3:30"}) {
    for (const RuleCase& c : cases) {
      SCOPED_TRACE(std::string(rule) + ", " + c.name);
      const fs::path file = scratch.zones() / rule;
      fs::remove_all(file);
      c.make(file);
      const ZoneFolderPin folder(scratch.zones().string());
      ::testing::internal::CaptureStderr();
      const MachineZoneReading reading = readMachineZone({std::string(rule), scratch.path("no-localtime").string()});
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
      EXPECT_EQ(reading.refusal, std::nullopt);
      ASSERT_NE(reading.zone, nullptr);
      EXPECT_EQ(idOf(*reading.zone), rule);
      // The C library with the same folder; past a FIFO, with none of the rule's name.
      const ZoneFolderPin reference(c.libcReadsIt ? scratch.zones().string() : empty.string());
      const LibcZone libc(rule);
      for (const std::int64_t t : instants) EXPECT_EQ(offsetOf(*reading.zone, t), libc.at(t).offset) << t;
    }
  }
}

// Every length a real file can be cut to reads as the C library reads it:
// mostly no zone (UTC for TZ), and the whole file as the zone. A cut inside
// the rule at the file's end is no zone, where the C library would read the
// rule's remains after the last listed change.
TEST(HostileZoneFiles, EveryCutOfARealFileReadsAsTheCLibraryReadsIt) {
  const Scratch scratch;
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* id : {"Europe/Dublin", "America/Nuuk", "Africa/Casablanca", "Asia/Gaza", "Pacific/Chatham"}) {
    files.emplace_back(id, bytesOf(fs::path(zoneFolder()) / id));
  }
  // Dublin as a version-1 file: its 32-bit block alone.
  {
    std::string v1 = files.front().second.substr(0, 44);
    v1[4] = '\0';
    const auto count = [&](int field) {
      const auto* p = reinterpret_cast<const unsigned char*>(v1.data() + 20 + 4 * field);
      return std::size_t{p[0]} << 24 | std::size_t{p[1]} << 16 | std::size_t{p[2]} << 8 | p[3];
    };
    const std::size_t block = count(3) * 5 + count(4) * 6 + count(5) + count(2) * 8 + count(1) +
                              count(0);  // time, type, chars, leap, isstd, isut
    v1 = files.front().second.substr(0, 44 + block);
    v1[4] = '\0';
    files.emplace_back("Europe/Dublin, version 1", v1);
  }
  std::vector<std::int64_t> instants;
  for (std::int64_t t = 0; t < 2'556'144'000; t += 97 * 86400 + 3600) instants.push_back(t);  // 1970 to 2051

  const fs::path path = scratch.path("cut");
  // Each cut file is said to be no zone; the lines are not the test's.
  ::testing::internal::CaptureStderr();
  for (const auto& [id, whole] : files) {
    SCOPED_TRACE(id);
    ASSERT_GT(whole.size(), 100u);
    const bool v1 = whole[4] == '\0';
    // The rule at the end of a version-2 file stands between its last two newlines.
    const std::size_t ruleFrom = v1 ? whole.size() : whole.rfind('\n', whole.size() - 2);
    for (std::size_t length = 0; length <= whole.size(); ++length) {
      write(path, whole.substr(0, length));
      const auto zone = machineZoneFrom({path.string(), scratch.path("no-localtime").string()});
      ASSERT_NE(zone, nullptr);
      if (length > ruleFrom + 1 && length < whole.size()) {
        EXPECT_EQ(idOf(*zone), "UTC") << "cut at " << length;
        continue;
      }
      const LibcZone libc(path.string());
      // No zone is UTC throughout; a few instants tell the C library's the same.
      const bool none = idOf(*zone) == "UTC";
      for (const std::int64_t t : none ? std::vector<std::int64_t>{0, 1'750'000'000, 2'500'000'000} : instants) {
        if (offsetOf(*zone, t) != libc.at(t).offset) {
          ADD_FAILURE() << "cut at " << length << " of " << whole.size() << ", at " << t << ": " << offsetOf(*zone, t)
                        << " | libc " << libc.at(t).offset;
          break;
        }
      }
      if (length == whole.size()) {
        EXPECT_NE(idOf(*zone), "UTC");
      }
    }
  }
  ::testing::internal::GetCapturedStderr();
}

// What this process's C library reads at an instant.
LibcLocal libcHere(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return {tm.tm_gmtoff, tm.tm_isdst > 0, tm.tm_zone != nullptr ? tm.tm_zone : ""};
}

// What a child process's C library calls the zone it runs in, in June 2025;
// one that would wait on a FIFO is stopped.
std::string childsZoneName() {
  FILE* child = ::popen("timeout 20 date -d @1750000000 +%Z", "r");
  if (child == nullptr) return "(no child)";
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, child) != nullptr;
  ::pclose(child);
  return read ? std::string(line) : "(nothing)";
}

struct SettleCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* why;  // nullptr: a zone to use
};

// One reading of the file the process's TZ names decides for the whole
// process: a file refused for its kind, its size or its content leaves the
// device on UTC and TZ on UTC for the C library here and in every child, with
// one line said; a good file is the device's zone and TZ stays.
TEST(SettleMachineZone, ARefusedFileSettlesTheWholeProcessOnUtc) {
  const Scratch scratch;
  const std::string london = bytesOf(fs::path(zoneFolder()) / "Europe/London");
  const SettleCase cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "Is a directory"},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
      {"a 1 GiB sparse file", [](const fs::path& p) { write(p, ""), fs::resize_file(p, std::uintmax_t{1} << 30); },
       "larger than any zone file"},
      {"2,500 transitions", [](const fs::path& p) { write(p, tzifWith(2500, 2500)); }, "not a zone file"},
      {"a 27 hour offset", [](const fs::path& p) { write(p, tzifWith(2, 2, 27 * 3600)); }, "not a zone file"},
      {"transitions out of order",
       [](const fs::path& p) {
         std::string b = tzifWith(3, 3);
         std::swap_ranges(b.begin() + 44, b.begin() + 48, b.begin() + 48);
         write(p, b);
       },
       "not a zone file"},
      {"a cut rule at the end", [&london](const fs::path& p) { write(p, london.substr(0, london.size() - 4)); },
       "not a zone file"},
      {"London whole", [&london](const fs::path& p) { write(p, london); }, nullptr},
  };
  for (const SettleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = scratch.zones() / "Machine";
    fs::remove_all(file);
    c.make(file);
    const ProcessTz tz(file.string());
    DevicePin pin;
    pin.locale("en_GB");

    // Said once, whatever reads the device after.
    ::testing::internal::CaptureStderr();
    const std::optional<ZoneRefusal> refusal = settleMachineZone();
    ::tzset();
    const LibcLocal libc = libcHere(1'750'000'000);
    if (c.why == nullptr) {
      // The device keeps what settling read, and does not read the file again.
      write(file, bytesOf(fs::path(zoneFolder()) / "Asia/Tokyo"));
      const long offset = offsetOf(zone(), 1'750'000'000);
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
      EXPECT_EQ(refusal, std::nullopt);
      EXPECT_EQ(offset, 3600);
      EXPECT_STREQ(std::getenv("TZ"), file.c_str());
      EXPECT_EQ(libc.abbreviation, "BST");
      continue;
    }
    const std::string shown = zoneId();
    const long offset = offsetOf(zone(), 1'750'000'000);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Time zone: not using " + file.string() + ": " + c.why + "\n");
    EXPECT_EQ(refusal, (ZoneRefusal{file.string(), c.why}));
    EXPECT_STREQ(std::getenv("TZ"), kSettledTz);
    EXPECT_EQ(shown, "UTC");
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(libc.offset, 0);
    EXPECT_EQ(libc.abbreviation, "UTC");
    EXPECT_EQ(childsZoneName(), "UTC\n");
  }
}

struct RefreshStep {
  const char* name;
  const char* file;  // what the zone's file is from this step on
  const char* why;   // nullptr: a zone to use
};

struct RefreshCase {
  const char* name;
  bool tzNamesTheFile;  // else TZ is unset and the localtime file links to it
};

// A refresh reads a changed zone file by the start's rule, both ways: a
// refused file settles the whole process on UTC (TZ too, for the C library
// here and in every child) and is said once; a good one read again is
// followed, TZ names it again, and the refusal is over.
TEST(FollowMachineZone, ARefreshSettlesTheZoneByTheStartsRule) {
  const Scratch scratch;
  write(scratch.zones() / "London", bytesOf(fs::path(zoneFolder()) / "Europe/London"));
  write(scratch.zones() / "Many", tzifWith(2500, 2500));
  ASSERT_EQ(::mkfifo((scratch.zones() / "Fifo").c_str(), 0600), 0);
  const RefreshStep steps[] = {
      {"started on 2,500 changes", "Many", "not a zone file"},
      {"London again", "London", nullptr},
      {"a FIFO", "Fifo", "not a regular file"},
      {"London once more", "London", nullptr},
  };
  const RefreshCase cases[] = {{"TZ names the file", true}, {"TZ unset, the localtime file links to it", false}};
  std::vector<std::optional<ZoneRefusal>> told;
  listenToMachineZone([&told](const std::optional<ZoneRefusal>& refusal) { told.push_back(refusal); });
  const struct Unlisten {
    ~Unlisten() { listenToMachineZone(nullptr); }
  } unlisten;
  for (const RefreshCase& c : cases) {
    const fs::path named = c.tzNamesTheFile ? scratch.path("zone") : scratch.path("localtime");
    const ProcessTz tz(c.tzNamesTheFile ? std::optional<std::string>(named.string()) : std::nullopt);
    DevicePin pin;
    pin.localtimeFile(scratch.path("localtime").string()).locale("en_GB");
    for (const RefreshStep& step : steps) {
      SCOPED_TRACE(std::string(c.name) + ", " + step.name);
      fs::remove(named);
      fs::create_symlink(scratch.zones() / step.file, named);
      told.clear();
      ::testing::internal::CaptureStderr();
      bool read = true;
      if (&step == &steps[0]) {
        settleMachineZone();
      } else {
        read = followMachineZone();
      }
      const std::string said = ::testing::internal::GetCapturedStderr();
      EXPECT_TRUE(read);
      const char* const tzNow = std::getenv("TZ");
      if (step.why != nullptr) {
        const ZoneRefusal refusal{named.string(), step.why};
        EXPECT_EQ(told, std::vector<std::optional<ZoneRefusal>>{refusal});
        EXPECT_EQ(said, "Time zone: not using " + named.string() + ": " + step.why + "\n");
        EXPECT_STREQ(tzNow, kSettledTz);
        EXPECT_EQ(zoneId(), "UTC");
        EXPECT_EQ(offsetOf(zone(), 1'750'000'000), 0);
        EXPECT_EQ(libcHere(1'750'000'000).abbreviation, "UTC");
        EXPECT_EQ(childsZoneName(), "UTC\n");
        continue;
      }
      EXPECT_EQ(told, std::vector<std::optional<ZoneRefusal>>{std::nullopt});
      EXPECT_EQ(said, "");
      EXPECT_EQ(offsetOf(zone(), 1'750'000'000), 3600);
      if (c.tzNamesTheFile) {
        EXPECT_STREQ(tzNow, named.c_str());
        EXPECT_EQ(libcHere(1'750'000'000).abbreviation, "BST");
        EXPECT_EQ(childsZoneName(), "BST\n");
      } else {
        EXPECT_EQ(tzNow, nullptr);
      }
    }
  }
}

}  // namespace tidewatch::platform::hostile_zones
