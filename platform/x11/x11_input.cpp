// The global state of keys, buttons and pointer, read from the server at the
// moment of the call, whichever window has the focus; and the screen size.
#include <X11/Xlib.h>

#include "platform/win32_subset.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_keys.h"

constexpr SHORT kKeyDown = -0x8000;  // bit 15 of the result, while the key is down
constexpr int kVkMButton = 0x04;

static bool ReadPointer(int& x, int& y, unsigned int& buttons) {
  if (X11.display == nullptr) return false;
  Window root = None;
  Window child = None;
  int windowX = 0;
  int windowY = 0;
  // False only while the pointer is on another screen of the display.
  return XQueryPointer(X11.display, X11.root, &root, &child, &x, &y, &windowX, &windowY, &buttons) != False;
}

static bool IsKeySymDown(const char keys[32], KeySym symbol) {
  if (symbol == NoSymbol) return false;
  const KeyCode code = XKeysymToKeycode(X11.display, symbol);
  return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}

// The first mouse button is Windows' left one and the third its right one.
SHORT WINAPI GetAsyncKeyState(int virtualKey) {
  if (X11.display == nullptr) return 0;
  unsigned int buttonMask = 0;
  if (virtualKey == VK_LBUTTON) buttonMask = Button1Mask;
  if (virtualKey == VK_RBUTTON) buttonMask = Button3Mask;
  if (virtualKey == kVkMButton) buttonMask = Button2Mask;
  if (buttonMask != 0) {
    int x = 0;
    int y = 0;
    unsigned int buttons = 0;
    ReadPointer(x, y, buttons);
    return (buttons & buttonMask) != 0 ? kKeyDown : 0;
  }
  const KeySymPair symbols = KeySymsOfVirtualKey(virtualKey);
  if (symbols.first == NoSymbol) return 0;
  char keys[32] = {};
  XQueryKeymap(X11.display, keys);
  return IsKeySymDown(keys, symbols.first) || IsKeySymDown(keys, symbols.second) ? kKeyDown : 0;
}

BOOL WINAPI GetCursorPos(POINT* point) {
  int x = 0;
  int y = 0;
  unsigned int buttons = 0;
  if (point == nullptr || !ReadPointer(x, y, buttons)) return FALSE;
  *point = {x, y};
  return TRUE;
}

int WINAPI GetSystemMetrics(int index) {
  if (X11.display == nullptr) return 0;
  if (index == SM_CXSCREEN) return DisplayWidth(X11.display, X11.screen);
  if (index == SM_CYSCREEN) return DisplayHeight(X11.display, X11.screen);
  return 0;
}
