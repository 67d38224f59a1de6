// The borderless window and its GL context. A change of scale closes it and
// opens a new one at the new size; nothing else changes its size. The
// handles are kept as a set so that a failed opening, or a closing, releases
// exactly what is held.
#pragma once

#include <cstdint>

#include "platform/windows_api.h"

// A handle that is not null is held and still to be released.
struct WindowHandleSet {
  HWND window;
  HDC deviceContext;
  HGLRC renderContext;
  HINSTANCE instance;  // registers and unregisters the window class
};
extern WindowHandleSet WindowHandles;

// What every opening asks of the pixel format. It is filled in once, by the
// first opening that gets as far as the pixel format, so every reopening asks
// for that colour depth again; nSize stays 0 until then.
extern PIXELFORMATDESCRIPTOR PixelFormatRequest;

// Opens the window with a client area of width x height at screen position
// (x, y) and makes its rendering context current. On failure the user has
// been told in a message box, everything acquired is released again, and the
// result is false.
bool OpenRenderWindow(const char* title, int32_t width, int32_t height, int32_t x, int32_t y, uint8_t colourBits);

// Releases whatever is held, context first and window last, and unregisters
// the window class; each failed release is told in a box and the rest still
// runs. Safe to call when nothing is held.
void CloseRenderWindow();
