// What the two layers that stand in for Windows (over X and over the page)
// share: the window class, the quit message, the message calls and the
// device context, none of which needs the window system. Each layer keeps
// one window at a time and provides the lookups declared at the end.
#pragma once

#include "platform/win32_subset.h"

constexpr int kMaxClassNameLength = 255;

// The procedure of the registered class, by name and instance; null when
// there is no such class.
WNDPROC FindClassProcedure(LPCSTR className, HINSTANCE instance);

// Calls the window's procedure, as Windows does for a sent message; 0 when
// the window is gone.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Takes the quit message PostQuitMessage asked for, with its exit code;
// false when none is waiting. A second PostQuitMessage before it is taken
// adds no second one, as on Windows.
bool TakeQuitMessage(int* exitCode);

// Provided by each layer.

// Whether the layer's window is there: a class cannot go while it is.
bool HasWindow();

// The window's procedure, its own device context, and the window a device
// context belongs to; null when there is no such window.
WNDPROC WindowProcedure(HWND window);
HDC OwnDeviceContext(HWND window);
HWND OwnerOfDeviceContext(HDC deviceContext);
