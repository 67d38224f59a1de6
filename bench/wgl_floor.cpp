// The Windows floor that window-fps.sh holds kytcube.exe against under Wine:
// the program's own window opening (the same WGL calls, pixel format request
// and GL state), its message pump of one message a frame, and its drawing
// half, but no key, button or cursor polling.
//
//   kytcube-wgl-floor.exe frame SCALE    the drawing half, then present
//   kytcube-wgl-floor.exe present SCALE  a fixed image, its first byte counting frames
//
// It runs until it is killed.
#include <cstring>

#include "app/draw_frame.h"
#include "app/frame_state.h"
#include "platform/gl_api.h"
#include "platform/render_window.h"
#include "raster/framebuffer.h"

static MSG FrameMessage;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  // The command line is "MODE SCALE".
  const char* space = std::strchr(commandLine, ' ');
  const int scale = space != nullptr ? space[1] - '0' : 0;
  if (space == nullptr || scale < 1 || scale > 5) return 2;
  const bool drawn = std::strncmp(commandLine, "frame ", 6) == 0;
  if (!drawn && std::strncmp(commandLine, "present ", 8) != 0) return 2;

  StartScene();
  mouseX = kFrameWidth / 2;
  mouseY = kFrameHeight / 2;
  const int width = kFrameWidth * scale;
  const int height = kFrameHeight * scale;
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
  if (!OpenRenderWindow("KYT floor", width, height, x, y, 16)) return 1;
  ShowCursor(FALSE);
  const float zoom = static_cast<float>(scale);
  DrawFrame();
  for (;;) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (drawn) {
      DrawFrame();
    } else {
      // Mesa keeps the last few images drawn and compares each new one with
      // them, skipping the upload of one it holds: counting in the first
      // byte makes 256 images in turn, more than it keeps.
      ++FrameBuffer[0];
    }
    if (PeekMessageA(&FrameMessage, nullptr, 0, 0, PM_REMOVE) != 0) {
      TranslateMessage(&FrameMessage);
      DispatchMessageA(&FrameMessage);
    }
    glPixelZoom(zoom, zoom);
    glDrawPixels(kFrameWidth, kFrameHeight, GL_RGB, GL_UNSIGNED_BYTE, FrameBuffer);
    SwapBuffers(WindowHandles.deviceContext);
  }
}
