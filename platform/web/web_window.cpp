// The window as a canvas element placed in the page: creation, the canvas's
// side of destroying, moving and showing it (the shared piece does the
// rest), raising and the keyboard focus.
#include "platform/web/web_window.h"

#include <emscripten.h>

WindowRecord TheWindow;


// The canvas is fixed to the page's viewport at its place on the screen,
// which web_screen.cpp maps onto the page. Its drawing buffer has one pixel
// per device pixel. It takes the focus as a window does, and in the order
// of Tab too; to a screen reader it is a picture, described by the page's
// words on the controls.
EM_JS(void, AddCanvas, (const char* title), {
  const canvas = Module.canvas = document.createElement('canvas');
  canvas.tabIndex = 0;
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', 'kytcube: a green wireframe cube turning among white and blue stars, with four labels');
  canvas.setAttribute('aria-describedby', 'controls');
  document.title = UTF8ToString(title);
  document.querySelector('main').append(canvas);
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
  TheWindow.place = {x, y, width, height, false};
  AddCanvas(windowName != nullptr ? windowName : "");
  PlaceCanvas(x, y, width, height);
  return SendCreationMessages(OpenWindowHandles(procedure), x, y, width, height);
}

void DropLayerWindow(HWND) {
  RemoveCanvas();
  TheWindow = {};
}

WindowPlace* FindWindowPlace(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record != nullptr ? &record->place : nullptr;
}

// A canvas of negative size has no meaning.
bool PlaceLayerWindow(HWND, int x, int y, int width, int height) {
  if (width < 0 || height < 0) return false;
  PlaceCanvas(x, y, width, height);
  return true;
}

void ShowLayerWindow(HWND, bool show) { ShowCanvas(show); }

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
