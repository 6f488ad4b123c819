#include "engine/date_time.h"

#include <unicode/calendar.h>

#include <chrono>
#include <cmath>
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
// changes; nothing when ICU cannot make one.
icu::Calendar* fieldCalendar() {
  thread_local std::unique_ptr<icu::Calendar> cached;
  thread_local std::uint64_t builtFor = 0;
  const auto gen = generation();
  if (!cached || builtFor != gen) {
    try {
      cached = tidewatch::platform::newCalendar();
    } catch (const std::runtime_error&) {
      return nullptr;
    }
    builtFor = gen;
  }
  return cached.get();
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
  const auto offset = offsetAt(dt.timeZone(), dt.timeIntervalSince1970);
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
    : zone_(tz ? std::shared_ptr<const icu::TimeZone>(tz->clone()) : deviceZone()) {
  auto fail = [&] {
    return SkyreckonError::dateManipulationError("Could not construct date from given date components: " +
                                                 componentsText(year, month, day, hour, minute, second, *zone_));
  };
  // A month outside 1-12 forms no date; checked here, as month - 1 overflows for the smallest int.
  if (month < 1 || month > 12) throw fail();
  icu::Calendar* calendar = fieldCalendar();
  if (!calendar) throw fail();
  icu::Calendar& cal = *calendar;
  // ICU is lenient by default (month 13 rolls over): check the fields
  // strictly in UTC first, where no wall time is skipped.
  UErrorCode status = U_ZERO_ERROR;
  if (!plainFields(year, month, day, hour, minute, second)) {
    cal.setLenient(false);
    cal.setTimeZone(utcZone());
    cal.clear();
    cal.set(year, month - 1, day, hour, minute, second);  // ICU months are 0-based
    cal.getTime(status);
    if (U_FAILURE(status)) throw fail();
  }
  // Then leniently in the zone, so a wall time skipped by a daylight-saving
  // change moves forward by the gap instead of failing.
  cal.setLenient(true);
  cal.setTimeZone(*zone_);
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
  icu::Calendar& cal = *calendar;
  UErrorCode status = U_ZERO_ERROR;
  cal.clear();
  cal.setTime(tidewatch::platform::now() * 1000.0, status);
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
  const auto d = offsetAt(*device, now);
  const auto o = offsetAt(*zone_, now);
  if (!d || !o) throw SkyreckonError::dateManipulationError("Could not determine time zone.");
  return DateTime(timeIntervalSince1970 + (*d - *o), std::move(device));
}

std::string DateTime::description() const {
  using tidewatch::platform::Style;
  return tidewatch::platform::formatStyled(timeIntervalSince1970, Style::medium, Style::detailed, zone_.get());
}

}  // namespace Skyreckon
