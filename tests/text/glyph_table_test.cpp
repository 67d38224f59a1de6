#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text/glyph_table.h"

namespace {

constexpr int32_t kGlyphEntryLength = 64;

// The codes that have a glyph; every other code holds a placeholder. The
// first two tests hold every code to one of the two, so a glyph missing
// from the table or from this list fails one of them.
const std::string kGlyphCharacters = " (),-./0123456789:=ABCDEFGHIJKLMNOPQRSTUVWXYZ^abcdefghijklmnopqrstuvwxyz";

bool HasGlyph(int32_t code) { return kGlyphCharacters.find(static_cast<char>(code)) != std::string::npos; }

int32_t Width(char character) { return GlyphTable[static_cast<unsigned char>(character)][0] - '0'; }

char Cell(int32_t code, int32_t row, int32_t column) { return GlyphTable[code][row * kGlyphRowLength + column]; }

// The lowest row (1..7) with ink, 0 for none.
int32_t LowestInkRow(int32_t code) {
  int32_t lowest = 0;
  for (int32_t row = 1; row <= kGlyphRows; ++row) {
    for (int32_t column = 0; column < kGlyphRowLength; ++column) {
      if (Cell(code, row, column) == '1') lowest = row;
    }
  }
  return lowest;
}

TEST(GlyphTableTest, GlyphEntriesAreAWidthHeaderAndSevenRowsOfCellsWithinTheWidth) {
  for (char character : kGlyphCharacters) {
    const int32_t code = static_cast<unsigned char>(character);
    SCOPED_TRACE(testing::Message() << "code " << code << " '" << character << "'");
    const char* entry = GlyphTable[code];
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(std::strlen(entry), static_cast<size_t>(kGlyphEntryLength));
    EXPECT_GE(entry[0], '1');
    EXPECT_LE(entry[0], '5');
    EXPECT_EQ(std::string(entry + 1, 7), "8000000");
    const int32_t width = Width(character);
    for (int32_t row = 1; row <= kGlyphRows; ++row) {
      for (int32_t column = 0; column < kGlyphRowLength; ++column) {
        const char cell = Cell(code, row, column);
        if (column < width) {
          EXPECT_TRUE(cell == '0' || cell == '1') << "row " << row << ", column " << column;
        } else {
          EXPECT_EQ(cell, '0') << "row " << row << ", column " << column << " lies past the width";
        }
      }
    }
  }
}

TEST(GlyphTableTest, PlaceholdersAreTheCodeInDecimalWithItsLeadingDigitAsWidth) {
  // Codes whose placeholder ends in a blank instead of the character itself.
  const std::string blankFollowed = {34, 37, 92, 96, 124, 126, 127};
  int32_t placeholders = 0;
  for (int32_t code = 0; code < kGlyphCount; ++code) {
    if (HasGlyph(code)) continue;
    SCOPED_TRACE(testing::Message() << "code " << code);
    ++placeholders;
    const std::string decimal = std::to_string(code);
    std::string expected = decimal;
    if (code >= 32) expected += blankFollowed.find(static_cast<char>(code)) != std::string::npos ? ' ' : char(code);
    ASSERT_NE(GlyphTable[code], nullptr);
    EXPECT_EQ(std::string(GlyphTable[code]), expected);
    EXPECT_EQ(GlyphTable[code][0], decimal[0]);
  }
  EXPECT_EQ(placeholders, 56);
}

TEST(GlyphTableTest, WidthsSetTheSpacingNotTheInk) {
  struct Case {
    char character;
    int32_t width;
  };
  const Case cases[] = {
      {'i', 1}, {'l', 1}, {'M', 5}, {'W', 5}, {'X', 5}, {'^', 5}, {'m', 5}, {'w', 5},
      {' ', 2}, {',', 4}, {'.', 3}, {'A', 3}, {'J', 4}, {'f', 2}, {'0', 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.character << "'");
    EXPECT_EQ(Width(c.character), c.width);
  }
  // No other glyph is as narrow or as wide.
  for (char character : kGlyphCharacters) {
    SCOPED_TRACE(testing::Message() << "'" << character << "'");
    const int32_t width = Width(character);
    EXPECT_EQ(width == 1, std::string("il").find(character) != std::string::npos);
    EXPECT_EQ(width == 5, std::string("MWX^mw").find(character) != std::string::npos);
  }
}

TEST(GlyphTableTest, OnlyTheDescendersReachBelowRowFive) {
  for (char character : kGlyphCharacters) {
    SCOPED_TRACE(testing::Message() << "'" << character << "'");
    const int32_t lowest = LowestInkRow(static_cast<unsigned char>(character));
    EXPECT_EQ(lowest > 5, std::string("fgjpqy(),").find(character) != std::string::npos);
    EXPECT_EQ(lowest == 7, character == 'g' || character == 'y');
  }
  EXPECT_EQ(LowestInkRow(' '), 0);  // the blank has no ink at all
}

}  // namespace
