/*
 * Unit tests for the engine's math layer: ExtendedMath's constants, refraction and parallax
 * checked against Swiss Ephemeris's swe_refrac, the angle and sign helpers, the obliquity rotation
 * and the equatorial-to-horizontal frame turn, and the readjustMax/readjustMin extremum search
 * with its call counts. Vector's polar form and arithmetic and Matrix's rotations, products and
 * failure messages follow. Each table-driven case carries a name that is streamed into its failed
 * expectations, so the failing row can be identified.
 */
#include "engine/extended_math.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/julian_date.h"
#include "engine/matrix.h"
#include "engine/vector.h"
#include "engine_fixture.h"

namespace Skyreckon::testing {
namespace {

using Kind = SkyreckonError::Kind;
using M = ExtendedMath;

TEST(ExtendedMath, Constants) {
  // 648000 / pi arc-seconds in a radian: 206264.806247".
  EXPECT_NEAR(M::arcs, 206264.806247, 1e-6);
  // Bennett's formula gives 34.5' of refraction at the horizon.
  EXPECT_NEAR(M::toDegrees(M::refractionAtHorizon) * 60, 34.5, 0.05);
  // At zero apparent altitude the function must return the constant itself, since EXPECT_EQ
  // compares exactly.
  EXPECT_EQ(M::apparentRefraction(0), M::refractionAtHorizon);
  EXPECT_DOUBLE_EQ(M::pi2, 2 * std::numbers::pi);
}

// Refraction in radians from Swiss Ephemeris at its standard air (1010 hPa,
// 10 degrees C): Saemundsson's formula from a true altitude, Bennett's with
// his 0.06' correction from an apparent one.
double sweRefractionOfTrue(double degrees) {
  // With SE_TRUE_TO_APP, swe_refrac returns the apparent altitude, so subtracting the true
  // altitude leaves the refraction in degrees before it is converted.
  return M::toRadians(swe_refrac(degrees, 1010, 10, SE_TRUE_TO_APP) - degrees);
}
double sweRefractionOfApparent(double degrees) {
  // With SE_APP_TO_TRUE, it returns the true altitude, so apparent minus true is the refraction.
  return M::toRadians(degrees - swe_refrac(degrees, 1010, 10, SE_APP_TO_TRUE));
}

TEST(ExtendedMath, RefractionAndParallax) {
  const double arcMinute = M::toRadians(1.0 / 60);
  struct Case {
    const char* name;
    double got, want, tolerance;
  };
  // arcMinute is 1/60 degree in radians, about 2.909e-4, so 0.1 * arcMinute allows about 2.9e-5
  // rad; the below-horizon rows demand exactly zero.
  const Case cases[] = {
      {"refraction at the horizon", M::refraction(0), sweRefractionOfTrue(0), 0.1 * arcMinute},
      {"refraction at 5 degrees", M::refraction(M::toRadians(5)), sweRefractionOfTrue(5), 0.1 * arcMinute},
      {"no refraction below the horizon", M::refraction(-0.01), 0, 0},
      {"apparent refraction at 0.5 degrees", M::apparentRefraction(0.5), sweRefractionOfApparent(0.5),
       0.07 * arcMinute},
      {"apparent refraction at 10 degrees", M::apparentRefraction(10), sweRefractionOfApparent(10), 0.07 * arcMinute},
      {"no apparent refraction below the horizon", M::apparentRefraction(-1), 0, 0},
      // The moon's mean horizontal parallax, 57'02.6" for the equatorial
      // radius; the mean radius of 6371 km makes it 4" less.
      {"parallax at sea level", M::parallax(0, 384400), M::toRadians((57 + 2.6 / 60) / 60),
       6.0 / 3600 * M::toRadians(1)},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, c.tolerance) << c.name;
  EXPECT_LT(M::parallax(1000, 384400), 0) << "the dip exceeds the parallax";
  // 1e-9 rad is just above zero; a result within 1e-11 of refractionAtHorizon shows there is no
  // jump between positive altitudes and the value returned at 0.
  EXPECT_NEAR(M::apparentRefraction(1e-9), M::refractionAtHorizon, 1e-11) << "continuous as h falls to 0";
}

TEST(ExtendedMath, SmallHelpers) {
  struct Case {
    const char* name;
    double got, want;
  };
  const Case cases[] = {
      {"dms takes the sign from the degrees", M::dms(-12, 30, 36), -12.51},
      {"dms ignores the signs of minutes and seconds", M::dms(12, -30, -36), 12.51},
      {"dms of -0 degrees is positive", M::dms(-0.0, 30, 0), 0.5},
      {"frac keeps the sign", M::frac(-1.25), -0.25},
      {"frac", M::frac(2.75), 0.75},
      {"toDegrees", M::toDegrees(std::numbers::pi), 180},
      {"toRadians", M::toRadians(90), std::numbers::pi / 2},
      {"signum below zero", signum(-3.0), -1},
      {"signum above zero", signum(0.1), 1},
      {"signum of zero", signum(-0.0), 0},
      {"signum of NaN", signum(nan), 0},
  };
  // This uses an absolute tolerance of 1e-12; dms(-12, 30, 36) is -(12 + 30/60 + 36/3600) =
  // -12.51.
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-12) << c.name;
  EXPECT_TRUE(M::isZero(-0.0));
  EXPECT_TRUE(M::isZero(0.0));
  // NaN is not zero, and a value as small as 1e-300 still counts as nonzero.
  EXPECT_FALSE(M::isZero(nan));
  EXPECT_FALSE(M::isZero(1e-300));
  EXPECT_EQ(M::compare(1, 2), -1);
  EXPECT_EQ(M::compare(2, 1), 1);
  EXPECT_EQ(M::compare(2, 2), 0);
  // With a NaN on either side, compare returns 1 rather than 0, so NaN never compares equal and
  // ordering is not antisymmetric for it.
  EXPECT_EQ(M::compare(nan, 1), 1);
  EXPECT_EQ(M::compare(1, nan), 1);
}

TEST(ExtendedMath, ObliquityAtJ2000) {
  // This plain TEST has no EngineTest fixture, so it pins the zone itself.
  tidewatch::platform::DevicePin pin;
  pin.zone("UTC");
  const JulianDate j2000(DateTime(946728000, *icu::TimeZone::getGMT()));
  // Exact equality: the obliquity rotation at this instant must match rotateX of 23.43929111
  // degrees bit for bit.
  EXPECT_EQ(M::equatorialToEcliptical(j2000), Matrix::rotateX(M::toRadians(23.43929111)));
}

TEST(ExtendedMath, EquatorialToHorizontalTurnsTheFrameByTheColatitude) {
  const double lat = 0.7;
  // With lat = 0.7 the unit vector (0, 0, 1) must come out as (sin lat, 0, cos lat), about (0.644,
  // 0, 0.765).
  const Vector v = M::equatorialToHorizontal(0, 0, 1, lat);
  EXPECT_NEAR(v.x(), std::sin(lat), 1e-15);
  EXPECT_NEAR(v.y(), 0, 1e-15);
  EXPECT_NEAR(v.z(), std::cos(lat), 1e-15);
}

TEST(ExtendedMath, ReadjustFindsTheExtremumInTheFrame) {
  int calls = 0;
  auto peak = [&](double x) {
    ++calls;
    return -(x - 0.3) * (x - 0.3);
  };
  // The first two arguments act as centre and half-width: below, readjustMax(1, 2, 0, ...) returns
  // 3 or -1, and here the valley at -1.1 lies within 0 ± 2. Depth 14 narrows the width-4 frame to
  // within 4 / 2^14, about 2.4e-4.
  EXPECT_NEAR(M::readjustMax(0, 2, 14, peak), 0.3, 4.0 / (1 << 14));
  // That is sixteen calls, two more than the depth, just as the depth-0 cases below make two calls
  // per search.
  EXPECT_EQ(calls, 16);
  auto valley = [](double x) { return (x + 1.1) * (x + 1.1); };
  EXPECT_NEAR(M::readjustMin(0, 2, 14, valley), -1.1, 4.0 / (1 << 14));
}

TEST(ExtendedMath, ReadjustWithDepthZeroPicksAnEndAfterTwoCalls) {
  struct Case {
    const char* name;
    double yLeft, yRight, wantMax, wantMin;
  };
  // At depth 0 only the ends 1 - 2 and 1 + 2 are sampled, so the result is -1 or 3; on a tie both
  // searches return the left end.
  const Case cases[] = {
      {"right end higher", 0, 1, 3, -1},
      {"left end higher", 1, 0, -1, 3},
      {"a tie goes left", 1, 1, -1, -1},
  };
  for (const auto& c : cases) {
    int calls = 0;
    auto f = [&](double x) {
      ++calls;
      return x < 1 ? c.yLeft : c.yRight;
    };
    EXPECT_EQ(M::readjustMax(1, 2, 0, f), c.wantMax) << c.name;
    EXPECT_EQ(M::readjustMin(1, 2, 0, f), c.wantMin) << c.name;
    // This counts two calls for readjustMax plus two for readjustMin.
    EXPECT_EQ(calls, 4) << c.name;
  }
}

TEST(ExtendedMath, ReadjustPassesOnTheFunctionsError) {
  // The error thrown by the sampled function must reach the caller unchanged in both kind and
  // message.
  auto f = [](double) -> double { throw SkyreckonError::dateManipulationError("Could not determine day of year."); };
  expectError([&] { M::readjustMax(0, 2, 14, f); }, Kind::dateManipulationError, "Could not determine day of year.");
}

TEST(Vector, PolarForm) {
  struct Case {
    const char* name;
    Vector v;
    double phi, theta, r;
  };
  const Case cases[] = {
      {"ofPolar keeps the preset angle", Vector::ofPolar(-1, 0.5, 2), -1, 0.5, 2},
      {"the same components give phi in [0, 2 pi)",
       Vector(Vector::ofPolar(-1, 0.5, 2).x(), Vector::ofPolar(-1, 0.5, 2).y(), Vector::ofPolar(-1, 0.5, 2).z()),
       2 * std::numbers::pi - 1, 0.5, 2},
      {"the zero vector", Vector(0, 0, 0), 0, 0, 0},
      {"straight up", Vector(0, 0, 2), 0, std::numbers::pi / 2, 2},
      {"along -y", Vector(0, -1, 0), 3 * std::numbers::pi / 2, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.v.getPhi(), c.phi, 1e-12) << c.name;
    EXPECT_NEAR(c.v.getTheta(), c.theta, 1e-12) << c.name;
    EXPECT_NEAR(c.v.getR(), c.r, 1e-12) << c.name;
  }
}

TEST(Vector, Arithmetic) {
  const Vector a(1, 2, 3), b(4, 5, 6);
  EXPECT_EQ(a.add(b), Vector(5, 7, 9));
  EXPECT_EQ(a.subtract(b), Vector(-3, -3, -3));
  EXPECT_EQ(a.multiply(b), Vector(4, 10, 18));
  EXPECT_EQ(a.negate(), Vector(-1, -2, -3));
  // The cross product is (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3), while multiply works
  // component by component.
  EXPECT_EQ(a.cross(b), Vector(-3, 6, -3));
  EXPECT_EQ(a.dot(b), 32);
  EXPECT_DOUBLE_EQ(Vector(3, 4, 12).norm(), 13);
  EXPECT_EQ(Vector::ofPolar(-1, 0, 1), Vector(std::cos(-1.0), std::sin(-1.0), 0)) << "equality ignores the cache";
  EXPECT_EQ(Vector(std::vector<double>{1, 2, 3}), a);
  // description prints each component with at least one decimal, so 1 becomes 1.0.
  EXPECT_EQ(Vector(1, 0.5, -2).description(), "(x=1.0, y=0.5, z=-2.0)");
}

TEST(Vector, WrongLengthFails) {
  // Two, four and zero values all throw, so a Vector built from a std::vector needs exactly three
  // values.
  for (const auto& values : {std::vector<double>{1, 2}, std::vector<double>{1, 2, 3, 4}, std::vector<double>{}})
    expectError([&] { Vector{values}; }, Kind::illegalArgumentError, "Invalid vector length");
}

TEST(Matrix, RotationsAndProducts) {
  const double a = 0.4;
  // A rotation's transpose must equal the rotation by the opposite angle, checked with exact
  // equality.
  EXPECT_EQ(Matrix::rotateX(a).transpose(), Matrix::rotateX(-a));
  EXPECT_EQ(Matrix::rotateY(a).transpose(), Matrix::rotateY(-a));
  EXPECT_EQ(Matrix::rotateZ(a).transpose(), Matrix::rotateZ(-a));
  EXPECT_EQ(Matrix::rotateZ(a).multiply(Matrix::identity()), Matrix::rotateZ(a));
  const Matrix m{1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Rows (1,2,3), (4,5,6) and (7,8,9) times (1,0,-1) give 1-3, 4-6 and 7-9, each -2, so the nine
  // values are read row-major; get(1, 2) = 6 agrees.
  EXPECT_EQ(m.multiply(Vector(1, 0, -1)), Vector(-2, -2, -2));
  EXPECT_EQ(m.multiply(m), (Matrix{30, 36, 42, 66, 81, 96, 102, 126, 150}));
  EXPECT_EQ(m.get(1, 2), 6);
  EXPECT_EQ(m.add(m), m.multiply(2.0));
  EXPECT_EQ(m.subtract(m), m.multiply(0.0));
  EXPECT_EQ(m.negate(), m.multiply(-1.0));
  // A default Matrix has no entries; add and scalar multiply keep it empty, while get, transpose
  // and vector multiply throw nilValueInCollection.
  EXPECT_EQ(Matrix().add(m), Matrix()) << "absent entries stay absent";
  EXPECT_EQ(Matrix().multiply(2.0), Matrix());
  EXPECT_EQ(Matrix::identity().description(), "[1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0]");
}

TEST(Matrix, Failures) {
  expectError([] { Matrix{1, 2, 3}; }, Kind::illegalArgumentError, "Requires 9 values");
  expectError([] { Matrix().get(0, 0); }, Kind::nilValueInCollection, "The retrieved value is nil.");
  expectError([] { Matrix().transpose(); }, Kind::nilValueInCollection, "The retrieved value is nil.");
  expectError([] { Matrix().multiply(Vector(1, 2, 3)); }, Kind::nilValueInCollection, "The retrieved value is nil.");
  struct Case {
    int row, col;
    const char* message;
  };
  const Case cases[] = {{3, 0, "Row/column out of range: 3:0"}, {0, -1, "Row/column out of range: 0:-1"}};
  for (const auto& c : cases) {
    ::testing::internal::CaptureStdout();
    expectError([&] { Matrix::identity().get(c.row, c.col); }, Kind::illegalArgumentError, c.message);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(c.message) + "\n");
  }
}

}  // namespace
}  // namespace Skyreckon::testing
