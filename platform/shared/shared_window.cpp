// The window's handles and procedure, the same in both layers: sending it a
// message, the messages of its making and destroying, and its own device
// context.
#include "platform/shared/shared_layer.h"

// What the layer has given out for its one window. (The program's own
// WindowHandles, its set of held handles, is linked into the same executable.)
struct IssuedWindowHandles {
  bool inUse;
  uintptr_t handle;
  uintptr_t deviceContextHandle;
  WNDPROC procedure;
};

constexpr LRESULT kCreationRefused = -1;

static IssuedWindowHandles TheHandles;
static uintptr_t NextHandle = 0x1000;

HWND OpenWindowHandles(WNDPROC procedure) {
  TheHandles.inUse = true;
  TheHandles.handle = NextHandle++;
  TheHandles.deviceContextHandle = NextHandle++;
  TheHandles.procedure = procedure;
  return TheWindowHandle();
}

void CloseWindowHandles() { TheHandles = {}; }

bool HasWindow() { return TheHandles.inUse; }

HWND TheWindowHandle() { return reinterpret_cast<HWND>(TheHandles.handle); }

bool IsTheWindow(HWND window) {
  const uintptr_t handle = reinterpret_cast<uintptr_t>(window);
  return TheHandles.inUse && handle != 0 && TheHandles.handle == handle;
}

bool IsTheDeviceContext(HDC deviceContext) {
  const uintptr_t handle = reinterpret_cast<uintptr_t>(deviceContext);
  return TheHandles.inUse && handle != 0 && TheHandles.deviceContextHandle == handle;
}

LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsTheWindow(window)) return 0;
  // The procedure may destroy the window; nothing of it is touched after.
  const WNDPROC procedure = TheHandles.procedure;
  return procedure(window, message, wParam, lParam);
}

HWND SendCreationMessages(HWND window, int x, int y, int width, int height) {
  if (SendToWindow(window, WM_CREATE, 0, 0) == kCreationRefused) {
    DestroyWindow(window);
    return nullptr;
  }
  SendToWindow(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  SendToWindow(window, WM_MOVE, 0, MAKELPARAM(x, y));
  return IsTheWindow(window) ? window : nullptr;
}

// The procedure may destroy the window itself when it hears WM_DESTROY;
// then there is nothing left to drop.
BOOL WINAPI DestroyWindow(HWND window) {
  if (!IsTheWindow(window)) return FALSE;
  SendToWindow(window, WM_DESTROY, 0, 0);
  if (!IsTheWindow(window)) return TRUE;
  DropLayerWindow(window);
  CloseWindowHandles();
  return TRUE;
}

// Every window has its own device context (class style CS_OWNDC), which
// lives as long as the window; releasing it changes nothing.
HDC WINAPI GetDC(HWND window) {
  return IsTheWindow(window) ? reinterpret_cast<HDC>(TheHandles.deviceContextHandle) : nullptr;
}

int WINAPI ReleaseDC(HWND window, HDC deviceContext) {
  if (!IsTheDeviceContext(deviceContext)) return 0;
  return window == nullptr || window == TheWindowHandle() ? 1 : 0;
}
