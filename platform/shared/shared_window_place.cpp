// The window's rectangle and whether it shows, as the program sees them:
// what the procedure hears, and when, is the same in both layers.
#include "platform/shared/shared_layer.h"

BOOL WINAPI GetWindowRect(HWND window, RECT* rect) {
  const WindowPlace* place = FindWindowPlace(window);
  if (place == nullptr || rect == nullptr) return FALSE;
  *rect = {place->x, place->y, place->x + place->width, place->y + place->height};
  return TRUE;
}

// The procedure hears of the new position and size before the call returns,
// as on Windows. The layer's step comes after the place holds the asked
// rectangle, so that a layer whose window system puts the window elsewhere
// can keep where it is instead. Nothing needs repainting: the next frame
// draws the whole window.
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  WindowPlace* place = FindWindowPlace(window);
  if (place == nullptr) return FALSE;
  const WindowPlace before = *place;
  const bool moved = place->x != x || place->y != y;
  const bool resized = place->width != width || place->height != height;
  place->x = x;
  place->y = y;
  place->width = width;
  place->height = height;
  if (!PlaceLayerWindow(window, x, y, width, height)) {
    *place = before;
    return FALSE;
  }
  if (moved) SendToWindow(window, WM_MOVE, 0, MAKELPARAM(x, y));
  if (resized) SendToWindow(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  return TRUE;
}

// Nonzero when the window was shown before the call. The procedure may
// destroy the window when it hears of the change, so the place is looked up
// again after.
BOOL WINAPI ShowWindow(HWND window, int command) {
  WindowPlace* place = FindWindowPlace(window);
  if (place == nullptr) return FALSE;
  const bool wasShown = place->shown;
  const bool show = command != SW_HIDE;  // every other command shows
  if (show == wasShown) return wasShown ? TRUE : FALSE;
  SendToWindow(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  place = FindWindowPlace(window);
  if (place == nullptr) return wasShown ? TRUE : FALSE;
  place->shown = show;
  ShowLayerWindow(window, show);
  return wasShown ? TRUE : FALSE;
}
