#include "tools/render/render_options.h"

#include <cstdio>
#include <cstring>

#include "raster/framebuffer.h"
#include "tools/render/message_text.h"

const char kRenderUsage[] =
    "usage: kytcube-render [--frame N] [--count K] [--mouse X,Y] [--scale S]\n"
    "                      [--format png|ppm|raw|vertices] --out PATH\n"
    "\n"
    "Renders frames of the demo without a window and writes them to PATH.\n"
    "\n"
    "  --frame N     first frame to render, counted from start-up; N >= 1 (default 1)\n"
    "  --count K     number of frames, N to N+K-1 (default 1)\n"
    "  --mouse X,Y   cursor position in frame pixels from the top-left corner,\n"
    "                X in 0..320, Y in 0..240 (default 160,120)\n"
    "  --scale S     every pixel becomes an S x S square, S in 1..5 (default 1);\n"
    "                png and ppm only\n"
    "  --format F    png (default) or ppm: 8-bit RGB, top row first;\n"
    "                raw: the 230400 bytes of the frame as stored, rows bottom-up;\n"
    "                vertices: one text line per vertex, 'slot index tx ty tz sx sy'\n"
    "  --out PATH    the file to write, or - for standard output (one frame only).\n"
    "                PATH is a printf-style pattern: %d, %04d, %5d and the like\n"
    "                receive the frame number, %% is a literal %. With --count\n"
    "                above 1 it must hold exactly one such field.\n"
    "  --help        print this text\n"
    "\n"
    "Bad input is reported on standard error with exit status 2.\n";

static const char kOptionList[] =
    "--frame N, --count K, --mouse X,Y, --scale S, --format png|ppm|raw|vertices, --out PATH, --help";

