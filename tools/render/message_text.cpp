/*
 * Quotes text for messages and prints them on standard error, prefixing each line.
 */
#include "tools/render/message_text.h"

#include <cstdio>

#include "platform/shared/printable_text.h"

// Long enough for any sensible path, short enough to keep the line readable.
constexpr size_t kMaxQuotedCharacters = 160;

std::string QuoteForMessage(const std::string& text) {
  std::string quoted = "'";
  for (size_t i = 0; i < text.size(); ++i) {
    // Counts bytes of the input, not of the escaped output; exactly 160 bytes are still shown
    // whole.
    if (i == kMaxQuotedCharacters) {
      quoted += "...";
      break;
    }
    AppendPrintable(quoted, static_cast<unsigned char>(text[i]), HexCase::Lower);
  }
  return quoted + "'";
}

void ReportError(const std::string& message) {
  // With <=, an empty message still prints its prefix, and "a\n" prints two lines.
  for (size_t start = 0; start <= message.size();) {
    size_t end = message.find('\n', start);
    if (end == std::string::npos) end = message.size();
    std::fprintf(stderr, "kytcube-render: %s\n", message.substr(start, end - start).c_str());
    start = end + 1;
  }
}
