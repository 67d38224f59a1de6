// The display scale. The window is always a whole multiple of the frame in
// both directions, so that the pixel zoom turns each image pixel into a
// square of whole screen pixels.
#pragma once

#include <cstdint>

constexpr int32_t kStartDisplayScale = 3;

extern int32_t DisplayScale;  // 1..5
// The screen size, read once at start-up; every centring uses these values.
extern int32_t screenWidth;
extern int32_t screenHeight;

int32_t WindowWidthAtScale(int32_t scale);
int32_t WindowHeightAtScale(int32_t scale);

// Where a window of `windowExtent` starts so that it is centred on a screen
// of `screenExtent`. Each extent is halved, truncating, before the
// subtraction; that decides the odd cases (at scale 5 on 1365 x 767 the
// window starts at (-118, -217), where halving the difference would give
// (-117, -216)). Nothing is clamped: a window larger than the screen starts
// off it, with its centre still on the screen's.
int32_t CentredPosition(int32_t screenExtent, int32_t windowExtent);

// Opens the render window at the current scale, centred on the screen.
void OpenCentredWindow();

// F1 to F5, in that order: each key held closes the window and opens it again
// at its scale, so the highest one held decides and a held key reopens the
// window in every frame.
void PollScaleKeys();
