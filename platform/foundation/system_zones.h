#pragma once
// Time zones as the system keeps them: the compiled tz database (TZif files)
// the desktop clock and the C library read, turned into ICU zones so ICU stays
// the calendar and the formatter. ICU's own copy of the rules is older than
// the system's and disagrees with the desktop clock wherever rules changed.

#include <unicode/timezone.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tidewatch::platform {

// The folder of the compiled zone files: $TZDIR, else /usr/share/zoneinfo.
std::string zoneFolder();

// A zone named `id` from the bytes of a TZif file: its transitions, and after
// the last one the POSIX rule at the file's end. Null for bytes that are not TZif.
std::unique_ptr<icu::TimeZone> zoneFromTzif(std::string_view bytes, std::string_view id);

// A zone named `id` from a POSIX TZ rule such as "<+05>-5" or
// "EST5EDT,M3.2.0,M11.1.0"; null when the rule is malformed.
std::unique_ptr<icu::TimeZone> zoneFromPosixRule(std::string_view rule, std::string_view id);

// The system's zone for an identifier, from its file under zoneFolder();
// null when there is no such file or it is not TZif. Only plain relative
// names are looked up, so an identifier never reaches another folder, and
// never "localtime", which names the machine's zone of the moment.
std::unique_ptr<icu::TimeZone> systemZone(std::string_view id);

// Where the machine's zone comes from: the TZ variable (nothing when unset)
// and the file the C library reads when TZ is unset.
struct MachineZoneSource {
  std::optional<std::string> tz;
  std::string localtime = "/etc/localtime";
  // This process's TZ and /etc/localtime.
  static MachineZoneSource ofProcess();
  bool operator==(const MachineZoneSource&) const = default;
};

// A file the machine's zone is named by that is not used, and why (the
// system's reason, or what is wrong with the file): one that is there but
// refused, or one TZ names that is not there where TZ is no rule either.
struct ZoneRefusal {
  std::string path;
  std::string reason;
  bool operator==(const ZoneRefusal&) const = default;
};

// The machine's zone from one reading of its file, and the refusal when that
// file is not used: the zone is UTC then.
struct MachineZoneReading {
  std::unique_ptr<icu::TimeZone> zone;
  std::optional<ZoneRefusal> refusal;
};
MachineZoneReading readMachineZone(const MachineZoneSource& source);

// The machine's zone as the C library picks it: TZ as an identifier (with or
// without a leading ':'), a file path or a POSIX rule, the rule where no
// usable file has its name; an empty TZ is UTC, and so is a refused file or
// a TZ that names neither a file nor a rule. With TZ unset, the localtime
// file, or UTC where there is none. A file is named after its place in the
// zone folder or its link's target there, else after the folder's file it is
// a copy of ("localtime" or TZ's path where there is none).
std::unique_ptr<icu::TimeZone> machineZoneFrom(const MachineZoneSource& source);

// The TZ a process whose zone file was refused runs with: UTC for the C
// library without any file, so nothing reads or waits on the refused one.
inline constexpr const char* kSettledTz = "UTC0";

// The state of what the machine's zone is read from, taken with one
// file-status call: the zone may have changed only when two stamps differ.
struct ZoneSourceStamp {
  std::optional<std::string> tz;
  bool exists = false;
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified = 0, changed = 0;  // nanoseconds since 1970
  bool operator==(const ZoneSourceStamp&) const = default;
};
ZoneSourceStamp stampOf(const MachineZoneSource& source);

}  // namespace tidewatch::platform
