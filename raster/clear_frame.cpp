/*
 * Zeroes the image through FillRegisters, loaded before FillBlock runs.
 */
#include "raster/framebuffer.h"

void ClearFrame() {
  FillRegisters.destination = FrameBuffer;
  FillRegisters.offset = 0;
  // 230400 bytes, meeting FillBlock's minimum of 1.
  FillRegisters.count = kFrameBytes;
  FillRegisters.value = 0;
  FillBlock();
}
