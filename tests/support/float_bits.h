// Exact comparison of single-precision results: the bit patterns, so that
// 0 and -0 differ and a NaN is never equal to a number.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>

inline uint32_t FloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline std::string DescribeFloat(float value) {
  std::ostringstream text;
  text << std::setprecision(9) << value << " (bits 0x" << std::hex << FloatBits(value) << ")";
  return text.str();
}

// Use as EXPECT_TRUE(SameFloat(actual, expected)).
inline testing::AssertionResult SameFloat(float actual, float expected) {
  if (FloatBits(actual) == FloatBits(expected)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << DescribeFloat(actual) << ", expected " << DescribeFloat(expected);
}

// For values known only to a few digits: within `tolerance` of `expected`
// (a NaN never is).
inline testing::AssertionResult NearFloat(float actual, double expected, double tolerance) {
  if (std::fabs(actual - expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << DescribeFloat(actual) << ", expected " << expected << " within " << tolerance;
}
