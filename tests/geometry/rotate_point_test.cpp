#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/rotate_point.h"
#include "geometry/rotation_work.h"
#include "tests/support/float_bits.h"

namespace {

// An expected value: exact to the bit, or within a tolerance; a NaN value
// marks one that is not checked.
struct Expected {
  double value;
  double tolerance;  // 0 for exact
};

Expected Exact(double value) { return {value, 0.0}; }
// Known to about three digits.
Expected About(double value) { return {value, std::fabs(value) * 0.01}; }
// Given to seven significant digits: the result rounds to them.
Expected Seven(double value) { return {value, 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 6)}; }
const Expected kNotGiven = {std::numeric_limits<double>::quiet_NaN(), 0.0};

testing::AssertionResult Matches(float actual, Expected expected) {
  if (std::isnan(expected.value)) return testing::AssertionSuccess();
  if (expected.tolerance == 0.0) return SameFloat(actual, static_cast<float>(expected.value));
  return NearFloat(actual, expected.value, expected.tolerance);
}

struct RotationCase {
  float x, y, z;
  float turnXZ, turnYZ, turnXY;
  Expected px, py, pz;
  Expected angleXY, angleXZ, angleYZ;
  // The lengths the last step left; checked only where a case gives them.
  Expected radius = kNotGiven;
  Expected radiusXY = kNotGiven;
};

TEST(RotatePointTest, KnownPointsAndTurns) {
  const RotationCase cases[] = {
      // The XY step turns the bearing 90 to 180; the XZ step then sees x and
      // z both vanish at the 1000 offset; the YZ step finds 270.
      {50, 0, 0, 0, 0, 90, Exact(0), Exact(-50), About(-4.42e-8), Exact(90), Exact(0), Exact(270)},
      {0, 50, 0, 0, 0, 90, Exact(50), Exact(0), About(2.09e-8), kNotGiven, kNotGiven, kNotGiven},
      {50, 0, 0, 90, 0, 0, About(2.95e-8), About(2.95e-8), Exact(-50), kNotGiven, kNotGiven, kNotGiven},
      {0, 0, 50, 90, 0, 0, Exact(50), Exact(0), About(1.47e-8), kNotGiven, kNotGiven, kNotGiven},
      {0, 50, 0, 0, 90, 0, Exact(0), About(2.95e-8), Exact(-50), kNotGiven, kNotGiven, kNotGiven},
      {0, 0, 50, 0, 90, 0, Exact(0), Exact(50), About(1.47e-8), kNotGiven, kNotGiven, kNotGiven},
      // Zero turns are not an identity for a point on an axis.
      {50, 0, 0, 0, 0, 0, Exact(50), Exact(0), About(2.09e-8), kNotGiven, kNotGiven, kNotGiven},
      {50, 50, 50, 0, 0, 0, Exact(50), Exact(50), Exact(50), Exact(45), Exact(45), Exact(45)},
      {-50, -50, -50, 0, 0, 0, Exact(-50), Exact(-50), Exact(-50), Exact(225), Exact(225), Exact(225)},
      {50, 50, 50, 30, 60, 45, Seven(86.23724), Seven(6.881378), Seven(3.972965), Exact(45), Seven(54.73561), Exact(0)},
      // The origin has no length, whatever the point before it left.
      {0, 0, 0, 12, 34, 56, Exact(0), Exact(0), Exact(0), Exact(0), Exact(0), Exact(0), Exact(0), Exact(0)},
      // Below the bearing's resolution: the first step puts the point on +y
      // and the third carries it on to +z, with its true length.
      {1e-5f, 0, 0, 0, 0, 0, Exact(0), Exact(0), Exact(1e-5f), Exact(0), Exact(0), Exact(0)},
  };
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "RotatePoint(" << c.x << ", " << c.y << ", " << c.z << ", " << c.turnXZ << ", "
                                    << c.turnYZ << ", " << c.turnXY << ")");
    RotatePoint(c.x, c.y, c.z, c.turnXZ, c.turnYZ, c.turnXY);
    const RotationScratch w = RotationWork;
    EXPECT_TRUE(Matches(w.px, c.px)) << "px";
    EXPECT_TRUE(Matches(w.py, c.py)) << "py";
    EXPECT_TRUE(Matches(w.pz, c.pz)) << "pz";
    EXPECT_TRUE(Matches(w.angleXY, c.angleXY)) << "angleXY";
    EXPECT_TRUE(Matches(w.angleXZ, c.angleXZ)) << "angleXZ";
    EXPECT_TRUE(Matches(w.angleYZ, c.angleYZ)) << "angleYZ";
    EXPECT_TRUE(Matches(w.radius, c.radius)) << "radius";
    EXPECT_TRUE(Matches(w.radiusXY, c.radiusXY)) << "radiusXY";
  }
}

// The three plane turns as a rotation in exact arithmetic: in each plane
// u' = u cos a + v sin a and v' = v cos a - u sin a, first XY, then XZ, YZ.
void TurnExactly(double& u, double& v, double degrees) {
  const double a = degrees * 3.14159265358979323846 / 180.0;
  const double turnedU = u * std::cos(a) + v * std::sin(a);
  v = v * std::cos(a) - u * std::sin(a);
  u = turnedU;
}

TEST(RotatePointTest, AgreesWithTheExactRotationToWithinItsRounding) {
  const float points[][3] = {{50, -50, 50}, {-12, -31, -12}, {134, -148, 4}, {-238, 235, -120}, {0, 0, 49}};
  const float turns[][3] = {{0, 0, 1}, {180, 180, 180}, {13.5f, 271, 359}, {360, 0.25f, 90}, {297, 45, 200}};
  for (const auto& p : points) {
    for (const auto& t : turns) {
      SCOPED_TRACE(testing::Message() << "point (" << p[0] << ", " << p[1] << ", " << p[2] << "), turns " << t[0]
                                      << ", " << t[1] << ", " << t[2]);
      double x = p[0], y = p[1], z = p[2];
      TurnExactly(x, y, t[2]);
      TurnExactly(x, z, t[0]);
      TurnExactly(y, z, t[1]);
      RotatePoint(p[0], p[1], p[2], t[0], t[1], t[2]);
      // The bearing sees coordinates at a resolution of 2^-13 and the
      // radians factor is slightly short of pi / 180.
      EXPECT_NEAR(RotationWork.px, x, 2e-3);
      EXPECT_NEAR(RotationWork.py, y, 2e-3);
      EXPECT_NEAR(RotationWork.pz, z, 2e-3);
    }
  }
}

TEST(RotatePointTest, NotANumberSpoilsWhatTheStepsAfterItUse) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x, turnXZ, turnYZ, turnXY;
    bool pxIsNaN;
  };
  const Case cases[] = {
      {kNaN, 0, 0, 0, true},
      {10, 0, 0, kNaN, true},
      {10, kNaN, 0, 0, true},
      {10, 0, kNaN, 0, false},  // the last step leaves px alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << ", turns " << c.turnXZ << ", " << c.turnYZ << ", " << c.turnXY);
    RotatePoint(c.x, 20, 30, c.turnXZ, c.turnYZ, c.turnXY);
    EXPECT_EQ(std::isnan(RotationWork.px), c.pxIsNaN);
    EXPECT_TRUE(std::isnan(RotationWork.py));
    EXPECT_TRUE(std::isnan(RotationWork.pz));
  }
}

}  // namespace
