// Whether the program's window shows the right picture: the frame of one of
// the spins for the mouse position that the cursor gives, at the window's
// display scale. The program keeps animating and reads the cursor once per
// frame, so the window is looked at again until it matches or time is up.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "tests/window/harness/deadline.h"
#include "tests/window/harness/expected_frames.h"
#include "tests/window/harness/x_windows.h"

struct ShownFrame {
  bool matched;
  int spin;
  FrameMouse mouse;
  WindowGeometry geometry;
  std::string detail;  // what was seen last, for a failure message
};

// Looks for the one viewable window named `title`, of the size of `scale`,
// and compares what its area of the screen shows with the expected frames
// for the current cursor position. When nothing matched by the deadline, the
// last screenshot is written to failedShotPath (a .ppm) if that is not empty.
ShownFrame WaitForExpectedFrame(Display* display, const std::string& title, int scale, Deadline deadline,
                                const std::string& failedShotPath);
