// The program's window as this layer keeps it beside its handles: a canvas
// element placed in the page, which stands for the screen.
#pragma once

#include "platform/shared/shared_layer.h"
#include "platform/win32_subset.h"

struct WindowRecord {
  WindowPlace place;  // in page pixels; the outer and the client rectangle are the same
  bool hasPixelFormat;  // the canvas has its GL context
};

extern WindowRecord TheWindow;  // as good as empty while there is no window

WindowRecord* FindWindowRecord(HWND window);
WindowRecord* FindWindowRecordByDeviceContext(HDC deviceContext);
