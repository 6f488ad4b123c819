#pragma once
// An instant: seconds since 1970-01-01 00:00:00 UTC, with no zone of its own.

#include <compare>
#include <optional>

namespace tidewatch::platform {

class Date {
 public:
  constexpr Date() = default;
  constexpr explicit Date(double secondsSince1970) : seconds_(secondsSince1970) {}

  // The device's current instant (pinnable, see DevicePin).
  static Date now();

  // Those fields on the Gregorian calendar in the device zone (month 1-12);
  // nothing when they do not form a date (month 13, 31 April, ...).
  static std::optional<Date> from(int year, int month, int day, int hour, int minute, int second);

  constexpr double timeIntervalSince1970() const { return seconds_; }
  constexpr Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }
  constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }

  constexpr auto operator<=>(const Date&) const = default;

 private:
  double seconds_ = 0;
};

}  // namespace tidewatch::platform

namespace tidewatch {
using platform::Date;
}
