#pragma once
// Where the moon stands in the sky of a place (geocentric, refraction included).

#include <string>

#include "engine/base_builder.h"

namespace Skyreckon {

struct MoonPosition {
  double azimuth;           // degrees in [0, 360), from north through east
  double altitude;          // degrees, refraction included
  double distance;          // km, centre to centre
  double parallacticAngle;  // degrees

  // From the horizontal vector's angles in radians (azimuth from south).
  static MoonPosition fromRadians(double azimuth, double altitude, double distance, double parallacticAngle);

  std::string description() const;

  class MoonPositionBuilder;
  static MoonPositionBuilder compute();
};

class MoonPosition::MoonPositionBuilder : public BaseBuilder<MoonPosition::MoonPositionBuilder> {
 public:
  MoonPositionBuilder() = default;
  MoonPosition execute() const;
};

using MoonPositionBuilder = MoonPosition::MoonPositionBuilder;

inline MoonPositionBuilder MoonPosition::compute() { return MoonPositionBuilder(); }

}  // namespace Skyreckon
