// The png image data deflated by zlib: Debian's natively, and for Windows
// the static one of libz-mingw-w64-dev, linked into the program.
#include <zlib.h>

#include "tools/render/png_deflate.h"

size_t DeflateImageData(const uint8_t* data, size_t size, const DeflateSettings& settings, uint8_t* out,
                        size_t capacity) {
  // One stream for the whole run: resetting it keeps its few hundred
  // kilobytes of state, so a frame allocates nothing after the first.
  static z_stream stream;
  static bool started = false;
  if (!started) {
    if (deflateInit2(&stream, settings.level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return 0;
    started = true;
  } else if (deflateReset(&stream) != Z_OK) {
    return 0;
  }
  if (deflateParams(&stream, settings.level, settings.runLengthOnly ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK) return 0;
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = out;
  stream.avail_out = static_cast<uInt>(capacity);
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) return 0;
  return stream.total_out;
}
