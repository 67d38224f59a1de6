#include "tools/render/deflate_stream.h"

#include <algorithm>
#include <cstring>

#include "tools/render/deflate_blocks.h"
#include "tools/render/deflate_split.h"

constexpr int32_t kWindow = 32768;
constexpr int32_t kMinMatch = 3;
constexpr int32_t kMaxMatch = 258;

// The data is parsed in pieces, each one block or a few (WritePiece). A
// piece's matches are found once (they do not depend on prices) and kept;
// then each pass chooses the path of fewest bits through the piece under
// the prices the pass before left.
constexpr int32_t kPieceBytes = 1 << 19;

// Where each three bytes were last seen, and before that: head by hash,
// then a chain through `EarlierPlace`, by place in the window.
constexpr int32_t kHashBits = 16;
static int32_t LatestPlace[1 << kHashBits];
static int32_t EarlierPlace[kWindow];

// Inside a run of one byte value (the frames' black), nearly every earlier
// place of the same three bytes is in a run as well, and a deep chain
// would try them all. A place that starts a run of at least kLongRun is
// kept in a second chain, by its three bytes and the run's length: the
// only places whose match can go on past the run. From 4 on, the short
// gaps between a frame's strokes have chains of their own: those matches
// were past a chain of 2048 in black at scales 1 and 3, and finding them
// made files 0.2-1 % smaller.
constexpr int32_t kLongRun = 4;
static int32_t LatestRunPlace[1 << kHashBits];
static int32_t EarlierRunPlace[kWindow];
static uint16_t RunAt[kPieceBytes];  // equal bytes from each place of the piece, at most 65535

static uint32_t HashAt(const uint8_t* data, size_t place, uint32_t run) {
  const uint32_t three = (uint32_t{data[place]} << 16) | (uint32_t{data[place + 1]} << 8) | data[place + 2];
  return ((three + run * 0x01000193u) * 2654435761u) >> (32 - kHashBits);
}

static void Remember(const uint8_t* data, size_t place, int32_t run) {
  const uint32_t hash = HashAt(data, place, 0);
  EarlierPlace[place & (kWindow - 1)] = LatestPlace[hash];
  LatestPlace[hash] = static_cast<int32_t>(place);
  if (run >= kLongRun) {
    const uint32_t runHash = HashAt(data, place, static_cast<uint32_t>(run));
    EarlierRunPlace[place & (kWindow - 1)] = LatestRunPlace[runHash];
    LatestRunPlace[runHash] = static_cast<int32_t>(place);
  }
}

// The matches at a place, as the first distance found for each length:
// each entry holds the lengths from the one before's + 1 to its own.
struct FoundMatch {
  uint16_t length;
  uint16_t distance;
};
static FoundMatch Found[kMaxMatch + 1];
static int32_t foundCount;

static const LikelyDistances* Likely;

// Tries the match from `candidate`; true when it reaches `maxLength`.
static bool TryMatch(const uint8_t* data, size_t place, size_t candidate, int32_t maxLength, int32_t& longest) {
  const uint8_t* from = data + candidate;
  const uint8_t* here = data + place;
  if (from[longest] != here[longest]) return false;
  int32_t length = 0;
  while (length + 8 <= maxLength && std::memcmp(from + length, here + length, 8) == 0) length += 8;
  while (length < maxLength && from[length] == here[length]) ++length;
  if (length > longest) {
    Found[foundCount++] = {static_cast<uint16_t>(length), static_cast<uint16_t>(place - candidate)};
    longest = length;
  }
  return longest >= maxLength;
}

// True when one of the likely distances reaches `maxLength`.
static bool TryLikelyDistances(const uint8_t* data, size_t place, int32_t maxLength, int32_t& longest) {
  for (int32_t i = 0; i < Likely->count; ++i) {
    const size_t distance = static_cast<size_t>(Likely->distance[i]);
    if (distance <= place && TryMatch(data, place, place - distance, maxLength, longest)) return true;
  }
  return false;
}

