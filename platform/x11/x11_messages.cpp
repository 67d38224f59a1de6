// The message queue: X events for the program's windows become Windows
// messages here, and PeekMessageA hands them out one at a time without ever
// waiting, then the quit message PostQuitMessage asked for.
#include "platform/x11/x11_messages.h"

#include <X11/Xlib.h>

#include <chrono>

#include "platform/x11/x11_display.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_keys.h"
#include "platform/x11/x11_window.h"

// Windows refuses to post beyond 10,000 messages; a frame loop that takes
// one per frame never comes near this.
constexpr int kQueueCapacity = 1024;

static MSG Queue[kQueueCapacity];
static int QueueStart = 0;
static int QueueLength = 0;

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

// The window procedure takes key messages and does nothing with them, so
// they carry only the key's code.
static void TranslateKeyEvent(HWND window, XKeyEvent& key, UINT message) {
  const int virtualKey = VirtualKeyOfKeySym(XLookupKeysym(&key, 0));
  if (virtualKey != 0) PostToQueue(window, message, static_cast<WPARAM>(virtualKey), 0);
}

// GetWindowRect reads the rectangle from the record, so a move reported by
// the server (a window manager placing the window) is taken in here. The
// event's own position may be relative to a window manager's frame, or a
// manager's report of a move it did not make; the server's answer is where
// the window is now.
// Focus that moves within the window, or to the pointer's window, does not
// change which window is active.
static bool ChangesActivation(const XFocusChangeEvent& focus) {
  return focus.detail != NotifyInferior && focus.detail != NotifyPointer && focus.mode != NotifyGrab &&
         focus.mode != NotifyUngrab;
}

static void TranslateEvent(XEvent& event) {
  if (TakeInInputEvent(event)) return;
  WindowRecord* record = FindWindowRecordByXWindow(event.xany.window);
  if (record == nullptr) return;  // a window that is gone, or not one of ours
  const HWND window = TheWindowHandle();
  switch (event.type) {
    case ConfigureNotify:
      TakeInServerPosition(*record);
      if (event.xconfigure.width != record->place.width || event.xconfigure.height != record->place.height) {
        record->place.width = event.xconfigure.width;
        record->place.height = event.xconfigure.height;
        PostToQueue(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(record->place.width, record->place.height));
      }
      break;
    case ClientMessage:
      if (event.xclient.message_type == X11.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == X11.wmDeleteWindow) {
        PostToQueue(window, WM_CLOSE, 0, 0);
      }
      break;
    case KeyPress:
      TranslateKeyEvent(window, event.xkey, WM_KEYDOWN);
      break;
    case KeyRelease:
      TranslateKeyEvent(window, event.xkey, WM_KEYUP);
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

// Takes in every event the server has sent so far, without waiting for more,
// and with them the state of keys, buttons and pointer, once a frame.
static void TakeInXEvents() {
  if (X11.display == nullptr) return;
  while (XPending(X11.display) > 0) {
    XEvent event;
    XNextEvent(X11.display, &event);
    TranslateEvent(event);
  }
  RefreshInputState();
}

// The program asks for any message of any window and always removes it, so
// no filter is looked at. The quit message comes only once the queue holds
// nothing else, as on Windows.
BOOL WINAPI PeekMessageA(MSG* message, HWND, UINT, UINT, UINT) {
  if (message == nullptr) return FALSE;
  TakeInXEvents();
  if (QueueLength > 0) {
    *message = QueuedAt(0);
    QueueStart = (QueueStart + 1) % kQueueCapacity;
    --QueueLength;
    return TRUE;
  }
  int exitCode = 0;
  if (!TakeQuitMessage(&exitCode)) return FALSE;
  *message = {nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, MessageTime(), {0, 0}};
  return TRUE;
}
