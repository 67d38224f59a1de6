// The window as a canvas element placed in the page: creation, destruction,
// the rectangle, moving, showing, raising and the keyboard focus.
#include "platform/web/web_window.h"

#include <emscripten.h>

WindowRecord TheWindow;


// The canvas is fixed to the page's viewport at its place on the screen,
// which web_screen.cpp maps onto the page. Its drawing buffer has one pixel
// per device pixel.
EM_JS(void, AddCanvas, (const char* title), {
  Module.canvas = document.createElement('canvas');
  Module.canvas.tabIndex = -1;
  document.title = UTF8ToString(title);
  document.body.append(Module.canvas);
});

EM_JS(void, PlaceCanvas, (int x, int y, int width, int height), {
  Module.canvas.screenRect = {x : x, y : y, width : width, height : height};
  Module.placeCanvas(Module.canvas);
});

EM_JS(void, RemoveCanvas, (), {
  Module.canvas.remove();
  Module.canvas = null;
});

EM_JS(void, ShowCanvas, (bool show), {
  Module.canvas.classList.toggle('shown', show);
  Module.keepCanvasInView();
});

EM_JS(void, FocusCanvas, (), { Module.canvas.focus({preventScroll : true}); });

WindowRecord* FindWindowRecord(HWND window) { return IsTheWindow(window) ? &TheWindow : nullptr; }

WindowRecord* FindWindowRecordByDeviceContext(HDC deviceContext) {
  return IsTheDeviceContext(deviceContext) ? &TheWindow : nullptr;
}

// The page draws no frame around a canvas, so the client rectangle is
// already the outer one for every style.
BOOL WINAPI AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) { return rect != nullptr ? TRUE : FALSE; }

// Always a top-level window, hidden until shown; a second one while the
// first is there fails. Before it returns, the procedure gets WM_CREATE
// (whose refusal with -1 undoes the creation), then the size and the
// position.
HWND WINAPI CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD, int x, int y, int width, int height,
                            HWND, HMENU, HINSTANCE instance, LPVOID) {
  const WNDPROC procedure = FindClassProcedure(className, instance);
  if (procedure == nullptr || HasWindow() || width < 0 || height < 0) return nullptr;
  TheWindow = {};
  TheWindow.x = x;
  TheWindow.y = y;
  TheWindow.width = width;
  TheWindow.height = height;
  AddCanvas(windowName != nullptr ? windowName : "");
  PlaceCanvas(x, y, width, height);
  return SendCreationMessages(OpenWindowHandles(procedure), x, y, width, height);
}

BOOL WINAPI DestroyWindow(HWND window) {
  if (FindWindowRecord(window) == nullptr) return FALSE;
  SendToWindow(window, WM_DESTROY, 0, 0);
  WindowRecord* record = FindWindowRecord(window);  // unless the procedure destroyed it already
  if (record == nullptr) return TRUE;
  RemoveCanvas();
  *record = {};
  CloseWindowHandles();
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND window, RECT* rect) {
  const WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || rect == nullptr) return FALSE;
  *rect = {record->x, record->y, record->x + record->width, record->y + record->height};
  return TRUE;
}

// The procedure hears of the new position and size before the call returns,
// as on Windows. Nothing needs repainting: the next frame draws it all.
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || width < 0 || height < 0) return FALSE;
  const bool moved = record->x != x || record->y != y;
  const bool resized = record->width != width || record->height != height;
  record->x = x;
  record->y = y;
  record->width = width;
  record->height = height;
  PlaceCanvas(x, y, width, height);
  if (moved) SendToWindow(window, WM_MOVE, 0, MAKELPARAM(x, y));
  if (resized) SendToWindow(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  return TRUE;
}

// Nonzero when the window was shown before the call.
BOOL WINAPI ShowWindow(HWND window, int command) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  const bool wasShown = record->shown;
  const bool show = command != SW_HIDE;  // every other command shows
  if (show == wasShown) return wasShown ? TRUE : FALSE;
  SendToWindow(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  record = FindWindowRecord(window);
  if (record == nullptr) return wasShown ? TRUE : FALSE;
  record->shown = show;
  ShowCanvas(show);
  return wasShown ? TRUE : FALSE;
}

// The one canvas is in front of everything but the message boxes.
BOOL WINAPI SetForegroundWindow(HWND window) { return FindWindowRecord(window) != nullptr ? TRUE : FALSE; }

// The keys are read from the whole page, whichever element has the focus;
// the canvas takes it all the same, as a window does. Gives the window that
// had the focus before, or null.
HWND WINAPI SetFocus(HWND window) {
  static HWND focusWindow = nullptr;
  const HWND previous = FindWindowRecord(focusWindow) != nullptr ? focusWindow : nullptr;
  const WindowRecord* record = FindWindowRecord(window);
  if (window != nullptr && record == nullptr) return nullptr;
  if (record != nullptr) FocusCanvas();
  focusWindow = window;
  return previous;
}
