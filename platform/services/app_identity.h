#pragma once
// Who the program is to the desktop: the id of its .desktop file (without the
// ".desktop"), which the launcher, the notification server and the location
// service use to recognise it.

namespace tidewatch::platform {

inline constexpr char desktopId[] = "org.brightloom.Tidewatch";
inline constexpr char desktopFileName[] = "org.brightloom.Tidewatch.desktop";
inline constexpr char applicationName[] = "Tidewatch";

}  // namespace tidewatch::platform
