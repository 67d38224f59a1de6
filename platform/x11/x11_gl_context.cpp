// Pixel formats set on windows, GLX contexts standing for WGL's rendering
// contexts, and the buffer swap.
#include "platform/x11/x11_pixel_format.h"

#include "platform/x11/x11_display.h"
#include "platform/x11/x11_window.h"

// The program makes one context for each window it opens and deletes it
// before the window, so there is never more than one.
struct ContextRecord {
  GLXContext context;
  int pixelFormat;  // a context can only be made current on a window of this format
};

static ContextRecord TheContext;
static HGLRC CurrentContext = nullptr;

static ContextRecord* FindContextRecord(HGLRC renderContext) {
  return IsTheContext(renderContext) ? &TheContext : nullptr;
}

int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* descriptor) {
  if (FindWindowRecordByDeviceContext(deviceContext) == nullptr || descriptor == nullptr) return 0;
  return ClosestPixelFormat(*descriptor);
}

// A window's pixel format is set once. An X window's visual is fixed when it
// is made, so a window that was made with another visual than the format's
// is made anew with the format's, keeping its handle. Windows usually get
// their format before they are shown, so nobody sees the exchange.
BOOL WINAPI SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR*) {
  WindowRecord* window = FindWindowRecordByDeviceContext(deviceContext);
  if (window == nullptr) return FALSE;
  if (window->pixelFormat != 0) return window->pixelFormat == format ? TRUE : FALSE;
  const VisualID visual = PixelFormatVisual(format);
  if (visual == 0 || !RecreateXWindow(*window, visual)) return FALSE;
  window->pixelFormat = format;
  return TRUE;
}

HGLRC WINAPI wglCreateContext(HDC deviceContext) {
  const WindowRecord* window = FindWindowRecordByDeviceContext(deviceContext);
  if (window == nullptr || window->pixelFormat == 0) return nullptr;
  const GLXFBConfig config = PixelFormatConfig(window->pixelFormat);
  if (HasContext() || config == nullptr) return nullptr;
  const unsigned long mark = X11RequestMark();
  const GLXContext context = glXCreateNewContext(X11.display, config, GLX_RGBA_TYPE, nullptr, True);
  if (!X11SucceededSince(mark) || context == nullptr) {
    if (context != nullptr) glXDestroyContext(X11.display, context);
    return nullptr;
  }
  TheContext = {context, window->pixelFormat};
  return OpenContextHandle();
}

// With no context, whatever is current stops being current, and the device
// context does not matter.
BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC renderContext) {
  if (X11.display == nullptr) return FALSE;
  if (renderContext == nullptr) {
    if (CurrentContext != nullptr && !glXMakeCurrent(X11.display, None, nullptr)) return FALSE;
    CurrentContext = nullptr;
    return TRUE;
  }
  const ContextRecord* context = FindContextRecord(renderContext);
  const WindowRecord* window = FindWindowRecordByDeviceContext(deviceContext);
  if (context == nullptr || window == nullptr || window->pixelFormat != context->pixelFormat) return FALSE;
  if (!glXMakeCurrent(X11.display, window->xWindow, context->context)) return FALSE;
  CurrentContext = renderContext;
  return TRUE;
}

// A context that is current stops being current first, as on Windows.
BOOL WINAPI wglDeleteContext(HGLRC renderContext) {
  ContextRecord* record = FindContextRecord(renderContext);
  if (record == nullptr) return FALSE;
  if (CurrentContext == renderContext) {
    glXMakeCurrent(X11.display, None, nullptr);
    CurrentContext = nullptr;
  }
  glXDestroyContext(X11.display, record->context);
  XFlush(X11.display);
  *record = {};
  CloseContextHandle();
  return TRUE;
}

BOOL WINAPI SwapBuffers(HDC deviceContext) {
  const WindowRecord* window = FindWindowRecordByDeviceContext(deviceContext);
  if (window == nullptr || window->pixelFormat == 0) return FALSE;
  glXSwapBuffers(X11.display, window->xWindow);
  return TRUE;
}
