// The floor for the web build's frame rate: one constant frame, presented
// through the same window, context and canvas as the demo's, and nothing
// else, frame after frame. The demo can go no faster than this.
#include "app/display_scale.h"
#include "app/draw_frame.h"
#include "app/scene.h"
#include "platform/render_window.h"
#include "platform/web/web_screen.h"
#include "raster/present.h"

int main() {
  StartPageScreen(WindowWidthAtScale(kStartDisplayScale), WindowHeightAtScale(kStartDisplayScale));
  StartScene();
  DrawFrame();
  screenWidth = GetSystemMetrics(SM_CXSCREEN);
  screenHeight = GetSystemMetrics(SM_CYSCREEN);
  DisplayScale = kStartDisplayScale;
  OpenCentredWindow();
  for (;;) {
    ClearWindowBuffers();
    PresentFrame();
  }
}
