/*
 * Fits y = a x² + b x + y0 through three equally spaced samples, then solves for its vertex and
 * its roots inside [-1, 1].
 */
#include "engine/quadratic_interpolation.h"

#include <cmath>
#include <limits>

namespace Skyreckon {

QuadraticInterpolation::QuadraticInterpolation(double yMinus, double y0, double yPlus) {
  const double a = 0.5 * (yPlus + yMinus) - y0;
  const double b = 0.5 * (yPlus - yMinus);
  xe_ = -b / (2 * a);
  ye_ = (a * xe_ + b) * xe_ + y0;
  isMaximum_ = a < 0;
  const double dis = b * b - 4 * a * y0;
  if (dis >= 0) {
    const double dx = 0.5 * std::sqrt(dis) / std::abs(a);
    root1_ = xe_ - dx;
    root2_ = xe_ + dx;
    // For samples -1, 1, 1 this gives roots -0.618 and 1.618, so only one counts.
    numberOfRoots_ = (std::abs(root1_) <= 1 ? 1 : 0) + (std::abs(root2_) <= 1 ? 1 : 0);
  } else {
    root1_ = root2_ = std::numeric_limits<double>::quiet_NaN();
  }
}

}  // namespace Skyreckon
