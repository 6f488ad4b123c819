#pragma once
// The first moonrise and the first moonset after an instant, within a limit.

#include <optional>
#include <string>

#include "engine/base_builder.h"
#include "engine/date_time.h"
#include "engine/duration.h"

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

class MoonTimes::MoonTimesBuilder : public BaseBuilder<MoonTimes::MoonTimesBuilder> {
 public:
  MoonTimesBuilder();

  // Seconds to scan from the start instant.
  double limit() const { return limit_; }
  // Horizon refraction, radians.
  double refraction() const { return refraction_; }

  // Seconds; absent, negative or non-finite throws illegalArgumentError and keeps the old limit.
  MoonTimesBuilder& limit(std::optional<double> seconds);
  MoonTimesBuilder& oneDay() { return limit(Double::ofDays(1)); }
  MoonTimesBuilder& fullCycle() { return limit(Double::ofDays(365)); }

  MoonTimes execute() const;

 private:
  // Radians; positive while the upper limb, lifted by refraction and seen from
  // the observer's height, is above the horizon.
  double correctedMoonHeight(const JulianDate& jd) const;

  double limit_;
  double refraction_;
};

using MoonTimesBuilder = MoonTimes::MoonTimesBuilder;

inline MoonTimesBuilder MoonTimes::compute() { return MoonTimesBuilder(); }

}  // namespace Skyreckon
