/*
 * Checks output name patterns and the quoting of text for messages, mostly through tables of
 * cases. A pattern text goes through ParseOutputPattern first, and only one it accepts is handed
 * to ExpandOutputPattern with a frame number. A refused text is judged by its error, which must
 * quote the offending field and stay on one line. The quoting test stands apart and compares whole
 * strings.
 */
#include "tools/render/output_pattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tools/render/message_text.h"

namespace {

TEST(OutputPatternTest, FieldsReceiveTheFrameNumber) {
  struct Case {
    const char* text;
    int64_t number;
    const char* path;
  };
  static const Case kCases[] = {
      {"out/f%d.png", 7, "out/f7.png"},
      {"f%03d.png", 7, "f007.png"},
      {"f%03d.png", 12345, "f12345.png"},
      {"f%5d", 42, "f   42"},
      {"f%05d", 361, "f00361"},
      {"f%0d", 5, "f5"},
      {"%d", INT64_MAX, "9223372036854775807"},
      {"%020d", INT64_MAX, "09223372036854775807"},
      {"plain/frame.png", 5, "plain/frame.png"},
      {"100%%/f.png", 5, "100%/f.png"},
      {"%%%d%%%%x%%", 12, "%12%%x%"},
  };
  for (const Case& c : kCases) {
    OutputPattern pattern;
    std::string error;
    ASSERT_TRUE(ParseOutputPattern(c.text, pattern, error)) << c.text << ": " << error;
    EXPECT_EQ(ExpandOutputPattern(pattern, c.number), c.path) << c.text;
  }
  // 64 is the widest field shown to be accepted: 63 zeros and the digit. The table of refusals
  // holds 65, one past it.
  OutputPattern widest;
  std::string error;
  ASSERT_TRUE(ParseOutputPattern("%064d", widest, error));
  EXPECT_EQ(ExpandOutputPattern(widest, 1), std::string(63, '0') + "1");
}

// Only %d, %Nd and %0Nd: flags, precisions, length modifiers and other
// conversions are refused with the field named.
TEST(OutputPatternTest, RefusesEverythingButOneDecimalField) {
  struct Case {
    const char* text;
    const char* named;  // what the message must quote
  };
  // Most entries end with the closing quote, which pins where the quoted field stops. '%099 has
  // none, so the message may cut the long run of digits anywhere after that.
  static const Case kCases[] = {
      {"a%d%d.png", "more than one"},
      {"a%s.png", "'%s'"},
      {"a%x.png", "'%x'"},
      {"a%.png", "'%.'"},
      {"a%", "'%'"},
      {"%n", "'%n'"},
      {"a%*d.png", "'%*'"},
      {"a%-5d.png", "'%-'"},
      {"a%+d.png", "'%+'"},
      {"a% d.png", "'% '"},
      {"a%.3d.png", "'%.'"},
      {"a%ld.png", "'%l'"},
      {"a%i.png", "'%i'"},
      {"a%u.png", "'%u'"},
      {"a%65d.png", "'%65d'"},
      {"%%%", "'%'"},
      {"a%0999999999999d", "'%099"},
      {"a%5.2f.png", "'%5.'"},
      {"a%#d.png", "'%#'"},
  };
  for (const Case& c : kCases) {
    OutputPattern pattern;
    std::string error;
    EXPECT_FALSE(ParseOutputPattern(c.text, pattern, error)) << c.text;
    EXPECT_NE(error.find(c.named), std::string::npos) << c.text << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.text;
  }
}

TEST(MessageTextTest, QuotesKeepTheMessageOnOnePrintableLine) {
  EXPECT_EQ(QuoteForMessage("frame.png"), "'frame.png'");
  // In the expected text the b after \x0a is the input's own letter, not a third hex digit.
  EXPECT_EQ(QuoteForMessage("a\nb\r\x1b[2J"), "'a\\x0ab\\x0d\\x1b[2J'");
  // DEL, the C1 controls (0x9b is the one-byte escape sequence start) and
  // every other byte from 0x80 up, as a UTF-8 "é".
  EXPECT_EQ(QuoteForMessage("\x7f\x80\x9b\xff\xc3\xa9"), "'\\x7f\\x80\\x9b\\xff\\xc3\\xa9'");
  // Of 200 characters 160 are kept, and the dots stand inside the closing quote.
  EXPECT_EQ(QuoteForMessage(std::string(200, 'a')), "'" + std::string(160, 'a') + "...'");
}

}  // namespace
