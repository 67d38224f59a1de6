#include "tools/render/deflate_blocks.h"

#include <algorithm>

// Deflate's tables: the first length or distance of each code, and its
// extra bits.
static const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
static const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
static const uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                           33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
static const uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code lengths' own code lengths are stored.
static const uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The code of every length and distance, looked up in the parser's inner
// loop; filled on first use.
static uint8_t LengthCodes[259];
static uint8_t DistanceCodes[32769];

static void FillCodeTables() {
  if (DistanceCodes[32768] != 0) return;
  for (int32_t length = 3, code = 0; length <= 258; ++length) {
    while (code < 28 && kLengthBase[code + 1] <= length) ++code;
    LengthCodes[length] = static_cast<uint8_t>(code);
  }
  for (int32_t distance = 1, code = 0; distance <= 32768; ++distance) {
    while (code < 29 && kDistanceBase[code + 1] <= distance) ++code;
    DistanceCodes[distance] = static_cast<uint8_t>(code);
  }
}

int32_t LengthSymbol(int32_t length) {
  FillCodeTables();
  return 257 + LengthCodes[length];
}

int32_t LengthExtraBits(int32_t length) { return kLengthExtra[LengthSymbol(length) - 257]; }

int32_t DistanceSymbol(int32_t distance) {
  FillCodeTables();
  return DistanceCodes[distance];
}

int32_t DistanceExtraBits(int32_t distance) { return kDistanceExtra[DistanceSymbol(distance)]; }

// Huffman's tree over the used symbols, built from two queues (the leaves
// by frequency, then the joined nodes in the order made, which is also by
// weight); the code length is a leaf's depth. Past `limit`, the
// frequencies are halved (a used symbol keeps at least 1) and the tree
// built again: rare, and the code stays close to the best.
void HuffmanCodeLengths(const uint32_t* frequency, int32_t count, int32_t limit, uint8_t* lengths) {
  int32_t used[kLiteralLengthSymbols];
  int32_t usedCount = 0;
  for (int32_t i = 0; i < count; ++i) {
    lengths[i] = 0;
    if (frequency[i] != 0) used[usedCount++] = i;
  }
  // Fewer than two symbols still get a whole code of two 1-bit codes,
  // which every inflater takes.
  if (usedCount < 2) {
    const int32_t first = usedCount == 1 ? used[0] : 0;
    lengths[first] = 1;
    lengths[first == 0 ? 1 : 0] = 1;
    return;
  }
  static uint32_t weight[2 * kLiteralLengthSymbols];
  static int32_t parent[2 * kLiteralLengthSymbols];
  uint32_t scaled[kLiteralLengthSymbols];
  for (int32_t i = 0; i < usedCount; ++i) scaled[i] = frequency[used[i]];
  for (;;) {
    for (int32_t i = 0; i < usedCount; ++i) weight[i] = scaled[i];
    int32_t order[kLiteralLengthSymbols];
    for (int32_t i = 0; i < usedCount; ++i) order[i] = i;
    std::sort(order, order + usedCount, [](int32_t a, int32_t b) { return weight[a] != weight[b] ? weight[a] < weight[b] : a < b; });
    // Nodes: the leaves 0..usedCount-1 (taken in `order`), then the joined
    // ones from usedCount on.
    int32_t nextLeaf = 0, nextJoined = usedCount, made = usedCount;
    auto takeSmallest = [&]() {
      if (nextLeaf < usedCount && (nextJoined == made || weight[order[nextLeaf]] <= weight[nextJoined])) {
        return order[nextLeaf++];
      }
      return nextJoined++;
    };
    while (made < 2 * usedCount - 1) {
      const int32_t a = takeSmallest();
      const int32_t b = takeSmallest();
      weight[made] = weight[a] + weight[b];
      parent[a] = made;
      parent[b] = made;
      ++made;
    }
    // Depths from the root down: a node is always made after its children.
    static int32_t depth[2 * kLiteralLengthSymbols];
    depth[made - 1] = 0;
    int32_t deepest = 0;
    for (int32_t node = made - 2; node >= 0; --node) {
      depth[node] = depth[parent[node]] + 1;
      if (node < usedCount) deepest = std::max(deepest, depth[node]);
    }
    if (deepest <= limit) {
      for (int32_t i = 0; i < usedCount; ++i) lengths[used[i]] = static_cast<uint8_t>(depth[i]);
      return;
    }
    for (int32_t i = 0; i < usedCount; ++i) scaled[i] = std::max<uint32_t>(1, scaled[i] >> 1);
  }
}

