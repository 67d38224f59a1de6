/*
 * Turns the command line into a checked RenderOptions record, and builds the help, version and
 * error texts. ParseRenderOptions sets the defaults, then takes each argument through
 * AcceptedForm, which decides whether the option exists, and ApplyOption, which checks and stores
 * its value. Checks that depend on several options wait until the loop is over, since options may
 * come in any order. The first problem ends the parse with a message in `error`. Format names come
 * from the kImageFormats table in the parsing and the texts alike, so the two agree.
 */
#include "tools/render/render_options.h"

#include <cstring>

#include "app/window_placement.h"
#include "raster/framebuffer.h"
#include "tools/render/message_text.h"

// The names of the formats that `has` holds for, as "a, b and c" with
// `last` " and ", or as "a|b|c" with `between` and `last` "|".
template <typename Has>
static std::string FormatNames(Has has, const char* between, const char* last) {
  std::string names;
  size_t left = 0;
  // The matches are counted first because the separator after a name depends on how many are still
  // to come. With three, `left` is 2 after the first name, giving `between`, then 1, giving
  // `last`, then 0, giving nothing. With two, only `last` is used, and with none the result is
  // empty.
  for (size_t i = 0; i < kImageFormatCount; ++i) left += has(kImageFormats[i]) ? 1 : 0;
  for (size_t i = 0; i < kImageFormatCount; ++i) {
    if (!has(kImageFormats[i])) continue;
    names += kImageFormats[i].name;
    --left;
    if (left > 1) names += between;
    if (left == 1) names += last;
  }
  return names;
}

// CheckOptionsApply tests the chosen format with the same predicates that list formats in the help
// and in refusals, so a rule and its wording cannot drift apart.
static bool AnyFormat(const ImageFormatFacts&) { return true; }
static bool TakesScale(const ImageFormatFacts& facts) { return facts.takesScale; }
static bool TakesNoScale(const ImageFormatFacts& facts) { return !facts.takesScale; }
static bool TakesDelay(const ImageFormatFacts& facts) { return facts.takesDelay; }
static bool TakesCompress(const ImageFormatFacts& facts) { return facts.takesCompress; }

// Each format's lines under --format, the first one the default.
static std::string FormatLines() {
  // Sixteen spaces, as wide as "  --format F    ", so that every format name starts in the same
  // column.
  const char* const indent = "                ";
  std::string lines;
  for (size_t i = 0; i < kImageFormatCount; ++i) {
    lines += i == 0 ? "  --format F    " : indent;
    lines += kImageFormats[i].name;
    lines += i == 0 ? " (default): " : ": ";
    for (const char* c = kImageFormats[i].usage; *c != '\0'; ++c) {
      lines += *c;
      // A usage text may span lines; each continuation is indented like the names.
      if (*c == '\n') lines += indent;
    }
    lines += i + 1 < kImageFormatCount ? ";\n" : "\n";
  }
  return lines;
}

