// Pixel formats, the rendering context and the buffer swap. A canvas has one
// WebGL context for its whole life, made when its pixel format is set; the
// rendering context takes it over, and releases it as soon as it is deleted,
// since browsers keep only a few contexts alive and a held scale key makes
// a new one in every frame. The program holds one context at a time.
#include <emscripten.h>

#include "platform/web/web_gl.h"
#include "platform/web/web_input.h"
#include "platform/web/web_window.h"

constexpr int kOnlyFormat = 1;

static GlContextRecord TheContext;
GlContextRecord* CurrentGl = nullptr;

// The descriptor's wishes in WebGL's terms. The colour buffer is always RGB
// of 8 bits each, whatever depth is asked for. A single-buffered format keeps
// what was drawn, as its front buffer would; a double-buffered one is shown
// and begun anew at every swap. A page the browser gives no WebGL is told so
// when the demo ends.
//
// The browser may take a context away (a GPU reset, too many contexts) and
// give it back, but only to a page that asks for that by preventing the
// loss's default. What was made in the lost one is gone with it, so the
// layer makes it again: the pixel rectangle's program and texture on the
// next draw, and the state the program set, at once.
EM_JS(bool, MakeCanvasContext, (bool alpha, bool depth, bool stencil, bool singleBuffered), {
  const canvas = Module.canvas;
  const gl = canvas.getContext('webgl', {
    alpha : alpha,
    depth : depth,
    stencil : stencil,
    antialias : false,
    preserveDrawingBuffer : singleBuffered,
    powerPreference : 'low-power'
  });
  if (gl == null) {
    Module.noWebGL = true;
    return false;
  }
  gl.kept = {};
  gl.keep = (key, method, ...values) => {
    gl.kept[key] = [ method, ...values ];
    gl[method](...values);
  };
  // The program's viewport is in window pixels, each screenPixel x
  // screenPixel pixels of the drawing buffer; it is set again when that
  // changes.
  gl.setWindowViewport = (x, y, width, height) => {
    const pixel = Module.screenPixel;
    gl.windowViewport = [ x, y, width, height ];
    gl.keep('viewport', 'viewport', x * pixel, y * pixel, width * pixel, height * pixel);
  };
  canvas.addEventListener('webglcontextlost', (event) => {
    if (!gl.released) event.preventDefault();
  });
  canvas.addEventListener('webglcontextrestored', () => {
    delete gl.pixelRectangle;
    for (const kept of Object.values(gl.kept)) gl[kept[0]](...kept.slice(1));
  });
  canvas.gl = gl;
  return true;
});

// A canvas's context is handed over once; afterwards the canvas has none
// left to give.
EM_JS(bool, TakeCanvasContext, (), {
  Module.context = Module.canvas.gl;
  Module.canvas.gl = null;
  return Module.context != null;
});

EM_JS(void, MakeContextCurrent, (bool current), { Module.gl = current ? Module.context : null; });

// A context released on purpose is not asked back.
EM_JS(void, ReleaseContext, (), {
  Module.context.released = true;
  const loser = Module.context.getExtension('WEBGL_lose_context');
  if (loser) loser.loseContext();
  Module.context = null;
  Module.gl = null;
});

// Waits for the browser's next display frame. The page is drawn only while
// the program is suspended here, so the frame loop is paced by the display.
// The count of frames shown, and when the first was, are there for whoever
// measures the page. The first takes the place of the loading line.
EM_ASYNC_JS(void, WaitForNextDisplayFrame, (), {
  Module.framesShown = (Module.framesShown || 0) + 1;
  if (Module.framesShown == 1) {
    Module.firstFrameShownAt = performance.now();
    const loading = document.getElementById('loading');
    if (loading) loading.remove();
  }
  await new Promise(requestAnimationFrame);
  Module.followRatioChange();
});

static GlContextRecord* FindContextRecord(HGLRC renderContext) {
  return IsTheContext(renderContext) ? &TheContext : nullptr;
}

// Every request is met by the one RGBA format a canvas offers.
int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* descriptor) {
  if (FindWindowRecordByDeviceContext(deviceContext) == nullptr || descriptor == nullptr) return 0;
  return descriptor->iPixelType == PFD_TYPE_RGBA ? kOnlyFormat : 0;
}

// A window's pixel format is set once. Fails when the browser gives the
// canvas no WebGL context.
BOOL WINAPI SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
  WindowRecord* window = FindWindowRecordByDeviceContext(deviceContext);
  if (window == nullptr || format != kOnlyFormat || descriptor == nullptr) return FALSE;
  if (window->hasPixelFormat) return TRUE;
  const bool singleBuffered = (descriptor->dwFlags & PFD_DOUBLEBUFFER) == 0;
  if (!MakeCanvasContext(descriptor->cAlphaBits > 0, descriptor->cDepthBits > 0, descriptor->cStencilBits > 0,
                         singleBuffered)) {
    return FALSE;
  }
  window->hasPixelFormat = true;
  return TRUE;
}

// A second context while one is held fails, and so does one for a canvas
// whose context was taken before.
HGLRC WINAPI wglCreateContext(HDC deviceContext) {
  const WindowRecord* window = FindWindowRecordByDeviceContext(deviceContext);
  if (window == nullptr || !window->hasPixelFormat || HasContext() || !TakeCanvasContext()) return nullptr;
  TheContext = {};
  TheContext.window = TheWindowHandle();
  ResetGlState(TheContext);
  return OpenContextHandle();
}

// With no context, whatever is current stops being current, and the device
// context does not matter.
BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC renderContext) {
  if (renderContext == nullptr) {
    CurrentGl = nullptr;
    MakeContextCurrent(false);
    return TRUE;
  }
  GlContextRecord* context = FindContextRecord(renderContext);
  const WindowRecord* window = FindWindowRecordByDeviceContext(deviceContext);
  if (context == nullptr || window == nullptr || context->window != TheWindowHandle()) return FALSE;
  CurrentGl = context;
  MakeContextCurrent(true);
  return TRUE;
}

// A context that is current stops being current first, as on Windows.
BOOL WINAPI wglDeleteContext(HGLRC renderContext) {
  GlContextRecord* record = FindContextRecord(renderContext);
  if (record == nullptr) return FALSE;
  CurrentGl = nullptr;
  ReleaseContext();
  *record = {};
  CloseContextHandle();
  return TRUE;
}

// The browser shows what was drawn once the program yields to it, so the
// swap is that yield. It yields also without a window to show, or the frame
// loop would never let the page run again. Every key has been polled once
// since the last swap.
BOOL WINAPI SwapBuffers(HDC deviceContext) {
  const WindowRecord* window = FindWindowRecordByDeviceContext(deviceContext);
  ForgetPagePresses();
  WaitForNextDisplayFrame();
  return window != nullptr && window->hasPixelFormat ? TRUE : FALSE;
}
