#include "tools/render/staged_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/render/image_files.h"
#include "tools/render/message_text.h"
#include "tools/render/system_files.h"

// Two runs writing beside the same target use different temporary names.
bool StagingPaths(const RenderOptions& options, int64_t frame, char* target, char* staging) {
  if (!ExpandOutputPattern(options.outPattern, frame, target, kMaxExpandedPathBytes)) return false;
  std::snprintf(staging, kMaxStagingPathBytes, "%s.%lu.tmp", target, static_cast<unsigned long>(CurrentProcessId()));
  return true;
}

void ExplainWriteFailure(const char* target, const char* reason, char* error, size_t errorSize) {
  char quoted[256];
  QuoteForMessage(target, quoted, sizeof quoted);
  std::snprintf(error, errorSize,
                "cannot write %s (%s); --out needs a file in an existing, writable folder, or - for standard output",
                quoted, reason);
}

// One file is open at a time; its stream buffer is this block rather than
// one the library allocates, and large enough for few system calls.
static char StreamBuffer[1 << 16];

bool WriteStagedFile(const RenderOptions& options, int64_t frame, const char* target, const char* staging,
                     char* error, size_t errorSize) {
  errno = 0;
  std::FILE* file = std::fopen(staging, "wb");
  if (file == nullptr) {
    ExplainWriteFailure(target, errno != 0 ? std::strerror(errno) : "cannot create it", error, errorSize);
    return false;
  }
  std::setvbuf(file, StreamBuffer, _IOFBF, sizeof StreamBuffer);
  char reason[256] = "";
  bool written = WriteImage(file, options, frame, reason, sizeof reason);
  if (!written && reason[0] == '\0') {
    std::snprintf(reason, sizeof reason, "%s", errno != 0 ? std::strerror(errno) : "write failed");
  }
  // Closing flushes the last of the data, so it can fail too.
  if (std::fclose(file) != 0 && written) {
    written = false;
    std::snprintf(reason, sizeof reason, "%s", errno != 0 ? std::strerror(errno) : "write failed");
  }
  if (!written) {
    std::remove(staging);
    ExplainWriteFailure(target, reason, error, errorSize);
  }
  return written;
}

// Frames are counted by index, so that a range ending at the largest frame
// number does not overflow.
void DiscardStagedFiles(const RenderOptions& options, int64_t first, int64_t count) {
  static char target[kMaxExpandedPathBytes];
  static char staging[kMaxStagingPathBytes];
  for (int64_t i = 0; i < count; ++i) {
    if (StagingPaths(options, first + i, target, staging)) std::remove(staging);
  }
}

bool CommitStagedFiles(const RenderOptions& options, char* error, size_t errorSize) {
  static char target[kMaxExpandedPathBytes];
  static char staging[kMaxStagingPathBytes];
  for (int64_t i = 0; i < options.frameCount; ++i) {
    StagingPaths(options, options.firstFrame + i, target, staging);
    errno = 0;
    if (!MoveOverTarget(staging, target)) {
      ExplainWriteFailure(target, errno != 0 ? std::strerror(errno) : "cannot replace it", error, errorSize);
      DiscardStagedFiles(options, options.firstFrame + i, options.frameCount - i);
      return false;
    }
  }
  return true;
}