// The likely distances first, then the places of the same three bytes,
// nearest first: a length keeps the first distance that reached it, which
// is the nearest among the likely ones and nearly so among the rest.
static int32_t FindMatches(const uint8_t* data, size_t place, int32_t run, int32_t maxLength,
                           const DeflateEffort& effort) {
  int32_t longest = kMinMatch - 1;
  foundCount = 0;
  if (TryLikelyDistances(data, place, maxLength, longest)) return longest;
  const bool inRun = run >= kLongRun;
  const int32_t* earlier = inRun ? EarlierRunPlace : EarlierPlace;
  int32_t candidate = inRun ? LatestRunPlace[HashAt(data, place, static_cast<uint32_t>(run))]
                            : LatestPlace[HashAt(data, place, 0)];
  const int64_t oldest = static_cast<int64_t>(place) - kWindow;
  for (int32_t tries = 0; candidate >= 0 && candidate > oldest && tries < effort.chainLimit; ++tries) {
    if (TryMatch(data, place, static_cast<size_t>(candidate), maxLength, longest)) break;
    candidate = earlier[candidate & (kWindow - 1)];
  }
  return longest >= kMinMatch ? longest : 0;
}

// Inside a long match, the place before's matches mostly go on one byte
// shorter, and a longer one is most likely at one of their distances: only
// those and the likely distances are tried, which costs a few compares
// where a chain search costs hundreds.
static uint16_t FollowedDistance[kMaxMatch + 1];
static int32_t followedCount;

static void KeepFollowedDistances() {
  followedCount = foundCount;
  for (int32_t m = 0; m < foundCount; ++m) FollowedDistance[m] = Found[m].distance;
}

static int32_t FollowMatches(const uint8_t* data, size_t place, int32_t maxLength) {
  int32_t longest = kMinMatch - 1;
  foundCount = 0;
  if (TryLikelyDistances(data, place, maxLength, longest)) return longest;
  // In the order they were found there: nearest first, mostly.
  for (int32_t m = 0; m < followedCount; ++m) {
    const size_t distance = FollowedDistance[m];
    if (distance <= place && TryMatch(data, place, place - distance, maxLength, longest)) break;
  }
  return longest >= kMinMatch ? longest : 0;
}

// The price of each literal or length symbol and each distance symbol,
// extra bits included for lengths, in 1/kBitPrice bits, as the symbol
// counts of the pass before give them.
constexpr uint32_t kBitPrice = 256;
struct SymbolPrices {
  uint32_t literal[256];
  uint32_t length[kMaxMatch + 1];
  uint32_t distanceSymbol[kDistanceSymbols];
};
static SymbolPrices Prices;

static uint32_t DistancePrice(int32_t distance) {
  return Prices.distanceSymbol[DistanceSymbol(distance)] + kBitPrice * static_cast<uint32_t>(DistanceExtraBits(distance));
}

// log2(x) in 1/kBitPrice bits, for x >= 1, in whole numbers so that every
// build prices alike: the whole part is the top bit's place, and each bit
// of the fraction comes from squaring the rest, which is in [1, 2).
static uint32_t Log2Price(uint64_t x) {
  uint32_t whole = 0;
  while (x >> (whole + 1) != 0) ++whole;
  uint64_t rest = whole >= 31 ? x >> (whole - 31) : x << (31 - whole);  // 1.0 is 1 << 31
  uint32_t price = whole * kBitPrice;
  for (uint32_t bit = kBitPrice / 2; bit > 0; bit /= 2) {
    rest = (rest * rest) >> 31;
    if (rest >> 32 != 0) {
      price |= bit;
      rest >>= 1;
    }
  }
  return price;
}

// Fine prices: each symbol at -log2 of its share of the counts, rather
// than its code's whole bits. A symbol slightly more or less used then
// costs slightly less or more, which lets the passes move by small steps.
// A symbol never used is priced as if used half a time; where no symbol is
// used at all, 16 bits, more than any code.
static void FinePrices(const uint32_t* count, int32_t symbols, uint32_t* price) {
  uint64_t sum = 0;
  for (int32_t i = 0; i < symbols; ++i) sum += count[i];
  const uint32_t whole = Log2Price(2 * sum);
  for (int32_t i = 0; i < symbols; ++i) {
    price[i] = sum == 0 ? 16 * kBitPrice : whole - Log2Price(count[i] == 0 ? 1 : 2 * uint64_t{count[i]});
  }
}

