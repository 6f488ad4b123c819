#pragma once
// A reminder as the notification centre keeps it: what to show, and the
// calendar fields at which it fires once.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"

namespace tidewatch::platform {

struct NotificationContent {
  std::string title;
  std::string subtitle;
  std::string body;
  std::string sound;  // a bundle resource name, "/Sounds/howl1.wav"; "" for silence

  bool operator==(const NotificationContent&) const = default;
};

// Fires once, at the first instant whose fields in the device calendar are
// these (month 1-12). Read in the device zone when it is due, like a wall clock.
struct CalendarTrigger {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  // The fields of the instant in the device calendar.
  static CalendarTrigger from(Date instant);
  // Nothing when the fields form no date.
  std::optional<Date> nextTriggerDate() const;

  bool operator==(const CalendarTrigger&) const = default;
};

struct NotificationRequest {
  std::string identifier;
  NotificationContent content;
  CalendarTrigger trigger;

  bool operator==(const NotificationRequest&) const = default;
};

// The earliest instant at which one of `requests` fires; nothing when none can.
std::optional<Date> earliestTrigger(const std::vector<NotificationRequest>& requests);

// How a reminder that falls due while the program runs is shown.
using PresentationOptions = unsigned;
inline constexpr PresentationOptions presentationBadge = 1;
inline constexpr PresentationOptions presentationSound = 2;
inline constexpr PresentationOptions presentationList = 8;
inline constexpr PresentationOptions presentationBanner = 16;

}  // namespace tidewatch::platform
