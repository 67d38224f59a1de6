// A rectangle of the current frame as palette indices, for the formats that
// store a palette (png and gif). The demo draws four colours, so a palette
// holds any frame it makes, at 2 bits a pixel where RGB takes 24.
#pragma once

#include <cstdint>

#include "raster/framebuffer.h"

constexpr int32_t kLargestPalette = 256;

// In frame pixels, x from the left and y from the top.
struct FrameRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

constexpr FrameRect kWholeFrame = {0, 0, kFrameWidth, kFrameHeight};

struct FramePalette {
  uint32_t colours[kLargestPalette];  // 0xRRGGBB; with `transparent`, entry 0 is no colour
  int32_t count;                      // entries in use, the transparent one included
  bool transparent;                   // entry 0 is kept for pixels that show what was there
  FrameRect rect;
  uint8_t index[kFrameWidth * kFrameHeight];  // rect.width per row, top row first
};

// Indexes `rect` of the FrameBuffer. The palette starts as `start`'s
// colours, so that their indices stay the same, or else empty with entry 0
// kept for transparency when `transparent`; the colours not yet in it are
// added in the order first met. False when they do not fit.
bool IndexFrameRect(const FrameRect& rect, const FramePalette* start, bool transparent, FramePalette& palette);

// The smallest rectangle holding every pixel where the FrameBuffer differs
// from `previous`; width 0 when none does.
FrameRect ChangedRect(const uint8_t* previous);

// Row y of the palette's rectangle (0 at its top), each pixel repeated
// `scale` times across, packed `bits` (1, 2, 4 or 8) to a byte with the
// leftmost pixel in the high bits, as PNG stores it. The row is in a buffer
// that the next call reuses.
const uint8_t* PackedIndexRow(const FramePalette& palette, int32_t y, int32_t scale, int32_t bits);

// The bytes of one PackedIndexRow.
inline int32_t PackedRowBytes(int32_t pixels, int32_t bits) { return (pixels * bits + 7) / 8; }

// The fewest bits per index of a PNG palette image with `count` colours:
// PNG allows 1, 2, 4 and 8.
int32_t PngIndexBits(int32_t count);

inline uint8_t RedOf(uint32_t colour) { return static_cast<uint8_t>(colour >> 16); }
inline uint8_t GreenOf(uint32_t colour) { return static_cast<uint8_t>(colour >> 8); }
inline uint8_t BlueOf(uint32_t colour) { return static_cast<uint8_t>(colour); }
