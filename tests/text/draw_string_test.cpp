#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/frame_fixture.h"
#include "text/draw_string.h"

namespace {

class DrawStringTest : public FrameBufferTest {
 protected:
  static void Draw(const std::string& text, int32_t x, int32_t y, FrameColour colour = {0, 0, 255}) {
    std::snprintf(TextBuffer, sizeof TextBuffer, "%s", text.c_str());
    DrawString(x, y, colour.r, colour.g, colour.b);
  }
};

TEST_F(DrawStringTest, EmptyTextDrawsNothing) {
  Draw("", 100, 100);
  EXPECT_TRUE(LitPixels().empty());
}

// The advance of a text shows as the column of an 'l' (ink in column 0 of
// rows 1..5 only) drawn after it: no glyph inks past its own width.
TEST_F(DrawStringTest, PenAdvancesByEachWidthPlusOne) {
  struct Case {
    std::string text;
    int32_t advance;
    size_t ink;  // pixels of the text itself
  };
  const std::vector<Case> cases = {
      {"", 0, 0},           {" ", 3, 0},     // the blank is a glyph without ink
      {"KYT Cube", 31, 54},                  // 4 + 4 + 4 + 3 + 4 + 4 + 4 + 4
      {"!", 4, 0},                           // placeholders leave an empty cell
      {"[", 10, 0},         {"\x01", 2, 0},  // control codes too
      {"\x7f", 2, 0},       {",", 5, 2},     // width 4, ink in columns 0 and 1
      {"\xc8", 3, 0},                        // past the table: the blank's cell
  };
  constexpr int32_t kX = 40;
  constexpr int32_t kY = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
    std::fill(image_.begin(), image_.end(), 0);
    Draw(c.text + "l", kX, kY);
    const std::vector<FramePoint> lit = LitPixels();
    ASSERT_FALSE(lit.empty());
    EXPECT_EQ(BoundingBox(lit).right - kX, c.advance);
    EXPECT_EQ(lit.size(), c.ink + 5);
  }
}

TEST_F(DrawStringTest, GlyphRowsLandBelowThePenOriginInTheTextColour) {
  Draw("Ag", 100, 50, {10, 20, 30});
  // Row 50 is the pen's own row, never written; 'g' reaches row 7, 57.
  const std::vector<std::string> expected = {
      "........",  //
      ".#......",  //
      "#.#.....",  //
      "###..#..",  //
      "#.#.#.#.",  //
      "#.#..##.",  //
      "......#.",  //
      ".....#..",  //
      "........",
  };
  EXPECT_EQ(InkArt(100, 50, 107, 58), expected);
  EXPECT_EQ(LitPixels().size(), 17u);
  for (const FramePoint& p : LitPixels()) EXPECT_EQ(PixelAt(p.x, p.y), (FrameColour{10, 20, 30})) << p;
}

TEST_F(DrawStringTest, ZeroCellsLeaveTheFrameAsItWas) {
  Draw("A", 100, 50, {255, 255, 255});
  Draw("O", 100, 50, {0, 0, 255});
  // 'O' repaints the shared ink of 'A' and leaves the rest of 'A' white.
  EXPECT_EQ(PixelAt(101, 51), (FrameColour{0, 0, 255}));
  EXPECT_EQ(PixelAt(100, 53), (FrameColour{0, 0, 255}));
  EXPECT_EQ(PixelAt(101, 53), (FrameColour{255, 255, 255}));
  EXPECT_EQ(PixelAt(100, 55), (FrameColour{255, 255, 255}));
}

TEST_F(DrawStringTest, TextIsCutPixelByPixelAtTheFrameEdges) {
  struct Case {
    std::string text;
    FramePoint pen;
    InkBox region;
    std::vector<std::string> art;
  };
  const std::vector<Case> cases = {
      // y = -1 puts the first glyph row on row 0.
      {"l", {5, -1}, {4, 0, 6, 5}, {".#.", ".#.", ".#.", ".#.", ".#.", "..."}},
      // The last three columns of 'M', from x = -2.
      {"M", {-2, 100}, {0, 100, 3, 106}, {"....", ".#..", "###.", "#.#.", "#.#.", "#.#.", "...."}},
      // The first two columns of 'W' at the right edge, from x = 318.
      {"W", {318, 100}, {316, 100, 319, 106}, {"....", "..#.", "..#.", "..#.", "..##", "...#", "...."}},
      // Only the first two rows of 'T' above the bottom edge.
      {"T", {200, 237}, {199, 236, 203, 239}, {".....", ".....", ".###.", "..#.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" at " << c.pen);
    std::fill(image_.begin(), image_.end(), 0);
    Draw(c.text, c.pen.x, c.pen.y);
    EXPECT_EQ(InkArt(c.region.left, c.region.top, c.region.right, c.region.bottom), c.art);
    const std::vector<FramePoint> lit = LitPixels();
    EXPECT_EQ(LitPixelsIn(c.region), lit) << "ink outside the region";
  }
}

}  // namespace