// Whole prices: the code lengths the counts give. A symbol never used
// costs 16 bits, more than any code, so that the next pass uses it only
// where it saves much. Two passes find more this way than with fine prices.
static void WholePrices(const uint32_t* count, int32_t symbols, uint32_t* price) {
  uint8_t lengths[kLiteralLengthSymbols];
  HuffmanCodeLengths(count, symbols, 15, lengths);
  for (int32_t i = 0; i < symbols; ++i) price[i] = kBitPrice * (count[i] == 0 ? 16 : lengths[i]);
}

static void PriceFromCounts(const uint32_t* literalCount, const uint32_t* distanceCount, bool fine) {
  uint32_t literalPrice[kLiteralLengthSymbols];
  auto prices = fine ? FinePrices : WholePrices;
  prices(literalCount, kLiteralLengthSymbols, literalPrice);
  prices(distanceCount, kDistanceSymbols, Prices.distanceSymbol);
  for (int32_t i = 0; i < 256; ++i) Prices.literal[i] = literalPrice[i];
  for (int32_t l = kMinMatch; l <= kMaxMatch; ++l) {
    Prices.length[l] = literalPrice[LengthSymbol(l)] + kBitPrice * static_cast<uint32_t>(LengthExtraBits(l));
  }
}

// The matches at each place of the piece, in order: MatchCount[i] entries
// in Matches. The store keeps room for one entry at each place still to
// come: where it runs short, as on data of many short repeats, a place
// keeps fewer of its shorter matches rather than the places after it none.
constexpr int32_t kMostMatchesKept = 64;
constexpr size_t kStoredMatches = size_t{1} << 20;
static_assert(kStoredMatches >= size_t{kPieceBytes}, "room for a match at every place");
// The places where a match of niceLength or more ends, still to be
// searched: a match of 258 costs no extra bits, one of 257 or less five,
// so a run of long matches should go on exactly where the one before ends.
static uint8_t EndsLongMatch[kPieceBytes];
static uint8_t MatchCount[kPieceBytes];
// The places whose matches were followed from the place before: the path
// tries those at the lengths where the price changes only, as they are
// most places of a large frame and nearly always one 258 match.
static uint8_t Followed[kPieceBytes];
static FoundMatch Matches[kStoredMatches];

static void FindPieceMatches(const uint8_t* data, size_t size, size_t start, size_t end, const DeflateEffort& effort) {
  const int32_t length = static_cast<int32_t>(end - start);
  for (int32_t i = length - 1; i >= 0; --i) {
    const size_t place = start + static_cast<size_t>(i);
    const bool goesOn = i + 1 < length && data[place] == data[place + 1];
    RunAt[i] = static_cast<uint16_t>(goesOn && RunAt[i + 1] < UINT16_MAX ? RunAt[i + 1] + 1 : 1);
  }
  size_t searchFrom = start;  // inside a long match, only every effort.insideStep-th place is searched
  size_t stored = 0;
  for (int32_t i = 0; i < length; ++i) {
    const size_t place = start + static_cast<size_t>(i);
    // Cleared at every place, so that nothing is left for the next stream.
    const bool endOfLong = EndsLongMatch[i] != 0;
    EndsLongMatch[i] = 0;
    MatchCount[i] = 0;
    Followed[i] = 0;
    if (place + kMinMatch > size) continue;
    const bool searched = place >= searchFrom || endOfLong;
    if (searched || effort.followInside) {
      const int32_t maxLength = std::min(kMaxMatch, length - i);
      const int32_t longest =
          searched ? FindMatches(data, place, RunAt[i], maxLength, effort) : FollowMatches(data, place, maxLength);
      if (effort.followInside) KeepFollowedDistances();
      Followed[i] = searched ? 0 : 1;
      if (longest > 0) {
        // The longest ones: a shorter length is taken at a longer match's
        // distance when its own is dropped.
        const size_t room = kStoredMatches - stored - static_cast<size_t>(length - i - 1);
        const int32_t first = std::max(0, foundCount - static_cast<int32_t>(std::min<size_t>(kMostMatchesKept, room)));
        for (int32_t m = first; m < foundCount; ++m) Matches[stored++] = Found[m];
        MatchCount[i] = static_cast<uint8_t>(foundCount - first);
      }
      if (searched && longest >= effort.niceLength) {
        if (i + longest < length) EndsLongMatch[i + longest] = 1;
        searchFrom = place + static_cast<size_t>(std::min(longest, effort.insideStep));
      }
    }
    Remember(data, place, RunAt[i]);
  }
}

