/*
 * Tests how Phase sorts any angle into one of eight named phases, and the degrees and radians that
 * each named phase carries.
 */
#include "engine/phase.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Skyreckon {
namespace {

TEST(Phase, ToPhaseBinsEveryAngle) {
  struct Case {
    double angle;
    Phase want;
  };
  const Case cases[] = {
      {0, Phase::newMoon},
      {22.4, Phase::newMoon},
      {22.5, Phase::waxingCrescent},
      {67.5, Phase::firstQuarter},
      {112.5, Phase::waxingGibbous},
      {157.5, Phase::fullMoon},
      {180, Phase::fullMoon},
      {202.5, Phase::waningGibbous},
      {247.5, Phase::lastQuarter},
      {292.5, Phase::waningCrescent},
      {337.4, Phase::waningCrescent},
      {337.5, Phase::newMoon},
      {-90, Phase::lastQuarter},
      {720, Phase::newMoon},
      {-360, Phase::newMoon},
      {405, Phase::waxingCrescent},
  };
  // Each bin is 45 degrees wide and centred on its phase, so boundaries fall at 22.5 + 45k; 337.5
  // wraps to newMoon, and -90 is taken as 270.
  for (const auto& c : cases) EXPECT_EQ(Phase::toPhase(c.angle), c.want) << c.angle;
}

TEST(Phase, NamedPhasesAndRadians) {
  const Phase all[] = {Phase::newMoon,  Phase::waxingCrescent, Phase::firstQuarter, Phase::waxingGibbous,
                       Phase::fullMoon, Phase::waningGibbous,  Phase::lastQuarter,  Phase::waningCrescent};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(all[i].angle(), 45.0 * i);
  EXPECT_EQ(Phase::fullMoon.angleRad(), std::numbers::pi);
  EXPECT_EQ(Phase::newMoon.angleRad(), 0);
  // Equality goes by angle: Phase(180) matches fullMoon, but 181 does not.
  EXPECT_EQ(Phase(180), Phase::fullMoon);
  EXPECT_FALSE(Phase(181) == Phase::fullMoon);
}

}  // namespace
}  // namespace Skyreckon
