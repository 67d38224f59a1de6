/*
 * Checks single pixel writes, clearing and block filling byte by byte, on a 320 x 240 frame with
 * three bytes a pixel and the bottom row first. The offset and bounds tests fill the image with a
 * pattern, copy it, plot and compare, so a stray write shows as well as a missing one. FillBlock
 * takes its arguments from the global FillRegisters, which must be set before the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "raster/framebuffer.h"
#include "tests/support/frame_fixture.h"

namespace {

// Byte offsets where the bytes differ from `before`.
std::vector<int32_t> ChangedBytes(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  // A byte overwritten with the value it already had is not reported, so callers need colours that
  // differ from the background. `after` must be at least as long as `before`.
  std::vector<int32_t> changed;
  for (int32_t i = 0; i < static_cast<int32_t>(before.size()); ++i) {
    if (before[i] != after[i]) changed.push_back(i);
  }
  return changed;
}

// A pattern in which no byte is 0 and neighbouring bytes differ, so that a
// write of any colour to the wrong place shows.
void FillWithPattern(std::vector<uint8_t>& bytes) {
  // Values run from 1 to 251 and then start again: byte 250 holds 251 and byte 251 holds 1.
  // Neither 0 nor 0xFF occurs, so black and white writes both show.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 251 + 1);
}

using PixelTest = FrameBufferTest;

TEST_F(PixelTest, PutPixelWritesRedGreenBlueAtTheBottomUpOffset) {
  struct Case {
    int32_t x, y;
    int32_t offset;
  };
  // The offset is ((239 - y) * 320 + x) * 3. For (1, 1) that is (238 * 320 + 1) * 3 = 228483.
  const Case cases[] = {
      {0, 0, 229440},    // top-left is stored in the last row
      {319, 0, 230397},  // the last three bytes of the block
      {0, 239, 0},       // bottom-left is stored first
      {319, 239, 957},  {1, 1, 228483},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pixel (" << c.x << ", " << c.y << ")");
    FillWithPattern(image_);
    const std::vector<uint8_t> before = image_;
    PutPixel(c.x, c.y, 0xA1, 0xB2, 0xC3);
    EXPECT_EQ(ChangedBytes(before, image_), (std::vector<int32_t>{c.offset, c.offset + 1, c.offset + 2}));
    EXPECT_EQ(image_[c.offset], 0xA1);
    EXPECT_EQ(image_[c.offset + 1], 0xB2);
    EXPECT_EQ(image_[c.offset + 2], 0xC3);
  }
}

TEST_F(PixelTest, PutPixelDropsPointsOutsideTheFrame) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Each coordinate needs its own check: (-1, 0) would compute to offset 229437, which lies inside
  // the block and belongs to pixel (319, 1). The extreme values would overflow the offset
  // arithmetic if it came before the check.
  const FramePoint outside[] = {{320, 0},   {-1, 0},   {0, 240},  {0, -1},   {320, 239}, {-1, 239},
                                {319, 240}, {319, -1}, {kMin, 0}, {kMax, 0}, {0, kMin},  {0, kMax}};
  FillWithPattern(image_);
  const std::vector<uint8_t> before = image_;
  for (const FramePoint& p : outside) {
    SCOPED_TRACE(testing::Message() << "pixel " << p);
    PutPixel(p.x, p.y, 0xFF, 0xFF, 0xFF);
    EXPECT_EQ(ChangedBytes(before, image_), std::vector<int32_t>{});
  }
}

TEST_F(PixelTest, SecondPlotOfAPixelReplacesTheFirst) {
  PutPixel(10, 20, 255, 255, 255);
  PutPixel(10, 20, 0, 0, 255);
  EXPECT_EQ(PixelAt(10, 20), (FrameColour{0, 0, 255}));
}

TEST_F(PixelTest, ClearFrameBlackensEveryByte) {
  FillWithPattern(image_);
  ClearFrame();
  // The pattern holds no zero, so every zero counted here was written by ClearFrame.
  EXPECT_EQ(std::count(image_.begin(), image_.end(), 0), kFrameBytes);
}

TEST(FillBlockTest, WritesCountBytesFromDestinationPlusOffset) {
  struct Case {
    int32_t offset;
    uint32_t count;
  };
  const Case cases[] = {{0, 16}, {3, 5}, {7, 1}, {15, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", count " << c.count);
    std::vector<uint8_t> block(16, 0xEE);
    FillRegisters = {block.data(), c.offset, c.count, 0x5A};
    FillBlock();
    for (int32_t i = 0; i < 16; ++i) {
      // For offset 3 and count 5, bytes 3 to 7 must hold 0x5A and the others keep 0xEE, which
      // catches a fill that starts early or runs one byte too far.
      const bool inside = i >= c.offset && i < c.offset + static_cast<int32_t>(c.count);
      EXPECT_EQ(block[i], inside ? 0x5A : 0xEE) << "byte " << i;
    }
  }
}

}  // namespace
