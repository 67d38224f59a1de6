/*
 * Multiplies the frame size by the scale and centres extents, keeping no state between calls.
 */
#include "app/window_placement.h"

#include "raster/framebuffer.h"

// Scale 3 gives 3 * 320 = 960.
int32_t WindowWidthAtScale(int32_t scale) { return scale * kFrameWidth; }

int32_t WindowHeightAtScale(int32_t scale) { return scale * kFrameHeight; }

int32_t CentredPosition(int32_t screenExtent, int32_t windowExtent) { return screenExtent / 2 - windowExtent / 2; }
