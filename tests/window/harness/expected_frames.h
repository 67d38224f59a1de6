// The picture the program must show, made in this process by the same core
// that draws the program's frames: for a mouse position and each spin of the
// 361-frame cycle, and the comparison of a screenshot with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/window/harness/screen_capture.h"
#include "tests/window/harness/x_windows.h"

constexpr int kSpinCount = 361;

// mouseX and mouseY as the frame loop derives them.
struct FrameMouse {
  int32_t x;
  int32_t y;
};

// The cursor mapping from screen pixels to frame pixels, for a window with
// this outer rectangle.
FrameMouse ExpectedMouse(int cursorX, int cursorY, const WindowGeometry& window);

// The frame whose spin angle is `spin` degrees (0..360), drawn by the core,
// in the core's own layout: rows bottom-up.
std::vector<uint8_t> RenderExpectedFrame(int spin, FrameMouse mouse);

struct SpinMatch {
  int spin;                // the spin whose frame the image shows exactly, -1 if none
  int closestSpin;         // otherwise the nearest one ...
  long differingPixels;    // ... and how many frame pixels differ from it
  long nonUniformSquares;  // scale x scale squares that are not of one colour
  std::string detail;      // a line for the test's failure message
};

// Which spin's frame, magnified by `scale`, the image equals pixel for
// pixel. The 361 frames of each mouse position are remembered, as hashes.
SpinMatch MatchSpin(const RgbImage& image, int scale, FrameMouse mouse);

std::string Describe(FrameMouse mouse);
