// The program's entry point: start-up, the frame loop and shutdown, all on
// the one thread that enters here.
#include "app/display_scale.h"
#include "app/draw_frame.h"
#include "app/frame_state.h"
#include "app/input.h"
#include "app/scene.h"
#include "platform/render_window.h"
#include "platform/windows_api.h"
#include "raster/framebuffer.h"
#include "raster/present.h"

// The message fetched in a frame.
static MSG FrameMessage;

// At most one message per frame, of any kind: a WM_QUIT is dispatched like
// the rest and does not end the loop; only the quit keys do.
static void HandleOneMessage() {
  if (PeekMessageA(&FrameMessage, nullptr, 0, 0, PM_REMOVE) == 0) return;
  TranslateMessage(&FrameMessage);
  DispatchMessageA(&FrameMessage);
}

// A frame in which a quit key is seen still runs to its end.
static void RunFrame() {
  mouseX = CursorToFrameX(WindowHandles.window);
  mouseY = kFrameHeight - CursorToFrameY(WindowHandles.window);
  ClearWindowBuffers();
  DrawFrame();
  HandleOneMessage();
  PollQuitKeys();
  PresentFrame();
  PollScaleKeys();
  PollMoveKey();
}

// Nothing in the loop waits: animation is counted in frames, and the frame
// rate is whatever the work and the buffer swap allow. A window that could
// not be opened does not stop the loop; the keys work without one.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  StartScene();
  screenWidth = GetSystemMetrics(SM_CXSCREEN);
  screenHeight = GetSystemMetrics(SM_CYSCREEN);
  DisplayScale = kStartDisplayScale;
  OpenCentredWindow();
  ShowCursor(FALSE);

  while (quitRequested == 0) RunFrame();

  CloseRenderWindow();
  FreeBuffers();
  return 0;
}
