// Where the cursor lies on the frame, given the window's edges on the screen:
// plain numbers in and out, so that every edge case can be tested without a
// window.
#pragma once

#include <cstdint>

// The cursor's frame column 0..320 for a cursor at screen column cursorX over
// a window spanning [left, right): 0 at and left of the left edge, 320 at and
// right of the right edge (one past the last column).
int32_t FrameColumnAt(int32_t cursorX, int32_t left, int32_t right);

// The cursor's frame row 0..240 counted upward from the window's bottom edge:
// 0 at and below the bottom edge (one past the last row), 240 above the top.
int32_t FrameRowAt(int32_t cursorY, int32_t top, int32_t bottom);
