// The keys, the mouse buttons and the cursor, polled once per frame from the
// system's global state rather than read from messages: a key then acts in
// every frame for as long as it is held, and nothing depends on which
// messages reach the window.
#pragma once

#include <cstdint>

#include "platform/windows_api.h"

// The M key, which moves the window to the cursor.
constexpr int32_t kMoveKey = 0x4D;

// 1 while the key or mouse button is down at the moment of the call, else 0.
// Only the is-down bit counts, so a press that ended before the poll is not
// seen, and a held key acts in every frame.
int32_t IsKeyDown(int32_t virtualKey);

// The two mappings of app/cursor_mapping.h applied to the cursor and the
// window's rectangle, both read afresh by each call. Without a window
// rectangle to read (no window open), both give 0.
int32_t CursorToFrameX(HWND window);
int32_t CursorToFrameY(HWND window);

// Set by a quit key: either mouse button or Esc. The frame loop ends once
// the frame in which it was set has run to its end.
extern int32_t quitRequested;
void PollQuitKeys();

// With M down: the window's top-left corner goes to the cursor and the cursor
// is shown (its display count rises by one in every such frame).
void PollMoveKey();
