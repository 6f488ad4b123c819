#pragma once
// The sun's and moon's ecliptic positions from Swiss Ephemeris, behind a small
// interface so the report can be driven with fixed positions.

#include "platform/foundation/date.h"

namespace tidewatch {

// Swiss Ephemeris body numbers.
enum class Body { sun = 0, moon = 1 };

// Geocentric ecliptic position: degrees (longitude 0 up to 360), distance in
// astronomical units, and their daily speeds.
struct BodyPosition {
  double longitude = 0;
  double latitude = 0;
  double distance = 0;
  double longitudeSpeed = 0;
  double latitudeSpeed = 0;
  double distanceSpeed = 0;
};

class Ephemeris {
 public:
  virtual ~Ephemeris() = default;
  virtual BodyPosition bodyPosition(Body body, Date at) = 0;
  // Degrees between the tropical and the sidereal zodiac, in the library's
  // default sidereal mode.
  virtual double ayanamsa(Date at) = 0;
};

// Julian day in universal time of an instant.
double julianDayUT(Date at);

// The library itself. No ephemeris path is set: it looks on its default path
// and falls back to its built-in analytic ephemeris.
class SwissEphemeris final : public Ephemeris {
 public:
  BodyPosition bodyPosition(Body body, Date at) override;
  double ayanamsa(Date at) override;
};

}  // namespace tidewatch
