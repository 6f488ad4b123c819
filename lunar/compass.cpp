/*
 * Maps a bearing to its compass point by scanning fixed sectors. Bearings from 281 to 350
 * inclusive are north-west, and whatever matches nothing, NaN included, is north.
 */
#include "lunar/compass.h"

namespace tidewatch {

std::string getDirection(double degrees, bool shortName) {
  struct Sector {
    double from, to;  // [from, to), except the last, which holds 350 itself
    const char* brief;
    const char* full;
  };
  static constexpr Sector kSectors[] = {
      {10, 81, "NE", "North East"}, {81, 101, "E", "East"},         {101, 171, "SE", "South East"},
      {171, 191, "S", "South"},     {191, 261, "SW", "South West"}, {261, 281, "W", "West"},
  };
  for (const auto& s : kSectors) {
    if (degrees >= s.from && degrees < s.to) return shortName ? s.brief : s.full;
  }
  // Kept out of the table so that 350 itself stays north-west.
  if (degrees >= 281 && degrees <= 350) return shortName ? "NW" : "North West";
  return shortName ? "N" : "North";
}

}  // namespace tidewatch
