#pragma once
// Angle conversions, refraction, parallax, frame rotations and extremum
// refinement. Radians unless a name says degrees; km; heights in metres.

#include <cmath>
#include <numbers>

namespace Skyreckon {

class Matrix;
class Vector;
class JulianDate;

// -1 below zero, +1 above, 0 for zero and NaN.
template <typename T>
constexpr T signum(T x) {
  return x < 0 ? T(-1) : (x > 0 ? T(1) : T(0));
}

struct ExtendedMath {
  static constexpr double pi2 = 2 * std::numbers::pi;
  // Arc-seconds per radian.
  static constexpr double arcs = 3600 * (180 / std::numbers::pi);
  static constexpr double earthMeanRadius = 6371;
  // Bennett's refraction at apparent altitude 0, radians (about 34.48').
  static const double refractionAtHorizon;

  static constexpr double toDegrees(double x) { return x * (180 / std::numbers::pi); }
  static constexpr double toRadians(double x) { return x * (std::numbers::pi / 180); }
  // Truncating remainder by 1, with the sign of x.
  static double frac(double x) { return std::copysign(x - std::trunc(x), x); }  // exact, like fmod(x, 1)
  static constexpr bool isZero(double x) { return x == 0; }
  // Sign from d alone (-0 counts as positive); signs of m and s are ignored.
  static double dms(double d, double m, double s);

  // Horizontal parallax less the dip of the horizon: height in m, distance in km.
  static double parallax(double height, double distance);
  // For a true altitude in radians; 0 below the horizon.
  static double refraction(double height);
  // Bennett's formula for an apparent altitude in DEGREES, result in radians.
  static double apparentRefraction(double height);

  static Matrix equatorialToEcliptical(const JulianDate& date);
  // phi of the result is the azimuth from south, theta the altitude.
  static Vector equatorialToHorizontal(double tau, double dec, double dist, double lat);

  // -1 when a < b, +1 when b < a, 0 when equal, +1 when either is NaN.
  static constexpr int compare(double a, double b) {
    if (a < b) return -1;
    if (b < a) return 1;
    if (a == b) return 0;
    return 1;
  }

  // Bisects towards the higher (lower) end within time +- frame, `depth`
  // halvings; f is called depth + 2 times and may throw.
  template <typename F>
  static double readjustMax(double time, double frame, int depth, F&& f) {
    return readjust(time, frame, depth, f, [](double a, double b) { return compare(a, b); });
  }
  template <typename F>
  static double readjustMin(double time, double frame, int depth, F&& f) {
    return readjust(time, frame, depth, f, [](double a, double b) { return compare(b, a); });
  }
  template <typename F, typename Cmp>
  static double readjust(double time, double frame, int depth, F& f, Cmp cmp) {
    const double left = time - frame, right = time + frame;
    const double yl = f(left);
    const double yr = f(right);
    return readjustInterval(left, right, yl, yr, depth, f, cmp);
  }
  template <typename F, typename Cmp>
  static double readjustInterval(double left, double right, double yl, double yr, int depth, F& f, Cmp cmp) {
    while (depth > 0) {
      const double mid = (left + right) / 2;
      const double ym = f(mid);
      if (cmp(yl, yr) < 0) {
        left = mid;
        yl = ym;
      } else {
        right = mid;
        yr = ym;
      }
      --depth;
    }
    return cmp(yl, yr) < 0 ? right : left;
  }
};

}  // namespace Skyreckon
