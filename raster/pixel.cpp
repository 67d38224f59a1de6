#include "raster/framebuffer.h"

uint8_t* FrameBuffer = nullptr;
FillParameters FillRegisters = {nullptr, 0, 0, 0};

void PutPixel(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
  if (x > kFrameWidth - 1 || y > kFrameHeight - 1 || x < 0 || y < 0) return;
  // Row 0 of the shown image is the last row stored.
  uint8_t* pixel = FrameBuffer + ((kFrameHeight - 1 - y) * kFrameWidth + x) * kBytesPerPixel;
  pixel[0] = r;
  pixel[1] = g;
  pixel[2] = b;
}

// Writes in ascending order and tests after the write, so a count of 0
// would run past the block: callers give at least 1.
void FillBlock() {
  uint8_t* p = FillRegisters.destination + FillRegisters.offset;
  uint32_t n = FillRegisters.count;
  const uint8_t v = FillRegisters.value;
  do {
    *p++ = v;
  } while (--n != 0);
}
