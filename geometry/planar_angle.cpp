#include "geometry/planar_angle.h"

#include <cmath>

#include "geometry/correctly_rounded.h"
#include "geometry/rotation_work.h"

static double Degrees(double radians) { return radians * 180.0 / kNineDecimalPi; }

// The length of (a, b): squares and sum in single precision, the square
// root in double, rounded back to single.
static float Length(float a, float b) { return static_cast<float>(std::sqrt(static_cast<double>(a * a + b * b))); }

float PlanarAngle(float x1, float y1, float x2, float y2) {
  // The differences run from the target back to the point of view.
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  const float mx = std::fabs(dx);
  const float my = std::fabs(dy);
  if (mx == 0.0f && my == 0.0f) return 0.0f;
  if (std::isnan(dx) || std::isnan(dy)) return -1.0f;

  const double q = static_cast<double>(mx / Length(mx, my));
  // The two forms of each quadrant agree in exact arithmetic; which one is
  // used decides the last bits. Exact diagonals take the arc-sine form.
  const bool cosineForm = mx > my;
  double bearing;
  if (dx <= 0.0f && dy <= 0.0f) {
    bearing = cosineForm ? 90.0 - Degrees(ArcCosine(q)) : Degrees(ArcSine(q));
  } else if (dx <= 0.0f) {
    bearing = cosineForm ? Degrees(ArcCosine(q)) + 90.0 : 180.0 - Degrees(ArcSine(q));
  } else if (dy > 0.0f) {
    bearing = cosineForm ? 270.0 - Degrees(ArcCosine(q)) : Degrees(ArcSine(q)) + 180.0;
  } else {
    bearing = cosineForm ? Degrees(ArcCosine(q)) + 270.0 : 360.0 - Degrees(ArcSine(q));
  }
  return static_cast<float>(bearing);
}

void UpdateRadii() {
  RotationWork.radiusXY = Length(RotationWork.magX, RotationWork.magY);
  RotationWork.radius = Length(RotationWork.radiusXY, RotationWork.magZ);
}
