// The program's window as this layer keeps it beside its handles: a canvas
// element placed in the page, which stands for the screen (web_screen.h).
#pragma once

#include "platform/stand_in/stand_in.h"
#include "platform/win32_subset.h"

struct WindowRecord {
  int x;  // in screen pixels; the outer and the client rectangle are the same
  int y;
  int width;
  int height;
  bool shown;
  bool hasPixelFormat;  // the canvas has its GL context
};

extern WindowRecord TheWindow;  // as good as empty while there is no window

WindowRecord* FindWindowRecord(HWND window);
WindowRecord* FindWindowRecordByDeviceContext(HDC deviceContext);
