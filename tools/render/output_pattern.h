// The --out path as a printf-style pattern: "%%" stands for a literal "%"
// and one integer field (such as %d, %04d or %5d) receives the frame number.
// The pattern is parsed here and expanded by our own code, so the user's
// text never reaches printf as a format.
#pragma once

#include <cstddef>
#include <cstdint>

// Widths and precisions above this are refused: no frame number needs them.
constexpr int32_t kMaxFieldWidth = 64;

struct OutputPattern {
  const char* text;
  int32_t fieldCount;  // integer fields found; at most one is accepted
  // The one field, when there is one: where it lies in `text` and how it
  // formats the number, with printf's meaning of each flag.
  size_t fieldStart;
  size_t fieldEnd;  // one past the conversion character
  bool leftAlign;
  bool zeroPad;
  bool plusSign;
  bool spaceSign;
  bool isUnsigned;     // %u, which ignores the sign flags
  int32_t width;       // 0 when none is given
  int32_t precision;   // -1 when none is given
};

// Reads `text` as a pattern. On failure returns false and leaves a sentence
// naming the problem in `error`; more than one integer field is an error.
bool ParseOutputPattern(const char* text, OutputPattern& pattern, char* error, size_t errorSize);

// Writes the path for frame `number` into `path`, NUL-terminated. Returns
// false when it would not fit in `pathSize` bytes.
bool ExpandOutputPattern(const OutputPattern& pattern, int64_t number, char* path, size_t pathSize);
