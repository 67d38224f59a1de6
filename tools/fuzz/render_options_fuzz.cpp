// libFuzzer target on the renderer's command line and --out pattern. The
// input is a command line with its arguments separated by NUL bytes. Every
// outcome must keep the parser's promises, and a crash, a sanitizer report
// or a broken promise stops the fuzzer with the input that caused it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/render/output_pattern.h"
#include "tools/render/render_options.h"

static void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

// A message is one line of printable ASCII: the user's bytes are escaped.
static void CheckMessage(const std::string& message) {
  Require(!message.empty(), "a refusal has a message");
  for (char c : message) Require(c >= 0x20 && c < 0x7f, "a message is printable ASCII on one line");
}

// An accepted pattern formats the number as printf does with the same text:
// accepted patterns hold nothing printf reads but %%, %d, %Nd and %0Nd.
static void CheckPattern(const std::string& text) {
  OutputPattern pattern;
  std::string error;
  if (!ParseOutputPattern(text, pattern, error)) {
    CheckMessage(error);
    return;
  }
  for (int number : {0, 7, 361, 2147483647}) {
    const std::string path = ExpandOutputPattern(pattern, number);
    const int length = std::snprintf(nullptr, 0, text.c_str(), number);
    std::string expected(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(expected.data(), expected.size(), text.c_str(), number);
    expected.pop_back();
    Require(path == expected, "a frame path is what printf makes of the pattern");
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back() += static_cast<char>(data[i]);
    }
  }
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());

  RenderOptions options;
  std::string error;
  switch (ParseRenderOptions(static_cast<int>(argv.size()), argv.data(), options, error)) {
    case ParseOutcome::kBadInput:
      CheckMessage(error);
      break;
    case ParseOutcome::kRender:
      Require(options.firstFrame >= 1 && options.frameCount >= 1, "frames are counted from 1");
      Require(options.frameCount - 1 <= INT64_MAX - options.firstFrame, "the last frame number fits");
      Require(options.scale >= 1 && options.scale <= 5, "the scale is 1 to 5");
      Require(options.mouseX >= 0 && options.mouseX <= 320 && options.mouseY >= 0 && options.mouseY <= 240,
              "the cursor is in the frame");
      Require(options.gifDelayMs >= 20 && options.gifDelayMs % 10 == 0, "the delay is whole hundredths");
      Require(!options.outPath.empty() && options.outPath.size() < kMaxOutPathBytes, "the path is given and fits");
      Require(WritesOneFile(options) || options.outPattern.hasField, "a run of many files numbers them");
      if (!options.toStandardOutput) {
        const int64_t last = options.firstFrame + (options.frameCount - 1);
        Require(!ExpandOutputPattern(options.outPattern, last).empty(), "every frame has a path");
      }
      break;
    case ParseOutcome::kHelp:
    case ParseOutcome::kVersion:
      break;
  }
  // Each argument as an --out pattern of its own.
  for (const std::string& argument : arguments) CheckPattern(argument);
  return 0;
}
