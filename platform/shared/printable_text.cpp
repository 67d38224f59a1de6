/*
 * Escapes text byte by byte, so one UTF-8 accented letter becomes two escapes.
 */
#include "platform/shared/printable_text.h"

#include <cstdio>

void AppendPrintable(std::string& text, unsigned char byte, HexCase hexCase) {
  if (byte >= 0x20 && byte < 0x7F) {
    text += static_cast<char>(byte);
    return;
  }
  // Four characters, such as \x0A, plus the terminating null.
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, hexCase == HexCase::Upper ? "\\x%02X" : "\\x%02x", byte);
  text += escaped;
}
