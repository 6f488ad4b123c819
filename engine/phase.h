#pragma once
// The named moon phases, by the moon's elongation from the sun.

#include "engine/extended_math.h"

namespace Skyreckon {

class Phase {
 public:
  constexpr explicit Phase(double angle) : angle_(angle), angleRad_(ExtendedMath::toRadians(angle)) {}

  // Degrees and radians of elongation.
  constexpr double angle() const { return angle_; }
  constexpr double angleRad() const { return angleRad_; }

  // The named phase whose 45-degree bin holds the angle (degrees, any turn).
  static Phase toPhase(double angle);

  constexpr bool operator==(const Phase&) const = default;

  static const Phase newMoon;
  static const Phase waxingCrescent;
  static const Phase firstQuarter;
  static const Phase waxingGibbous;
  static const Phase fullMoon;
  static const Phase waningGibbous;
  static const Phase lastQuarter;
  static const Phase waningCrescent;

 private:
  double angle_;
  double angleRad_;
};

inline constexpr Phase Phase::newMoon{0};
inline constexpr Phase Phase::waxingCrescent{45};
inline constexpr Phase Phase::firstQuarter{90};
inline constexpr Phase Phase::waxingGibbous{135};
inline constexpr Phase Phase::fullMoon{180};
inline constexpr Phase Phase::waningGibbous{225};
inline constexpr Phase Phase::lastQuarter{270};
inline constexpr Phase Phase::waningCrescent{315};

}  // namespace Skyreckon
