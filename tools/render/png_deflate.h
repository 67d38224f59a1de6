// How a png frame's image data is deflated, whichever zlib runs it:
// Debian's, a static one in the Windows build, Node's in the web build.
#pragma once

#include <cstddef>
#include <cstdint>

struct DeflateSettings {
  int32_t level;       // zlib's 1..9
  bool runLengthOnly;  // Z_RLE: matches only the byte before
};

// Measured over a whole spin of packed 2-bit rows, against pnmtopng's
// files (bench/file-sizes.sh). At scale 1 the rows are long runs of black
// with short strokes: run-length matching alone packs them 8 % below
// pnmtopng, within 3 % of level 9 and in a twentieth of its time, where
// levels 6 and 8 give larger files more slowly. From scale 2 each row is
// repeated S times, which only a search back one row finds: level 8 comes
// within 1 to 4 % of level 9's size in a third to a half of its time, where
// level 6 stays just above pnmtopng's size. The level is moot for run
// length.
inline DeflateSettings PngDeflateSettings(int32_t scale) {
  if (scale == 1) return {9, true};
  return {8, false};
}

// `data` (a PNG's filtered rows) as one zlib stream, in `out`. Returns the
// stream's length, or 0 when it fails or needs more than `capacity` bytes.
size_t DeflateImageData(const uint8_t* data, size_t size, const DeflateSettings& settings, uint8_t* out,
                        size_t capacity);

// A capacity that always holds the stream: zlib's own bound for stored
// blocks, which deflate falls back to when compression does not pay.
constexpr size_t DeflateCapacity(size_t size) { return size + (size >> 12) + (size >> 14) + (size >> 25) + 13; }
