#pragma once
// The device as the rest of the program sees it: clock, time zone, locale and
// calendar. Everything that reads "now", the user's zone or locale goes through
// here, so tests can pin them with DevicePin instead of touching the machine.

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/date.h"
#include "platform/foundation/system_zones.h"

namespace tidewatch::platform {

// Seconds since 1970-01-01 00:00:00 UTC.
double now();

// The device time zone and its identifier. Unpinned, it is the machine's as
// the C library takes it (see system_zones.h), read at first use and again
// when followMachineZone finds it changed. The identifier is not for looking
// the zone up again: a machine's zone from a POSIX rule is named by the rule,
// and ICU reads "GMT+5" as five hours ahead where the rule means behind.
const icu::TimeZone& zone();
std::string zoneId();

// The user's locale. ICU reads LANG=C as en_US_POSIX, which formats numbers
// without grouping; the device reads it as en_US, like any unset locale.
const icu::Locale& locale();
// The device locale for a locale ICU answers as its default: en_US for
// en_US_POSIX, "c", the root and a bogus one, the locale itself otherwise.
// The machine's locale and a pinned one both go through it.
icu::Locale deviceLocaleFor(const icu::Locale& icuLocale);

// Bumped whenever a pin changes zone, locale or clock, or the machine's zone
// changed, so caches can rebuild.
std::uint64_t generation();

// Reads the machine's zone again when what it comes from (TZ, the localtime
// file) changed since it was read, at the cost of one file-status call; true
// when it did. Called at every refresh of the report. This process's zone is
// read again by settleMachineZone's rule, both ways.
bool followMachineZone();

// Reads this process's machine zone for the device to use: where the file
// it names is there but refused (its kind, size or content), or TZ names no
// file and no rule, TZ becomes UTC for the whole process, so the C library,
// ICU, Qt and every child started read the UTC the device shows rather than
// the refused file. A later reading that uses the zone's source again (see
// followMachineZone) puts TZ back as it was. Answers the refusal. Call first
// in main, before any thread starts.
std::optional<ZoneRefusal> settleMachineZone();

// Tells `listener` the refusal of each reading of this process's zone (at
// start, and at each refresh that found its source changed), or nothing for
// a reading that used it; at once the standing one, if the zone was read.
// Called on the reading thread, without the device's lock; one listener.
void listenToMachineZone(std::function<void(const std::optional<ZoneRefusal>&)> listener);

// A new proleptic Gregorian calendar (whatever calendar the locale prefers) in the given
// zone, default the device zone. Fields are cleared; a repeated wall time
// resolves to its first occurrence. Lenient, like the platform calendar.
std::unique_ptr<icu::Calendar> newCalendar(const icu::TimeZone* tz = nullptr);

// A per-thread Gregorian calendar in the device zone, rebuilt when the device
// changes. Callers clear() it before setting fields and keep no state in it
// across calls into other code.
icu::Calendar& calendar();

// The fields of an instant on the device calendar: the extended year (0 for
// 1 BC), month 1-12, day, hour, minute and second; all 0 when ICU fails.
// Kept per thread and instant: a report and its reminders read
// the same instants again and again.
struct DateFields {
  std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The year in its own era, as the calendar shows it (1 BC is the extended
  // year 0); 0 when ICU failed.
  std::int64_t eraYear() const { return month == 0 ? 0 : year >= 1 ? year : 1 - year; }
  auto operator<=>(const DateFields&) const = default;
};
DateFields dateFields(Date date);

// A time zone by identifier, with the rules of the system's zone file for it,
// else ICU's own; nothing when neither knows it.
// Kept for the run: building a zone reads its file, and a report asks for the
// same one dozens of times.
std::shared_ptr<const icu::TimeZone> zoneNamed(std::string_view id);

std::string toUtf8(const icu::UnicodeString& s);
icu::UnicodeString fromUtf8(std::string_view s);

// Pins the device for the lifetime of the object, for tests and tools.
// Pins nest; the destructor restores what was there before.
class DevicePin {
 public:
  DevicePin();
  ~DevicePin();
  DevicePin(const DevicePin&) = delete;
  DevicePin& operator=(const DevicePin&) = delete;

  // Throws std::invalid_argument for an identifier zoneNamed does not know.
  DevicePin& zone(std::string_view id);
  // Unpins the zone: the machine's is read from `source` instead of this process's.
  DevicePin& machineZone(const MachineZoneSource& source);
  // This process's zone is read from `path` where TZ is unset, in place of
  // /etc/localtime, and settled on it as on that file.
  DevicePin& localtimeFile(const std::string& path);
  DevicePin& locale(std::string_view name);
  DevicePin& now(double seconds);

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace tidewatch::platform
