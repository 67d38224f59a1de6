// The software image: 320 x 240 pixels of red, green and blue bytes, rows
// stored bottom-up, as glDrawPixels reads them.
#pragma once

#include <cstdint>

constexpr int32_t kFrameWidth = 320;
constexpr int32_t kFrameHeight = 240;
constexpr int32_t kBytesPerPixel = 3;
constexpr int32_t kFrameRowBytes = kFrameWidth * kBytesPerPixel;
constexpr int32_t kFrameBytes = kFrameRowBytes * kFrameHeight;

extern uint8_t* FrameBuffer;

// The parameters of FillBlock, which takes no arguments.
struct FillParameters {
  uint8_t* destination;
  int32_t offset;
  uint32_t count;  // at least 1: one byte is always written
  uint8_t value;
};
extern FillParameters FillRegisters;

// Plots one pixel; points outside the frame are dropped. This is the only
// clipping there is: lines and text hand every point to it.
void PutPixel(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b);

void FillBlock();

// Fills the image with black.
void ClearFrame();
