// Our deflate against zlib's inflate, on the inputs that take its rarer
// paths: nothing, one byte, one byte value (no distance used), data that
// does not compress (stored pieces), more than one piece, and the match
// store running full.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/render/deflate_stream.h"
#include "tools/render/png_deflate.h"

namespace {

// The renderer's default, as it ships.
const DeflateEffort kDefault = PngDeflateEffort(1, false);

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data, const DeflateEffort& effort) {
  const LikelyDistances likely = {2, {1, 81}};
  std::vector<uint8_t> out(DeflateCapacity(data.size()));
  const size_t size = DeflateZlibStream(data.data(), data.size(), effort, likely, out.data(), out.size());
  out.resize(size);
  return out;
}

// zlib's inflate, which checks the stream's Adler-32 as well.
bool Inflates(const std::vector<uint8_t>& stream, const std::vector<uint8_t>& expected) {
  std::vector<uint8_t> back(expected.size() + 1);
  uLongf size = static_cast<uLongf>(back.size());
  if (uncompress(back.data(), &size, stream.data(), static_cast<uLong>(stream.size())) != Z_OK) return false;
  back.resize(size);
  return back == expected;
}

// A fixed sequence, the same on every run: xorshift.
std::vector<uint8_t> Noise(size_t size, uint32_t seed) {
  std::vector<uint8_t> data(size);
  for (uint8_t& byte : data) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    byte = static_cast<uint8_t>(seed);
  }
  return data;
}

// Rows of 81 bytes, mostly zero with a few strokes, each row twice: what
// the png frames look like.
std::vector<uint8_t> Rows(size_t rows) {
  std::vector<uint8_t> data;
  const std::vector<uint8_t> noise = Noise(rows * 4, 7);
  for (size_t y = 0; y < rows; ++y) {
    std::vector<uint8_t> row(81, 0);
    for (size_t k = 0; k < 4; ++k) row[1 + noise[y * 4 + k] % 80] = static_cast<uint8_t>(0x40 >> (2 * (k % 4)));
    data.insert(data.end(), row.begin(), row.end());
    data.insert(data.end(), row.begin(), row.end());
  }
  return data;
}

TEST(DeflateStreamTest, EveryInputComesBackThroughInflate) {
  const struct {
    const char* name;
    std::vector<uint8_t> data;
    size_t largest;  // the stream's most bytes: about what zlib's level 9 writes
  } kCases[] = {
      {"nothing", {}, 8},
      {"one byte", {42}, 9},
      {"one value", std::vector<uint8_t>(100000, 0), 200},
      {"two values", std::vector<uint8_t>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, 20},
      // Stored as it is: within the pieces' heads of the data's own size.
      {"noise", Noise(200000, 1), 200000 + 5 * 4 + 6},
      {"rows", Rows(600), 5400},
      // Over one piece of half a megabyte, the second reaching back into
      // the first.
      {"rows past a piece", Rows(4000), 36000},
      // More places with matches than the store holds: the rest go as
      // literals, still right.
      {"short repeats", [] {
         std::vector<uint8_t> data = Noise(1200000, 3);
         for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(data[i] & 3);
         return data;
       }(), 360000},
  };
  for (const auto& test : kCases) {
    for (const DeflateEffort& effort : {kDefault, DeflateEffort{64, 258, 4, 3, true, true, true, 2}}) {
      SCOPED_TRACE(std::string(test.name) + (effort.everyLength ? ", every length" : ""));
      const std::vector<uint8_t> stream = Deflate(test.data, effort);
      ASSERT_FALSE(stream.empty());
      EXPECT_TRUE(Inflates(stream, test.data));
      EXPECT_LE(stream.size(), test.largest);
    }
  }
}

// Searching harder never makes the frames' kind of data larger, and the
// same input gives the same bytes however often it is written.
TEST(DeflateStreamTest, MoreEffortIsNoLargerAndTheBytesRepeat) {
  const std::vector<uint8_t> data = Rows(240);
  const std::vector<uint8_t> quick = Deflate(data, kDefault);
  const std::vector<uint8_t> thorough = Deflate(data, {1024, 258, 4, 6, true, true, true, 3});
  EXPECT_LE(thorough.size(), quick.size());
  EXPECT_EQ(Deflate(data, kDefault), quick);
}

// Data of two kinds, one after the other, is written as blocks with codes
// of their own, and the whole still inflates.
TEST(DeflateStreamTest, DataOfTwoKindsIsCutIntoBlocks) {
  std::vector<uint8_t> data = Noise(20000, 9);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>('a' + byte % 8);
  const std::vector<uint8_t> rows = Rows(200);
  data.insert(data.end(), rows.begin(), rows.end());
  const std::vector<uint8_t> oneBlock = Deflate(data, {256, 258, 4, 4, true, true, true, 0});
  const std::vector<uint8_t> blocks = Deflate(data, {256, 258, 4, 4, true, true, true, 2});
  EXPECT_TRUE(Inflates(blocks, data));
  EXPECT_LT(blocks.size(), oneBlock.size());
}

TEST(DeflateStreamTest, TooSmallAnOutputIsRefused) {
  const std::vector<uint8_t> data = Noise(1000, 5);
  const LikelyDistances likely = {1, {1}};
  std::vector<uint8_t> out(500);
  EXPECT_EQ(DeflateZlibStream(data.data(), data.size(), kDefault, likely, out.data(), out.size()), 0u);
}

}  // namespace
