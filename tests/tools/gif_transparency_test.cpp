// The choice of which unchanged gif pixels stay transparent, against every
// possible choice of short rows.
#include "tools/render/gif_transparency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// What the chooser weighs, over frame pixels: each change of index from one
// to the next as 64, each pixel left transparent where it had its own
// colour to show as 1.
uint64_t Cost(const std::vector<uint8_t>& shown, const std::vector<uint8_t>& own) {
  uint64_t cost = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (i > 0 && shown[i] != shown[i - 1]) cost += 64;
    if (shown[i] != own[i]) cost += 1;
  }
  return cost;
}

std::vector<uint8_t> Magnified(const std::vector<uint8_t>& pixels, int32_t scale) {
  std::vector<uint8_t> magnified;
  for (const uint8_t pixel : pixels) magnified.insert(magnified.end(), static_cast<size_t>(scale), pixel);
  return magnified;
}

TEST(GifTransparencyTest, FindsTheCheapestOfEveryWayToShowARow) {
  std::mt19937 random(17);
  for (int round = 0; round < 400; ++round) {
    const size_t count = 1 + random() % 14;
    const int32_t scale = 1 + static_cast<int32_t>(random() % 5);
    // Index 0 is transparency; a changed pixel has one index, an unchanged
    // one either 0 or its own colour.
    std::vector<uint8_t> through(count), own(count);
    std::vector<size_t> choices;
    for (size_t i = 0; i < count; ++i) {
      own[i] = static_cast<uint8_t>(1 + random() % 3);
      const bool unchanged = random() % 3 != 0;
      through[i] = unchanged ? 0 : own[i];
      if (unchanged) choices.push_back(i);
    }
    uint64_t cheapest = UINT64_MAX;
    for (uint32_t way = 0; way < (1u << choices.size()); ++way) {
      std::vector<uint8_t> shown = own;
      for (size_t c = 0; c < choices.size(); ++c) {
        if (way >> c & 1) shown[choices[c]] = 0;
      }
      const uint64_t cost = Cost(shown, own);
      cheapest = cost < cheapest ? cost : cheapest;
    }

    // Chosen in place, as the writer may.
    std::vector<uint8_t> shown = Magnified(through, scale);
    const std::vector<uint8_t> ownMagnified = Magnified(own, scale);
    ChooseTransparentPixels(shown.data(), ownMagnified.data(), shown.size(), scale, shown.data());
    std::vector<uint8_t> perPixel(count);
    for (size_t i = 0; i < count; ++i) {
      perPixel[i] = shown[i * static_cast<size_t>(scale)];
      ASSERT_TRUE(perPixel[i] == through[i] || perPixel[i] == own[i]) << "round " << round << ", pixel " << i;
      for (int32_t copy = 1; copy < scale; ++copy) {
        ASSERT_EQ(shown[i * static_cast<size_t>(scale) + static_cast<size_t>(copy)], perPixel[i])
            << "round " << round << ", pixel " << i << ": its copies differ";
      }
    }
    ASSERT_EQ(Cost(perPixel, own), cheapest) << "round " << round;
  }
}

}  // namespace
