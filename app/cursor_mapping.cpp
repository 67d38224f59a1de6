#include "app/cursor_mapping.h"

#include "raster/framebuffer.h"

constexpr float kFrameColumns = kFrameWidth;
constexpr float kFrameRows = kFrameHeight;

// Differences are taken in 64 bits: the result is the same wherever the
// 32-bit one exists, and no rectangle the system hands back can overflow it.
// A window of zero width puts the cursor exactly on its edge, where 0 / 0
// gives no column: it counts as the left edge, 0.
int32_t FrameColumnAt(int32_t cursorX, int32_t left, int32_t right) {
  if (cursorX > right) return kFrameWidth;
  if (cursorX < left) return 0;
  const int64_t width = int64_t{right} - left;
  if (width == 0) return 0;
  const float value = static_cast<float>(int64_t{cursorX} - left) / static_cast<float>(width) * kFrameColumns;
  return static_cast<int32_t>(value);  // 0..320, so the truncation is defined
}

// Counted up from the bottom edge. A window of zero height puts the cursor
// exactly on its bottom edge, which gives 0 as it does below the window.
int32_t FrameRowAt(int32_t cursorY, int32_t top, int32_t bottom) {
  if (cursorY < top) return kFrameHeight;
  if (cursorY > bottom) return 0;
  const int64_t height = int64_t{bottom} - top;
  if (height == 0) return 0;
  const float value = static_cast<float>(int64_t{bottom} - cursorY) / static_cast<float>(height) * kFrameRows;
  return static_cast<int32_t>(value);  // 0..240
}
