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
// passes after the first guess come 4-6 % below optipng -o7, where one is
// 0.5 % below at scale 1.
//
// --compress smallest tries every length of every match, down a chain of
// 4096 (2048 gives 0.03-0.06 % more), searches inside long matches (the
// repeated rows, and black) every fourth place and tries the places
// between at the distances found the place before. Its passes are priced
// finely, and converge in 6 to 8. At scales 1 to 3 the parse is then cut
// into blocks, each parsed 3 times more under its own codes: 0.8 and 0.5 %
// smaller at scales 1 and 3, nothing at 5, where it would cost half the
// time again. Below zopflipng at 1, 3 and 5, in 1/24 to 1/29 of its time.
inline DeflateEffort PngDeflateEffort(int32_t scale, bool smallest) {
  if (smallest) return {4096, 258, 4, scale == 1 ? 8 : 6, true, true, true, scale <= 3 ? 3 : 0};
  return {16, 258, 258, 2, false, false, false, 0};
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