// The price of the cheapest path to each place: below 2^32, as a path of
// literals only costs less than 2^19 places at 21 bits each.
static uint32_t PathBits[kPieceBytes + 1];
// The step that reaches each place: its length (1 a literal) in the low
// 16 bits, its distance - 1 in the high.
static uint32_t Step[kPieceBytes + 1];

static DeflateSymbol PieceSymbols[kPieceBytes];

// Lengths 3 to 10 have a code each; above, one code with its extra bits
// covers 2 to 32 lengths at one price, and a match is tried at the longest
// of each (NextLength) and at the last few before its own length, which is
// where the next match most often starts. That finds nearly the path of
// every length in a fraction of the steps.
constexpr int32_t kLastLengthsTried = 4;
static int32_t NextLength[kMaxMatch + 1];

static void FillNextLengths() {
  if (NextLength[kMinMatch] != 0) return;
  for (int32_t l = kMinMatch; l <= kMaxMatch; ++l) {
    int32_t next = l + 1;
    while (next < kMaxMatch && LengthSymbol(next) == LengthSymbol(next + 1)) ++next;
    NextLength[l] = next;
  }
}

// Match lengths `from` to `last` at one distance. Kept free of branches,
// so that the compiler can do several lengths at once: this is most of the
// parse's time.
static void TryLengths(uint32_t* __restrict reached, uint32_t* __restrict step, uint32_t distanceBits,
                       uint32_t packed, uint32_t from, uint32_t last) {
  for (uint32_t l = from; l <= last; ++l) {
    const uint32_t total = distanceBits + Prices.length[l];
    const uint32_t was = reached[l];
    const uint32_t better = 0u - static_cast<uint32_t>(total < was);
    reached[l] = total < was ? total : was;
    step[l] = (step[l] & ~better) | ((packed | l) & better);
  }
}

// The symbols of the cheapest path under Prices through the places `from`
// to `to` of the piece at `start`, first to last, in PieceSymbols; returns
// their count. Matches are cut short at `to`.
static size_t ChoosePath(const uint8_t* data, size_t start, int32_t from, int32_t to, bool everyLength) {
  FillNextLengths();
  const int32_t length = to - from;
  std::fill(PathBits + 1, PathBits + length + 1, UINT32_MAX);
  PathBits[0] = 0;
  const FoundMatch* match = Matches;
  for (int32_t i = 0; i < from; ++i) match += MatchCount[i];
  for (int32_t i = 0; i < length; ++i) {
    const int32_t place = from + i;
    const uint32_t bits = PathBits[i];
    const uint32_t literal = bits + Prices.literal[data[start + static_cast<size_t>(place)]];
    if (literal < PathBits[i + 1]) {
      PathBits[i + 1] = literal;
      Step[i + 1] = 1;
    }
    const int32_t count = MatchCount[place];
    uint32_t* reached = PathBits + i;
    uint32_t* step = Step + i;
    for (int32_t m = 0, l = kMinMatch; m < count && l <= length - i; ++m) {
      const uint32_t distanceBits = bits + DistancePrice(match[m].distance);
      const uint32_t packed = static_cast<uint32_t>(match[m].distance - 1) << 16;
      const int32_t last = std::min<int32_t>(match[m].length, length - i);
      const int32_t everyFrom = everyLength && Followed[place] == 0 ? kMinMatch : last - kLastLengthsTried;
      for (; l <= last && l < everyFrom; l = std::min(NextLength[l], everyFrom)) {
        const uint32_t total = distanceBits + Prices.length[l];
        if (total < reached[l]) {
          reached[l] = total;
          step[l] = packed | static_cast<uint32_t>(l);
        }
      }
      if (l <= last) {
        TryLengths(reached, step, distanceBits, packed, static_cast<uint32_t>(l), static_cast<uint32_t>(last));
        l = last + 1;
      }
    }
    match += count;
  }
  size_t count = 0;
  for (int32_t at = length; at > 0; at -= static_cast<int32_t>(Step[at] & 0xFFFF)) {
    const uint16_t stepLength = static_cast<uint16_t>(Step[at]);
    DeflateSymbol& symbol = PieceSymbols[count++];
    if (stepLength == 1) {
      symbol = {0, data[start + static_cast<size_t>(from + at) - 1]};
    } else {
      symbol = {stepLength, static_cast<uint16_t>(Step[at] >> 16)};
    }
  }
  std::reverse(PieceSymbols, PieceSymbols + count);
  return count;
}

