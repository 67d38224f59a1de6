// The window's size at each display scale and its centred position. The
// window is always a whole multiple of the frame in both directions, so that
// the pixel zoom turns each image pixel into a square of whole screen pixels.
#pragma once

#include <cstdint>

// The image is shown, and rendered to files, magnified 1 to this many times.
constexpr int32_t kLargestDisplayScale = 5;

int32_t WindowWidthAtScale(int32_t scale);
int32_t WindowHeightAtScale(int32_t scale);

// Where a window of `windowExtent` starts so that it is centred on a screen
// of `screenExtent`. Each extent is halved, truncating, before the
// subtraction; that decides the odd cases (at scale 5 on 1365 x 767 the
// window starts at (-118, -217), where halving the difference would give
// (-117, -216)). Nothing is clamped: a window larger than the screen starts
// off it, with its centre still on the screen's.
int32_t CentredPosition(int32_t screenExtent, int32_t windowExtent);
