#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/scene.h"
#include "app/scene_random.h"

namespace {

TEST(SceneRandomTest, SeedZeroStartsWithTheKnownSequence) {
  const int32_t expected[] = {38, 7719, 21238, 2437, 8855, 11797};
  for (int round = 0; round < 2; ++round) {  // seeding again starts it over
    SCOPED_TRACE(testing::Message() << "round " << round);
    SeedRandom(0);
    for (int32_t value : expected) EXPECT_EQ(NextRandom(), value);
  }
}

bool SameVertex(const Vertex& a, const Vertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A store of its own whose every field is marked beforehand, so that writes
// to records or fields the scene does not own show.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_.assign(kVertexStoreSize, kMarker);
    VertexStore = store_.data();
  }
  void TearDown() override { VertexStore = nullptr; }

  static Vertex Star(int32_t slot) { return VertexStore[slot * 10]; }

  static constexpr Vertex kMarker = {-1.5f, -2.5f, -3.5f, -4.5f, -5.5f, -6.5f, -7, -8};
  std::vector<Vertex> store_;
};

TEST_F(SceneTest, CubeCornersGoRoundOneFaceThenTheOther) {
  BuildCube();
  const float corners[8][3] = {{-50, 50, -50}, {50, 50, -50}, {50, -50, -50}, {-50, -50, -50},
                               {-50, 50, 50},  {50, 50, 50},  {50, -50, 50},  {-50, -50, 50}};
  for (int32_t v = 0; v < 8; ++v) {
    SCOPED_TRACE(testing::Message() << "corner " << v);
    EXPECT_EQ(store_[v].x, corners[v][0]);
    EXPECT_EQ(store_[v].y, corners[v][1]);
    EXPECT_EQ(store_[v].z, corners[v][2]);
  }
}

TEST_F(SceneTest, StarsLieWhereTheSequenceFromSeedZeroPutsThem) {
  struct Case {
    int32_t slot;
    float x, y, z;
  };
  const Case cases[] = {
      {10, -12, -31, -12}, {11, -13, 5, 47},    {109, 40, 25, -48},      // near: first, second, last
      {200, -172, 1, 104}, {201, 134, -148, 4}, {449, -238, 235, -120},  // far: first, second, last
  };
  SeedRandom(12345);  // the build seeds the generator itself
  NextRandom();
  BuildStarFields();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot);
    EXPECT_EQ(Star(c.slot).x, c.x);
    EXPECT_EQ(Star(c.slot).y, c.y);
    EXPECT_EQ(Star(c.slot).z, c.z);
  }
}

TEST_F(SceneTest, StarCoordinatesAreWholeNumbersFromMinusHalfToHalfLessOne) {
  struct Cloud {
    int32_t firstSlot, lastSlot;
    float lowest, highest;
  };
  const Cloud clouds[] = {{10, 109, -50, 49}, {200, 449, -250, 249}};
  BuildStarFields();
  for (const Cloud& cloud : clouds) {
    SCOPED_TRACE(testing::Message() << "slots " << cloud.firstSlot << ".." << cloud.lastSlot);
    float lowest = INFINITY;
    float highest = -INFINITY;
    for (int32_t slot = cloud.firstSlot; slot <= cloud.lastSlot; ++slot) {
      for (float coordinate : {Star(slot).x, Star(slot).y, Star(slot).z}) {
        EXPECT_EQ(coordinate, std::trunc(coordinate)) << "slot " << slot;
        lowest = std::fmin(lowest, coordinate);
        highest = std::fmax(highest, coordinate);
      }
    }
    // Both ends are reached, and the upper one is one short of the half.
    EXPECT_EQ(lowest, cloud.lowest);
    EXPECT_EQ(highest, cloud.highest);
  }
}

TEST_F(SceneTest, BuildingWritesOnlyTheModelCoordinatesOfTheLiveRecords) {
  BuildCube();
  BuildStarFields();
  // The live records in the order they are visited, each once: the cube's
  // eight corners in slot 0, then the first record of each near-star slot
  // and of each far-star slot, 358 in all.
  std::vector<int32_t> visited;
  ForEachLiveVertex([&visited](int32_t slot, int32_t index) { visited.push_back(slot * 10 + index); });
  std::vector<int32_t> expected = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int32_t slot = 10; slot <= 109; ++slot) expected.push_back(slot * 10);
  for (int32_t slot = 200; slot <= 449; ++slot) expected.push_back(slot * 10);
  ASSERT_EQ(visited, expected);
  std::vector<bool> live(kVertexStoreSize, false);
  for (int32_t record : visited) live[record] = true;
  for (int32_t record = 0; record < kVertexStoreSize; ++record) {
    SCOPED_TRACE(testing::Message() << "record " << record);
    if (!live[record]) {
      EXPECT_TRUE(SameVertex(store_[record], kMarker));
      continue;
    }
    Vertex derived = store_[record];
    derived.x = kMarker.x;
    derived.y = kMarker.y;
    derived.z = kMarker.z;
    EXPECT_TRUE(SameVertex(derived, kMarker)) << "a rotated or projected field was written";
    EXPECT_NE(store_[record].x, kMarker.x);
  }
}

}  // namespace
