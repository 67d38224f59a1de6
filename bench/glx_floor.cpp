// The floors that window-fps.sh holds kytcube against: GLX programs that do
// what kytcube does in a frame and nothing more, with nothing between them
// and GLX. The pixel format is chosen as the Linux layer chooses it for the
// program's request, and the GL state is the program's own, so the ratio of
// kytcube's frame rate to a floor's is what the layer costs.
//
//   kytcube-glx-floor frame SCALE    the program's drawing half, then present
//   kytcube-glx-floor present SCALE  a fixed image, its first byte counting frames
//   kytcube-glx-floor reopen SCALE   a new window and context every frame
//
// It runs until it is killed; the frame probe counts its frames.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/draw_frame.h"
#include "app/frame_state.h"
#include "platform/gl_api.h"
#include "platform/gl_state.h"
#include "platform/pixel_format_request.h"
#include "platform/x11/x11_cursor.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_pixel_format.h"
#include "raster/framebuffer.h"

struct FloorWindow {
  Window window;
  Colormap colormap;
  GLXContext context;
};

static GLXFBConfig Config = nullptr;
static XVisualInfo* ConfigVisual = nullptr;
static int Width = 0;
static int Height = 0;
static float Zoom = 1.0f;
static Cursor BlankCursor = None;

// The colour depth the program opens its window with.
constexpr uint8_t kProgramColourBits = 16;

// Centred on the screen, undecorated by having no window manager to ask, and
// shown before it is drawn to, as the program's window is.
static FloorWindow OpenFloorWindow() {
  FloorWindow opened = {};
  opened.colormap = XCreateColormap(X11.display, X11.root, ConfigVisual->visual, AllocNone);
  XSetWindowAttributes attributes = {};
  attributes.background_pixmap = None;
  attributes.border_pixel = 0;
  attributes.colormap = opened.colormap;
  attributes.event_mask = StructureNotifyMask;
  attributes.cursor = BlankCursor;
  const int x = DisplayWidth(X11.display, X11.screen) / 2 - Width / 2;
  const int y = DisplayHeight(X11.display, X11.screen) / 2 - Height / 2;
  opened.window =
      XCreateWindow(X11.display, X11.root, x, y, static_cast<unsigned>(Width), static_cast<unsigned>(Height), 0,
                    ConfigVisual->depth, InputOutput, ConfigVisual->visual,
                    CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWCursor, &attributes);
  XStoreName(X11.display, opened.window, "KYT floor");
  XMapWindow(X11.display, opened.window);
  XEvent event;
  do {
    XWindowEvent(X11.display, opened.window, StructureNotifyMask, &event);
  } while (event.type != MapNotify);
  opened.context = glXCreateNewContext(X11.display, Config, GLX_RGBA_TYPE, nullptr, True);
  glXMakeCurrent(X11.display, opened.window, opened.context);
  ResizeViewport(Width, Height);
  InitGLState();
  return opened;
}

static void CloseFloorWindow(FloorWindow& opened) {
  glXMakeCurrent(X11.display, None, nullptr);
  glXDestroyContext(X11.display, opened.context);
  XDestroyWindow(X11.display, opened.window);
  XFreeColormap(X11.display, opened.colormap);
  XFlush(X11.display);
}

static void Present(const FloorWindow& opened) {
  glPixelZoom(Zoom, Zoom);
  glDrawPixels(kFrameWidth, kFrameHeight, GL_RGB, GL_UNSIGNED_BYTE, FrameBuffer);
  glXSwapBuffers(X11.display, opened.window);
}

int main(int argc, char** argv) {
  const int scale = argc == 3 ? argv[2][0] - '0' : 0;
  if (argc != 3 || scale < 1 || scale > 5 || argv[2][1] != '\0') {
    std::fprintf(stderr, "usage: %s frame|present|reopen SCALE (1 to 5)\n", argv[0]);
    return 2;
  }
  const bool drawn = std::strcmp(argv[1], "frame") == 0 || std::strcmp(argv[1], "reopen") == 0;
  const bool reopened = std::strcmp(argv[1], "reopen") == 0;
  if (!drawn && std::strcmp(argv[1], "present") != 0) {
    std::fprintf(stderr, "%s: unknown mode %s\n", argv[0], argv[1]);
    return 2;
  }
  std::string failure;
  if (!OpenX11Display(failure)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], failure.c_str());
    return 1;
  }
  Config = PixelFormatConfig(ClosestPixelFormat(ProgramPixelFormatRequest(kProgramColourBits)));
  ConfigVisual = Config != nullptr ? glXGetVisualFromFBConfig(X11.display, Config) : nullptr;
  if (ConfigVisual == nullptr) {
    std::fprintf(stderr, "%s: no pixel format for the program's request\n", argv[0]);
    return 1;
  }
  Width = kFrameWidth * scale;
  Height = kFrameHeight * scale;
  Zoom = static_cast<float>(scale);
  // The program hides the pointer over its window, and so does the floor: a
  // pointer shown over the window would cost the X server a redraw of it on
  // every frame.
  BlankCursor = TheBlankCursor();

  // The cursor at the window's centre, as the benchmark places it for kytcube.
  StartScene();
  mouseX = kFrameWidth / 2;
  mouseY = kFrameHeight / 2;
  FloorWindow opened = OpenFloorWindow();
  DrawFrame();
  for (;;) {
    if (reopened) {
      CloseFloorWindow(opened);
      opened = OpenFloorWindow();
    }
    // The clear that starts the program's frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (drawn) {
      DrawFrame();
    } else {
      // Mesa keeps the last few images drawn and compares each new one with
      // them, skipping the upload of one it holds: counting in the first
      // byte makes 256 images in turn, more than it keeps.
      ++FrameBuffer[0];
    }
    Present(opened);
  }
}
