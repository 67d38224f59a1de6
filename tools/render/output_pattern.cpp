#include "tools/render/output_pattern.h"

#include <cstdio>
#include <cstring>

#include "tools/render/message_text.h"

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits as a field width or precision, refusing values
// above kMaxFieldWidth. `p` is left on the first character after the run.
static bool ReadFieldNumber(const char*& p, int32_t& value) {
  value = 0;
  while (IsDigit(*p)) {
    value = value * 10 + (*p - '0');
    if (value > kMaxFieldWidth) return false;
    ++p;
  }
  return true;
}

// Length modifiers choose the argument's type in printf; here the number is
// ours, so they are accepted and mean nothing.
static void SkipLengthModifier(const char*& p) {
  if ((p[0] == 'h' && p[1] == 'h') || (p[0] == 'l' && p[1] == 'l')) {
    p += 2;
  } else if (*p == 'h' || *p == 'l' || *p == 'j' || *p == 'z' || *p == 't') {
    ++p;
  }
}

static void ExplainBadField(const char* text, size_t start, size_t end, char* error, size_t errorSize) {
  char field[32];
  const size_t length = end - start < sizeof field - 1 ? end - start : sizeof field - 1;
  std::memcpy(field, text + start, length);
  field[length] = '\0';
  char quotedField[64];
  QuoteForMessage(field, quotedField, sizeof quotedField);
  char quotedText[256];
  QuoteForMessage(text, quotedText, sizeof quotedText);
  std::snprintf(error, errorSize,
                "--out %s: %s is not accepted; the path may hold one integer field such as %%d, %%04d or %%5d "
                "(width and precision up to %d) and %%%% for a literal %%",
                quotedText, quotedField, kMaxFieldWidth);
}

bool ParseOutputPattern(const char* text, OutputPattern& pattern, char* error, size_t errorSize) {
  pattern = OutputPattern{};
  pattern.text = text;
  pattern.precision = -1;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '%') continue;
    const size_t start = static_cast<size_t>(p - text);
    ++p;
    if (*p == '%') continue;

    bool leftAlign = false, zeroPad = false, plusSign = false, spaceSign = false;
    for (;; ++p) {
      if (*p == '-') {
        leftAlign = true;
      } else if (*p == '0') {
        zeroPad = true;
      } else if (*p == '+') {
        plusSign = true;
      } else if (*p == ' ') {
        spaceSign = true;
      } else {
        break;
      }
    }
    int32_t width = 0;
    int32_t precision = -1;
    bool sizesFit = ReadFieldNumber(p, width);
    if (sizesFit && *p == '.') {
      ++p;
      sizesFit = ReadFieldNumber(p, precision);
    }
    if (sizesFit) SkipLengthModifier(p);
    const char conversion = *p;
    const bool isInteger = conversion == 'd' || conversion == 'i' || conversion == 'u';
    if (!sizesFit || !isInteger) {
      // Show the field up to the character that spoiled it, or with the
      // whole of a number that is too large.
      while (IsDigit(*p)) ++p;
      const size_t end = static_cast<size_t>(p - text) + (*p != '\0' ? 1 : 0);
      ExplainBadField(text, start, end, error, errorSize);
      return false;
    }

    ++pattern.fieldCount;
    if (pattern.fieldCount > 1) {
      char quotedText[256];
      QuoteForMessage(text, quotedText, sizeof quotedText);
      std::snprintf(error, errorSize,
                    "--out %s holds more than one integer field; it may hold one, such as %%d or %%04d, "
                    "for the frame number (write %%%% for a literal %%)",
                    quotedText);
      return false;
    }
    pattern.fieldStart = start;
    pattern.fieldEnd = static_cast<size_t>(p - text) + 1;
    pattern.leftAlign = leftAlign;
    pattern.zeroPad = zeroPad;
    pattern.plusSign = plusSign;
    pattern.spaceSign = spaceSign;
    pattern.isUnsigned = conversion == 'u';
    pattern.width = width;
    pattern.precision = precision;
  }
  return true;
}

// Formats `number` as printf formats it for the pattern's field. At most
// kMaxFieldWidth + 21 characters, without a NUL.
static size_t FormatField(const OutputPattern& pattern, int64_t number, char* out) {
  // The digits, least significant first; the magnitude is taken without
  // negating, so INT64_MIN is safe.
  char digits[24];
  size_t digitCount = 0;
  uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  while (magnitude != 0) {
    digits[digitCount++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  // printf writes a zero as "0" unless the precision is explicitly 0.
  const size_t minimumDigits = pattern.precision >= 0 ? static_cast<size_t>(pattern.precision) : 1;
  const size_t leadingZeros = digitCount < minimumDigits ? minimumDigits - digitCount : 0;

  char sign = '\0';
  if (number < 0) {
    sign = '-';
  } else if (!pattern.isUnsigned && pattern.plusSign) {
    sign = '+';
  } else if (!pattern.isUnsigned && pattern.spaceSign) {
    sign = ' ';
  }
  const size_t bodyLength = (sign != '\0' ? 1 : 0) + leadingZeros + digitCount;
  const size_t width = static_cast<size_t>(pattern.width);
  const size_t padding = width > bodyLength ? width - bodyLength : 0;
  // A precision or left alignment turns the 0 flag off, as in printf.
  const bool padWithZeros = pattern.zeroPad && !pattern.leftAlign && pattern.precision < 0;

  size_t used = 0;
  if (!pattern.leftAlign && !padWithZeros) {
    for (size_t i = 0; i < padding; ++i) out[used++] = ' ';
  }
  if (sign != '\0') out[used++] = sign;
  if (padWithZeros) {
    for (size_t i = 0; i < padding; ++i) out[used++] = '0';
  }
  for (size_t i = 0; i < leadingZeros; ++i) out[used++] = '0';
  while (digitCount > 0) out[used++] = digits[--digitCount];
  if (pattern.leftAlign) {
    for (size_t i = 0; i < padding; ++i) out[used++] = ' ';
  }
  return used;
}

bool ExpandOutputPattern(const OutputPattern& pattern, int64_t number, char* path, size_t pathSize) {
  if (pathSize == 0) return false;
  size_t used = 0;
  const char* text = pattern.text;
  for (size_t i = 0; text[i] != '\0';) {
    char piece[kMaxFieldWidth + 32];
    size_t pieceLength = 1;
    if (pattern.fieldCount == 1 && i == pattern.fieldStart) {
      pieceLength = FormatField(pattern, number, piece);
      i = pattern.fieldEnd;
    } else if (text[i] == '%') {
      // Parsing accepted the pattern, so any other "%" starts "%%".
      piece[0] = '%';
      i += 2;
    } else {
      piece[0] = text[i];
      i += 1;
    }
    if (used + pieceLength >= pathSize) return false;
    std::memcpy(path + used, piece, pieceLength);
    used += pieceLength;
  }
  path[used] = '\0';
  return true;
}
