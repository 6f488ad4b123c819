#pragma once
// The Pegasus variant of regula falsi.

#include <cmath>

#include "engine/skyreckon_error.h"

namespace Skyreckon {

struct Pegasus {
  static constexpr int maxIterations = 30;

  // A root of f between the bounds, to within `accuracy` of x; f may throw.
  // arithmeticError when the bounds do not bracket a root (a root at a bound
  // counts as not bracketed) or after 30 iterations.
  template <typename F>
  static double calculate(double lower, double upper, double accuracy, F&& f) {
    double x1 = lower, x2 = upper;
    double f1 = f(x1);
    double f2 = f(x2);
    if (f1 * f2 >= 0) throw SkyreckonError::arithmeticError("No root within the given boundaries");
    for (int i = 0; i < maxIterations; ++i) {
      const double x3 = x2 - f2 / ((f2 - f1) / (x2 - x1));
      const double f3 = f(x3);
      if (f3 * f2 <= 0) {
        x1 = x2;
        f1 = f2;
      } else {
        f1 = f1 * f2 / (f2 + f3);
      }
      x2 = x3;
      f2 = f3;
      if (std::abs(x2 - x1) <= accuracy) return std::abs(f1) < std::abs(f3) ? x1 : x3;
    }
    throw SkyreckonError::arithmeticError("Maximum number of iterations exceeded.");
  }
};

}  // namespace Skyreckon