void PutBits(BitOutput& output, uint32_t value, int32_t count) {
  output.pending |= static_cast<uint64_t>(value) << output.pendingBits;
  output.pendingBits += count;
  while (output.pendingBits >= 8) {
    if (output.used == output.capacity) {
      output.overflow = true;
    } else {
      output.out[output.used++] = static_cast<uint8_t>(output.pending);
    }
    output.pending >>= 8;
    output.pendingBits -= 8;
  }
}

void FlushBits(BitOutput& output) {
  if (output.pendingBits > 0) PutBits(output, 0, 8 - output.pendingBits);
}

// Canonical codes from code lengths, bit-reversed: deflate sends a code's
// first bit first, and PutBits sends the lowest first.
static void CanonicalCodes(const uint8_t* lengths, int32_t count, uint16_t* codes) {
  uint16_t perLength[16] = {};
  for (int32_t i = 0; i < count; ++i) ++perLength[lengths[i]];
  perLength[0] = 0;
  uint16_t next[16] = {};
  uint16_t code = 0;
  for (int32_t bits = 1; bits < 16; ++bits) {
    code = static_cast<uint16_t>((code + perLength[bits - 1]) << 1);
    next[bits] = code;
  }
  for (int32_t i = 0; i < count; ++i) {
    const int32_t bits = lengths[i];
    if (bits == 0) continue;
    uint16_t value = next[bits]++, reversed = 0;
    for (int32_t b = 0; b < bits; ++b) reversed = static_cast<uint16_t>((reversed << 1) | ((value >> b) & 1));
    codes[i] = reversed;
  }
}

// A block's two codes, and its code lengths run-length coded as deflate's
// header stores them: each entry a code-length symbol 0..18 and its extra
// bits' value.
struct BlockCodes {
  uint8_t literalLengths[kLiteralLengthSymbols];
  uint8_t distanceLengths[kDistanceSymbols];
  int32_t literalCount;   // HLIT + 257
  int32_t distanceCount;  // HDIST + 1
  uint8_t runSymbol[kLiteralLengthSymbols + kDistanceSymbols];
  uint8_t runExtra[kLiteralLengthSymbols + kDistanceSymbols];
  int32_t runCount;
  uint8_t codeLengthLengths[19];
  int32_t codeLengthCount;  // HCLEN + 4
};

// Which of the header's run symbols may be used: 16 repeats the length
// before, 17 and 18 repeat zero (3-10 and 11-138 times). Each is usually a
// gain, but a symbol used once or twice can cost more in the code-length
// code than it saves, so every choice is tried (BuildHeader).
struct RunChoice {
  bool repeatLength;
  bool shortZeros;
  bool longZeros;
};

static void RunLengthCode(BlockCodes& codes, RunChoice choice) {
  uint8_t all[kLiteralLengthSymbols + kDistanceSymbols];
  const int32_t total = codes.literalCount + codes.distanceCount;
  std::copy(codes.literalLengths, codes.literalLengths + codes.literalCount, all);
  std::copy(codes.distanceLengths, codes.distanceLengths + codes.distanceCount, all + codes.literalCount);
  codes.runCount = 0;
  auto add = [&codes](int32_t symbol, int32_t extra) {
    codes.runSymbol[codes.runCount] = static_cast<uint8_t>(symbol);
    codes.runExtra[codes.runCount++] = static_cast<uint8_t>(extra);
  };
  for (int32_t i = 0; i < total;) {
    int32_t run = 1;
    while (i + run < total && all[i + run] == all[i]) ++run;
    if (all[i] == 0 && run >= 11 && choice.longZeros) {
      const int32_t taken = std::min(run, 138);
      add(18, taken - 11);
      i += taken;
    } else if (all[i] == 0 && run >= 3 && choice.shortZeros) {
      const int32_t taken = std::min(run, 10);
      add(17, taken - 3);
      i += taken;
    } else if (all[i] != 0 && run >= 4 && choice.repeatLength) {
      add(all[i], 0);
      const int32_t taken = std::min(run - 1, 6);
      add(16, taken - 3);
      i += 1 + taken;
    } else {
      add(all[i], 0);
      ++i;
    }
  }
}

static const uint8_t kRunExtraBits[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};

// The header's size in bits, with the code-length code built for the
// first of the run choices that gives the fewest.
static uint64_t BuildHeaderWith(BlockCodes& codes, RunChoice choice) {
  RunLengthCode(codes, choice);
  uint32_t frequency[19] = {};
  for (int32_t i = 0; i < codes.runCount; ++i) ++frequency[codes.runSymbol[i]];
  HuffmanCodeLengths(frequency, 19, 7, codes.codeLengthLengths);
  codes.codeLengthCount = 19;
  while (codes.codeLengthCount > 4 && codes.codeLengthLengths[kCodeLengthOrder[codes.codeLengthCount - 1]] == 0) {
    --codes.codeLengthCount;
  }
  uint64_t bits = 5 + 5 + 4 + 3 * static_cast<uint64_t>(codes.codeLengthCount);
  for (int32_t i = 0; i < codes.runCount; ++i) {
    bits += codes.codeLengthLengths[codes.runSymbol[i]] + kRunExtraBits[codes.runSymbol[i]];
  }
  return bits;
}

