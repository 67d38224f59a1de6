// The scratch record of the rotation: the point being turned, its
// magnitudes, the three bearings and the two lengths. RotatePoint leaves its
// result in px, py, pz.
#pragma once

struct RotationScratch {
  float px;
  float py;
  float pz;
  float magX;
  float magY;
  float magZ;
  float angleXZ;
  float angleYZ;
  float angleXY;
  float radius;
  float radiusXY;
};

extern RotationScratch RotationWork;