// The first guess, to price the first pass by: at each place the longest
// match found, or the byte.
static size_t GreedyPath(const uint8_t* data, size_t start, size_t end) {
  const int32_t length = static_cast<int32_t>(end - start);
  const FoundMatch* match = Matches;
  size_t count = 0;
  for (int32_t i = 0; i < length;) {
    const int32_t found = MatchCount[i];
    int32_t advance = 1;
    if (found > 0) {
      const FoundMatch& longest = match[found - 1];
      PieceSymbols[count++] = {longest.length, static_cast<uint16_t>(longest.distance - 1)};
      advance = longest.length;
    } else {
      PieceSymbols[count++] = {0, data[start + static_cast<size_t>(i)]};
    }
    // The matches of the places passed over.
    for (int32_t passed = 0; passed < advance; ++passed) match += MatchCount[i + passed];
    i += advance;
  }
  return count;
}

// The counts a pass is priced by. Under fine prices each pass moves the
// counts the same way as the one before, mostly (a few more literal black,
// a few fewer short matches), so each pass's change is taken twice.
// Measured, that reaches in 8 passes what 15 did otherwise, and lower.
struct PassCounts {
  uint32_t literal[kLiteralLengthSymbols];
  uint32_t distance[kDistanceSymbols];
};

static void StepCounts(const DeflateSymbol* symbols, size_t count, PassCounts& before, PassCounts& priced,
                       bool twice) {
  PassCounts now = {};
  CountSymbols(symbols, count, now.literal, now.distance);
  now.literal[256] = 1;
  auto ahead = [twice](uint32_t was, uint32_t is) { return !twice ? is : is > was / 2 ? 2 * is - was : 0; };
  for (int32_t i = 0; i < kLiteralLengthSymbols; ++i) priced.literal[i] = ahead(before.literal[i], now.literal[i]);
  for (int32_t i = 0; i < kDistanceSymbols; ++i) priced.distance[i] = ahead(before.distance[i], now.distance[i]);
  priced.literal[256] = 1;
  before = now;
}

// The symbols of the places `from` to `to` of the piece, in PieceSymbols,
// where they come in as the first guess: the passes, each priced by the
// one before, and the one of them that writes the fewest bits, which are
// `bits`.
static DeflateSymbol BestSymbols[kPieceBytes];

static size_t ParseRange(const uint8_t* data, size_t start, int32_t from, int32_t to, size_t count, int32_t passes,
                         const DeflateEffort& effort, uint64_t& bits) {
  if (passes == 0) {
    bits = DeflateBlockBits(PieceSymbols, count, static_cast<size_t>(to - from));
    return count;
  }
  size_t bestCount = 0;
  uint64_t bestBits = UINT64_MAX;
  static PassCounts before, priced;
  for (int32_t pass = 0; pass < passes; ++pass) {
    StepCounts(PieceSymbols, count, before, priced, effort.finePrices && pass > 0);
    PriceFromCounts(priced.literal, priced.distance, effort.finePrices);
    count = ChoosePath(data, start, from, to, effort.everyLength);
    const uint64_t passBits = DeflateBlockBits(PieceSymbols, count, static_cast<size_t>(to - from));
    if (passBits < bestBits) {
      bestBits = passBits;
      bestCount = count;
      std::copy(PieceSymbols, PieceSymbols + count, BestSymbols);
    }
  }
  std::copy(BestSymbols, BestSymbols + bestCount, PieceSymbols);
  bits = bestBits;
  return bestCount;
}

