// The png image data deflated by Node's own zlib, for the renderer built
// for Node (kytcube-render.js), whose compiler has no zlib of its own here.
#include <emscripten.h>

#include "tools/render/png_deflate.h"

// The stream is copied into the program's memory only when it fits; 0 tells
// a failure, which deflateSync throws.
EM_JS(int, DeflateWithNode, (const uint8_t* data, int size, int level, bool runLengthOnly, uint8_t* out, int capacity),
      {
        try {
          const zlib = require('zlib');
          const strategy = runLengthOnly ? zlib.constants.Z_RLE : zlib.constants.Z_DEFAULT_STRATEGY;
          const stream = zlib.deflateSync(HEAPU8.subarray(data, data + size), {level : level, strategy : strategy});
          if (stream.length > capacity) return 0;
          HEAPU8.set(stream, out);
          return stream.length;
        } catch (error) {
          return 0;
        }
      });

size_t DeflateImageData(const uint8_t* data, size_t size, const DeflateSettings& settings, uint8_t* out,
                        size_t capacity) {
  const int length = DeflateWithNode(data, static_cast<int>(size), settings.level, settings.runLengthOnly, out,
                                     static_cast<int>(capacity));
  return static_cast<size_t>(length);
}
