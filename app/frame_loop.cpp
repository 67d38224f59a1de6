// WinMain: start-up, the frame loop and shutdown. Everything runs on this one
// thread, the only one on which the GL context is ever current.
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

// Taking at most one message per frame keeps the loop free of waits; a burst
// of messages is worked off over the next frames. WM_QUIT is dispatched like
// any other: the keys are polled, so the loop ends only on a quit key.
static void HandleOneMessage() {
  if (PeekMessageA(&FrameMessage, nullptr, 0, 0, PM_REMOVE) == 0) return;
  TranslateMessage(&FrameMessage);
  DispatchMessageA(&FrameMessage);
}

// A quit key only sets a flag, so the frame in which it is seen still runs to
// its end and is shown.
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

// The spin advances by frames, not by time, so nothing in the loop waits: the
// work and the buffer swap set the pace. A window that could not be opened
// does not stop the loop, since its box has been shown and the keys work
// without a window: a scale key tries again, Esc quits.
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
