// Sending a message to the window, and the window's own device context,
// over the lookups each layer provides.
#include "platform/stand_in/stand_in.h"

LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The procedure may destroy the window; nothing of it is touched after.
  const WNDPROC procedure = WindowProcedure(window);
  return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

// Every window has its own device context (class style CS_OWNDC), which
// lives as long as the window; releasing it changes nothing.
HDC WINAPI GetDC(HWND window) { return OwnDeviceContext(window); }

int WINAPI ReleaseDC(HWND window, HDC deviceContext) {
  const HWND owner = OwnerOfDeviceContext(deviceContext);
  if (owner == nullptr) return 0;
  return window == nullptr || window == owner ? 1 : 0;
}
