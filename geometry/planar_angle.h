#pragma once

// Degrees and radians are converted with the nine-decimal value of pi that
// every bearing and every turn of the scene has always used; the full value
// would move the last bits of every vertex.
constexpr double kNineDecimalPi = 3.141592653;
constexpr double kRadiansPerDegree = 0.017453292516666667;
static_assert(kRadiansPerDegree == kNineDecimalPi / 180.0, "the radians factor is the nine-decimal pi over 180");

// Bearing of (x2, y2) seen from (x1, y1), in degrees clockwise from +y:
// 0 toward +y, 90 toward +x, 0..360 with both ends reachable. Coincident
// points give 0; a difference that is not a number gives -1.
float PlanarAngle(float x1, float y1, float x2, float y2);

// radiusXY from magX and magY, then radius from radiusXY and magZ.
void UpdateRadii();
