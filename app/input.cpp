#include "app/input.h"

#include "app/cursor_mapping.h"
#include "app/display_scale.h"
#include "app/frame_state.h"
#include "platform/render_window.h"

int32_t quitRequested = 0;

constexpr uint16_t kKeyDownBit = 0x8000;

int32_t IsKeyDown(int32_t virtualKey) {
  return (static_cast<uint16_t>(GetAsyncKeyState(virtualKey)) & kKeyDownBit) != 0 ? 1 : 0;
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