const std::string& RenderUsage() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The ranges and defaults in the text are literals: a change to a limit in ApplyOption or
  // a default in ParseRenderOptions has to be made here too, and in kValueOptions where it names
  // the range.
  static const std::string usage =
      "usage: kytcube-render [--frame N] [--count K] [--mouse X,Y] [--scale S]\n"
      "                      [--format " +
      FormatNames(AnyFormat, "|", "|") +
      "] [--delay MS]\n"
      "                      [--compress fast|smallest] --out PATH\n"
      "\n"
      "Renders frames of the demo without a window and writes them to PATH.\n"
      "\n"
      "  --frame N     first frame to render, counted from start-up; N >= 1 (default 1)\n"
      "  --count K     number of frames, N to N+K-1 (default 1)\n"
      "  --mouse X,Y   cursor position in frame pixels from the top-left corner,\n"
      "                X in 0..320, Y in 0..240 (default 160,120)\n"
      "  --scale S     every pixel becomes an S x S square, S in 1..5 (default 1);\n"
      "                " +
      FormatNames(TakesScale, ", ", " and ") + " only, refused with " + FormatNames(TakesNoScale, ", ", " and ") +
      "\n" + FormatLines() +
      "  --delay MS    time each frame of an animation is shown, a multiple of 10\n"
      "                from 20 to 655350 milliseconds (default 40); " +
      FormatNames(TakesDelay, ", ", " and ") +
      " only\n"
      "  --compress C  fast (default) or smallest: the smallest file the encoder\n"
      "                finds, at many times the time; " +
      FormatNames(TakesCompress, ", ", " and ") +
      " only\n"
      "  --out PATH    the file to write, or - for standard output (one file only).\n"
      "                A field %d, %Nd or %0Nd in PATH receives the frame number and\n"
      "                %% is a literal %. With --count above 1 it must hold exactly\n"
      "                one field, except for an animation (" +
      FormatNames([](const ImageFormatFacts& facts) { return facts.animated; }, ", ", " and ") +
      ").\n"
      "  --help        print this text\n"
      "  --version     print the version\n"
      "\n"
      "A run writes every file or none. Any failure is reported on standard error\n"
      "with exit status 2; an interrupted run exits with 128 + the signal number.\n";
  return usage;
}

// KYTCUBE_VERSION must be a string literal, as it is joined to its neighbours at compile time.
const char kRenderVersion[] = "kytcube-render " KYTCUBE_VERSION "\n";

// Only the format names follow a table here; a new option has to be added by hand.
static std::string OptionList() {
  return "--frame N, --count K, --mouse X,Y, --scale S, --format " + FormatNames(AnyFormat, "|", "|") +
         ", --delay MS, --compress fast|smallest, --out PATH, --help, --version";
}

