/*
 * Maps an icon code to an asset name and decides whether the alternate or the primary icon should
 * show, from the moon period around today; the period is judged on the calling thread and the
 * change is posted to the main queue.
 */
#include "settings/app_icon.h"

#include <optional>

#include "lunar/calendar_day.h"
#include "lunar/moon_cycle.h"
#include "platform/services/alternate_icons.h"
#include "platform/services/main_queue.h"
#include "settings/preference_codes.h"

namespace tidewatch {

std::string alternateIconName(std::int64_t iconType) {
  switch (iconType) {
    case iconErieGlow:
      return "AppIcon-1";
    case iconBloodDrip:
      return "AppIcon-3";
    default:
      return "AppIcon";
  }
}

void setAppIcon(bool change, std::int64_t iconType, std::int64_t daysEitherSide) {
  if (!supportsAppIconChange) return;
  const std::int64_t days = designatedDays(daysEitherSide);
  const Date today = zeroTime(Date::now());
  // Today counts if it lies within days of either a full or a new moon; days comes from
  // designatedDays, so a stored 9 becomes 2.
  const bool inPeriod = isInFullPeriod(today, days) || isInNewPeriod(today, days);
  platform::dispatchToMainQueue([inPeriod, change, iconType] {
    // Nothing stands for the primary icon, so switching off or lying outside both periods resets
    // the icon.
    const std::optional<std::string> name =
        change && inPeriod ? std::optional<std::string>(alternateIconName(iconType)) : std::nullopt;
    // A refused change leaves the icon as it was; nothing to tell anyone.
    platform::AlternateIcons::shared().setAlternateIconName(name);
  });
}

}  // namespace tidewatch
