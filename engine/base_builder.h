#pragma once
// What every computation's builder shares: the place and the instant. Each
// concrete builder derives from BaseBuilder of itself, so setters hand back the
// concrete type and chains keep its whole interface, also on a temporary:
//   MoonPhase::compute().phase(Phase::fullMoon).on(dt).execute()

#include <unicode/timezone.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/date_time.h"
#include "engine/device_zone.h"
#include "engine/extended_math.h"
#include "engine/julian_date.h"
#include "platform/foundation/date.h"

namespace Skyreckon {

namespace builder_detail {
// Throw illegalArgumentError unless the value lies in range (NaN never does).
void checkLatitude(double x);
void checkLongitude(double x);
void checkHeight(double x);
void checkCoordinateCount(std::size_t n);
// dateManipulationError for an identifier ICU does not know.
std::shared_ptr<const icu::TimeZone> zoneNamed(std::string_view id, const char* message);
// The same wall-clock reading in `zone`, offsets taken at the current instant.
DateTime rezoned(const DateTime& dt, std::shared_ptr<const icu::TimeZone> zone);
}  // namespace builder_detail

template <typename T>
class BaseBuilder {
 public:
  // Degrees, north and east positive; metres above sea level.
  double latitude() const { return latitude_; }
  double longitude() const { return longitude_; }
  double height() const { return height_; }
  const DateTime& dateTime() const { return dateTime_; }
  double latitudeRad() const { return ExtendedMath::toRadians(latitude_); }
  double longitudeRad() const { return ExtendedMath::toRadians(longitude_); }
  JulianDate julianDate() const { return JulianDate(dateTime_); }

  // A copy keeps the whole configuration.
  T copy() const { return self(); }

  // Place. Out-of-range or non-finite values throw illegalArgumentError and
  // leave that field unchanged.
  T& latitude(double x) {
    builder_detail::checkLatitude(x);
    latitude_ = x;
    return self();
  }
  T& longitude(double x) {
    builder_detail::checkLongitude(x);
    longitude_ = x;
    return self();
  }
  T& latitude(double d, double m, double s) { return latitude(ExtendedMath::dms(d, m, s)); }
  T& longitude(double d, double m, double s) { return longitude(ExtendedMath::dms(d, m, s)); }
  // Negative heights count as sea level; a non-finite one throws.
  T& height(double x) {
    builder_detail::checkHeight(x);
    height_ = std::max(x, 0.0);
    return self();
  }
  template <typename Other>
  T& sameLocationAs(const Other& other) {
    latitude_ = other.latitude();
    longitude_ = other.longitude();
    height_ = other.height();
    return self();
  }
  // A bad longitude leaves the new latitude in place.
  T& at(double lat, double lng) {
    latitude(lat);
    return longitude(lng);
  }
  // {lat, lng} or {lat, lng, height}.
  T& at(const std::vector<double>& values) {
    builder_detail::checkCoordinateCount(values.size());
    if (values.size() == 3) height(values[2]);
    return at(values[0], values[1]);
  }

  // Time. The builder's zone is always the zone of its dateTime.
  T& on(const DateTime& dt) {
    dateTime_ = dt;
    return self();
  }
  // Fields (month 1-12) read in the builder's zone; a failure leaves the builder unchanged.
  T& on(int year, int month, int day, int hour, int minute, int second) {
    return on(DateTime(year, month, day, hour, minute, second, dateTime_.sharedTimeZone()));
  }
  T& on(int year, int month, int day) { return on(year, month, day, 0, 0, 0); }
  // A platform instant, in the device zone.
  T& on(tidewatch::Date date) { return on(DateTime(date.timeIntervalSince1970(), deviceZone())); }
  T& on(tidewatch::Date date, const icu::TimeZone& timeZone) {
    return on(DateTime(date.timeIntervalSince1970(), timeZone));
  }
  // The device's wall-clock reading of the date, re-read in the named zone. An
  // unknown identifier throws after the date is taken, so the date stays.
  T& on(tidewatch::Date date, std::string_view timeZoneID) {
    on(date);
    return timezone(timeZoneID);
  }
  T& now() { return on(DateTime::now()); }
  T& midnight() { return on(DateTime::midnight()); }
  T& today() {
    now();
    return midnight();
  }
  T& tomorrow() {
    today();
    return plusDays(1);
  }
  T& plusDays(double days) { return on(dateTime_.plusDays(days)); }
  T& plusDays(int days) { return plusDays(static_cast<double>(days)); }

  // Keeps the wall-clock reading: 12:00 UTC becomes 12:00 in the new zone.
  T& timezone(const icu::TimeZone& zone) {
    dateTime_ = builder_detail::rezoned(dateTime_, std::shared_ptr<const icu::TimeZone>(zone.clone()));
    return self();
  }
  // An unknown identifier throws dateManipulationError and changes nothing.
  T& timezone(std::string_view id) {
    dateTime_ = builder_detail::rezoned(dateTime_, builder_detail::zoneNamed(id, "Could not determine time zone."));
    return self();
  }
  T& localTime() {
    dateTime_ = builder_detail::rezoned(dateTime_, deviceZone());
    return self();
  }
  T& utc() {
    dateTime_ =
        builder_detail::rezoned(dateTime_, builder_detail::zoneNamed("UTC", "Could not determine time zone UTC."));
    return self();
  }
  template <typename Other>
  T& sameTimeAs(const Other& other) {
    return on(other.dateTime());
  }

 protected:
  BaseBuilder() : dateTime_(DateTime::now()) {}

 private:
  T& self() { return static_cast<T&>(*this); }
  const T& self() const { return static_cast<const T&>(*this); }

  double latitude_ = 0;
  double longitude_ = 0;
  double height_ = 0;
  DateTime dateTime_;
};

}  // namespace Skyreckon
