#pragma once
// Where the sun stands in the sky of a place.

#include <string>

#include "engine/base_builder.h"

namespace Skyreckon {

struct SunPosition {
  double azimuth;       // degrees in [0, 360), from north through east
  double altitude;      // degrees, refraction included
  double trueAltitude;  // degrees, without refraction
  double distance;      // km

  // From the horizontal vector's angles in radians (azimuth from south).
  static SunPosition fromRadians(double azimuth, double altitude, double trueAltitude, double distance);

  std::string description() const;

  class SunPositionBuilder;
  static SunPositionBuilder compute();
};

class SunPosition::SunPositionBuilder : public BaseBuilder<SunPosition::SunPositionBuilder> {
 public:
  SunPositionBuilder() = default;
  SunPosition execute() const;
};

using SunPositionBuilder = SunPosition::SunPositionBuilder;

inline SunPositionBuilder SunPosition::compute() { return SunPositionBuilder(); }

}  // namespace Skyreckon
