#pragma once
// The first moonrise and the first moonset after an instant, within a limit.

#include <optional>
#include <string>

#include "engine/base_builder.h"
#include "engine/date_time.h"
#include "engine/scan_limit.h"

namespace Skyreckon {

struct MoonTimes {
  std::optional<DateTime> rise;
  std::optional<DateTime> set;
  bool alwaysUp;    // above the horizon at the start and no setting within the limit
  bool alwaysDown;  // below it at the start and no rising within the limit

  std::string description() const;

  class MoonTimesBuilder;
  static MoonTimesBuilder compute();
};

class MoonTimes::MoonTimesBuilder : public BaseBuilder<MoonTimes::MoonTimesBuilder>,
                                    public ScanLimit<MoonTimes::MoonTimesBuilder> {
 public:
  MoonTimesBuilder();

  // Horizon refraction, radians.
  double refraction() const { return refraction_; }

  MoonTimes execute() const;

 private:
  // Radians; positive while the upper limb, lifted by refraction and seen from
  // the observer's height, is above the horizon.
  double correctedMoonHeight(const JulianDate& jd) const;

  double refraction_;
};

using MoonTimesBuilder = MoonTimes::MoonTimesBuilder;

inline MoonTimesBuilder MoonTimes::compute() { return MoonTimesBuilder(); }

}  // namespace Skyreckon
