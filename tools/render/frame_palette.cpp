/*
 * Turns the FrameBuffer, whose rows are stored bottom up, into top-down palette indices.
 * ChangedRect finds the area that differs from an earlier frame, IndexFrameRect gives each pixel
 * of a rectangle its palette entry, and PackedIndexRow then reads those indices back a row at a
 * time. PackedIndexRow therefore needs a palette that IndexFrameRect has filled with success.
 */
#include "tools/render/frame_palette.h"

#include <cstring>

#include "app/window_placement.h"

// The FrameBuffer's row for shown row y: the top row is stored last.
static const uint8_t* StoredRow(const uint8_t* frame, int32_t y) {
  return frame + (kFrameHeight - 1 - y) * kFrameRowBytes;
}

static uint32_t ColourAt(const uint8_t* pixel) {
  return static_cast<uint32_t>(pixel[0]) << 16 | static_cast<uint32_t>(pixel[1]) << 8 | pixel[2];
}

bool IndexFrameRect(const FrameRect& rect, const FramePalette* start, bool transparent, FramePalette& palette) {
  // With `start` given, its own flag decides about transparency and the `transparent` argument is
  // not read.
  if (start != nullptr) {
    palette.transparent = start->transparent;
    palette.count = start->count;
    std::memcpy(palette.colours, start->colours, sizeof(uint32_t) * static_cast<size_t>(start->count));
  } else {
    palette.transparent = transparent;
    palette.count = transparent ? 1 : 0;
    palette.colours[0] = 0;
  }
  palette.rect = rect;
  // The search skips a transparent entry 0: it holds the value 0, so a black pixel would otherwise
  // match it and vanish.
  const int32_t firstColour = palette.transparent ? 1 : 0;
  // Neighbouring pixels mostly share a colour: the last one found is tried
  // first. It is kept in locals, as the index bytes written could alias the
  // palette and would have it read again after every pixel.
  int32_t last = -1;
  uint32_t lastColour = 0;
  uint8_t* out = palette.index;
  for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
    const uint8_t* row = StoredRow(FrameBuffer, y) + rect.x * kBytesPerPixel;
    for (int32_t x = 0; x < rect.width; ++x) {
      const uint32_t colour = ColourAt(row + x * kBytesPerPixel);
      if (last < 0 || lastColour != colour) {
        last = firstColour;
        while (last < palette.count && palette.colours[last] != colour) ++last;
        if (last == palette.count) {
          // The palette is left partly filled here. With entry 0 kept for transparency, 255
          // colours fit and the 256th fails.
          if (palette.count == kLargestPalette) return false;
          palette.colours[palette.count++] = colour;
        }
        lastColour = colour;
      }
      *out++ = static_cast<uint8_t>(last);
    }
  }
  return true;
}

FrameRect ChangedRect(const uint8_t* previous) {
  int32_t left = kFrameWidth, right = -1, top = kFrameHeight, bottom = -1;
  for (int32_t y = 0; y < kFrameHeight; ++y) {
    const uint8_t* row = StoredRow(FrameBuffer, y);
    const uint8_t* before = StoredRow(previous, y);
    if (std::memcmp(row, before, kFrameRowBytes) == 0) continue;
    if (top > y) top = y;
    bottom = y;
    // Neither scan below checks the row's ends: the rows are known to differ, so each stops at a
    // differing pixel.
    int32_t first = 0, lastX = kFrameWidth - 1;
    while (std::memcmp(row + first * kBytesPerPixel, before + first * kBytesPerPixel, kBytesPerPixel) == 0) ++first;
    while (std::memcmp(row + lastX * kBytesPerPixel, before + lastX * kBytesPerPixel, kBytesPerPixel) == 0) --lastX;
    if (left > first) left = first;
    if (right < lastX) right = lastX;
  }
  if (bottom < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

const uint8_t* PackedIndexRow(const FramePalette& palette, int32_t y, int32_t scale, int32_t bits) {
  static uint8_t row[kFrameWidth * kLargestDisplayScale];
  const uint8_t* source = palette.index + y * palette.rect.width;
  if (bits == 8 && scale == 1) return source;
  uint8_t* out = row;
  uint32_t packed = 0;
  int32_t filled = 0;
  for (int32_t x = 0; x < palette.rect.width; ++x) {
    for (int32_t copy = 0; copy < scale; ++copy) {
      // An index must be below 1 << bits, or it spills into the pixel on its left. At 2 bits,
      // indices 1, 2, 3 give 011011, which the end of the row shifts to 01101100.
      packed = packed << bits | source[x];
      filled += bits;
      if (filled == 8) {
        *out++ = static_cast<uint8_t>(packed);
        packed = 0;
        filled = 0;
      }
    }
  }
  // The bits after a row's last pixel are zero.
  if (filled > 0) *out = static_cast<uint8_t>(packed << (8 - filled));
  return row;
}

// Doubling skips the widths PNG lacks: 5 colours take 4 bits, and 17 take 8.
int32_t PngIndexBits(int32_t count) {
  int32_t bits = 1;
  while ((1 << bits) < count) bits *= 2;
  return bits;
}
