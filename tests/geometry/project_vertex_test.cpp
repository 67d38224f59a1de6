#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "app/scene.h"
#include "geometry/project_vertex.h"

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(TruncateToInt32Test, RoundsTowardZeroAndGivesTheMinimumOutOfRange) {
  struct Case {
    float value;
    int32_t result;
  };
  const Case cases[] = {
      {0.0f, 0},
      {-0.0f, 0},
      {0.999f, 0},
      {-0.999f, 0},
      {3.5f, 3},
      {-3.5f, -3},
      {2147483520.0f, 2147483520},  // the largest single below 2^31
      {-2147483648.0f, kMin},       // -2^31 itself is in range
      {2147483648.0f, kMin},        // 2^31, where 2147483647 rounds to as a single
      {-2147483904.0f, kMin},       // the first single below -2^31
      {1e10f, kMin},
      {-1e10f, kMin},
      {kInfinity, kMin},
      {-kInfinity, kMin},
      {kNaN, kMin},
      {-kNaN, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    EXPECT_EQ(TruncateToInt32(c.value), c.result);
  }
}

// A store of its own, with every record marked, so that a write to the
// wrong record shows.
class ProjectVertexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_.assign(kVertexStoreSize, Vertex{1, 2, 3, 4, 5, 6, 7, 8});
    VertexStore = store_.data();
  }
  void TearDown() override { VertexStore = nullptr; }

  std::vector<Vertex> store_;
};

TEST_F(ProjectVertexTest, OffsetsFromTheRotatedCoordinates) {
  struct Case {
    float tx, ty, tz;
    int32_t sx, sy;
  };
  const Case cases[] = {
      {50, 50, 0, -25, 25},  // d = -200
      {7, 7, 0, -3, 3},      // -3.5 truncates toward zero
      {-7, -7, 0, 3, -3},
      // 21 / -20 rounds to just above -1.05, times 100 to just above -105.
      {21, 21, 180, -104, 104},
      {1, 1, -100, 0, 0},
      {250, 250, -250, -55, 55},
      {1, 1, 199, -100, 100},      // d = -1
      {50, 50, 199, -5000, 5000},  // no limit here
      {50, 50, 300, 50, -50},      // beyond the projection centre: reflected
      {10, 10, 200, kMin, kMin},   // division by zero
      {0, 0, 200, kMin, kMin},     // zero divided by zero
      // d = -2^-16: the quotients leave the range in both directions.
      {400, 400, std::nextafter(200.0f, 0.0f), kMin, kMin},
  };
  // The last far star's record, vertex 0 of slot 449.
  constexpr int32_t kSlot = 449;
  constexpr int32_t kRecord = 4490;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tx, ty, tz = " << c.tx << ", " << c.ty << ", " << c.tz);
    store_[kRecord].tx = c.tx;
    store_[kRecord].ty = c.ty;
    store_[kRecord].tz = c.tz;
    ProjectVertex(kSlot, 0);
    EXPECT_EQ(store_[kRecord].sx, c.sx);
    EXPECT_EQ(store_[kRecord].sy, c.sy);
  }
}

TEST_F(ProjectVertexTest, WritesOnlyTheOffsetsOfRecordSlotTimesTenPlusIndex) {
  ProjectVertex(12, 3);
  for (int32_t record = 0; record < kVertexStoreSize; ++record) {
    SCOPED_TRACE(testing::Message() << "record " << record);
    const Vertex& v = store_[record];
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 2);
    EXPECT_EQ(v.z, 3);
    EXPECT_EQ(v.tx, 4);
    EXPECT_EQ(v.ty, 5);
    EXPECT_EQ(v.tz, 6);
    // (4, 5, 6): d = -194, so sx = truncate(-2.06...) and sy = truncate(2.57...).
    EXPECT_EQ(v.sx, record == 123 ? -2 : 7);
    EXPECT_EQ(v.sy, record == 123 ? 2 : 8);
  }
}

}  // namespace
