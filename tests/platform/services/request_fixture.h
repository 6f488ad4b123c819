#pragma once
// The identifiers of reminder requests, in order: what a test compares.

#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/services/notification_request.h"

namespace tidewatch::testing {

inline std::vector<std::string> identifiers(const std::vector<platform::NotificationRequest>& requests) {
  std::vector<std::string> out;
  for (const auto& r : requests) out.push_back(r.identifier);
  return out;
}

// 2024-01-25 00:00 UTC, where the reminder tests pin the clock.
inline constexpr double t0 = 1706140800;

// A full-moon reminder that fires at `fires` (seconds since 1970).
inline platform::NotificationRequest reminder(const std::string& id, double fires,
                                              const std::string& sound = "/Sounds/howl1.wav") {
  return {id,
          {"Full moon in 1 day", "Due on Thu 25 Jan 2024", "Lock up the wolves.", sound},
          platform::CalendarTrigger::from(platform::Date(fires))};
}

}  // namespace tidewatch::testing
