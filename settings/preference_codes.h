#pragma once
// The fixed vocabulary of the integer preferences. Plain integers rather than
// enumerations: the store keeps the bare numbers and readers compare with these.

#include <cstdint>

namespace tidewatch {

inline constexpr char CompanyName[] = "Brightloom";
inline constexpr char AppName[] = "Tidewatch";

// Full-moon tradition (UserSettings::moonNameFor).
inline constexpr std::int64_t MoonNameArea_English = 0;
inline constexpr std::int64_t MoonNameArea_EnglishMedieval = 1;
inline constexpr std::int64_t MoonNameArea_Celtic = 2;
inline constexpr std::int64_t MoonNameArea_NeoPagen = 3;
inline constexpr std::int64_t MoonNameArea_Wiccan = 4;
inline constexpr std::int64_t MoonNameArea_AmericanIndianCherokee = 5;
inline constexpr std::int64_t MoonNameArea_AmericanIndianChoctaw = 6;
inline constexpr std::int64_t MoonNameArea_AmericanIndianDakotahSioux = 7;
inline constexpr std::int64_t MoonNameArea_AmericanIndianOther = 8;
inline constexpr std::int64_t MoonNameArea_ColonialAmerican = 9;
inline constexpr std::int64_t MoonNameArea_NorthAmerican = 10;
inline constexpr std::int64_t MoonNameArea_SouthernHemisphere = 11;
inline constexpr std::int64_t MoonNameArea_SouthAfrican = 12;
inline constexpr std::int64_t MoonNameArea_Chinese = 13;
// No tradition: no name and no tint.
inline constexpr std::int64_t MoonNameArea_None = 14;

// Reminder events (UserSettings::notifyType).
inline constexpr std::int64_t notifyOfFullMoon = 0;
inline constexpr std::int64_t notifyOfNewMoon = 1;
inline constexpr std::int64_t notifyOfBothMoons = 2;

// Reminder mode (UserSettings::notifyWhen).
inline constexpr std::int64_t notifyWhen_DaysBefore = 0;
inline constexpr std::int64_t notifyWhen_EntirePeriod = 1;

inline constexpr std::int64_t defDaysBefore = 2;

// A days preference (daysEitherSide, notifyDaysBefore) as its readers take it:
// the preferences sheet offers 0 to 7, so a hand-edited value outside counts as 2.
constexpr std::int64_t designatedDays(std::int64_t days) { return days >= 0 && days <= 7 ? days : 2; }

// Distance unit (UserSettings::distance); readers treat anything but miles as kilometres.
inline constexpr std::int64_t distanceMiles = 0;
inline constexpr std::int64_t distanceKm = 1;

// Speed unit (UserSettings::speed).
inline constexpr std::int64_t speedMPH = 0;
inline constexpr std::int64_t speedKPH = 1;

// Reminder sound (UserSettings::notifySoundFull, notifySoundNew).
inline constexpr std::int64_t soundHowl1 = 0;
inline constexpr std::int64_t soundHowl2 = 1;
inline constexpr std::int64_t soundInvasion = 2;
inline constexpr std::int64_t soundCuckoo = 3;

// Alternate app icon (UserSettings::appIconType).
inline constexpr std::int64_t iconErieGlow = 0;
inline constexpr std::int64_t iconBloodDrip = 1;

// Fallback place, degrees: north and east positive, so London lies just west of Greenwich.
inline constexpr double LondonLat = 51.509865;
inline constexpr double LondonLon = -0.118092;

// Whether the desktop can switch the app icon; set once by the app shell when
// the main window is first shown, false until then. Main thread only.
inline bool supportsAppIconChange = false;

}  // namespace tidewatch
