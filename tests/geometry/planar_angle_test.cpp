#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/planar_angle.h"
#include "geometry/rotation_work.h"
#include "tests/support/float_bits.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct AngleCase {
  float x1, y1, x2, y2;
  float bearing;  // exact
};

TEST(PlanarAngleTest, BearingsAreExactToTheBitAndNaNGivesMinusOne) {
  const AngleCase cases[] = {
      {0, 0, 0, 1, 0.0f},  // straight above
      {0, 0, 1, 0, 90.0f},
      {0, 0, 0, -1, 180.0f},
      {0, 0, -1, 0, 270.0f},
      {0, 0, 1, 1, 45.0f},  // the diagonals take the arc-sine form
      {0, 0, 1, -1, 135.0f},
      {0, 0, -1, -1, 225.0f},
      {0, 0, -1, 1, 315.0f},
      // 0.6 rounded to single puts this one step above the single nearest
      // to the exact bearing, 36.8698976.
      {0, 0, 3, 4, 36.8698997f},
      {0, 0, 4, 3, 53.1301041f},  // arc-cosine form
      {0, 0, -3, 4, 323.130096f},
      {0, 0, 7, 40, 9.92624664f},  // with pi to full precision the last bit would differ: 9.92624569
      {1, 2, 4, 6, 36.8698997f},   // only the differences count
      {0, 0, 0, 0, 0.0f},
      {5, 5, 5, 5, 0.0f},
      {0, 0, -1e-7f, 1, 360.0f},  // the top of the range is reachable
      // As the rotation calls it, from (1000, 1000).
      {1000, 1000, 1050, 1000, 90.0f},
      {1000, 1000, 1000 + 1e-5f, 1050, 0.0f},  // 1000 + 1e-5 is 1000 in single precision
      // A difference that is not a number gives -1.
      {kNaN, 0, 0, 0, -1.0f},
      {0, kNaN, 0, 0, -1.0f},
      {0, 0, kNaN, 0, -1.0f},
      {0, 0, 0, kNaN, -1.0f},
      {kNaN, kNaN, kNaN, kNaN, -1.0f},
      {kInfinity, 0, kInfinity, 1, -1.0f},  // infinity minus infinity
      {0, -kInfinity, 3, -kInfinity, -1.0f},
  };
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "PlanarAngle(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ")");
    EXPECT_TRUE(SameFloat(PlanarAngle(c.x1, c.y1, c.x2, c.y2), c.bearing));
  }
}

// Clockwise from +y, from the library's own arc tangent, in 0..360.
double ReferenceBearing(double u, double v) {
  const double degrees = std::atan2(u, v) * 180.0 / 3.14159265358979323846;
  return degrees < 0.0 ? degrees + 360.0 : degrees;
}

TEST(PlanarAngleTest, EveryDirectionAgreesWithTheArcTangentWithinTheRange) {
  for (int i = -8; i <= 8; ++i) {
    for (int j = -8; j <= 8; ++j) {
      if (i == 0 && j == 0) continue;
      const float u = static_cast<float>(i) * 0.75f;
      const float v = static_cast<float>(j) * 1.25f;
      SCOPED_TRACE(testing::Message() << "target (" << u << ", " << v << ") from (2, -3)");
      const float bearing = PlanarAngle(2.0f, -3.0f, 2.0f + u, -3.0f + v);
      EXPECT_GE(bearing, 0.0f);
      EXPECT_LE(bearing, 360.0f);
      const double error = std::fabs(bearing - ReferenceBearing(u, v));
      EXPECT_LT(std::fmin(error, 360.0 - error), 1e-4);
    }
  }
}

TEST(UpdateRadiiTest, LengthsComeFromTheMagnitudes) {
  struct Case {
    float magX, magY, magZ;
    float radiusXY, radius;
  };
  const Case cases[] = {
      {3, 4, 0, 5, 5},
      {0, 3, 4, 3, 5},
      {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "magnitudes " << c.magX << ", " << c.magY << ", " << c.magZ);
    RotationWork = {};
    RotationWork.magX = c.magX;
    RotationWork.magY = c.magY;
    RotationWork.magZ = c.magZ;
    UpdateRadii();
    EXPECT_TRUE(SameFloat(RotationWork.radiusXY, c.radiusXY));
    EXPECT_TRUE(SameFloat(RotationWork.radius, c.radius));
  }
}

}  // namespace
