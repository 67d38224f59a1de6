// What a rectangle of the virtual screen shows, read back from the X server
// as red, green and blue bytes.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/window/harness/x_windows.h"

// Rows top-down, 3 bytes per pixel.
struct RgbImage {
  int width;
  int height;
  std::vector<uint8_t> pixels;
};

// Reads the area from the root window, so that it is exactly what the
// screen shows there, whichever window draws it. The area must lie on the
// screen.
bool CaptureScreenArea(Display* display, const WindowGeometry& area, RgbImage& image);

// A binary PPM, for looking at a failed comparison.
bool WritePpm(const std::string& path, const RgbImage& image);
