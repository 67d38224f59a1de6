// The message calls that need no window system: the quit message, and
// handing a message to its window's procedure. Each layer's PeekMessageA
// takes the quit message once its own queue is empty.
#include "platform/shared/shared_layer.h"

static bool QuitPosted = false;
static int QuitCode = 0;

bool TakeQuitMessage(int* exitCode) {
  if (!QuitPosted) return false;
  *exitCode = QuitCode;
  QuitPosted = false;
  return true;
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
