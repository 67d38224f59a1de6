// What the two layers that stand in for Windows (over X and over the page)
// share: the window class, the window's and the context's handles, what the
// procedure hears when the window is made, destroyed, moved or shown, the
// quit message, the message calls and the device context, none of which
// needs the window system. Each layer keeps the rest of its one window in a
// record of its own, and gives the window system's steps through the few
// calls declared here that it defines.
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

// The program holds one window at a time. Its handle and that of its own
// device context are numbers never given out twice, so a handle that
// outlived its window finds nothing instead of the next window.

// New handles for a window made of the class whose procedure is
// `procedure`; gives the window's. CloseWindowHandles forgets them.
HWND OpenWindowHandles(WNDPROC procedure);
void CloseWindowHandles();

bool HasWindow();
// Null while there is no window.
HWND TheWindowHandle();
// Whether the handle is the window's, or its device context's.
bool IsTheWindow(HWND window);
bool IsTheDeviceContext(HDC deviceContext);

// The program holds one rendering context at a time, too. Its handle is
// given out as the window's are; each layer keeps the context itself in a
// record of its own.
HGLRC OpenContextHandle();
void CloseContextHandle();
bool HasContext();
bool IsTheContext(HGLRC renderContext);

// The window's outer rectangle and whether it is shown, which each layer
// keeps in its record of the window. GetWindowRect, MoveWindow and
// ShowWindow are the same in both layers but for the window system's own
// step, which each layer gives through PlaceLayerWindow and ShowLayerWindow.
struct WindowPlace {
  int x;
  int y;
  int width;
  int height;
  bool shown;  // asked to be shown by ShowWindow
};

// Each layer's part of those three. FindWindowPlace gives the place in the
// layer's record, or null when `window` is not its window. PlaceLayerWindow
// moves the layer's window to the rectangle, before the procedure hears of
// it; the place holds the asked rectangle by then, and a layer whose window
// system may put the window elsewhere writes there where it is. False, with
// the place as it was, when the layer can have no window of that size.
// ShowLayerWindow shows or hides it, after the procedure has heard.
WindowPlace* FindWindowPlace(HWND window);
bool PlaceLayerWindow(HWND window, int x, int y, int width, int height);
void ShowLayerWindow(HWND window, bool show);

// The messages Windows sends before CreateWindowExA returns: WM_CREATE,
// whose refusal with -1 undoes the creation, then the size and the
// position. Gives the window, or null when its procedure refused or
// destroyed it.
HWND SendCreationMessages(HWND window, int x, int y, int width, int height);

// Each layer's part of DestroyWindow, which the shared piece writes: lets go
// of the X window or the canvas and empties the layer's record, once the
// procedure has heard WM_DESTROY; the handles are forgotten after it.
void DropLayerWindow(HWND window);
