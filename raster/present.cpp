#include "raster/present.h"

#include "app/display_scale.h"
#include "platform/gl_api.h"
#include "platform/render_window.h"
#include "raster/framebuffer.h"

void ClearWindowBuffers() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

// The zoom is set in every frame, so a new context after a change of scale
// has it from its first frame on. A scale outside 1..5 cannot occur; it would
// leave the context's zoom as it was.
void PresentFrame() {
  if (DisplayScale >= 1 && DisplayScale <= kLargestDisplayScale) {
    const float zoom = static_cast<float>(DisplayScale);
    glPixelZoom(zoom, zoom);
  }
  // Rows are stored bottom-up, as glDrawPixels reads them: the first row lands
  // at the bottom. At 960 bytes a row, the default unpack alignment fits.
  glDrawPixels(kFrameWidth, kFrameHeight, GL_RGB, GL_UNSIGNED_BYTE, FrameBuffer);
  SwapBuffers(WindowHandles.deviceContext);
}
