#include "engine/date_time.h"

#include <unicode/basictz.h>
#include <unicode/calendar.h>
#include <unicode/tztrans.h>

#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/device_zone.h"
#include "engine/skyreckon_error.h"
#include "platform/foundation/device.h"
#include "platform/foundation/formatters.h"

namespace Skyreckon {
namespace {

using tidewatch::platform::generation;

// A per-thread calendar for the fields constructor, rebuilt when the device
// changes, with the zone it was last given. ICU copies a zone it is given, so
// the same zone (kept alive here, so its address names it) is given once.
struct FieldCalendar {
  std::unique_ptr<icu::Calendar> calendar;
  std::shared_ptr<const icu::TimeZone> zone;
  std::uint64_t builtFor = 0;

  // Nothing when ICU cannot make a calendar.
  icu::Calendar* in(const std::shared_ptr<const icu::TimeZone>& tz) {
    const auto gen = generation();
    if (!calendar || builtFor != gen) {
      try {
        calendar = tidewatch::platform::newCalendar();
      } catch (const std::runtime_error&) {
        return nullptr;
      }
      zone = nullptr;
      builtFor = gen;
    }
    if (zone != tz) {
      calendar->setTimeZone(*tz);
      zone = tz;
    }
    return calendar.get();
  }
  // After the calendar was given another zone behind this record's back.
  void forgetZone() { zone = nullptr; }
};

FieldCalendar& fieldCalendar() {
  thread_local FieldCalendar cached;
  return cached;
}

const icu::TimeZone& utcZone() {
  static const std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
  return *utc;
}

std::string zoneText(const icu::TimeZone& tz) {
  icu::UnicodeString id;
  tz.getID(id);
  return tidewatch::platform::toUtf8(id);
}

std::string componentsText(int year, int month, int day, int hour, int minute, int second, const icu::TimeZone& tz) {
  return "timeZone: " + zoneText(tz) + " year: " + std::to_string(year) + " month: " + std::to_string(month) +
         " day: " + std::to_string(day) + " hour: " + std::to_string(hour) + " minute: " + std::to_string(minute) +
         " second: " + std::to_string(second);
}

// The Gregorian date of the instant in its own zone.
std::optional<std::chrono::year_month_day> localDate(const DateTime& dt) {
  const auto offset = offsetAt(dt.sharedTimeZone(), dt.timeIntervalSince1970);
  if (!offset) return std::nullopt;
  const double days = std::floor((dt.timeIntervalSince1970 + *offset) / 86400.0);
  // chrono's years stop at +-32767.
  if (!(std::abs(days) < 1.1e7)) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{static_cast<long>(days)}}};
  if (!ymd.ok()) return std::nullopt;
  return ymd;
}

// Fields that name a day and time of the proleptic Gregorian calendar as
// they are: ICU's strict check would accept them, so it is not needed.
bool plainFields(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1 || year > 9999 || day < 1 || day > 31) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}}
      .ok();
}

}  // namespace

std::optional<int> offsetAt(const icu::TimeZone& tz, double seconds) {
  if (!std::isfinite(seconds)) return std::nullopt;
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  tz.getOffset(seconds * 1000.0, false, raw, dst, status);
  if (U_FAILURE(status)) return std::nullopt;
  return (raw + dst) / 1000;
}

std::optional<int> offsetAt(const std::shared_ptr<const icu::TimeZone>& tz, double seconds) {
  if (!tz || !std::isfinite(seconds)) return std::nullopt;
  // The offset between two transitions of a zone: the hourly samples of a
  // rise and set scan, and most instants of a report, fall in one.
  struct Span {
    std::shared_ptr<const icu::TimeZone> zone;  // held, so its address names it
    double from = 0, to = 0;                    // ms, [from, to)
    int offset = 0;
  };
  thread_local std::array<Span, 4> spans;
  thread_local std::size_t next = 0;
  const double ms = seconds * 1000.0;
  for (const Span& span : spans) {
    if (span.zone == tz && span.from <= ms && ms < span.to) return span.offset;
  }
  const std::optional<int> offset = offsetAt(*tz, seconds);
  const auto* rules = dynamic_cast<const icu::BasicTimeZone*>(tz.get());
  // Spans are only asked for within a few thousand years, where ICU's rules are plain.
  constexpr double kSpanned = 1e11;
  if (!offset || !rules || !(std::fabs(seconds) < kSpanned)) return offset;
  icu::TimeZoneTransition before, after;
  constexpr double kForever = std::numeric_limits<double>::infinity();
  Span& span = spans[next];
  next = (next + 1) % spans.size();
  span.zone = tz;
  span.from = rules->getPreviousTransition(ms, true, before) ? before.getTime() : -kForever;
  span.to = rules->getNextTransition(ms, false, after) ? after.getTime() : kForever;
  span.offset = *offset;
  return offset;
}

