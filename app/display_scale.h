// The display scale, and the window opened at it, centred on the screen.
#pragma once

#include <cstdint>

#include "app/window_placement.h"

constexpr int32_t kStartDisplayScale = 3;

extern int32_t DisplayScale;  // 1..5
// The screen size, read once at start-up; every centring uses these values.
extern int32_t screenWidth;
extern int32_t screenHeight;

// Opens the render window at the current scale, centred on the screen.
void OpenCentredWindow();

// F1 to F5, in that order: each key held closes the window and opens it again
// at its scale, so the highest one held decides and a held key reopens the
// window in every frame.
void PollScaleKeys();
