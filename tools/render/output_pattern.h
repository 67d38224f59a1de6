// The --out path as a pattern: one field, %d, %Nd or %0Nd, receives the
// frame number, and %% stands for a literal %. Anything else after a % is
// refused, and the user's text never reaches printf as a format.
#pragma once

#include <cstdint>
#include <string>

// Wider fields are refused: no frame number needs them.
constexpr int32_t kMaxFieldWidth = 64;

struct OutputPattern {
  std::string before;  // the text before the field, %% already made %
  std::string after;   // the text after it, likewise
  bool hasField;
  bool zeroPad;   // %0Nd
  int32_t width;  // N, 0 for %d
};

// Reads `text` as a pattern. On failure returns false with a sentence in
// `error`; more than one field is an error.
bool ParseOutputPattern(const std::string& text, OutputPattern& pattern, std::string& error);

// The path for frame `number`.
std::string ExpandOutputPattern(const OutputPattern& pattern, int64_t number);
