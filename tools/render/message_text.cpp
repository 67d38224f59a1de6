#include "tools/render/message_text.h"

#include <cstdio>

// Long enough for any sensible path, short enough to keep the line readable.
constexpr size_t kMaxQuotedCharacters = 160;

void QuoteForMessage(const char* text, char* quoted, size_t quotedSize) {
  // Room for the worst case of one escape, the ellipsis, the closing quote
  // and the NUL.
  constexpr size_t kReserve = 4 + 3 + 1 + 1;
  if (quotedSize < kReserve + 1) {
    if (quotedSize > 0) quoted[0] = '\0';
    return;
  }
  size_t used = 0;
  quoted[used++] = '\'';
  size_t copied = 0;
  for (const char* p = text; *p != '\0'; ++p, ++copied) {
    if (copied == kMaxQuotedCharacters || used + kReserve >= quotedSize) {
      quoted[used++] = '.';
      quoted[used++] = '.';
      quoted[used++] = '.';
      break;
    }
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7f) {
      std::snprintf(quoted + used, quotedSize - used, "\\x%02x", c);
      used += 4;
    } else {
      quoted[used++] = static_cast<char>(c);
    }
  }
  quoted[used++] = '\'';
  quoted[used] = '\0';
}

void ReportError(const char* message) { std::fprintf(stderr, "kytcube-render: %s\n", message); }