// A decimal integer with an optional minus sign and nothing else. Values
// that do not fit in 64 bits are refused.
static bool ParseInteger(const std::string& text, int64_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  const size_t first = negative ? 1 : 0;
  // Refuses both an empty text and a lone "-".
  if (text.size() == first) return false;
  uint64_t magnitude = 0;
  for (size_t i = first; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
    // Tests for overflow before multiplying. With 1844674407370955161 read so far, a next digit of
    // 5 gives exactly UINT64_MAX and passes, while a 6 lowers the quotient to 1844674407370955160
    // and is refused.
    if (magnitude > (UINT64_MAX - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  // The negative side reaches one further: 2^63 is allowed after a minus sign, 2^63 - 1 without
  // one.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (magnitude > limit) return false;
  // The subtraction is unsigned and wraps: 5 becomes 2^64 - 5, which converts to -5. Negating
  // after the conversion would overflow for the smallest value, whose magnitude is 2^63.
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

// Both bounds are inclusive. A number outside them has already been stored in `value`, so callers
// pass a scratch variable and copy it only on success.
static bool ParseIntegerInRange(const std::string& text, int64_t low, int64_t high, int64_t& value) {
  return ParseInteger(text, value) && value >= low && value <= high;
}

// "X,Y" with both in range and nothing around them.
static bool ParseMouse(const std::string& text, int32_t& x, int32_t& y) {
  // Splits at the first comma; a second one ends up in the row's text, where ParseInteger refuses
  // it.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  int64_t column = 0, row = 0;
  if (!ParseIntegerInRange(text.substr(0, comma), 0, kFrameWidth, column) ||
      !ParseIntegerInRange(text.substr(comma + 1), 0, kFrameHeight, row)) {
    return false;
  }
  // Stored only once both halves have passed, so a bad row does not leave a new column behind.
  x = static_cast<int32_t>(column);
  y = static_cast<int32_t>(row);
  return true;
}

static bool ParseFormat(const std::string& text, ImageFormat& format) {
  for (size_t i = 0; i < kImageFormatCount; ++i) {
    // The match is exact, including case.
    if (text == kImageFormats[i].name) {
      format = kImageFormats[i].format;
      return true;
    }
  }
  return false;
}

// Each option with its value's accepted form, for the messages.
static const struct {
  // Compared with the argument's text before any "=", dashes included. --help and --version take
  // no value and are handled before this table is consulted.
  const char* name;
  const char* form;  // empty: the format's, from the table
} kValueOptions[] = {
    {"--frame", "--frame N, a whole number of at least 1"},
    {"--count", "--count K, a whole number of at least 1"},
    {"--mouse", "--mouse X,Y, with X from 0 to 320 and Y from 0 to 240"},
    {"--scale", "--scale S, a whole number from 1 to 5"},
    {"--format", ""},
    {"--delay", "--delay MS, a multiple of 10 from 20 to 655350"},
    {"--compress", "--compress fast or smallest"},
    {"--out", "--out PATH, a file name shorter than 4096 bytes, or - for standard output"},
};
static_assert(kMaxOutPathBytes == 4096, "the --out message names the limit");

// Empty for an option that is not one.
static std::string AcceptedForm(const std::string& name) {
  for (const auto& option : kValueOptions) {
    if (name != option.name) continue;
    if (option.form[0] != '\0') return option.form;
    return "--format " + FormatNames(AnyFormat, ", ", " or ");
  }
  return "";
}

// Applies one option's value; false when the value is malformed or out of
// range.
static bool ApplyOption(const std::string& name, const std::string& value, RenderOptions& options) {
  int64_t number = 0;
  if (name == "--frame") {
    if (!ParseIntegerInRange(value, 1, INT64_MAX, number)) return false;
    options.firstFrame = number;
  } else if (name == "--count") {
    if (!ParseIntegerInRange(value, 1, INT64_MAX, number)) return false;
    options.frameCount = number;
  } else if (name == "--mouse") {
    return ParseMouse(value, options.mouseX, options.mouseY);
  } else if (name == "--scale") {
    if (!ParseIntegerInRange(value, 1, kLargestDisplayScale, number)) return false;
    options.scale = static_cast<int32_t>(number);
  } else if (name == "--format") {
    return ParseFormat(value, options.format);
  } else if (name == "--compress") {
    if (value != "fast" && value != "smallest") return false;
    options.compressSmallest = value == "smallest";
  } else if (name == "--delay") {
    // 25 lies in the range but is refused for its remainder of 5. The upper bound is 65535
    // hundredths of a second, the most a 16-bit count holds.
    if (!ParseIntegerInRange(value, 20, 655350, number) || number % 10 != 0) return false;
    options.gifDelayMs = static_cast<int32_t>(number);
  } else {
    // Only --out gets here, because the caller has refused names that AcceptedForm does not know.
    // A new entry in kValueOptions needs its own branch above, or its value would be stored as the
    // path. The longest path accepted is 4095 bytes.
    if (value.empty() || value.size() >= kMaxOutPathBytes) return false;
    options.outPath = value;
  }
  return true;
}

// An option the format has no use for is refused rather than ignored, so
// that a run never silently does less than it was asked.
static bool Refuse(const char* option, const ImageFormatFacts& facts, bool (*applies)(const ImageFormatFacts&),
                   std::string& error) {
  // The result is always false, so that a caller can fill `error` and fail in one return
  // statement.
  error = std::string(option) + " does not apply to --format " + facts.name + "; it is for " +
          FormatNames(applies, ", ", " and ") + " only";
  return false;
}

static bool CheckOptionsApply(const RenderOptions& options, bool scaleGiven, bool delayGiven, bool compressGiven,
                              std::string& error) {
  const ImageFormatFacts& facts = FactsOf(options.format);
  // Whether the option was given counts, not its value: an explicit --scale 1 equals the default,
  // yet is refused for a format that takes no scale.
  if (scaleGiven && !TakesScale(facts)) return Refuse("--scale", facts, TakesScale, error);
  if (delayGiven && !TakesDelay(facts)) return Refuse("--delay", facts, TakesDelay, error);
  if (compressGiven && !TakesCompress(facts)) return Refuse("--compress", facts, TakesCompress, error);
  return true;
}

// The checks that concern the options together, once all are read.
static bool CheckCombination(RenderOptions& options, std::string& error) {
  // Empty can only mean that --out was not given, since ApplyOption refuses an empty value.
  if (options.outPath.empty()) {
    error = "missing --out PATH: give a file name, or - for standard output";
    return false;
  }
  // N + K - 1 > INT64_MAX, rearranged so that nothing overflows; both numbers are at least 1 by
  // now. With N at INT64_MAX, a K of 1 gives 0 > 0 and passes, and a K of 2 is refused.
  if (options.frameCount - 1 > INT64_MAX - options.firstFrame) {
    error = "--frame N and --count K reach past frame " + std::to_string(INT64_MAX) + "; N + K - 1 must not exceed it";
    return false;
  }
  // Set before the path is read as a pattern: for "-" the function returns without filling
  // outPattern, which RenderFrames then does not use.
  options.toStandardOutput = options.outPath == "-";
  if (options.toStandardOutput) {
    if (!WritesOneFile(options)) {
      error =
          "--out - writes one frame; with --count above 1 give a path with a field for the frame number, "
          "such as frame%03d.png";
      return false;
    }
    return true;
  }
  if (!ParseOutputPattern(options.outPath, options.outPattern, error)) return false;
  if (!WritesOneFile(options) && !options.outPattern.hasField) {
    error = "--out " + QuoteForMessage(options.outPath) +
            " has no field for the frame number; with --count above 1 it needs exactly one, such as frame%03d.png";
    return false;
  }
  return true;
}

ParseOutcome ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error) {
  // Clears what has no default below, so compressSmallest starts false, which is "fast", and
  // outPath starts empty.
  options = RenderOptions{};
  options.firstFrame = 1;
  options.frameCount = 1;
  options.mouseX = kFrameWidth / 2;
  options.mouseY = kFrameHeight / 2;
  options.scale = 1;
  options.format = ImageFormat::kPng;
  options.gifDelayMs = kDefaultGifDelayMs;
  bool scaleGiven = false, delayGiven = false, compressGiven = false;

  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    // Takes effect as soon as it is reached, so --help needs no --out, but an error in an earlier
    // argument is reported instead: "--frame 0 --help" is bad input.
    if (argument == "--help") return ParseOutcome::kHelp;
    if (argument == "--version") return ParseOutcome::kVersion;

    // Both "--name value" and "--name=value".
    const size_t equals = argument.find('=');
    // Without "=" the position is npos and the name is the whole argument. Only the first "="
    // splits, so "--out=a=b.png" names the file a=b.png.
    const std::string name = argument.substr(0, equals);
    const std::string form = AcceptedForm(name);
    if (form.empty()) {
      // An empty argument is possible; its [0] is then the terminating null, and it is reported as
      // unexpected.
      error = std::string(argument[0] == '-' ? "unknown option " : "unexpected argument ") + QuoteForMessage(argument) +
              "; the options are " + OptionList();
      return ParseOutcome::kBadInput;
    }
    std::string value;
    // A separate value is turned down only if it starts with two dashes, so "--out -" works and
    // "--frame -5" gets the message about its range.
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) {
      // A following option means this one's value was left out; a path
      // that starts with "--" can still be given as --out=PATH.
      value = argv[++i];
    } else {
      error = name + " needs a value: " + form;
      return ParseOutcome::kBadInput;
    }
    // A repeated option overwrites the earlier value, so the last one counts, though each must be
    // valid.
    if (!ApplyOption(name, value, options)) {
      error = "bad value " + QuoteForMessage(value) + " for " + name + "; expected " + form;
      return ParseOutcome::kBadInput;
    }
    scaleGiven = scaleGiven || name == "--scale";
    delayGiven = delayGiven || name == "--delay";
    compressGiven = compressGiven || name == "--compress";
  }
  if (!CheckOptionsApply(options, scaleGiven, delayGiven, compressGiven, error)) return ParseOutcome::kBadInput;
  return CheckCombination(options, error) ? ParseOutcome::kRender : ParseOutcome::kBadInput;
}
