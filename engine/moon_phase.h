#pragma once
// The next instant, at or after the builder's, at which the moon reaches a phase.

#include <cmath>
#include <string>

#include "engine/base_builder.h"
#include "engine/date_time.h"
#include "engine/phase.h"

namespace Skyreckon {

struct MoonPhase {
  DateTime dateTime;  // whole seconds, in the builder's zone
  double distance;    // km

  bool isSuperMoon() const { return distance < 360000; }
  bool isMicroMoon() const { return distance > 405000; }

  std::string description() const;

  class MoonPhaseBuilder;
  static MoonPhaseBuilder compute();
};

class MoonPhase::MoonPhaseBuilder : public BaseBuilder<MoonPhase::MoonPhaseBuilder> {
 public:
  MoonPhaseBuilder() = default;

  // The sun's light time, 499.2 s, in Julian centuries.
  double sunLightTimeTau() const { return sunLightTimeTau_; }
  // Target elongation, radians.
  double phase() const { return phase_; }

  // The phase's degrees, reduced as below: its radians are not, and a huge
  // angle's radians lose the turn.
  MoonPhaseBuilder& phase(const Phase& p) { return phase(p.angle()); }
  // Degrees. Reduced to a turn before it becomes radians: a remainder in
  // degrees is exact, one in radians of a huge angle is not.
  MoonPhaseBuilder& phase(double angle) {
    phase_ = ExtendedMath::toRadians(std::fmod(angle, 360.0));
    return *this;
  }

  // arithmeticError when the root cannot be bracketed (a start exactly at
  // the phase), when no bracket turns up within twelve weeks (a target that
  // is no angle, an instant far outside the series' range) or when the root
  // does not converge.
  MoonPhase execute() const;

 private:
  // Signed distance of the moon from the target elongation at T, in [-pi, pi).
  double moonphase(double t) const;

  double sunLightTimeTau_ = 1.5818693436763253e-07;
  double phase_ = Phase::newMoon.angleRad();
};

using MoonPhaseBuilder = MoonPhase::MoonPhaseBuilder;

inline MoonPhaseBuilder MoonPhase::compute() { return MoonPhaseBuilder(); }

}  // namespace Skyreckon
