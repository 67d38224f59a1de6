#pragma once

// Degrees and radians are converted with pi cut to nine decimals,
// 3.141592653, some 6e-10 short. A bearing leaves in degrees and comes back
// to radians through the same value, so for it the cut cancels; the turns
// from the cursor and the spin come out short by 2 parts in 10^10. Small as
// that is, it reaches the last bits of the turned points: with the full pi,
// a spin cycle at five cursor positions off the centre gives one vertex in
// seven other single-precision coordinates, and 50 of its 646,190 vertices
// land a pixel away. The picture depends on it, so the cut value stays.
constexpr double kNineDecimalPi = 3.141592653;
constexpr double kRadiansPerDegree = 0.017453292516666667;
static_assert(kRadiansPerDegree == kNineDecimalPi / 180.0, "the radians factor is the nine-decimal pi over 180");

// Bearing of (x2, y2) seen from (x1, y1), in degrees clockwise from +y:
// 0 toward +y, 90 toward +x, 0..360 with both ends reachable. Coincident
// points give 0; a difference that is not a number gives -1.
float PlanarAngle(float x1, float y1, float x2, float y2);

// radiusXY from magX and magY, then radius from radiusXY and magZ.
void UpdateRadii();
