// The edges of printable ASCII, in both cases of the digits: a byte on the
// wrong side of an edge would either break the one line or hide a character.
#include "platform/shared/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PrintableCase {
  unsigned char byte;
  HexCase hexCase;
  const char* shown;
};

TEST(PrintableTextTest, ShowsPrintableAsciiAsItIsAndEveryOtherByteAsItsCode) {
  const PrintableCase cases[] = {
      {0x00, HexCase::Lower, "\\x00"}, {0x0A, HexCase::Lower, "\\x0a"}, {0x1F, HexCase::Upper, "\\x1F"},
      {0x20, HexCase::Lower, " "},     {'~', HexCase::Upper, "~"},      {0x7F, HexCase::Lower, "\\x7f"},
      {0x7F, HexCase::Upper, "\\x7F"}, {0x9B, HexCase::Upper, "\\x9B"}, {0xFF, HexCase::Lower, "\\xff"},
  };
  for (const PrintableCase& c : cases) {
    std::string text = "a";
    AppendPrintable(text, c.byte, c.hexCase);
    EXPECT_EQ(text, std::string("a") + c.shown) << "byte " << static_cast<int>(c.byte);
  }
}

}  // namespace
