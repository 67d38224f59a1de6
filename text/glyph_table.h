// The built-in proportional bitmap font: one entry per character code 0..127.
#pragma once

#include <cstdint>

constexpr int32_t kGlyphCount = 128;
constexpr int32_t kGlyphRowLength = 8;  // cells per stored row, header row included
constexpr int32_t kGlyphRows = 7;       // drawn rows, 1..7 of the entry

extern const char* const GlyphTable[kGlyphCount];
