#pragma once
// How much of the moon is lit and how its lit side is tilted (geocentric).

#include <string>

#include "engine/base_builder.h"
#include "engine/phase.h"
#include "engine/vector.h"

namespace Skyreckon {

struct MoonIllumination {
  double fraction;  // lit fraction of the disc, 0 to 1
  double phase;     // degrees in [-180, 180]: +-180 new, 0 full, negative while waxing
  double angle;     // degrees in [-90, 90]: tilt of the lit side

  // The named phase nearest to this illumination.
  Phase closestPhase() const { return Phase::toPhase(phase + 180); }

  // From the geocentric equatorial vectors of moon and sun, in km.
  static MoonIllumination fromVectors(const Vector& moon, const Vector& sun);

  std::string description() const;

  class MoonIlluminationBuilder;
  static MoonIlluminationBuilder compute();
};

class MoonIllumination::MoonIlluminationBuilder : public BaseBuilder<MoonIllumination::MoonIlluminationBuilder> {
 public:
  MoonIlluminationBuilder() = default;
  MoonIllumination execute() const;
};

using MoonIlluminationBuilder = MoonIllumination::MoonIlluminationBuilder;

inline MoonIlluminationBuilder MoonIllumination::compute() { return MoonIlluminationBuilder(); }

}  // namespace Skyreckon