std::shared_ptr<const icu::TimeZone> deviceZone() {
  thread_local std::shared_ptr<const icu::TimeZone> cached;
  thread_local std::uint64_t builtFor = 0;
  const auto gen = generation();
  if (!cached || builtFor != gen) {
    cached.reset(tidewatch::platform::zone().clone());
    builtFor = gen;
  }
  return cached;
}

DateTime::DateTime(double seconds, const icu::TimeZone& tz) : timeIntervalSince1970(seconds), zone_(tz.clone()) {}

DateTime::DateTime(double seconds, std::shared_ptr<const icu::TimeZone> tz)
    : timeIntervalSince1970(seconds), zone_(tz ? std::move(tz) : deviceZone()) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, const icu::TimeZone* tz)
    : DateTime(year, month, day, hour, minute, second,
               tz ? std::shared_ptr<const icu::TimeZone>(tz->clone()) : deviceZone()) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   std::shared_ptr<const icu::TimeZone> tz)
    : zone_(tz ? std::move(tz) : deviceZone()) {
  auto fail = [&] {
    return SkyreckonError::dateManipulationError("Could not construct date from given date components: " +
                                                 componentsText(year, month, day, hour, minute, second, *zone_));
  };
  // A month outside 1-12 forms no date; checked here, as month - 1 overflows for the smallest int.
  if (month < 1 || month > 12) throw fail();
  FieldCalendar& fields = fieldCalendar();
  UErrorCode status = U_ZERO_ERROR;
  // ICU is lenient by default (month 13 rolls over): check the fields
  // strictly in UTC first, where no wall time is skipped.
  if (!plainFields(year, month, day, hour, minute, second)) {
    icu::Calendar* strict = fields.in(zone_);
    if (!strict) throw fail();
    fields.forgetZone();
    strict->setLenient(false);
    strict->setTimeZone(utcZone());
    strict->clear();
    strict->set(year, month - 1, day, hour, minute, second);  // ICU months are 0-based
    strict->getTime(status);
    strict->setLenient(true);
    if (U_FAILURE(status)) throw fail();
  }
  // Then leniently in the zone, so a wall time skipped by a daylight-saving
  // change moves forward by the gap instead of failing.
  icu::Calendar* calendar = fields.in(zone_);
  if (!calendar) throw fail();
  icu::Calendar& cal = *calendar;
  cal.clear();
  cal.set(year, month - 1, day, hour, minute, second);
  const UDate ms = cal.getTime(status);
  if (U_FAILURE(status)) throw fail();
  timeIntervalSince1970 = ms / 1000.0;
}

DateTime DateTime::now() { return DateTime(tidewatch::platform::now(), deviceZone()); }

DateTime DateTime::midnight() {
  const auto fail = [] { return SkyreckonError::dateManipulationError("Could not determine start of day."); };
  icu::Calendar* calendar = nullptr;
  try {
    calendar = &tidewatch::platform::calendar();
  } catch (const std::runtime_error&) {
    throw fail();
  }
  // ICU's lenient calendar would clamp an infinite clock to its last day.
  const double now = tidewatch::platform::now();
  if (!std::isfinite(now)) throw fail();
  icu::Calendar& cal = *calendar;
  UErrorCode status = U_ZERO_ERROR;
  cal.clear();
  cal.setTime(now * 1000.0, status);
  const int32_t year = cal.get(UCAL_YEAR, status);
  const int32_t month = cal.get(UCAL_MONTH, status);
  const int32_t day = cal.get(UCAL_DATE, status);
  cal.clear();
  cal.set(year, month, day, 0, 0, 0);
  const UDate ms = cal.getTime(status);
  if (U_FAILURE(status)) throw fail();
  return DateTime(ms / 1000.0, deviceZone());
}

void DateTime::setTimeZone(const icu::TimeZone& tz) { zone_.reset(tz.clone()); }

void DateTime::setTimeZone(std::shared_ptr<const icu::TimeZone> tz) {
  if (tz) zone_ = std::move(tz);
}

int DateTime::getDayOfYear() const {
  const auto ymd = localDate(*this);
  if (!ymd) throw SkyreckonError::dateManipulationError("Could not determine day of year.");
  const std::chrono::sys_days first{ymd->year() / std::chrono::January / 1};
  return static_cast<int>((std::chrono::sys_days{*ymd} - first).count()) + 1;
}

int DateTime::getYear() const {
  const auto ymd = localDate(*this);
  if (!ymd) throw SkyreckonError::dateManipulationError("Could not determine year from DateTime: " + description());
  return static_cast<int>(ymd->year());
}

DateTime DateTime::toLocalDate() const {
  auto device = deviceZone();
  const double now = tidewatch::platform::now();
  const auto d = offsetAt(device, now);
  const auto o = offsetAt(zone_, now);
  if (!d || !o) throw SkyreckonError::dateManipulationError("Could not determine time zone.");
  return DateTime(timeIntervalSince1970 + (*d - *o), std::move(device));
}

std::string DateTime::description() const {
  using tidewatch::platform::Style;
  return tidewatch::platform::formatStyled(timeIntervalSince1970, Style::medium, Style::detailed, zone_.get());
}

}  // namespace Skyreckon
