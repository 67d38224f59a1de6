// The renderer's command line, read into a plain record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/render/output_pattern.h"

enum class ImageFormat { kPng, kPpm, kRaw, kVertices };

// Longest --out text accepted; expanded paths get room for the number.
constexpr size_t kMaxOutPathBytes = 4096;
constexpr size_t kMaxExpandedPathBytes = kMaxOutPathBytes + kMaxFieldWidth + 32;

struct RenderOptions {
  int64_t firstFrame;  // 1 is the first frame after start-up
  int64_t frameCount;
  int32_t mouseX;      // 0..320
  int32_t mouseY;      // 0..240, from the top
  int32_t scale;       // 1..5
  ImageFormat format;
  const char* outPath;  // "-" for standard output
  bool toStandardOutput;
  OutputPattern outPattern;
};

enum class ParseOutcome { kRender, kHelp, kBadInput };

// Reads the arguments after the program name. On kBadInput `error` holds one
// sentence naming the problem and the accepted form. Every check on the
// input happens here, so a run that gets past it has nothing left to refuse
// but a path that cannot be written.
ParseOutcome ParseRenderOptions(int argc, char** argv, RenderOptions& options, char* error, size_t errorSize);

// The usage text printed for --help.
extern const char kRenderUsage[];
