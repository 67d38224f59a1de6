#pragma once

// Turns (x, y, z) about the origin by three angles in degrees, one plane at a
// time: by turnXY in the XY plane, then turnXZ in XZ, then turnYZ in YZ. A
// positive turn carries the plane's second axis toward its first. The result
// is left in RotationWork.px, py, pz.
void RotatePoint(float x, float y, float z, float turnXZ, float turnYZ, float turnXY);
