#include "engine/sun_times.h"

#include <cmath>

#include "engine/rise_set_scan.h"
#include "engine/skyreckon_error.h"
#include "engine/sun.h"
#include "platform/foundation/formatters.h"

namespace Skyreckon {

using tidewatch::platform::shortestText;

std::string SunTimes::description() const {
  auto flag = [](bool b) { return std::string(b ? "Optional(true)" : "Optional(false)"); };
  return "SunTimes[rise=" + optionalText(rise) + ", set=" + optionalText(set) + ", noon=" + optionalText(noon) +
         ", nadir=" + optionalText(nadir) + ", alwaysUp=" + flag(alwaysUp) + ", alwaysDown=" + flag(alwaysDown) + "]";
}

namespace {

// The negated comparisons also turn NaN away.
void checkTwilightAngle(double degrees) {
  if (!(degrees >= -90 && degrees <= 90))
    throw SkyreckonError::illegalArgumentError("Twilight angle out of range, -90 <= " + shortestText(degrees) +
                                               " <= 90");
}

// The position scales the sun's radius: -1 puts the lower limb on the
// horizon, 1 the upper limb, values between a point of the disc between
// them. Past either limb it names no point of the sun; a horizon that high or
// low is what the angle is for.
void checkTwilightPosition(const std::optional<double>& position) {
  if (position && !(*position >= -1 && *position <= 1))
    throw SkyreckonError::illegalArgumentError("Twilight position out of range, -1 <= " + shortestText(*position) +
                                               " <= 1");
}

}  // namespace

SunTimesBuilder& SunTimesBuilder::twilight(const Twilight& t) {
  checkTwilightAngle(t.angle());
  checkTwilightPosition(t.position());
  angle_ = t.angleRad();
  position_ = t.position();
  return *this;
}

SunTimesBuilder& SunTimesBuilder::twilight(double angle) {
  checkTwilightAngle(angle);
  angle_ = ExtendedMath::toRadians(angle);
  position_.reset();
  return *this;
}

double SunTimesBuilder::correctedSunHeight(const JulianDate& jd) const {
  const Vector p = Sun::positionHorizontal(jd, latitudeRad(), longitudeRad());
  double hc = angle_;
  if (!position_) return p.getTheta() - hc;
  // apparentRefraction takes degrees.
  hc -= ExtendedMath::apparentRefraction(ExtendedMath::toDegrees(hc));
  hc += ExtendedMath::parallax(height(), p.getR());
  hc -= *position_ * Sun::angularRadius(p.getR());
  return p.getTheta() - hc;
}

SunTimes SunTimesBuilder::execute() const {
  const JulianDate jd = julianDate();
  auto h = [&](double t) { return correctedSunHeight(jd.atHour(t)); };
  RiseSetScan scan = scanRiseSet(limit(), true, h);
  const double limitHours = limit() / 3600;
  // Refine within +-2 hours; an extremum the scan found past the limit is dropped.
  if (scan.noon)
    scan.noon = *scan.noon < limitHours ? std::optional(ExtendedMath::readjustMax(*scan.noon, 2, 14, h)) : std::nullopt;
  if (scan.nadir)
    scan.nadir =
        *scan.nadir < limitHours ? std::optional(ExtendedMath::readjustMin(*scan.nadir, 2, 14, h)) : std::nullopt;
  auto at = [&](const std::optional<double>& t) { return instantAtHours(jd, t); };
  return {at(scan.rise), at(scan.set), at(scan.noon), at(scan.nadir), scan.alwaysUp, scan.alwaysDown};
}

SunTimes SunTimesBuilder::executeRiseAndSet() const {
  const JulianDate jd = julianDate();
  const RiseSetScan scan = scanRiseSet(limit(), false, [&](double t) { return correctedSunHeight(jd.atHour(t)); });
  auto at = [&](const std::optional<double>& t) { return instantAtHours(jd, t); };
  return {at(scan.rise), at(scan.set), std::nullopt, std::nullopt, scan.alwaysUp, scan.alwaysDown};
}

}  // namespace Skyreckon
