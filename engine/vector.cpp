/*
 * Implements the checked construction of Vector and its lazy polar form. ofPolar fills the cache
 * with the given values. getPhi, getTheta and getR each compute their value once into the mutable
 * optionals and return the stored value afterwards.
 */
#include "engine/vector.h"

#include <cmath>

#include "engine/extended_math.h"
#include "engine/skyreckon_error.h"
#include "platform/foundation/formatters.h"

namespace Skyreckon {

Vector::Vector(const std::vector<double>& values) {
  if (values.size() != 3) throw SkyreckonError::illegalArgumentError("Invalid vector length");
  x_ = values[0];
  y_ = values[1];
  z_ = values[2];
}

Vector Vector::ofPolar(double phi, double theta, double r) {
  const double cosTheta = std::cos(theta);
  Vector v(r * std::cos(phi) * cosTheta, r * std::sin(phi) * cosTheta, r * std::sin(theta));
  v.phi_ = phi;
  v.theta_ = theta;
  v.r_ = r;
  return v;
}

double Vector::getPhi() const {
  if (!phi_) {
    // With x and y both treated as zero, atan2 gives no useful direction, so phi is set to 0.
    if (ExtendedMath::isZero(x_) && ExtendedMath::isZero(y_)) {
      phi_ = 0.0;
    } else {
      double phi = std::atan2(y_, x_);
      // atan2 returns values in (-pi, pi]; for example, -pi/2 becomes 3 pi/2.
      if (phi < 0) phi += ExtendedMath::pi2;
      phi_ = phi;
    }
  }
  return *phi_;
}

double Vector::getTheta() const {
  if (!theta_) {
    const double rho2 = x_ * x_ + y_ * y_;
    // Only the zero vector gets 0. On the z axis, rho2 is 0 and atan2 gives plus or minus pi/2.
    theta_ = ExtendedMath::isZero(z_) && ExtendedMath::isZero(rho2) ? 0.0 : std::atan2(z_, std::sqrt(rho2));
  }
  return *theta_;
}

double Vector::getR() const {
  if (!r_) r_ = std::sqrt(x_ * x_ + y_ * y_ + z_ * z_);
  return *r_;
}

double Vector::norm() const { return std::sqrt(dot(*this)); }

std::string Vector::description() const {
  using tidewatch::platform::shortestText;
  return "(x=" + shortestText(x_) + ", y=" + shortestText(y_) + ", z=" + shortestText(z_) + ")";
}

}  // namespace Skyreckon
