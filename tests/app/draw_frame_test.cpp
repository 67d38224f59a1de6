#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "app/draw_frame.h"
#include "app/frame_state.h"
#include "app/scene.h"
#include "raster/framebuffer.h"
#include "tests/support/float_bits.h"
#include "tests/support/frame_fixture.h"
#include "text/labels.h"

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The scene as start-up leaves it, on a black frame.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartScene();
    std::memset(FrameBuffer, 0, kFrameBytes);
    mouseX = 0;
    mouseY = 0;
  }
  void TearDown() override {
    FreeBuffers();
    ViewAngles = {0.0f, 0.0f, 0.0f};
    mouseX = 0;
    mouseY = 0;
  }

  // Every near star off the frame (at the top of the offset range, where
  // adding the centre must not overflow) and every far star behind the
  // depth limit, so that a test places only the stars it means to see.
  static void HideAllStars() {
    ForEachVertexOf(kNearStarRun, [](int32_t slot, int32_t index) {
      SlotVertex(slot, index).sx = kMax;
      SlotVertex(slot, index).sy = kMax;
    });
    ForEachVertexOf(kFarStarRun, [](int32_t slot, int32_t index) {
      SlotVertex(slot, index).tz = 1000.0f;
      SlotVertex(slot, index).sx = 0;
      SlotVertex(slot, index).sy = 0;
    });
  }
};

