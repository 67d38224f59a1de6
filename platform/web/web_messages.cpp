// The message queue. The page's events reach the program as key and pointer
// state, never as messages, so the queue holds only the quit message that
// PostQuitMessage asks for; messages the system sends go straight to the
// window's procedure.
#include "platform/web/web_window.h"

static bool QuitPosted = false;
static int QuitCode = 0;

// A second PostQuitMessage before the quit message is taken adds no second
// one, as on Windows.
BOOL WINAPI PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
  if (message == nullptr || !QuitPosted || window != nullptr) return FALSE;
  const bool inRange = (filterMin == 0 && filterMax == 0) || (filterMin <= WM_QUIT && WM_QUIT <= filterMax);
  if (!inRange) return FALSE;
  *message = {nullptr, WM_QUIT, static_cast<WPARAM>(QuitCode), 0, 0, {0, 0}};
  if ((removeMessage & PM_REMOVE) != 0) QuitPosted = false;
  return TRUE;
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
