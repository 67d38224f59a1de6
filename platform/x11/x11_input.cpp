// The state of keys, buttons and pointer, whichever window has the focus;
// and the screen size, the primary monitor's.
//
// Asking the server at every call cost a round trip each, thirteen a frame,
// and allocations for every reply. So the layer keeps the state itself and
// brings it up to date once a frame, in PeekMessageA, where the frame loop
// already takes in the server's events. The X Input extension reports every
// key, every button and every movement of the pointer to a client that asks
// on the root window, whichever window they reach: keys then cost nothing,
// and the pointer (whose position the events do not give) is asked for only
// after it moved or a button changed. Keys, buttons and a moved pointer read
// here are at most one frame old, as fresh as a frame loop that polls once a
// frame can tell.
//
// A program that warps the pointer makes no raw event, and the root hears of
// the warp's motion only where no window under the pointer asks for motion
// itself. So GetCursorPos asks for the pointer again once what it holds is
// 100 ms old, whatever the events said: a pointer at rest costs one round
// trip a tenth of a second.
#include "platform/x11/x11_input.h"

#include <X11/extensions/XInput2.h>

#include <chrono>

#include "platform/win32_subset.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_keyboard_layout.h"
#include "platform/x11/x11_keys.h"
#include "platform/x11/x11_monitors.h"

constexpr SHORT kKeyDown = -0x8000;  // bit 15 of the result, while the key is down
constexpr std::chrono::milliseconds kPointerMaxAge(100);

struct InputState {
  bool started;
  bool eventsReport;  // the extension's events arrive; else the server is asked every frame
  bool layoutKnown;   // letters follow XKB's active group; else the key map's first symbols
  int extensionOpcode;
  bool pointerStale;     // moved, or a button changed, since it was last asked for
  bool pointerOnScreen;  // false while the pointer is on another screen of the display
  std::chrono::steady_clock::time_point pointerReadAt;
  int pointerX;
  int pointerY;
  unsigned int buttons;
  char keys[32];  // one bit per key code, as XQueryKeymap gives them
  // Each virtual key's key code, looked up when first asked for: Xlib finds
  // it by going through the whole keyboard mapping. 0 until then.
  KeyCode codes[256];
  bool codeLookedUp[256];
};

static InputState Input = {};

// Raw events come from every device, whichever window they reach and
// whoever has grabbed them; the extension gives them so from version 2.1.
static bool SelectRawEvents() {
  int event = 0;
  int error = 0;
  if (!XQueryExtension(X11.display, "XInputExtension", &Input.extensionOpcode, &event, &error)) return false;
  int major = 2;
  int minor = 1;
  if (XIQueryVersion(X11.display, &major, &minor) != Success || (major == 2 && minor < 1)) return false;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawKeyRelease);
  XISetMask(bits, XI_RawButtonPress);
  XISetMask(bits, XI_RawButtonRelease);
  XISetMask(bits, XI_RawMotion);
  XIEventMask mask = {XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  return XISelectEvents(X11.display, X11.root, &mask, 1) == Success;
}

// The keys already down when the tracking starts come from the key map. A
// pointer moved by a program (warped) makes no raw event; over the root and
// any window that does not ask for motion itself, its motion events say so.
static void StartInputTracking() {
  Input.started = true;
  Input.pointerStale = true;
  if (X11.display == nullptr) return;
  Input.eventsReport = SelectRawEvents();
  if (Input.eventsReport) XSelectInput(X11.display, X11.root, PointerMotionMask);
  Input.layoutKnown = StartKeyboardLayout();
  XQueryKeymap(X11.display, Input.keys);
}