TEST_F(FrameTest, YawAndPitchFollowTheCursor) {
  struct Case {
    int32_t mouseX, mouseY;
    float yaw, pitch;
  };
  const Case cases[] = {
      {0, 0, 0, 0}, {80, 60, 90, 90}, {160, 120, 180, 180}, {320, 240, 360, 360}, {320, 0, 360, 0}, {0, 240, 0, 360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mouse " << c.mouseX << ", " << c.mouseY);
    mouseX = c.mouseX;
    mouseY = c.mouseY;
    UpdateViewAngles();
    EXPECT_TRUE(SameFloat(ViewAngles.yawAngle, c.yaw));
    EXPECT_TRUE(SameFloat(ViewAngles.pitchAngle, c.pitch));
  }
}

TEST_F(FrameTest, SpinRunsACycleOf361FramesAndSpinAngleAfterKeepsPace) {
  struct Milestone {
    int32_t frame;
    float spin;
  };
  const Milestone milestones[] = {{1, 1}, {2, 2}, {360, 360}, {361, 0}, {362, 1}, {721, 360}, {722, 0}, {723, 1}};
  const Milestone* next = milestones;
  EXPECT_TRUE(SameFloat(SpinAngleAfter(0), 0.0f));
  for (int32_t frame = 1; frame <= 3 * 361; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    mouseX = frame % 321;  // the cursor does not disturb the spin
    mouseY = frame % 241;
    UpdateViewAngles();
    ASSERT_TRUE(SameFloat(SpinAngleAfter(frame), ViewAngles.spinAngle));
    if (next != std::end(milestones) && next->frame == frame) {
      EXPECT_TRUE(SameFloat(ViewAngles.spinAngle, next->spin));
      ++next;
    }
  }
}

TEST(SpinAngleAfterTest, LargeFrameCountsCostNothingAndStayInTheCycle) {
  constexpr int64_t kCycles = 10000000000;  // far past 32 bits of frames
  EXPECT_TRUE(SameFloat(SpinAngleAfter(361 * kCycles), 0.0f));
  EXPECT_TRUE(SameFloat(SpinAngleAfter(361 * kCycles + 1), 1.0f));
  EXPECT_TRUE(SameFloat(SpinAngleAfter(361 * kCycles + 360), 360.0f));
}

std::vector<uint8_t> CurrentFrame() { return std::vector<uint8_t>(FrameBuffer, FrameBuffer + kFrameBytes); }

// Frame N drawn after N - 1 others equals frame N drawn straight from
// start-up with the spin those frames would have left: only the spin
// carries over, so any frame can be drawn without its predecessors.
TEST_F(FrameTest, AFrameDependsOnlyOnTheCursorAndTheSpinBeforeIt) {
  mouseX = 97;
  mouseY = 203;
  std::vector<std::vector<uint8_t>> frames;  // frames 1, 2 and 3 in a run
  for (int32_t frame = 1; frame <= 3; ++frame) {
    DrawFrame();
    frames.push_back(CurrentFrame());
  }
  EXPECT_FALSE(frames[1] == frames[0]) << "the spin turns the scene";
  for (int32_t frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    ViewAngles.spinAngle = SpinAngleAfter(frame - 1);
    std::memset(FrameBuffer, 0xFF, kFrameBytes);  // whatever the last frame left
    DrawFrame();
    EXPECT_TRUE(CurrentFrame() == frames[frame - 1]);
  }
}

TEST_F(FrameTest, EachFrameDrawsTheLabelsOverTheScene) {
  mouseX = 160;
  mouseY = 120;  // the cursor label over the cube
  DrawFrame();
  const std::vector<uint8_t> frame = CurrentFrame();
  std::memset(FrameBuffer, 0, kFrameBytes);
  DrawLabels();
  const std::vector<FramePoint> labelInk = LitPixels();
  std::memcpy(FrameBuffer, frame.data(), kFrameBytes);
  for (const FramePoint& p : labelInk) EXPECT_EQ(PixelAt(p.x, p.y), (FrameColour{0, 0, 255})) << p;
  // The scene is there beneath them: green edges and white near stars.
  int32_t green = 0;
  int32_t white = 0;
  for (const FramePoint& p : LitPixels()) {
    green += PixelAt(p.x, p.y) == FrameColour{0, 255, 0};
    white += PixelAt(p.x, p.y) == FrameColour{255, 255, 255};
  }
  EXPECT_GT(green, 100);
  EXPECT_GT(white, 10);
}

TEST_F(FrameTest, FarStarsArePlottedInBlueOnlyInFrontOfTheDepthLimit) {
  struct Case {
    float tz;
    int32_t sx, sy;
    bool plotted;
  };
  const Case cases[] = {
      {100.0f, 5, 5, false},  // the limit itself is skipped
      {99.5f, 5, 5, true},
      {std::nextafter(100.0f, 0.0f), -7, 3, true},
      {-250.0f, 0, 0, true},
      {std::numeric_limits<float>::quiet_NaN(), 0, 0, false},
      {99.5f, -160, -120, true},  // the frame's corners
      {99.5f, 159, 119, true},
      // Off the frame; offsets at the ends of the range do not overflow.
      {99.5f, 160, 0, false},
      {99.5f, kMin, kMin, false},
      {99.5f, kMax, kMax, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tz " << c.tz << ", offsets " << c.sx << ", " << c.sy);
    std::memset(FrameBuffer, 0, kFrameBytes);
    HideAllStars();
    Vertex& star = SlotVertex(kFarStarRun.firstSlot, 0);
    star.tz = c.tz;
    star.sx = c.sx;
    star.sy = c.sy;
    DrawStars();
    const std::vector<FramePoint> lit = LitPixels();
    if (!c.plotted) {
      EXPECT_TRUE(lit.empty());
      continue;
    }
    const FramePoint shifted = {c.sx + 160, c.sy + 120};
    EXPECT_EQ(lit, std::vector<FramePoint>{shifted});
    EXPECT_EQ(PixelAt(shifted.x, shifted.y), (FrameColour{0, 0, 255}));
  }
}

TEST_F(FrameTest, NearStarsArePlottedInWhiteAtAnyDepthAndFarStarsLieOverThem) {
  HideAllStars();
  SlotVertex(kNearStarRun.firstSlot, 0).tz = 150.0f;  // no depth test for near stars
  SlotVertex(kNearStarRun.firstSlot, 0).sx = 1;
  SlotVertex(kNearStarRun.firstSlot, 0).sy = 2;
  SlotVertex(kNearStarRun.lastSlot, 0).sx = -3;
  SlotVertex(kNearStarRun.lastSlot, 0).sy = -4;
  Vertex& far = SlotVertex(kFarStarRun.lastSlot, 0);
  far.tz = 0.0f;
  far.sx = 1;
  far.sy = 2;
  DrawStars();
  EXPECT_EQ(LitPixels(), (std::vector<FramePoint>{{157, 116}, {161, 122}}));
  EXPECT_EQ(PixelAt(157, 116), (FrameColour{255, 255, 255}));
  EXPECT_EQ(PixelAt(161, 122), (FrameColour{0, 0, 255}));
}

TEST_F(FrameTest, CubeEdgesCloseBothFacesAndJoinTheirCornersInGreen) {
  // The face z = -50 as a square of side 40 around the centre, the face
  // z = +50 as one of side 20 inside it.
  const FramePoint offsets[8] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20},
                                 {-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
  for (int32_t v = 0; v < 8; ++v) {
    SlotVertex(kCubeSlot, v).sx = offsets[v].x;
    SlotVertex(kCubeSlot, v).sy = offsets[v].y;
  }
  DrawCubeEdges();
  // Both outlines and the four diagonal joins from corner to corner.
  std::vector<FramePoint> expected;
  for (int32_t y = -25; y <= 25; ++y) {
    for (int32_t x = -25; x <= 25; ++x) {
      const int32_t ring = std::max(std::abs(x), std::abs(y));
      const bool join = std::abs(x) == std::abs(y) && ring >= 10 && ring <= 20;
      if (ring == 10 || ring == 20 || join) expected.push_back({x + 160, y + 120});
    }
  }
  EXPECT_EQ(LitPixels(), expected);
  for (const FramePoint& p : expected) EXPECT_EQ(PixelAt(p.x, p.y), (FrameColour{0, 255, 0})) << p;
}

float Length(float x, float y, float z) {
  return static_cast<float>(std::sqrt(double{x} * x + double{y} * y + double{z} * z));
}

TEST_F(FrameTest, TransformSceneTurnsEveryLiveVertexFromItsUnchangedModel) {
  // Records outside the scene, marked to show any write.
  Vertex marker;
  std::memset(&marker, 0x5C, sizeof marker);
  std::vector<int32_t> liveRecords;
  ForEachLiveVertex([&liveRecords](int32_t slot, int32_t index) { liveRecords.push_back(slot * 10 + index); });
  std::vector<bool> live(kVertexStoreSize, false);
  for (int32_t record : liveRecords) live[record] = true;
  for (int32_t record = 0; record < kVertexStoreSize; ++record) {
    if (!live[record]) VertexStore[record] = marker;
  }
  const std::vector<Vertex> model(VertexStore, VertexStore + kVertexStoreSize);

  const ViewAngleSet angleSets[] = {{0, 0, 0}, {180, 180, 1}, {37.125f, 291.75f, 360}, {360, 360, 0}, {90, 45, 270}};
  for (const ViewAngleSet& angles : angleSets) {
    SCOPED_TRACE(testing::Message() << "yaw " << angles.yawAngle << ", pitch " << angles.pitchAngle << ", spin "
                                    << angles.spinAngle);
    ViewAngles = angles;
    TransformScene();
    for (int32_t record = 0; record < kVertexStoreSize; ++record) {
      const Vertex& v = VertexStore[record];
      if (!live[record]) {
        ASSERT_EQ(std::memcmp(&v, &marker, sizeof v), 0) << "record " << record << " is not part of the scene";
        continue;
      }
      SCOPED_TRACE(testing::Message() << "record " << record);
      const Vertex& m = model[record];
      ASSERT_TRUE(SameFloat(v.x, m.x) && SameFloat(v.y, m.y) && SameFloat(v.z, m.z)) << "the model moved";
      const float length = Length(m.x, m.y, m.z);
      ASSERT_NEAR(Length(v.tx, v.ty, v.tz), length, 1e-5f * length + 1e-6f);
      // The cube and the near stars lie within 87 of the origin, well in front
      // of the projection centre at z = 200 however they turn: each is
      // projected from where it was turned to, centrally, scaled by 100.
      if (record < 2000) {
        const double depth = double{v.tz} - 200.0;
        ASSERT_NEAR(v.sx, v.tx / depth * 100.0, 1.0);
        ASSERT_NEAR(v.sy, -v.ty / depth * 100.0, 1.0);
      }
    }
  }
}

}  // namespace
