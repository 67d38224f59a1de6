#include "tools/render/output_pattern.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The field alone, as printf would take it, for comparison.
std::string FieldOf(const OutputPattern& pattern) {
  return std::string(pattern.text + pattern.fieldStart, pattern.text + pattern.fieldEnd);
}

std::string Expand(const char* text, long long number) {
  OutputPattern pattern;
  char error[512];
  EXPECT_TRUE(ParseOutputPattern(text, pattern, error, sizeof error)) << text << ": " << error;
  char path[256];
  EXPECT_TRUE(ExpandOutputPattern(pattern, number, path, sizeof path)) << text;
  return path;
}

TEST(OutputPatternTest, IntegerFieldsFormatTheNumberAsPrintfDoes) {
  // The fields are handed to printf here, in test code, only to check that
  // our own formatting agrees with it.
  static const char* const kFields[] = {"%d",   "%i",    "%u",   "%03d", "%5d",  "%-5d", "%+d",  "% d",
                                        "%+05d", "%-05d", "%.3d", "%8.3d", "%08.3d", "%ld", "%lld", "%hhd",
                                        "%zu",  "%0d",   "%.0d", "%64d", "%.64d", "% +d", "%+u"};
  static const long long kNumbers[] = {1, 7, 42, 361, 123456, 9223372036854775807LL, -12, 0};
  for (const char* field : kFields) {
    for (long long number : kNumbers) {
      const std::string text = std::string("out/a") + field + ".png";
      OutputPattern pattern;
      char error[512];
      ASSERT_TRUE(ParseOutputPattern(text.c_str(), pattern, error, sizeof error)) << text << ": " << error;
      ASSERT_EQ(pattern.fieldCount, 1) << text;
      ASSERT_EQ(FieldOf(pattern), field);
      // printf's %u reads an unsigned value, so only non-negative numbers
      // compare with it; the length modifier is dropped since the value is
      // passed as long long.
      if (pattern.isUnsigned && number < 0) continue;
      char printfField[32];
      std::snprintf(printfField, sizeof printfField, "%%%s%s%s%s%s%s%s", pattern.leftAlign ? "-" : "",
                    pattern.zeroPad ? "0" : "", pattern.plusSign ? "+" : "", pattern.spaceSign ? " " : "",
                    pattern.width > 0 ? std::to_string(pattern.width).c_str() : "",
                    pattern.precision >= 0 ? ("." + std::to_string(pattern.precision)).c_str() : "",
                    pattern.isUnsigned ? "llu" : "lld");
      char expected[256];
      std::snprintf(expected, sizeof expected, printfField, number);
      EXPECT_EQ(Expand(text.c_str(), number), "out/a" + std::string(expected) + ".png") << field << " " << number;
    }
  }
}

TEST(OutputPatternTest, DoublePercentIsLiteralAndPlainPathsHaveNoField) {
  OutputPattern pattern;
  char error[512];
  ASSERT_TRUE(ParseOutputPattern("plain/frame.png", pattern, error, sizeof error));
  EXPECT_EQ(pattern.fieldCount, 0);
  EXPECT_EQ(Expand("plain/frame.png", 5), "plain/frame.png");
  EXPECT_EQ(Expand("100%%/f.png", 5), "100%/f.png");
  EXPECT_EQ(Expand("%%%d%%%%x%%", 12), "%12%%x%");
  EXPECT_EQ(Expand("%03d/f.png", 9), "009/f.png");
}

TEST(OutputPatternTest, RefusesEverythingButOneIntegerField) {
  static const char* const kBad[] = {"a%d%d.png", "a%s.png", "a%x.png", "a%.png", "a%", "%n", "a%*d.png",
                                     "a%#d.png",  "a%65d.png", "a%.65d.png", "a%0999999999999d.png", "%%%",
                                     "a%5.2f.png", "%lf"};
  for (const char* text : kBad) {
    OutputPattern pattern;
    char error[512] = "";
    EXPECT_FALSE(ParseOutputPattern(text, pattern, error, sizeof error)) << text;
    EXPECT_NE(error[0], '\0') << text;
    EXPECT_EQ(std::strchr(error, '\n'), nullptr) << text;
  }
}

TEST(OutputPatternTest, ExpansionThatDoesNotFitIsRefused) {
  OutputPattern pattern;
  char error[512];
  ASSERT_TRUE(ParseOutputPattern("f%04d.png", pattern, error, sizeof error));
  char path[10];
  EXPECT_FALSE(ExpandOutputPattern(pattern, 12345, path, sizeof path));  // needs 11 bytes with the NUL
  char fits[11];
  ASSERT_TRUE(ExpandOutputPattern(pattern, 12345, fits, sizeof fits));
  EXPECT_STREQ(fits, "f12345.png");
}

}  // namespace
