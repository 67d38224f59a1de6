// The program's window as this layer keeps it: a canvas element placed in
// the page, which stands for the screen. The program holds one window at a
// time. Handles are numbers never given out twice, so a handle that
// outlived its window finds nothing instead of the next window.
#pragma once

#include "platform/stand_in/stand_in.h"
#include "platform/win32_subset.h"

struct WindowRecord {
  bool inUse;
  uintptr_t handle;  // also the canvas's key on the page's side
  uintptr_t deviceContextHandle;
  WNDPROC procedure;
  int x;  // in page pixels; the outer and the client rectangle are the same
  int y;
  int width;
  int height;
  bool shown;
  bool hasPixelFormat;  // the canvas has its GL context
};

extern WindowRecord TheWindow;  // inUse is false while there is none

WindowRecord* FindWindowRecord(HWND window);
WindowRecord* FindWindowRecordByDeviceContext(HDC deviceContext);
