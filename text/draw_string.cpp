#include "text/draw_string.h"

#include <cstring>

#include "raster/framebuffer.h"
#include "text/glyph_table.h"

char TextBuffer[kTextBufferSize] = {};

// Codes past the table have no entry; they take the blank's empty cell.
static const char* GlyphEntry(unsigned char code) {
  return code < kGlyphCount ? GlyphTable[code] : GlyphTable[static_cast<unsigned char>(' ')];
}

// Plots the ink of one entry. A placeholder is shorter than a glyph; every
// cell at or past its end counts as blank.
static void DrawGlyph(const char* entry, int32_t width, int32_t penX, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
  const size_t length = std::strlen(entry);
  for (int32_t row = 1; row <= kGlyphRows; ++row) {
    for (int32_t column = 0; column < width; ++column) {
      const size_t cell = static_cast<size_t>(row * kGlyphRowLength + column);
      if (cell < length && entry[cell] != '0') PutPixel(penX + column, y + row, r, g, b);
    }
  }
}

void DrawString(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
  int32_t penX = x;
  for (const char* text = TextBuffer; *text != '\0'; ++text) {
    const char* entry = GlyphEntry(static_cast<unsigned char>(*text));
    const int32_t width = entry[0] - '0';
    DrawGlyph(entry, width, penX, y, r, g, b);
    penX += width + 1;
  }
}