static uint64_t BuildHeader(BlockCodes& codes) {
  int32_t best = 0;
  uint64_t bestBits = UINT64_MAX;
  for (int32_t choice = 0; choice < 8; ++choice) {
    const uint64_t bits = BuildHeaderWith(codes, {(choice & 1) == 0, (choice & 2) == 0, (choice & 4) == 0});
    if (bits < bestBits) {
      bestBits = bits;
      best = choice;
    }
  }
  return BuildHeaderWith(codes, {(best & 1) == 0, (best & 2) == 0, (best & 4) == 0});
}

// The symbols' bits under the given code lengths, the end of block included.
static uint64_t SymbolBits(const uint32_t* literalFrequency, const uint32_t* distanceFrequency,
                           const uint8_t* literalLengths, const uint8_t* distanceLengths) {
  uint64_t bits = 0;
  for (int32_t i = 0; i < kLiteralLengthSymbols; ++i) {
    bits += static_cast<uint64_t>(literalFrequency[i]) * (literalLengths[i] + (i >= 257 ? kLengthExtra[i - 257] : 0));
  }
  for (int32_t i = 0; i < kDistanceSymbols; ++i) {
    bits += static_cast<uint64_t>(distanceFrequency[i]) * (distanceLengths[i] + kDistanceExtra[i]);
  }
  return bits;
}

static void FixedLengths(uint8_t* literalLengths, uint8_t* distanceLengths) {
  for (int32_t i = 0; i < kLiteralLengthSymbols; ++i) literalLengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
  for (int32_t i = 0; i < kDistanceSymbols; ++i) distanceLengths[i] = 5;
}

static void PutSymbols(BitOutput& output, const DeflateSymbol* symbols, size_t count, const uint8_t* literalLengths,
                       const uint8_t* distanceLengths) {
  uint16_t literalCodes[kLiteralLengthSymbols] = {}, distanceCodes[kDistanceSymbols] = {};
  CanonicalCodes(literalLengths, kLiteralLengthSymbols, literalCodes);
  CanonicalCodes(distanceLengths, kDistanceSymbols, distanceCodes);
  for (size_t i = 0; i < count; ++i) {
    const DeflateSymbol& symbol = symbols[i];
    if (symbol.length == 0) {
      PutBits(output, literalCodes[symbol.distance], literalLengths[symbol.distance]);
      continue;
    }
    const int32_t lengthCode = LengthSymbol(symbol.length) - 257;
    PutBits(output, literalCodes[257 + lengthCode], literalLengths[257 + lengthCode]);
    PutBits(output, static_cast<uint32_t>(symbol.length - kLengthBase[lengthCode]), kLengthExtra[lengthCode]);
    const int32_t distance = symbol.distance + 1;
    const int32_t distanceCode = DistanceSymbol(distance);
    PutBits(output, distanceCodes[distanceCode], distanceLengths[distanceCode]);
    PutBits(output, static_cast<uint32_t>(distance - kDistanceBase[distanceCode]), kDistanceExtra[distanceCode]);
  }
  PutBits(output, literalCodes[256], literalLengths[256]);
}

static void PutStored(BitOutput& output, const uint8_t* raw, size_t rawSize, bool last) {
  size_t done = 0;
  do {
    const size_t piece = std::min<size_t>(rawSize - done, 65535);
    const bool lastPiece = done + piece == rawSize;
    PutBits(output, last && lastPiece ? 1 : 0, 1);
    PutBits(output, 0, 2);
    FlushBits(output);
    PutBits(output, static_cast<uint32_t>(piece), 16);
    PutBits(output, static_cast<uint32_t>(piece ^ 0xFFFF), 16);
    for (size_t i = 0; i < piece; ++i) PutBits(output, raw[done + i], 8);
    done += piece;
  } while (done < rawSize);
}

void CountSymbols(const DeflateSymbol* symbols, size_t count, uint32_t* literalCount, uint32_t* distanceCount) {
  for (size_t i = 0; i < count; ++i) {
    if (symbols[i].length == 0) {
      ++literalCount[symbols[i].distance];
    } else {
      ++literalCount[LengthSymbol(symbols[i].length)];
      ++distanceCount[DistanceSymbol(symbols[i].distance + 1)];
    }
  }
}