// A decimal integer with an optional minus sign and nothing else. Values
// that do not fit in 64 bits are refused.
static bool ParseInteger(const char* text, int64_t& value) {
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (*p == '\0') return false;
  uint64_t magnitude = 0;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(*p - '0');
    if (magnitude > (UINT64_MAX - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (magnitude > limit) return false;
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

static bool ParseIntegerInRange(const char* text, int64_t low, int64_t high, int64_t& value) {
  return ParseInteger(text, value) && value >= low && value <= high;
}

// "X,Y" with both in range and nothing around them.
static bool ParseMouse(const char* text, int32_t& x, int32_t& y) {
  const char* comma = std::strchr(text, ',');
  if (comma == nullptr || static_cast<size_t>(comma - text) >= 24) return false;
  char first[24];
  std::memcpy(first, text, static_cast<size_t>(comma - text));
  first[comma - text] = '\0';
  int64_t column = 0, row = 0;
  if (!ParseIntegerInRange(first, 0, kFrameWidth, column)) return false;
  if (!ParseIntegerInRange(comma + 1, 0, kFrameHeight, row)) return false;
  x = static_cast<int32_t>(column);
  y = static_cast<int32_t>(row);
  return true;
}

static bool ParseFormat(const char* text, ImageFormat& format) {
  static const struct {
    const char* name;
    ImageFormat format;
  } kFormats[] = {{"png", ImageFormat::kPng}, {"ppm", ImageFormat::kPpm}, {"raw", ImageFormat::kRaw},
                  {"vertices", ImageFormat::kVertices}};
  for (const auto& entry : kFormats) {
    if (std::strcmp(text, entry.name) == 0) {
      format = entry.format;
      return true;
    }
  }
  return false;
}

// What each option's value must look like, for the messages.
static_assert(kMaxOutPathBytes == 4096, "the --out message names the limit");
static const char* AcceptedForm(const char* option) {
  if (std::strcmp(option, "--frame") == 0) return "--frame N, a whole number of at least 1";
  if (std::strcmp(option, "--count") == 0) return "--count K, a whole number of at least 1";
  if (std::strcmp(option, "--mouse") == 0) return "--mouse X,Y, with X from 0 to 320 and Y from 0 to 240";
  if (std::strcmp(option, "--scale") == 0) return "--scale S, a whole number from 1 to 5";
  if (std::strcmp(option, "--format") == 0) return "--format png, ppm, raw or vertices";
  return "--out PATH, a file name shorter than 4096 bytes, or - for standard output";
}

static bool IsValueOption(const char* name) {
  static const char* const kNames[] = {"--frame", "--count", "--mouse", "--scale", "--format", "--out"};
  for (const char* known : kNames) {
    if (std::strcmp(name, known) == 0) return true;
  }
  return false;
}

// Applies one option's value; false when the value is malformed or out of
// range.
static bool ApplyOption(const char* name, const char* value, RenderOptions& options) {
  int64_t number = 0;
  if (std::strcmp(name, "--frame") == 0) {
    if (!ParseIntegerInRange(value, 1, INT64_MAX, number)) return false;
    options.firstFrame = number;
  } else if (std::strcmp(name, "--count") == 0) {
    if (!ParseIntegerInRange(value, 1, INT64_MAX, number)) return false;
    options.frameCount = number;
  } else if (std::strcmp(name, "--mouse") == 0) {
    return ParseMouse(value, options.mouseX, options.mouseY);
  } else if (std::strcmp(name, "--scale") == 0) {
    if (!ParseIntegerInRange(value, 1, kLargestDisplayScale, number)) return false;
    options.scale = static_cast<int32_t>(number);
  } else if (std::strcmp(name, "--format") == 0) {
    return ParseFormat(value, options.format);
  } else {
    if (value[0] == '\0' || std::strlen(value) >= kMaxOutPathBytes) return false;
    options.outPath = value;
  }
  return true;
}

// The checks that concern the options together, once all are read.
static bool CheckCombination(RenderOptions& options, char* error, size_t errorSize) {
  if (options.outPath == nullptr) {
    std::snprintf(error, errorSize, "missing --out PATH: give a file name, or - for standard output");
    return false;
  }
  if (options.frameCount - 1 > INT64_MAX - options.firstFrame) {
    std::snprintf(error, errorSize, "--frame N and --count K reach past frame %lld; N + K - 1 must not exceed it",
                  static_cast<long long>(INT64_MAX));
    return false;
  }
  options.toStandardOutput = std::strcmp(options.outPath, "-") == 0;
  if (options.toStandardOutput) {
    if (options.frameCount > 1) {
      std::snprintf(error, errorSize,
                    "--out - writes one frame; with --count above 1 give a path with a field for the frame "
                    "number, such as frame%%03d.png");
      return false;
    }
    return true;
  }
  if (!ParseOutputPattern(options.outPath, options.outPattern, error, errorSize)) return false;
  if (options.frameCount > 1 && options.outPattern.fieldCount != 1) {
    char quoted[256];
    QuoteForMessage(options.outPath, quoted, sizeof quoted);
    std::snprintf(error, errorSize,
                  "--out %s has no field for the frame number; with --count above 1 it needs exactly one, "
                  "such as frame%%03d.png",
                  quoted);
    return false;
  }
  return true;
}

ParseOutcome ParseRenderOptions(int argc, char** argv, RenderOptions& options, char* error, size_t errorSize) {
  options = RenderOptions{};
  options.firstFrame = 1;
  options.frameCount = 1;
  options.mouseX = 160;
  options.mouseY = 120;
  options.scale = 1;
  options.format = ImageFormat::kPng;

  char quoted[256];
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--help") == 0) return ParseOutcome::kHelp;

    // Both "--name value" and "--name=value".
    char name[16];
    const char* value = nullptr;
    const char* equals = std::strchr(argument, '=');
    const size_t nameLength = equals != nullptr ? static_cast<size_t>(equals - argument) : std::strlen(argument);
    if (nameLength < sizeof name) {
      std::memcpy(name, argument, nameLength);
      name[nameLength] = '\0';
    } else {
      name[0] = '\0';
    }
    if (!IsValueOption(name)) {
      QuoteForMessage(argument, quoted, sizeof quoted);
      std::snprintf(error, errorSize, "%s %s; the options are %s",
                    argument[0] == '-' ? "unknown option" : "unexpected argument", quoted, kOptionList);
      return ParseOutcome::kBadInput;
    }
    if (equals != nullptr) {
      value = equals + 1;
    } else if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) {
      // A following option means this one's value was left out; a path
      // that starts with "--" can still be given as --out=PATH.
      value = argv[++i];
    } else {
      std::snprintf(error, errorSize, "%s needs a value: %s", name, AcceptedForm(name));
      return ParseOutcome::kBadInput;
    }
    if (!ApplyOption(name, value, options)) {
      QuoteForMessage(value, quoted, sizeof quoted);
      std::snprintf(error, errorSize, "bad value %s for %s; expected %s", quoted, name, AcceptedForm(name));
      return ParseOutcome::kBadInput;
    }
  }
  return CheckCombination(options, error, errorSize) ? ParseOutcome::kRender : ParseOutcome::kBadInput;
}
