#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "raster/line.h"
#include "tests/support/frame_fixture.h"

namespace {

// Each step of a line moves one pixel along the major axis, so no pixel is
// plotted twice and the lit pixels, ordered along that axis, are the order
// of plotting: comparing the sets compares the sequences.
std::vector<FramePoint> Sorted(std::vector<FramePoint> points) {
  std::sort(points.begin(), points.end());
  return points;
}

struct LineCase {
  FramePoint from;
  FramePoint to;
  std::vector<FramePoint> plotted;  // in the order plotted
};

// Drawn away from the frame's edges; each case is moved by (kShiftX, kShiftY).
constexpr int32_t kShiftX = 100;
constexpr int32_t kShiftY = 100;

const LineCase kLines[] = {
    {{0, 0}, {5, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
    {{3, 7}, {0, 7}, {{3, 7}, {2, 7}, {1, 7}, {0, 7}}},
    {{2, 1}, {2, 4}, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
    {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {{3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
    // The midpoint rule would give (4, 2) as the fifth pixel.
    {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
    // The same line the other way lights other pixels between the ends.
    {{5, 2}, {0, 0}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 1}, {0, 0}}},
    {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
    {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}}},
    {{0, 0}, {6, 4}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 4}}},
    // The midpoint rule would give (3, 2) as the fourth pixel.
    {{0, 0}, {5, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 4}}},
    {{10, 10}, {4, 8}, {{10, 10}, {9, 10}, {8, 10}, {7, 9}, {6, 9}, {5, 9}, {4, 8}}},
    {{7, 7}, {7, 7}, {{7, 7}}},
};

using LineTest = FrameBufferTest;

TEST_F(LineTest, EachLineLightsExactlyItsPixelsInTheLineColour) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    std::fill(image_.begin(), image_.end(), 0);
    DrawLine(c.from.x + kShiftX, c.from.y + kShiftY, c.to.x + kShiftX, c.to.y + kShiftY, 1, 2, 3);
    std::vector<FramePoint> expected;
    for (const FramePoint& p : c.plotted) {
      expected.push_back({p.x + kShiftX, p.y + kShiftY});
      EXPECT_EQ(PixelAt(p.x + kShiftX, p.y + kShiftY), (FrameColour{1, 2, 3})) << "pixel " << p;
    }
    EXPECT_EQ(LitPixels(), Sorted(expected));
  }
}

// The pixels of the error rule in closed form: step i (1..M) of a line with
// major extent M and minor extent m lies i along the major axis and
// floor(((i + 1) m - 1) / M) along the minor one (0 when m is 0).
std::vector<FramePoint> ClosedFormLine(FramePoint from, FramePoint to) {
  const int32_t dx = std::abs(to.x - from.x);
  const int32_t dy = std::abs(to.y - from.y);
  const int32_t stepX = to.x > from.x ? 1 : (to.x < from.x ? -1 : 0);
  const int32_t stepY = to.y > from.y ? 1 : (to.y < from.y ? -1 : 0);
  const bool xMajor = dx > dy;
  const int32_t major = xMajor ? dx : dy;
  const int32_t minor = xMajor ? dy : dx;
  std::vector<FramePoint> points = {from};
  for (int32_t i = 1; i <= major; ++i) {
    const int32_t across = minor == 0 ? 0 : ((i + 1) * minor - 1) / major;
    points.push_back(xMajor ? FramePoint{from.x + i * stepX, from.y + across * stepY}
                            : FramePoint{from.x + across * stepX, from.y + i * stepY});
  }
  return points;
}

TEST_F(LineTest, EveryDirectionFollowsTheErrorRuleAndEndsOnBothEndpoints) {
  const FramePoint from = {60, 60};
  for (int32_t ex = -13; ex <= 13; ++ex) {
    for (int32_t ey = -13; ey <= 13; ++ey) {
      const FramePoint to = {from.x + ex, from.y + ey};
      SCOPED_TRACE(testing::Message() << from << " -> " << to);
      std::fill(image_.begin(), image_.end(), 0);
      DrawLine(from.x, from.y, to.x, to.y, 255, 255, 255);
      // Lines of this size stay within 13 pixels of their start.
      const std::vector<FramePoint> lit = LitPixelsIn({from.x - 14, from.y - 14, from.x + 14, from.y + 14});
      // One pixel a step along the major axis, and both ends lit.
      ASSERT_EQ(lit.size(), static_cast<size_t>(std::max(std::abs(ex), std::abs(ey)) + 1));
      ASSERT_TRUE(IsLit(from.x, from.y));
      ASSERT_TRUE(IsLit(to.x, to.y));
      ASSERT_EQ(lit, Sorted(ClosedFormLine(from, to)));
    }
  }
}

TEST_F(LineTest, PointsOutsideTheFrameAreDroppedOneByOne) {
  struct Case {
    FramePoint from;
    FramePoint to;
    std::vector<FramePoint> lit;
  };
  const Case cases[] = {
      {{318, 5}, {322, 6}, {{318, 5}, {319, 5}}},
      {{-3, 10}, {2, 10}, {{0, 10}, {1, 10}, {2, 10}}},
      {{5, 2}, {5, -4}, {{5, 0}, {5, 1}, {5, 2}}},
      {{2, 237}, {2, 242}, {{2, 237}, {2, 238}, {2, 239}}},
      {{-10, -5}, {-1, -20}, {}},    // entirely outside
      {{330, 100}, {400, 300}, {}},  // entirely outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    std::fill(image_.begin(), image_.end(), 0);
    DrawLine(c.from.x, c.from.y, c.to.x, c.to.y, 0, 255, 0);
    EXPECT_EQ(LitPixels(), c.lit);
  }
}

TEST_F(LineTest, LineAcrossTheWholeFrameFromFarOutsideLightsEveryColumn) {
  DrawLine(-1000, 120, 1000, 120, 0, 255, 0);
  const std::vector<FramePoint> lit = LitPixels();
  ASSERT_EQ(lit.size(), static_cast<size_t>(kFrameWidth));
  EXPECT_EQ(BoundingBox(lit), (InkBox{0, 120, kFrameWidth - 1, 120}));
}

}  // namespace