// A block's codes and the size of each way of writing it, in bits.
struct BlockSizes {
  uint32_t literalFrequency[kLiteralLengthSymbols];
  uint32_t distanceFrequency[kDistanceSymbols];
  uint64_t dynamicBits;
  uint64_t fixedBits;
  uint64_t storedBits;
};

static void SizeBlock(const DeflateSymbol* symbols, size_t count, size_t rawSize, BlockCodes& codes,
                      BlockSizes& sizes) {
  std::fill(sizes.literalFrequency, sizes.literalFrequency + kLiteralLengthSymbols, 0);
  std::fill(sizes.distanceFrequency, sizes.distanceFrequency + kDistanceSymbols, 0);
  CountSymbols(symbols, count, sizes.literalFrequency, sizes.distanceFrequency);
  sizes.literalFrequency[256] = 1;

  HuffmanCodeLengths(sizes.literalFrequency, kLiteralLengthSymbols, 15, codes.literalLengths);
  HuffmanCodeLengths(sizes.distanceFrequency, kDistanceSymbols, 15, codes.distanceLengths);
  codes.literalCount = kLiteralLengthSymbols;
  while (codes.literalCount > 257 && codes.literalLengths[codes.literalCount - 1] == 0) --codes.literalCount;
  codes.distanceCount = kDistanceSymbols;
  while (codes.distanceCount > 1 && codes.distanceLengths[codes.distanceCount - 1] == 0) --codes.distanceCount;
  sizes.dynamicBits = 3 + BuildHeader(codes) + SymbolBits(sizes.literalFrequency, sizes.distanceFrequency,
                                                          codes.literalLengths, codes.distanceLengths);
  uint8_t fixedLiteral[kLiteralLengthSymbols], fixedDistance[kDistanceSymbols];
  FixedLengths(fixedLiteral, fixedDistance);
  sizes.fixedBits = 3 + SymbolBits(sizes.literalFrequency, sizes.distanceFrequency, fixedLiteral, fixedDistance);
  // Each stored piece: its 3 header bits, at most 7 to the byte, and its
  // two lengths.
  sizes.storedBits = 8 * static_cast<uint64_t>(rawSize) + (3 + 7 + 32) * (1 + rawSize / 65535);
}

uint64_t DeflateBlockBits(const DeflateSymbol* symbols, size_t count, size_t rawSize) {
  static BlockCodes codes;
  static BlockSizes sizes;
  SizeBlock(symbols, count, rawSize, codes, sizes);
  return std::min({sizes.dynamicBits, sizes.fixedBits, sizes.storedBits});
}

void WriteDeflateBlock(BitOutput& output, const DeflateSymbol* symbols, size_t count, const uint8_t* raw,
                       size_t rawSize, bool last) {
  static BlockCodes codes;
  static BlockSizes sizes;
  SizeBlock(symbols, count, rawSize, codes, sizes);

  if (sizes.storedBits < sizes.dynamicBits && sizes.storedBits < sizes.fixedBits) {
    PutStored(output, raw, rawSize, last);
  } else if (sizes.fixedBits <= sizes.dynamicBits) {
    uint8_t fixedLiteral[kLiteralLengthSymbols], fixedDistance[kDistanceSymbols];
    FixedLengths(fixedLiteral, fixedDistance);
    PutBits(output, last ? 1 : 0, 1);
    PutBits(output, 1, 2);
    PutSymbols(output, symbols, count, fixedLiteral, fixedDistance);
  } else {
    PutBits(output, last ? 1 : 0, 1);
    PutBits(output, 2, 2);
    PutBits(output, static_cast<uint32_t>(codes.literalCount - 257), 5);
    PutBits(output, static_cast<uint32_t>(codes.distanceCount - 1), 5);
    PutBits(output, static_cast<uint32_t>(codes.codeLengthCount - 4), 4);
    for (int32_t i = 0; i < codes.codeLengthCount; ++i) PutBits(output, codes.codeLengthLengths[kCodeLengthOrder[i]], 3);
    uint16_t runCodes[19] = {};
    CanonicalCodes(codes.codeLengthLengths, 19, runCodes);
    for (int32_t i = 0; i < codes.runCount; ++i) {
      const int32_t symbol = codes.runSymbol[i];
      PutBits(output, runCodes[symbol], codes.codeLengthLengths[symbol]);
      PutBits(output, codes.runExtra[i], kRunExtraBits[symbol]);
    }
    PutSymbols(output, symbols, count, codes.literalLengths, codes.distanceLengths);
  }
}
