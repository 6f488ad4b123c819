#pragma once
// The engine's instant: seconds since 1970-01-01 00:00:00 UTC and the zone in
// which its calendar fields are read. The zone never changes the instant.

#include <unicode/timezone.h>

#include <memory>
#include <string>

namespace Skyreckon {

class DateTime {
 public:
  DateTime(double timeIntervalSince1970, const icu::TimeZone& timeZone);
  DateTime(double timeIntervalSince1970, std::shared_ptr<const icu::TimeZone> timeZone);

  // The instant at which the Gregorian calendar shows these fields (month
  // 1-12) in `timeZone`, default the device zone. Fields that form no date
  // throw dateManipulationError; a skipped wall time moves forward by the gap,
  // a repeated one takes its first occurrence.
  DateTime(int year, int month, int day, int hour, int minute, int second, const icu::TimeZone* timeZone = nullptr);
  // The same in a shared zone, which is kept rather than copied; null: the device zone.
  DateTime(int year, int month, int day, int hour, int minute, int second,
           std::shared_ptr<const icu::TimeZone> timeZone);

  static DateTime now();
  // Start of today in the device calendar and zone.
  static DateTime midnight();

  double timeIntervalSince1970 = 0;

  const icu::TimeZone& timeZone() const { return *zone_; }
  const std::shared_ptr<const icu::TimeZone>& sharedTimeZone() const { return zone_; }
  void setTimeZone(const icu::TimeZone& timeZone);
  void setTimeZone(std::shared_ptr<const icu::TimeZone> timeZone);

  // A day is always 86400 seconds: across a daylight-saving change the wall
  // clock moves by 23 or 25 hours.
  DateTime plusSeconds(double x) const { return shifted(x); }
  DateTime plusMinutes(double x) const { return shifted(x * 60); }
  DateTime plusHours(double x) const { return shifted(x * 60 * 60); }
  DateTime plusDays(double x) const { return shifted(x * 60 * 60 * 24); }
  DateTime minusSeconds(double x) const { return shifted(-x); }
  DateTime minusMinutes(double x) const { return shifted(-(x * 60)); }
  DateTime minusHours(double x) const { return shifted(-(x * 60 * 60)); }
  DateTime minusDays(double x) const { return shifted(-(x * 60 * 60 * 24)); }

  // Gregorian day of the year (1 for the first day) and year, read in this
  // value's zone; dateManipulationError when there is none.
  int getDayOfYear() const;
  int getYear() const;

  // Shifted by the difference between the device zone's offset and this
  // zone's, both taken now; the result is in the device zone.
  DateTime toLocalDate() const;

  // Medium date, long time, in this value's zone and the user's locale.
  std::string description() const;

 private:
  DateTime shifted(double seconds) const { return DateTime(timeIntervalSince1970 + seconds, zone_); }

  std::shared_ptr<const icu::TimeZone> zone_;
};

}  // namespace Skyreckon
