#pragma once

#include <cstdint>

// A float truncated toward zero to 32 bits. A value that is not a number, is
// infinite or whose truncation leaves the 32-bit range gives INT32_MIN,
// whatever its sign, as the x86 conversion instruction does; C++ leaves such
// conversions undefined, so they are decided here before converting.
int32_t TruncateToInt32(float value);

// Central projection along z from the point z = 200, scaled by 100: sets sx
// and sy of record `index` of object slot `slot` from its tx, ty, tz. The
// frame's centre is added later, when the point is drawn.
void ProjectVertex(int32_t slot, int32_t index);
