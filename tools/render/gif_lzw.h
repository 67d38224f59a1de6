// GIF's LZW compression of one image's pixels, where some pixels may take
// either of two indices: an unchanged pixel shows the same whether it is
// transparent or drawn again in its own colour.
#pragma once

#include <cstddef>
#include <cstdint>

// Encodes `count` pixels, pixel i as `index[i]` or `other[i]` (the same
// where there is no choice), after the LZW minimum code size byte, in GIF's
// data sub-blocks and their terminator. Returns the bytes written to `out`,
// or 0 when they would pass `capacity`.
size_t EncodeLzwImage(const uint8_t* index, const uint8_t* other, size_t count, int32_t minCodeSize, uint8_t* out,
                      size_t capacity);

// Enough for any image of `count` pixels: at worst one 12-bit code a pixel,
// in blocks of 255 bytes after a count byte.
constexpr size_t LzwCapacity(size_t count) { return count * 2 + 64; }
