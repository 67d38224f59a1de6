// Our own deflate, in a zlib stream: the same bytes on every build, and a
// parse chosen for the fewest bits rather than the first match found.
#pragma once

#include <cstddef>
#include <cstdint>

// How hard the parser looks.
struct DeflateEffort {
  int32_t chainLimit;   // earlier places with the same three bytes tried, at each place
  int32_t niceLength;   // a match this long is not searched inside (259: none is) ...
  int32_t insideStep;   // ... but at every this many places (258: only where it ends)
  int32_t passes;       // parses, each priced by the symbols of the one before
  bool everyLength;     // each match tried at every length, not only where its price changes
  bool followInside;    // the places inside a long match not searched are tried at the
                        // distances found the place before
  bool finePrices;      // symbols priced by their share of the counts, not their code's bits
  int32_t blockPasses;  // after the parse is cut into blocks, the passes for each; 0: no cuts
};

// Distances worth trying at every place before any other, nearest first:
// in an image, one and a few rows back. Up to kMostLikelyDistances.
constexpr int32_t kMostLikelyDistances = 8;
struct LikelyDistances {
  int32_t count;
  int32_t distance[kMostLikelyDistances];
};

// `data` as one zlib stream in `out`. Returns the stream's length, or 0 when
// it needs more than `capacity` bytes.
size_t DeflateZlibStream(const uint8_t* data, size_t size, const DeflateEffort& effort, const LikelyDistances& likely,
                         uint8_t* out, size_t capacity);

// A capacity that always holds the stream: the data stored as it is, in
// pieces of 65535 bytes of 5 bytes' head each, and the zlib header and
// check.
constexpr size_t DeflateCapacity(size_t size) { return size + 5 * (size / 65535 + 1) + 6; }
