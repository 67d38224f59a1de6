/*
 * Opens a popup window with a current OpenGL context and tears it down again. Opening is a chain
 * in which each step needs the ones before: class, window, device context, pixel format, rendering
 * context, then GL state. The handles gathered on the way sit in one shared record; closing reads
 * it, releases in reverse order and skips null handles, so a half-finished opening can use the
 * same path. Failures are shown in message boxes.
 */
#include "platform/render_window.h"

#include "platform/gl_state.h"
#include "platform/pixel_format_request.h"
#include "platform/window_proc.h"

WindowHandleSet WindowHandles = {nullptr, nullptr, nullptr, nullptr};
PIXELFORMATDESCRIPTOR PixelFormatRequest = {};

constexpr char kWindowClassName[] = "OpenGL";
constexpr DWORD kWindowExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
constexpr DWORD kWindowStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

static void ShowOpeningError(const char* text) { MessageBoxA(nullptr, text, "ERROR", MB_OK | MB_ICONWARNING); }

static void ShowClosingError(const char* text) {
  MessageBoxA(nullptr, text, "SHUTDOWN ERROR", MB_OK | MB_ICONINFORMATION);
}

// The tear-down comes before the box, so its own boxes are shown first.
static bool FailOpening(const char* text) {
  CloseRenderWindow();
  ShowOpeningError(text);
  return false;
}

static bool RegisterWindowClass() {
  WNDCLASSA windowClass = {};
  // The window keeps one device context of its own for its whole life, so the pixel format and
  // rendering context stay tied to it.
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = RenderWindowProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = WindowHandles.instance;
  windowClass.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = nullptr;
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = kWindowClassName;
  return RegisterClassA(&windowClass) != 0;
}

// The window procedure already runs inside CreateWindowExA: its size message
// finds no current context yet, so the viewport is set here once there is one.
bool OpenRenderWindow(const char* title, int32_t width, int32_t height, int32_t x, int32_t y, uint8_t colourBits) {
  RECT outer = {0, 0, width, height};
  WindowHandles.instance = GetModuleHandleA(nullptr);
  // No window or context exists yet, so a failure here is reported directly, without the
  // tear-down.
  if (!RegisterWindowClass()) {
    ShowOpeningError("Failed To Register The Window Class.");
    return false;
  }
  // The outer size is worked out for the popup style alone.
  AdjustWindowRectEx(&outer, WS_POPUP, FALSE, kWindowExStyle);
  WindowHandles.window =
      CreateWindowExA(kWindowExStyle, kWindowClassName, title, kWindowStyle, x, y, outer.right - outer.left,
                      outer.bottom - outer.top, nullptr, nullptr, WindowHandles.instance, nullptr);
  if (WindowHandles.window == nullptr) return FailOpening("Window Creation Error.");

  // Only an unfilled request is built here: once nSize is set, a later opening reuses the request
  // and its colourBits has no effect.
  if (PixelFormatRequest.nSize == 0) PixelFormatRequest = ProgramPixelFormatRequest(colourBits);

  WindowHandles.deviceContext = GetDC(WindowHandles.window);
  if (WindowHandles.deviceContext == nullptr) return FailOpening("Can't Create A GL Device Context.");
  const int format = ChoosePixelFormat(WindowHandles.deviceContext, &PixelFormatRequest);
  if (format == 0) return FailOpening("Can't Find A Suitable PixelFormat.");
  // A window's pixel format can be set only once, and must be in place before the rendering
  // context is created.
  if (!SetPixelFormat(WindowHandles.deviceContext, format, &PixelFormatRequest)) {
    return FailOpening("Can't Set The PixelFormat.");
  }
  WindowHandles.renderContext = wglCreateContext(WindowHandles.deviceContext);
  if (WindowHandles.renderContext == nullptr) return FailOpening("Can't Create A GL Rendering Context.");
  if (!wglMakeCurrent(WindowHandles.deviceContext, WindowHandles.renderContext)) {
    return FailOpening("Can't Activate The GL Rendering Context.");
  }

  ShowWindow(WindowHandles.window, SW_SHOW);
  SetForegroundWindow(WindowHandles.window);
  SetFocus(WindowHandles.window);
  ResizeViewport(width, height);
  InitGLState();
  return true;
}

// A failed unregistering forgets the instance; the next opening asks for it
// again.
void CloseRenderWindow() {
  // The context is released from the thread before it is deleted, and the device context goes back
  // while its window still exists. Each handle is cleared even when its release fails, so a later
  // call doesn't try it again.
  if (WindowHandles.renderContext != nullptr) {
    if (!wglMakeCurrent(nullptr, nullptr)) ShowClosingError("Release Of DC And RC Failed.");
    if (!wglDeleteContext(WindowHandles.renderContext)) ShowClosingError("Release Rendering Context Failed.");
    WindowHandles.renderContext = nullptr;
  }
  if (WindowHandles.deviceContext != nullptr) {
    if (!ReleaseDC(WindowHandles.window, WindowHandles.deviceContext)) {
      ShowClosingError("Release Device Context Failed.");
    }
    WindowHandles.deviceContext = nullptr;
  }
  if (WindowHandles.window != nullptr) {
    if (!DestroyWindow(WindowHandles.window)) ShowClosingError("Could Not Release hWnd.");
    WindowHandles.window = nullptr;
  }
  // Windows refuses to unregister a class while a window of it exists, so this comes last.
  if (!UnregisterClassA(kWindowClassName, WindowHandles.instance)) {
    ShowClosingError("Could Not Unregister Class.");
    WindowHandles.instance = nullptr;
  }
}
