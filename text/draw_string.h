#pragma once

#include <cstdint>

// The text that DrawString draws: one NUL-terminated string of codes 1..127.
constexpr int32_t kTextBufferSize = 64;
extern char TextBuffer[kTextBufferSize];

// Draws TextBuffer with its pen origin at (x, y): the glyphs' rows land on
// y + 1 to y + 7, each glyph followed by one blank column. Only ink is
// plotted; PutPixel drops what falls outside the frame.
void DrawString(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b);
