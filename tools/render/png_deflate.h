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
// passes after the first guess come 3-5 % below optipng -o7, where one is
// 0.5 % below at scale 1. --compress smallest tries every length of every
// match, down a chain of 1024, over six passes, and searches inside long
// matches every fourth place from scale 2, where they are the repeated
// rows: 2-8 % smaller again, within 1.5-2.5 % of zopflipng, at 1/40 to
// 1/60 of its time. At scale 1 the long matches are black runs, and searching
// inside them made some frames 3 % larger. Searching every place comes
// within 0.5 % of zopflipng, at 1/10 to 1/5 of its time.
inline DeflateEffort PngDeflateEffort(int32_t scale, bool smallest) {
  if (smallest) return {2048, 258, scale == 1 ? 258 : 4, scale == 1 ? 6 : 4, true, scale > 1};
  return {16, 258, 258, 2, false, false};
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
