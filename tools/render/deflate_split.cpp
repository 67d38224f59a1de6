#include "tools/render/deflate_split.h"

#include <algorithm>

// A frame's top and bottom are mostly black rows, repeated whole; its
// middle has the cube's strokes. Codes of their own for each can save more
// than the second header costs. A block shorter than this is never worth
// its header.
constexpr size_t kFewestBlockSymbols = 64;
// Candidates tried across a range, then as many again between the best
// one's neighbours.
constexpr size_t kCutsTried = 32;
// The blocks are judged on the parse of the whole, which is tuned to one
// code; parsed again under codes of their own, they come out about 1 %
// smaller. So a cut is taken up to 1 % above the whole's bits, and the
// caller keeps the blocks only if they then write fewer. At scales 1 and 3
// that cut 9 and 11 of 13 frames (of every 30th of a spin), and made them
// 0.8 and 0.5 % smaller; taking cuts up to 2 % above made files larger.
constexpr uint64_t kCutSlackPerMille = 10;

static uint64_t RangeBits(const DeflateSymbol* symbols, size_t from, size_t to) {
  size_t bytes = 0;
  for (size_t i = from; i < to; ++i) bytes += static_cast<size_t>(SymbolBytes(symbols[i]));
  return DeflateBlockBits(symbols + from, to - from, bytes);
}

// The best cut of `from` to `to` on a grid between `low` and `high`.
static size_t BestCutBetween(const DeflateSymbol* symbols, size_t from, size_t to, size_t low, size_t high,
                             uint64_t& bestBits) {
  size_t best = 0;
  const size_t step = std::max<size_t>(1, (high - low) / kCutsTried);
  for (size_t cut = low; cut <= high; cut += step) {
    const uint64_t bits = RangeBits(symbols, from, cut) + RangeBits(symbols, cut, to);
    if (bits < bestBits) {
      bestBits = bits;
      best = cut;
    }
  }
  return best;
}

static void CutRange(const DeflateSymbol* symbols, size_t from, size_t to, int32_t mostBlocks, size_t* cuts,
                     int32_t& cutCount) {
  if (cutCount + 1 >= mostBlocks || to - from < 2 * kFewestBlockSymbols) return;
  const uint64_t wholeBits = RangeBits(symbols, from, to);
  uint64_t bestBits = wholeBits + wholeBits * kCutSlackPerMille / 1000;
  const size_t low = from + kFewestBlockSymbols, high = to - kFewestBlockSymbols;
  size_t cut = BestCutBetween(symbols, from, to, low, high, bestBits);
  if (cut == 0) return;
  const size_t step = std::max<size_t>(1, (high - low) / kCutsTried);
  const size_t finer = BestCutBetween(symbols, from, to, std::max(low, cut - std::min(cut, step)),
                                      std::min(high, cut + step), bestBits);
  if (finer != 0) cut = finer;
  cuts[cutCount++] = cut;
  CutRange(symbols, from, cut, mostBlocks, cuts, cutCount);
  CutRange(symbols, cut, to, mostBlocks, cuts, cutCount);
}

int32_t ChooseBlockCuts(const DeflateSymbol* symbols, size_t count, int32_t mostBlocks, size_t* cuts) {
  int32_t cutCount = 0;
  CutRange(symbols, 0, count, mostBlocks, cuts, cutCount);
  std::sort(cuts, cuts + cutCount);
  return cutCount;
}
