// How hard a png frame's image data is deflated, and the distances its rows
// make likely.
#pragma once

#include <cstdint>

#include "tools/render/deflate_stream.h"

// Measured frame by frame and over whole spins at scales 1, 3 and 5
// (bench/file-sizes.sh). The frames are long runs of black with short
// strokes, in 2-bit rows each repeated `scale` times: most bytes are in
// matches one byte or a few rows back, which are tried first
// (PngLikelyDistances), so a chain of 16 finds the rest; 8 gives files
// 0.1-1 % larger, 32 saves 0.7 % at scale 5 only, for 15 % more time. What
// gains most is pricing the parse by the codes it is written with: two
// passes after the first guess come 4-5 % below optipng -o7, where one is
// 0.5 % below at scale 1. --compress smallest tries every length of every
// match, down a chain of 1024, over six passes: 2-3 % smaller again, at
// about ten times the time. Searching inside matches of 258 as well comes
// within 1 % of zopflipng's files, but costs five to twenty times more.
inline DeflateEffort PngDeflateEffort(bool smallest) {
  if (smallest) return {1024, 258, 6, true};
  return {16, 258, 2, false};
}

// One byte back (a run), and each of the rows above as far as the one
// before the repeated ones; `rowBytes` counts the filter byte.
inline LikelyDistances PngLikelyDistances(int32_t rowBytes, int32_t scale) {
  LikelyDistances likely = {0, {}};
  likely.distance[likely.count++] = 1;
  for (int32_t row = 1; row <= scale && likely.count < kMostLikelyDistances; ++row) {
    likely.distance[likely.count++] = row * rowBytes;
  }
  return likely;
}