// A piece written as blocks where that is fewer bits: each block's part
// of the piece's parse is its first guess, parsed again under its own
// codes. The blocks' symbols, one after another, and where each block is.
constexpr int32_t kMostBlocks = 8;
static DeflateSymbol WholeSymbols[kPieceBytes];
static DeflateSymbol BlockSymbols[kPieceBytes];
struct Block {
  size_t firstSymbol, symbolCount;
  int32_t from, to;  // places in the piece
};

static void WritePiece(BitOutput& output, const uint8_t* data, size_t start, size_t end, bool last,
                       const DeflateEffort& effort) {
  const int32_t length = static_cast<int32_t>(end - start);
  uint64_t wholeBits = 0;
  const size_t count =
      ParseRange(data, start, 0, length, GreedyPath(data, start, end), effort.passes, effort, wholeBits);
  size_t cuts[kMostBlocks - 1];
  const int32_t cutCount = effort.blockPasses == 0 ? 0 : ChooseBlockCuts(PieceSymbols, count, kMostBlocks, cuts);
  if (cutCount == 0) {
    WriteDeflateBlock(output, PieceSymbols, count, data + start, end - start, last);
    return;
  }
  std::copy(PieceSymbols, PieceSymbols + count, WholeSymbols);
  Block blocks[kMostBlocks];
  uint64_t blockBits = 0;
  for (int32_t b = 0, place = 0, stored = 0; b <= cutCount; ++b) {
    const size_t first = b == 0 ? 0 : cuts[b - 1], after = b == cutCount ? count : cuts[b];
    int32_t to = place;
    for (size_t i = first; i < after; ++i) to += SymbolBytes(WholeSymbols[i]);
    std::copy(WholeSymbols + first, WholeSymbols + after, PieceSymbols);
    uint64_t bits = 0;
    const size_t symbols = ParseRange(data, start, place, to, after - first, effort.blockPasses, effort, bits);
    blockBits += bits;
    std::copy(PieceSymbols, PieceSymbols + symbols, BlockSymbols + stored);
    blocks[b] = {static_cast<size_t>(stored), symbols, place, to};
    stored += static_cast<int32_t>(symbols);
    place = to;
  }
  if (blockBits >= wholeBits) {
    WriteDeflateBlock(output, WholeSymbols, count, data + start, end - start, last);
    return;
  }
  for (int32_t b = 0; b <= cutCount; ++b) {
    const Block& block = blocks[b];
    WriteDeflateBlock(output, BlockSymbols + block.firstSymbol, block.symbolCount, data + start + block.from,
                      static_cast<size_t>(block.to - block.from), last && b == cutCount);
  }
}

static uint32_t Adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t done = 0; done < size;) {
    // 5552 bytes is the most that cannot overflow before the modulo.
    const size_t end = std::min(size, done + 5552);
    for (; done < end; ++done) {
      a += data[done];
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return (b << 16) | a;
}

size_t DeflateZlibStream(const uint8_t* data, size_t size, const DeflateEffort& effort, const LikelyDistances& likely,
                         uint8_t* out, size_t capacity) {
  Likely = &likely;
  BitOutput output = {out, capacity, 0, 0, 0, false};
  // Deflate with a 32 KB window, "maximum compression"; the header's check
  // makes 0x78DA a multiple of 31.
  PutBits(output, 0x78, 8);
  PutBits(output, 0xDA, 8);

  std::fill(LatestPlace, LatestPlace + (1 << kHashBits), -1);
  std::fill(EarlierPlace, EarlierPlace + kWindow, -1);
  std::fill(LatestRunPlace, LatestRunPlace + (1 << kHashBits), -1);
  std::fill(EarlierRunPlace, EarlierRunPlace + kWindow, -1);
  for (size_t start = 0; start < size || start == 0; start += kPieceBytes) {
    const size_t end = std::min(size, start + kPieceBytes);
    FindPieceMatches(data, size, start, end, effort);
    WritePiece(output, data, start, end, end == size, effort);
    if (end == size) break;
  }
  FlushBits(output);
  const uint32_t check = Adler32(data, size);
  for (int32_t shift = 24; shift >= 0; shift -= 8) PutBits(output, (check >> shift) & 0xFF, 8);
  return output.overflow ? 0 : output.used;
}