bool TakeInInputEvent(XEvent& event) {
  if (event.type == MotionNotify && event.xmotion.window == X11.root) {
    Input.pointerStale = true;
    return true;
  }
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    for (bool& lookedUp : Input.codeLookedUp) lookedUp = false;
    if (event.xmapping.request == MappingKeyboard) ReloadKeyboardLayout();
    return true;
  }
  if (TakeInKeyboardLayoutEvent(event)) return true;
  if (event.type != GenericEvent || event.xcookie.extension != Input.extensionOpcode || !Input.eventsReport) {
    return false;
  }
  const int kind = event.xcookie.evtype;
  if (kind == XI_RawKeyPress || kind == XI_RawKeyRelease) {
    if (XGetEventData(X11.display, &event.xcookie)) {
      const int code = static_cast<const XIRawEvent*>(event.xcookie.data)->detail;
      if (code > 0 && code < 256) {
        const char bit = static_cast<char>(1 << (code % 8));
        Input.keys[code / 8] =
            static_cast<char>(kind == XI_RawKeyPress ? Input.keys[code / 8] | bit : Input.keys[code / 8] & ~bit);
      }
      XFreeEventData(X11.display, &event.xcookie);
    }
  } else {
    Input.pointerStale = true;  // a button or a movement
  }
  return true;
}

// The age counts from before the request: the server reads the pointer at
// some moment before it answers.
static void ReadPointer() {
  Window root = None;
  Window child = None;
  int windowX = 0;
  int windowY = 0;
  Input.pointerReadAt = std::chrono::steady_clock::now();
  Input.pointerOnScreen = XQueryPointer(X11.display, X11.root, &root, &child, &Input.pointerX, &Input.pointerY,
                                        &windowX, &windowY, &Input.buttons) != False;
  Input.pointerStale = !Input.eventsReport;
}

void RefreshInputState() {
  if (!Input.started) StartInputTracking();
  if (X11.display == nullptr) return;
  if (!Input.eventsReport) XQueryKeymap(X11.display, Input.keys);
  if (Input.pointerStale) ReadPointer();
}

// Before the first frame's PeekMessageA there is no state yet to read.
static void EnsureInputState() {
  if (!Input.started) RefreshInputState();
}

// The first mouse button is Windows' left one and the third its right one.
SHORT WINAPI GetAsyncKeyState(int virtualKey) {
  if (X11.display == nullptr) return 0;
  EnsureInputState();
  if (virtualKey == VK_LBUTTON) return (Input.buttons & Button1Mask) != 0 ? kKeyDown : 0;
  if (virtualKey == VK_RBUTTON) return (Input.buttons & Button3Mask) != 0 ? kKeyDown : 0;
  if (virtualKey < 0 || virtualKey > 255) return 0;
  if (Input.layoutKnown && virtualKey >= 'A' && virtualKey <= 'Z') {
    Input.codes[virtualKey] = LetterKeyCode(virtualKey);
  } else if (!Input.codeLookedUp[virtualKey]) {
    const KeySym symbol = KeySymOfVirtualKey(virtualKey);
    Input.codes[virtualKey] = symbol != NoSymbol ? XKeysymToKeycode(X11.display, symbol) : 0;
    Input.codeLookedUp[virtualKey] = true;
  }
  const KeyCode code = Input.codes[virtualKey];
  return code != 0 && (Input.keys[code / 8] & (1 << (code % 8))) != 0 ? kKeyDown : 0;
}

BOOL WINAPI GetCursorPos(POINT* point) {
  if (point == nullptr || X11.display == nullptr) return FALSE;
  EnsureInputState();
  if (std::chrono::steady_clock::now() - Input.pointerReadAt >= kPointerMaxAge) ReadPointer();
  if (!Input.pointerOnScreen) return FALSE;
  *point = {ProgramX(Input.pointerX), ProgramY(Input.pointerY)};
  return TRUE;
}

int WINAPI GetSystemMetrics(int index) {
  if (X11.display == nullptr) return 0;
  if (index == SM_CXSCREEN) return PrimaryMonitor.width;
  if (index == SM_CYSCREEN) return PrimaryMonitor.height;
  return 0;
}
