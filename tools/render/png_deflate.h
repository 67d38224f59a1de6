// How a png frame's image data is deflated, whoever runs zlib: libpng in
// the native build, zlib itself in the Windows build, Node's zlib in the web
// build.
#pragma once

#include <cstddef>
#include <cstdint>

struct DeflateSettings {
  int32_t level;       // zlib's 1..9
  bool runLengthOnly;  // Z_RLE: matches only the byte before
};

// Measured over a whole spin of packed 2-bit rows (bench/file-sizes.sh
// compares with pnmtopng). At scale 1 run-length matching alone gives the
// smallest files, about 8 % below level 9, and in a twentieth of its time:
// the rows are long runs of black with short strokes. From scale 2 each row
// is repeated S times, which only a search back one row finds; level 8 finds
// it at two thirds of level 9's cost, within 2 % of its size, where level 6
// stays above pnmtopng's size and level 9 doubles the time.
inline DeflateSettings PngDeflateSettings(int32_t scale) {
  if (scale == 1) return {9, true};
  return {8, false};
}

// For the builds that write the PNG chunks themselves: `data` (a PNG's
// filtered rows) as one zlib stream, in `out`. Returns the stream's length,
// or 0 when it fails or needs more than `capacity` bytes.
size_t DeflateImageData(const uint8_t* data, size_t size, const DeflateSettings& settings, uint8_t* out,
                        size_t capacity);

// A capacity that always holds the stream: zlib's own bound for stored
// blocks, which deflate falls back to when compression does not pay.
constexpr size_t DeflateCapacity(size_t size) { return size + (size >> 12) + (size >> 14) + (size >> 25) + 13; }
