#include "geometry/rotate_point.h"

#include <cmath>

#include "geometry/correctly_rounded.h"
#include "geometry/planar_angle.h"
#include "geometry/rotation_work.h"

// The bearings are taken from (1000, 1000) to (1000 + u, 1000 + v), not from
// the origin to (u, v). In single precision 1000 + u keeps u only to a
// multiple of 2^-14 (2^-13 once the sum passes 1024): the direction is
// measured on that grid, so a point nearer an axis than half a grid step
// lies on it. The radii still come from the unrounded magnitudes. Which
// grid the direction is read on decides the last bits of every turned
// point, so the offset is part of the picture and stays.
constexpr float kBearingOrigin = 1000.0f;

RotationScratch RotationWork = {};

// One plane step in polar form: the bearing of (u, v), plus the turn, gives
// the new coordinates as radius * sine and radius * cosine.
static void TurnInPlane(float& u, float& v, float turn, float& bearing) {
  UpdateRadii();
  bearing = PlanarAngle(kBearingOrigin, kBearingOrigin, kBearingOrigin + u, kBearingOrigin + v);
  const double t = static_cast<double>(bearing + turn) * kRadiansPerDegree;
  const float sine = static_cast<float>(Sine(t));
  const float cosine = static_cast<float>(Cosine(t));
  u = sine * RotationWork.radius;
  v = cosine * RotationWork.radius;
}

void RotatePoint(float x, float y, float z, float turnXZ, float turnYZ, float turnXY) {
  RotationScratch& w = RotationWork;
  w.px = x;
  w.py = y;
  w.pz = z;

  w.magX = std::fabs(w.px);
  w.magY = std::fabs(w.py);
  w.magZ = 0.0f;
  TurnInPlane(w.px, w.py, turnXY, w.angleXY);

  w.magX = std::fabs(w.px);
  w.magY = 0.0f;
  w.magZ = std::fabs(w.pz);
  TurnInPlane(w.px, w.pz, turnXZ, w.angleXZ);

  w.magX = 0.0f;
  w.magY = std::fabs(w.py);
  w.magZ = std::fabs(w.pz);
  TurnInPlane(w.py, w.pz, turnYZ, w.angleYZ);
}
