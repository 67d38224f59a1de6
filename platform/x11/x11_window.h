// The program's window as this layer keeps it beside its handles, found by
// its handle or by its X window.
#pragma once

#include <X11/Xlib.h>

#include "platform/shared/shared_layer.h"
#include "platform/win32_subset.h"

constexpr int kMaxTitleLength = 255;

struct WindowRecord {
  DWORD style;
  char className[kMaxClassNameLength + 1];
  char title[kMaxTitleLength + 1];
  Window xWindow;
  Colormap colormap;  // made for the window's visual, or None for the screen's own
  VisualID visualId;
  WindowPlace place;  // the outer rectangle, as the server last reported it
  int hintedWidth;    // the fixed size the window manager was last told of,
  int hintedHeight;   // which the X window was last given
  bool mapped;        // shown, as the server last reported
  bool active;        // holding the keyboard focus, as the server last reported
  int pixelFormat;    // 0 until SetPixelFormat
};

extern WindowRecord TheWindow;  // as good as empty while there is no window

WindowRecord* FindWindowRecord(HWND window);
WindowRecord* FindWindowRecordByXWindow(Window xWindow);
WindowRecord* FindWindowRecordByDeviceContext(HDC deviceContext);

// Makes the X window anew with the visual `visualId`, as it was otherwise:
// place, size, names, hints, cursor and whether it is shown. For a pixel
// format whose visual the window was not made with.
bool RecreateXWindow(WindowRecord& record, VisualID visualId);

// Takes the window's position from the server into the record: where it is
// once every request so far is done, whoever moved it.
void TakeInServerPosition(WindowRecord& record);
