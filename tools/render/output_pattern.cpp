/*
 * Parses an output path once into the text before and after its frame-number field, then joins
 * those pieces around any given number. Without a field, every number expands to the same path.
 */
#include "tools/render/output_pattern.h"

#include <cstdio>

#include "tools/render/message_text.h"

static std::string Accepted() {
  return "the path may hold one frame-number field, %d, %Nd or %0Nd with N up to " + std::to_string(kMaxFieldWidth) +
         ", and %% for a literal %";
}

bool ParseOutputPattern(const std::string& text, OutputPattern& pattern, std::string& error) {
  pattern = OutputPattern{};
  std::string* piece = &pattern.before;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      *piece += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      *piece += '%';
      ++i;
      continue;
    }
    size_t end = i + 1;
    int32_t width = 0;
    // Digits stop being read once the width passes the limit, so a long run of them cannot
    // overflow `width`.
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && width <= kMaxFieldWidth) {
      width = width * 10 + (text[end] - '0');
      ++end;
    }
    if (end >= text.size() || text[end] != 'd' || width > kMaxFieldWidth) {
      const std::string field = text.substr(i, end + 1 - i);
      error = "--out " + QuoteForMessage(text) + ": " + QuoteForMessage(field) + " is not accepted; " + Accepted();
      return false;
    }
    if (pattern.hasField) {
      error = "--out " + QuoteForMessage(text) + " holds more than one frame-number field; " + Accepted();
      return false;
    }
    pattern.hasField = true;
    // %03d gives zero padding and width 3, so 7 becomes 007; %3d pads it with spaces.
    pattern.zeroPad = text[i + 1] == '0';
    pattern.width = width;
    piece = &pattern.after;
    // `end` is at the 'd', which the loop's own step then passes.
    i = end;
  }
  return true;
}

std::string ExpandOutputPattern(const OutputPattern& pattern, int64_t number) {
  if (!pattern.hasField) return pattern.before;
  // Besides the padding, a 64-bit number needs at most 20 characters with its sign, and a
  // terminator.
  char field[kMaxFieldWidth + 24];
  std::snprintf(field, sizeof field, pattern.zeroPad ? "%0*lld" : "%*lld", static_cast<int>(pattern.width),
                static_cast<long long>(number));
  return pattern.before + field + pattern.after;
}
