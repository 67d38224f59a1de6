// kytcube-render: draws frames of the demo without a window and writes them
// out as images or as vertex lists.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/draw_frame.h"
#include "app/frame_state.h"
#include "app/scene.h"
#include "tools/render/image_files.h"
#include "tools/render/message_text.h"
#include "tools/render/program_arguments.h"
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

// Draws every frame and writes each into its file, or all of them into the
// one file; then puts the files in place.
static bool RenderFrames(const RenderOptions& options, std::string& error) {
  std::FILE* file = nullptr;
  std::string target;
  for (int64_t i = 0; i < options.frameCount; ++i) {
    if (StopSignal() != 0) break;
    const int64_t frame = options.firstFrame + i;
    DrawNextFrame(options);
    bool written = true;
    if (file == nullptr) {
      target = options.toStandardOutput ? "-" : ExpandOutputPattern(options.outPattern, frame);
      file = OpenOutput(target, error);
      if (file == nullptr) return false;
      written = StartImageFile(file, options, error);
    }
    written = written && WriteFrame(file, options, frame, error);
    const bool lastInFile = !WritesOneFile(options) || i + 1 == options.frameCount;
    if (!written || lastInFile) {
      written = FinishImageFile(options, error) && written;
      written = CloseOutput(file, target, written, error);
      file = nullptr;
      if (!written) return false;
    }
  }
  if (file != nullptr) {
    FinishImageFile(options, error);
    CloseOutput(file, target, false, error);
  }
  return StopSignal() == 0 && CommitOutputs(error);
}

// Help and version texts go to standard output, which may be full or closed.
static int PrintText(const char* text, const char* what) {
  std::fputs(text, stdout);
  std::string error;
  if (!CloseOutput(stdout, "-", true, error)) {
    ReportError(error + ", so the " + what + " is missing");
    return kFailureStatus;
  }
  return 0;
}

static int Render(int argc, char** argv) {
  CatchStopSignals();
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  std::vector<const char*> texts;
  for (const std::string& argument : arguments) texts.push_back(argument.c_str());
  RenderOptions options;
  std::string error;
  switch (ParseRenderOptions(static_cast<int>(texts.size()), texts.data(), options, error)) {
    case ParseOutcome::kHelp:
      return PrintText(RenderUsage().c_str(), "help text");
    case ParseOutcome::kVersion:
      return PrintText(kRenderVersion, "version");
    case ParseOutcome::kBadInput:
      ReportError(error);
      return kFailureStatus;
    case ParseOutcome::kRender:
      break;
  }
  StartScene();
  // Only the spin angle carries over from frame to frame, and it follows
  // from the frame number alone, so no earlier frame has to be drawn.
  ViewAngles.spinAngle = SpinAngleAfter(options.firstFrame - 1);
  const bool written = RenderFrames(options, error);
  FreeBuffers();
  if (written) return 0;
  const std::string remains = DiscardOutputs();
  if (const int signal = StopSignal(); signal != 0) {
    ReportError("stopped by signal " + std::to_string(signal) + "; " +
                (remains.empty() ? "no file was written or changed" : remains));
    return 128 + signal;
  }
  ReportError(remains.empty() ? error : error + "; " + remains);
  return kFailureStatus;
}

// The status goes through exit, not a return: in the Node build the run may
// have waited for Node's event loop, after which a returned status is lost.
int main(int argc, char** argv) { std::exit(Render(argc, argv)); }
