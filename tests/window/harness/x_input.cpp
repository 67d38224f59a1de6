/*
 * Makes keyboard and pointer input on the X server, looks up and rearranges keys, and reads back
 * where the cursor is and whether it shows. The functions that change something finish with XSync,
 * so the server has handled the request when they return, though the program under test may not
 * yet have read its events. Symbols are turned into key codes at the moment of the call, while the
 * functions that take a code bypass the layout.
 */
#include "tests/window/harness/x_input.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <cstring>

bool HasTestExtension(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  return XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) != 0;
}

void MoveCursor(Display* display, int x, int y) {
  // The last argument is a delay in milliseconds, and CurrentTime is 0, so the event is made at
  // once.
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XSync(display, False);
}

void WarpCursor(Display* display, int x, int y) {
  // With no source window the move is unconditional, and the root as destination makes x and y
  // absolute.
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
  XSync(display, False);
}

static void SendKeyCode(Display* display, KeyCode code, Bool down) {
  // XKeysymToKeycode gives 0 for a symbol that no key has. Nothing is sent then, and the caller is
  // not told.
  if (code == 0) return;
  XTestFakeKeyEvent(display, code, down, CurrentTime);
  XSync(display, False);
}

// Press and release each look the symbol up anew. Where the mapping may change while a key is
// held, use the key code functions so that both reach the same key.
void PressKey(Display* display, KeySym key) { SendKeyCode(display, XKeysymToKeycode(display, key), True); }
void ReleaseKey(Display* display, KeySym key) { SendKeyCode(display, XKeysymToKeycode(display, key), False); }
void PressKeyCode(Display* display, KeyCode code) { SendKeyCode(display, code, True); }
void ReleaseKeyCode(Display* display, KeyCode code) { SendKeyCode(display, code, False); }

KeyCode KeyCodeNamed(Display* display, const char* name) {
  // Asking for no map components still yields a description with the range of key codes, which
  // XkbGetNames then fills with names.
  XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
  if (keyboard == nullptr) return 0;
  if (XkbGetNames(display, XkbKeyNamesMask, keyboard) != Success) {
    XkbFreeKeyboard(keyboard, 0, True);
    return 0;
  }
  KeyCode found = 0;
  if (keyboard->names != nullptr && keyboard->names->keys != nullptr) {
    for (int code = keyboard->min_key_code; code <= keyboard->max_key_code && found == 0; ++code) {
      // XKB names have four characters and no terminator when full, as "AB07" is, so the
      // comparison must be bounded.
      if (std::strncmp(keyboard->names->keys[code].name, name, XkbKeyNameLength) == 0) {
        found = static_cast<KeyCode>(code);
      }
    }
  }
  XkbFreeKeyboard(keyboard, 0, True);
  return found;
}

void LockKeyboardGroup(Display* display, int group) {
  XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned int>(group));
  XSync(display, False);
}

// Works on a copy of the whole mapping: finds the lowest code without symbols, edits its row and
// the old key's row, and sends back those two. The old key loses all its symbols, not only the one
// asked for. Without a free code nothing is changed.
KeyCode MoveKeySymToSpareKey(Display* display, KeySym key) {
  const KeyCode old = XKeysymToKeycode(display, key);
  if (old == 0) return 0;
  int lowest = 0;
  int highest = 0;
  XDisplayKeycodes(display, &lowest, &highest);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(lowest), highest - lowest + 1, &perCode);
  if (map == nullptr) return 0;
  KeyCode spare = 0;
  for (int code = lowest; code <= highest && spare == 0; ++code) {
    // Rows are perCode symbols long and start at the lowest code: with lowest 8 and perCode 7,
    // code 10 starts at item 14.
    const KeySym* symbols = map + (code - lowest) * perCode;
    bool none = true;
    for (int i = 0; i < perCode; ++i) none = none && symbols[i] == NoSymbol;
    if (none) spare = static_cast<KeyCode>(code);
  }
  if (spare != 0) {
    KeySym* given = map + (spare - lowest) * perCode;
    given[0] = key;
    KeySym* taken = map + (old - lowest) * perCode;
    for (int i = 0; i < perCode; ++i) taken[i] = NoSymbol;
    // Given before it is taken, so that the symbol is on some key between the two requests.
    XChangeKeyboardMapping(display, spare, perCode, given, 1);
    XChangeKeyboardMapping(display, old, perCode, taken, 1);
    XSync(display, False);
  }
  XFree(map);
  return spare;
}

void PressButton(Display* display, unsigned int button) {
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XSync(display, False);
}

void ReleaseButton(Display* display, unsigned int button) {
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XSync(display, False);
}

void ReleaseEverything(Display* display) {
  // Goes through the list whether or not anything is held; a symbol missing from the layout is
  // skipped by SendKeyCode.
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
  // The string belongs to Xlib and must not be freed; it is null for a symbol without a name.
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
  // One pixel is enough: 0x80000000 gives 0x80 and counts as shown, 0x00ffffff gives 0 and does
  // not.
  for (size_t i = 0; i < pixels && !shown; ++i) shown = (image->pixels[i] >> 24) != 0;  // alpha, in ARGB
  XFree(image);
  return shown;
}
