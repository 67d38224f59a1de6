// The message queue. The page's events reach the program as key and pointer
// state, never as messages, so the queue holds only the quit message that
// PostQuitMessage asks for; messages the system sends go straight to the
// window's procedure.
#include "platform/web/web_window.h"

// The program asks for any message of any window and always removes it, so
// no filter is looked at.
BOOL WINAPI PeekMessageA(MSG* message, HWND, UINT, UINT, UINT) {
  int exitCode = 0;
  if (message == nullptr || !TakeQuitMessage(&exitCode)) return FALSE;
  *message = {nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {0, 0}};
  return TRUE;
}
