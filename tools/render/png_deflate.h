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
// match, down a chain of 2048, and from scale 2 searches inside long
// matches (the repeated rows) every fourth place and tries the places
// between at the distances found the place before: within 0.7-1.4 % of
// zopflipng, at 1/25 to 1/40 of its time. Following the distances gained
// 1-1.2 % at scales 3 and 5; there two passes more gain nothing. At scale 1
// the long matches are black runs, and searching or following inside them
// made some frames larger. A chain of 4096 gains 0.2-0.4 % more for 1.2-1.5
// times the time. Splitting a piece into blocks with codes of their own,
// where the blocks' bits say so, gained nothing on the final parse and lost
// up to 0.3 % when the passes were priced block by block.
inline DeflateEffort PngDeflateEffort(int32_t scale, bool smallest) {
  if (smallest) return {2048, 258, 4, scale == 1 ? 8 : 6, true, true, true};
  return {16, 258, 258, 2, false, false, false};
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
