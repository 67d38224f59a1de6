// The display scale: the window measures DisplayScale x 320 by DisplayScale
// x 240 pixels, and the frame is magnified by the same factor.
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
// of `screenExtent`: both are halved, truncating, before the subtraction. The
// result is not clamped: a window larger than the screen starts off screen.
int32_t CentredPosition(int32_t screenExtent, int32_t windowExtent);

// Opens the render window at the current scale, centred on the screen.
void OpenCentredWindow();

// F1 to F5, in that order: each key held closes the window and opens it again
// at its scale, so the highest one held decides and a held key reopens the
// window in every frame.
void PollScaleKeys();
