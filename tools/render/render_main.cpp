// kytcube-render: draws frames of the demo without a window and writes them
// out as images or as vertex lists.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/draw_frame.h"
#include "app/frame_state.h"
#include "app/scene.h"
#include "tools/render/image_files.h"
#include "tools/render/message_text.h"
#include "tools/render/render_options.h"
#include "tools/render/staged_files.h"
#include "tools/render/system_files.h"

// Every failure, from a malformed option to a file that cannot be written.
constexpr int kFailureStatus = 2;

// The program reads the cursor into mouseX and mouseY before it draws each
// frame; the renderer holds it still for every frame.
static void DrawNextFrame(const RenderOptions& options) {
  mouseX = options.mouseX;
  mouseY = options.mouseY;
  DrawFrame();
}

static bool RenderToStandardOutput(const RenderOptions& options, char* error, size_t errorSize) {
  SetStandardOutputBinary();
  DrawNextFrame(options);
  char reason[256] = "";
  errno = 0;
  bool written = WriteImage(stdout, options, options.firstFrame, reason, sizeof reason);
  if (std::fflush(stdout) != 0) written = false;
  if (!written) {
    if (reason[0] == '\0') {
      std::snprintf(reason, sizeof reason, "%s", errno != 0 ? std::strerror(errno) : "write failed");
    }
    std::snprintf(error, errorSize, "cannot write to standard output (%s)", reason);
  }
  return written;
}

// All frames go to temporary files first and are renamed into place only
// when every one is complete, so that a failure part-way leaves no output.
static bool RenderToFiles(const RenderOptions& options, char* error, size_t errorSize) {
  static char target[kMaxExpandedPathBytes];
  static char staging[kMaxStagingPathBytes];
  for (int64_t i = 0; i < options.frameCount; ++i) {
    const int64_t frame = options.firstFrame + i;
    DrawNextFrame(options);
    if (!StagingPaths(options, frame, target, staging)) {
      ExplainWriteFailure(options.outPath, "path too long", error, errorSize);
      DiscardStagedFiles(options, options.firstFrame, i);
      return false;
    }
    if (!WriteStagedFile(options, frame, target, staging, error, errorSize)) {
      DiscardStagedFiles(options, options.firstFrame, i);
      return false;
    }
  }
  return CommitStagedFiles(options, error, errorSize);
}

int main(int argc, char** argv) {
  RenderOptions options;
  char error[1024];
  switch (ParseRenderOptions(argc - 1, argv + 1, options, error, sizeof error)) {
    case ParseOutcome::kHelp:
      std::fputs(kRenderUsage, stdout);
      return 0;
    case ParseOutcome::kBadInput:
      ReportError(error);
      return kFailureStatus;
    case ParseOutcome::kRender:
      break;
  }
  if (options.format == ImageFormat::kPng && !PngOutputAvailable()) {
    ReportError("--format png is not available in this build, which has no libpng; use --format ppm, raw or vertices");
    return kFailureStatus;
  }

  StartScene();
  // Only the spin angle carries over from frame to frame, and it follows
  // from the frame number alone, so no earlier frame has to be drawn.
  ViewAngles.spinAngle = SpinAngleAfter(options.firstFrame - 1);
  const bool written = options.toStandardOutput ? RenderToStandardOutput(options, error, sizeof error)
                                                : RenderToFiles(options, error, sizeof error);
  FreeBuffers();
  if (!written) {
    ReportError(error);
    return kFailureStatus;
  }
  return 0;
}
