#include "tests/window/harness/x_input.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

bool HasTestExtension(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  return XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) != 0;
}

void MoveCursor(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XSync(display, False);
}

void WarpCursor(Display* display, int x, int y) {
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
  XSync(display, False);
}

static void SendKey(Display* display, KeySym key, Bool down) {
  const KeyCode code = XKeysymToKeycode(display, key);
  if (code == 0) return;
  XTestFakeKeyEvent(display, code, down, CurrentTime);
  XSync(display, False);
}

void PressKey(Display* display, KeySym key) { SendKey(display, key, True); }
void ReleaseKey(Display* display, KeySym key) { SendKey(display, key, False); }

void PressButton(Display* display, unsigned int button) {
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XSync(display, False);
}

void ReleaseButton(Display* display, unsigned int button) {
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XSync(display, False);
}

void ReleaseEverything(Display* display) {
  for (KeySym key : {XK_Escape, XK_F1, XK_F2, XK_F3, XK_F4, XK_F5, XK_m}) ReleaseKey(display, key);
  for (unsigned int button : {1u, 3u}) ReleaseButton(display, button);
}

bool ReadCursorPosition(Display* display, int& x, int& y) {
  Window root = 0;
  Window child = 0;
  int windowX = 0;
  int windowY = 0;
  unsigned int mask = 0;
  return XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask) != 0;
}

std::string KeyName(KeySym key) {
  const char* name = XKeysymToString(key);
  return name != nullptr ? name : "?";
}

bool CursorIsShown(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  if (!XFixesQueryExtension(display, &eventBase, &errorBase)) return false;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) return false;
  bool shown = false;
  const size_t pixels = static_cast<size_t>(image->width) * image->height;
  for (size_t i = 0; i < pixels && !shown; ++i) shown = (image->pixels[i] >> 24) != 0;  // alpha, in ARGB
  XFree(image);
  return shown;
}
