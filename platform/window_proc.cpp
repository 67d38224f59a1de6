#include "platform/window_proc.h"

#include "platform/gl_state.h"

// Messages not answered here get the default handling and its result. Key
// and activation messages are swallowed: the keys are polled instead.
LRESULT CALLBACK RenderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      return 0;
    case WM_SYSCOMMAND:
      // Keeps the screen saver and the display's power saving away. The whole
      // wParam is compared, its low four bits included.
      if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
      break;
    case WM_CLOSE:
      // Only the quit keys end the program; the loop never looks for WM_QUIT.
      PostQuitMessage(0);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      return 0;
    case WM_SIZE:
      ResizeViewport(LOWORD(lParam), HIWORD(lParam));
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
