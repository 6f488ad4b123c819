#pragma once
// The number on the program's launcher icon, through the launcher-entry
// signal that docks and panels listen to on the session bus.

namespace tidewatch::platform {

// 0 or less hides the badge.
void setApplicationIconBadgeNumber(int number);
int applicationIconBadgeNumber();

}  // namespace tidewatch::platform
