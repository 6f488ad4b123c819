#pragma once
// The first sunrise, sunset, noon and nadir after an instant, within a limit.

#include <optional>
#include <string>

#include "engine/base_builder.h"
#include "engine/date_time.h"
#include "engine/scan_limit.h"
#include "engine/twilight.h"

namespace Skyreckon {

struct SunTimes {
  std::optional<DateTime> rise;
  std::optional<DateTime> set;
  std::optional<DateTime> noon;
  std::optional<DateTime> nadir;
  bool alwaysUp;    // above the horizon at the start and no setting within the limit
  bool alwaysDown;  // below it at the start and no rising within the limit

  std::string description() const;

  class SunTimesBuilder;
  static SunTimesBuilder compute();
};

class SunTimes::SunTimesBuilder : public BaseBuilder<SunTimes::SunTimesBuilder>,
                                  public ScanLimit<SunTimes::SunTimesBuilder> {
 public:
  SunTimesBuilder() = default;

  // Radians; the altitude that counts as the horizon.
  double angle() const { return angle_; }
  std::optional<double> position() const { return position_; }

  // An angle outside [-90, 90] degrees, or a limb position outside [-1, 1],
  // throws illegalArgumentError and leaves the twilight unchanged.
  SunTimesBuilder& twilight(const Twilight& t);
  // Degrees; the sun's centre, no refraction, parallax or radius.
  SunTimesBuilder& twilight(double angle);

  SunTimes execute() const;
  // Rise and set alone, as execute() finds them: the scan stops at them, and
  // noon and nadir are neither looked for nor refined (both absent).
  SunTimes executeRiseAndSet() const;

 private:
  double correctedSunHeight(const JulianDate& jd) const;

  double angle_ = Twilight::visual.angleRad();
  std::optional<double> position_ = Twilight::visual.position();
};

using SunTimesBuilder = SunTimes::SunTimesBuilder;

inline SunTimesBuilder SunTimes::compute() { return SunTimesBuilder(); }

}  // namespace Skyreckon
