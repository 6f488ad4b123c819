#pragma once
// The app-icon switch: a spooky alternate icon while the real today lies in a
// designated full-moon or new-moon period.

#include <cstdint>
#include <string>

namespace tidewatch {

// "AppIcon-1" for iconErieGlow, "AppIcon-3" for iconBloodDrip, "AppIcon" for
// any other number.
std::string alternateIconName(std::int64_t iconType);

// Works out the period now, on the calling thread, and changes the icon on the
// main queue: the alternate of iconType when change is on and today is in a
// period, else the primary icon. Does nothing until supportsAppIconChange is
// set. A daysEitherSide outside 0 to 7 counts as 2, as the preferences sheet
// will correct it.
void setAppIcon(bool change, std::int64_t iconType, std::int64_t daysEitherSide);

}  // namespace tidewatch
