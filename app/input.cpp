#include "app/input.h"

#include "app/display_scale.h"
#include "app/frame_state.h"
#include "platform/render_window.h"
#include "raster/framebuffer.h"

int32_t quitRequested = 0;

constexpr uint16_t kKeyDownBit = 0x8000;
constexpr float kFrameColumns = kFrameWidth;
constexpr float kFrameRows = kFrameHeight;

int32_t IsKeyDown(int32_t virtualKey) {
  return (static_cast<uint16_t>(GetAsyncKeyState(virtualKey)) & kKeyDownBit) != 0 ? 1 : 0;
}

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

// Reads the cursor, then the window's rectangle, afresh for each mapping.
// A failed cursor read leaves the point at the origin rather than unread;
// without a rectangle (no window is open) there is nothing to map onto.
static bool ReadCursorAndWindow(HWND window, POINT& cursor, RECT& rect) {
  cursor = {0, 0};
  rect = {0, 0, 0, 0};
  GetCursorPos(&cursor);
  return GetWindowRect(window, &rect) != 0;
}

int32_t CursorToFrameX(HWND window) {
  POINT cursor;
  RECT rect;
  if (!ReadCursorAndWindow(window, cursor, rect)) return 0;
  return FrameColumnAt(cursor.x, rect.left, rect.right);
}

int32_t CursorToFrameY(HWND window) {
  POINT cursor;
  RECT rect;
  if (!ReadCursorAndWindow(window, cursor, rect)) return 0;
  return FrameRowAt(cursor.y, rect.top, rect.bottom);
}

// The right button is asked only while the left one is up.
void PollQuitKeys() {
  if (IsKeyDown(VK_LBUTTON) || IsKeyDown(VK_RBUTTON)) quitRequested = 1;
  if (IsKeyDown(VK_ESCAPE)) quitRequested = 1;
}

void PollMoveKey() {
  if (!IsKeyDown(kMoveKey)) return;
  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  MoveWindow(WindowHandles.window, cursor.x, cursor.y, WindowWidthAtScale(DisplayScale),
             WindowHeightAtScale(DisplayScale), TRUE);
  ShowCursor(TRUE);
}
