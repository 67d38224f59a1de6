#include "platform/gl_api.h"
#include "raster/framebuffer.h"

void ClearFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  FillRegisters.destination = FrameBuffer;
  FillRegisters.offset = 0;
  FillRegisters.count = kFrameBytes;
  FillRegisters.value = 0;
  FillBlock();
}
