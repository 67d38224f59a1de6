// The renderer's command line, read into a plain record.
#pragma once

#include <cstdint>
#include <string>

#include "tools/render/image_formats.h"
#include "tools/render/output_pattern.h"

// Longest --out text accepted.
constexpr size_t kMaxOutPathBytes = 4096;

// GIF counts its frame delays in hundredths of a second.
constexpr int32_t kDefaultGifDelayMs = 40;

struct RenderOptions {
  int64_t firstFrame;  // 1 is the first frame after start-up
  int64_t frameCount;
  int32_t mouseX;  // 0..320
  int32_t mouseY;  // 0..240, from the top
  int32_t scale;   // 1..5
  ImageFormat format;
  int32_t gifDelayMs;   // a multiple of 10
  bool compressSmallest;  // --compress smallest
  std::string outPath;  // "-" for standard output
  bool toStandardOutput;
  OutputPattern outPattern;
};

enum class ParseOutcome { kRender, kHelp, kVersion, kBadInput };

// Reads the arguments after the program name. On kBadInput `error` holds one
// sentence naming the problem and the accepted form. Every check on the
// input happens here, so a run that gets past it has nothing left to refuse
// but a path that cannot be written.
ParseOutcome ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error);

// True when every frame of the run goes into one file.
inline bool WritesOneFile(const RenderOptions& options) {
  return options.frameCount == 1 || FactsOf(options.format).animated;
}

// The text printed for --help, which tells the formats from their table,
// and for --version.
const std::string& RenderUsage();
extern const char kRenderVersion[];
