#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frame_state.h"
#include "tests/support/frame_fixture.h"
#include "text/draw_string.h"
#include "text/labels.h"

namespace {

class LabelsTest : public FrameBufferTest {
 protected:
  void TearDown() override {
    mouseX = 0;
    mouseY = 0;
    FrameBufferTest::TearDown();
  }

  static void DrawLabelsWithCursorAt(int32_t x, int32_t y) {
    mouseX = x;
    mouseY = y;
    DrawLabels();
  }
};

// With the cursor label in the middle band of the frame, the four labels
// lie apart: the two top labels left and right above row 100, the cursor
// label between rows 100 and 200, the help line below.
TEST_F(LabelsTest, EachLabelInksItsOwnBoxInBlue) {
  const FramePoint cursors[] = {{160, 120}, {60, 150}, {250, 102}};
  for (const FramePoint& cursor : cursors) {
    SCOPED_TRACE(testing::Message() << "cursor at " << cursor);
    std::fill(image_.begin(), image_.end(), 0);
    DrawLabelsWithCursorAt(cursor.x, cursor.y);
    std::vector<FramePoint> topLeft, topRight, atCursor, help;
    for (const FramePoint& p : LitPixels()) {
      EXPECT_EQ(PixelAt(p.x, p.y), (FrameColour{0, 0, 255})) << p;
      if (p.y < 100) {
        (p.x < 160 ? topLeft : topRight).push_back(p);
      } else {
        (p.y < 200 ? atCursor : help).push_back(p);
      }
    }
    ASSERT_FALSE(topLeft.empty() || topRight.empty() || atCursor.empty() || help.empty());
    EXPECT_EQ(BoundingBox(atCursor), (InkBox{cursor.x - 15, cursor.y - 2, cursor.x + 14, cursor.y + 2})) << "KYT Cube";
    EXPECT_EQ(BoundingBox(help), (InkBox{25, 211, 148, 216})) << "the help line";
    EXPECT_EQ(BoundingBox(topLeft), (InkBox{25, 21, 68, 25})) << "KYTCUBER001";
    EXPECT_EQ(BoundingBox(topRight), (InkBox{266, 21, 292, 25})) << "MERILO";
  }
  EXPECT_STREQ(TextBuffer, "MERILO");  // the last label drawn stays behind
}

// At a corner, the cursor label is cut by the frame's edge: what is left of
// it is the only ink in the band between that edge and the nearest other
// label.
TEST_F(LabelsTest, CursorLabelIsCutAtTheCorners) {
  struct Case {
    const char* name;
    FramePoint cursor;
    InkBox art;
    std::vector<std::string> expected;
    InkBox band;
  };
  const Case cases[] = {
      {"glyph rows 3 to 5 of \"Cube\" in columns 0 to 14, rows 0 to 2",
       {0, 0},
       {0, 0, 15, 3},
       {"#...#.#.##..#.#.", "#...#.#.#.#.##..", ".##.###.##....#.", "................"},
       {0, 0, 319, 19}},
      {"glyph rows 1 and 2 of \"KYT\" in columns 305 to 315, rows 238 and 239",
       {320, 240},
       {304, 236, 319, 239},
       {"................", "................", ".#.#.#.#.###....", ".#.#.#.#..#....."},
       {0, 220, 319, 239}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(image_.begin(), image_.end(), 0);
    DrawLabelsWithCursorAt(c.cursor.x, c.cursor.y);
    EXPECT_EQ(InkArt(c.art.left, c.art.top, c.art.right, c.art.bottom), c.expected);
    EXPECT_EQ(LitPixelsIn(c.band), LitPixelsIn(c.art)) << "ink elsewhere in the band";
  }
}

}  // namespace
