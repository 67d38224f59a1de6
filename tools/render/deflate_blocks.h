// Deflate's Huffman blocks: code lengths for a block's symbols, and the
// block written out, as whichever of stored, fixed and dynamic codes is
// smallest. Everything is in whole numbers, so every build writes the same
// bits.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kLiteralLengthSymbols = 286;  // 0..255 bytes, 256 end of block, 257..285 lengths
constexpr int32_t kDistanceSymbols = 30;

// One piece of the parse: a byte (length 0) or a copy of `length` bytes
// from `distance` back.
struct DeflateSymbol {
  uint16_t length;    // 0, or 3..258
  uint16_t distance;  // the byte when length is 0, else 1..32768 (stored as distance - 1)
};

// The bytes a symbol stands for.
inline int32_t SymbolBytes(const DeflateSymbol& symbol) { return symbol.length == 0 ? 1 : symbol.length; }

// Deflate's length and distance codes: the symbol and the count of extra
// bits for each length 3..258 and each distance 1..32768.
int32_t LengthSymbol(int32_t length);  // 257..285
int32_t LengthExtraBits(int32_t length);
int32_t DistanceSymbol(int32_t distance);  // 0..29
int32_t DistanceExtraBits(int32_t distance);

// Adds each symbol to the count of its literal or length symbol and, for a
// match, of its distance symbol.
void CountSymbols(const DeflateSymbol* symbols, size_t count, uint32_t* literalCount, uint32_t* distanceCount);

// Code lengths of at most `limit` bits for `count` symbols of frequencies
// `frequency`: 0 for a symbol never used. Ties are broken by the symbol's
// number, so that the code is the same on every build.
void HuffmanCodeLengths(const uint32_t* frequency, int32_t count, int32_t limit, uint8_t* lengths);

// The bits written so far, into a buffer that may be too small: `overflow`
// then, and nothing more is written.
struct BitOutput {
  uint8_t* out;
  size_t capacity;
  size_t used;
  uint64_t pending;  // bits not yet written, the first in the lowest
  int32_t pendingBits;
  bool overflow;
};

void PutBits(BitOutput& output, uint32_t value, int32_t count);
void FlushBits(BitOutput& output);  // to a whole byte, with zero bits

// The bits of the block WriteDeflateBlock would write for `symbols`, the
// 3 of its head included.
uint64_t DeflateBlockBits(const DeflateSymbol* symbols, size_t count, size_t rawSize);

// One block of `symbols`, which stand for the `rawSize` bytes at `raw`
// (written as they are when that is smaller); `last` marks the stream's
// last block.
void WriteDeflateBlock(BitOutput& output, const DeflateSymbol* symbols, size_t count, const uint8_t* raw,
                       size_t rawSize, bool last);
