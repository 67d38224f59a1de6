// The message queue: X events for the program's windows become Windows
// messages here, PostQuitMessage adds the quit message, and PeekMessageA
// hands them out one at a time without ever waiting.
#include "platform/x11/x11_messages.h"

#include <X11/Xlib.h>

#include <chrono>

#include "platform/x11/x11_display.h"
#include "platform/x11/x11_keys.h"
#include "platform/x11/x11_window.h"

// Windows refuses to post beyond 10,000 messages; a frame loop that takes
// one per frame never comes near this.
constexpr int kQueueCapacity = 1024;
// Key messages carry a repeat count of 1 and the scan code in bits 16..23;
// bit 30 says the key was down before, bit 31 that it is being released.
constexpr LPARAM kOneRepeat = 1;
constexpr LPARAM kWasDown = LPARAM{1} << 30;
constexpr LPARAM kReleasing = LPARAM{1} << 31;
// X numbers keys from 8; the PC scan code is the key code less 8.
constexpr unsigned int kFirstKeyCode = 8;

static MSG Queue[kQueueCapacity];
static int QueueStart = 0;
static int QueueLength = 0;
static bool QuitPosted = false;
static int QuitCode = 0;
// Which keys are down, as the key events have told: a press of a key already
// down is a repeat. The display asks for repeats without releases between.
static bool KeyIsDown[256];

static DWORD MessageTime() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

static MSG& QueuedAt(int position) { return Queue[(QueueStart + position) % kQueueCapacity]; }

static bool PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (QueueLength == kQueueCapacity) return false;
  QueuedAt(QueueLength) = {window, message, wParam, lParam, MessageTime(), {0, 0}};
  ++QueueLength;
  return true;
}

static void RemoveQueuedAt(int position) {
  for (int i = position; i + 1 < QueueLength; ++i) QueuedAt(i) = QueuedAt(i + 1);
  --QueueLength;
}

void RemoveQueuedMessages(HWND window) {
  for (int i = 0; i < QueueLength;) {
    if (QueuedAt(i).hwnd == window) {
      RemoveQueuedAt(i);
    } else {
      ++i;
    }
  }
}

static void TranslateKeyEvent(HWND window, XKeyEvent& key, bool pressed) {
  const int virtualKey = VirtualKeyOfKeySym(XLookupKeysym(&key, 0));
  const unsigned int code = key.keycode & 0xFF;
  const bool wasDown = KeyIsDown[code];
  KeyIsDown[code] = pressed;
  if (virtualKey == 0) return;
  const LPARAM scanCode = static_cast<LPARAM>((code - kFirstKeyCode) & 0xFF) << 16;
  if (pressed) {
    PostToQueue(window, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), kOneRepeat | scanCode | (wasDown ? kWasDown : 0));
  } else {
    PostToQueue(window, WM_KEYUP, static_cast<WPARAM>(virtualKey), kOneRepeat | scanCode | kWasDown | kReleasing);
  }
}

// Focus that moves within the window, or to the pointer's window, does not
// change which window is active.
static bool ChangesActivation(const XFocusChangeEvent& focus) {
  return focus.detail != NotifyInferior && focus.detail != NotifyPointer && focus.mode != NotifyGrab &&
         focus.mode != NotifyUngrab;
}

static void TranslateEvent(XEvent& event) {
  WindowRecord* record = FindWindowRecordByXWindow(event.xany.window);
  if (record == nullptr) return;  // a window that is gone, or not one of ours
  const HWND window = reinterpret_cast<HWND>(record->handle);
  switch (event.type) {
    case ConfigureNotify:
      if (event.xconfigure.width != record->width || event.xconfigure.height != record->height) {
        record->width = event.xconfigure.width;
        record->height = event.xconfigure.height;
        PostToQueue(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(record->width, record->height));
      }
      break;
    case ClientMessage:
      if (event.xclient.message_type == X11.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == X11.wmDeleteWindow) {
        PostToQueue(window, WM_CLOSE, 0, 0);
      }
      break;
    case KeyPress:
      TranslateKeyEvent(window, event.xkey, true);
      break;
    case KeyRelease:
      TranslateKeyEvent(window, event.xkey, false);
      break;
    case FocusIn:
    case FocusOut:
      if (ChangesActivation(event.xfocus) && record->active != (event.type == FocusIn)) {
        record->active = event.type == FocusIn;
        PostToQueue(window, WM_ACTIVATE, record->active ? WA_ACTIVE : WA_INACTIVE, 0);
      }
      break;
    case MapNotify:
      record->mapped = true;
      break;
    case UnmapNotify:
      record->mapped = false;
      break;
  }
}

// Takes in every event the server has sent so far, without waiting for more.
static void TakeInXEvents() {
  if (X11.display == nullptr) return;
  while (XPending(X11.display) > 0) {
    XEvent event;
    XNextEvent(X11.display, &event);
    TranslateEvent(event);
  }
}

static bool Matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
  if (window != nullptr && message.hwnd != window) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return message.message >= filterMin && message.message <= filterMax;
}

// The quit message comes only once the queue holds nothing else for the
// caller, as on Windows, and a second PostQuitMessage before it is taken
// adds no second one.
BOOL WINAPI PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
  if (message == nullptr) return FALSE;
  TakeInXEvents();
  const bool remove = (removeMessage & PM_REMOVE) != 0;
  for (int i = 0; i < QueueLength; ++i) {
    if (!Matches(QueuedAt(i), window, filterMin, filterMax)) continue;
    *message = QueuedAt(i);
    if (remove) RemoveQueuedAt(i);
    return TRUE;
  }
  const MSG quit = {nullptr, WM_QUIT, static_cast<WPARAM>(QuitCode), 0, MessageTime(), {0, 0}};
  if (QuitPosted && window == nullptr && Matches(quit, nullptr, filterMin, filterMax)) {
    *message = quit;
    if (remove) QuitPosted = false;
    return TRUE;
  }
  return FALSE;
}

void WINAPI PostQuitMessage(int exitCode) {
  QuitPosted = true;
  QuitCode = exitCode;
}

// No character messages are made: the program reads no text. Nonzero for a
// key message, as on Windows.
BOOL WINAPI TranslateMessage(const MSG* message) {
  return message != nullptr && (message->message == WM_KEYDOWN || message->message == WM_KEYUP) ? TRUE : FALSE;
}

// A message for no window, the quit message among them, goes to no procedure.
LRESULT WINAPI DispatchMessageA(const MSG* message) {
  if (message == nullptr || message->hwnd == nullptr) return 0;
  return SendToWindow(message->hwnd, message->message, message->wParam, message->lParam);
}

// The default for a close request is to destroy the window; everything else
// the program may leave to the default needs nothing done here.
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
}
