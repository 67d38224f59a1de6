// Output files are written under a temporary name beside their target and
// renamed into place only once complete, so that no reader ever sees a
// half-written frame and a failed run leaves nothing behind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/render/render_options.h"

// Longest temporary name: the target's and a suffix of our own.
constexpr size_t kMaxStagingPathBytes = kMaxExpandedPathBytes + 32;

// The target's path for frame `frame` and the temporary name beside it.
// False when the target does not fit (it always does for accepted options).
bool StagingPaths(const RenderOptions& options, int64_t frame, char* target, char* staging);

// Writes the current frame to `staging`. On failure removes it and leaves a
// sentence naming `target` and the reason in `error`.
bool WriteStagedFile(const RenderOptions& options, int64_t frame, const char* target, const char* staging,
                     char* error, size_t errorSize);

// Removes the temporary files of the `count` frames from `first` on.
void DiscardStagedFiles(const RenderOptions& options, int64_t first, int64_t count);

// Renames the temporary files of all the frames into place. On a failure
// removes the ones not yet renamed and explains it in `error`.
bool CommitStagedFiles(const RenderOptions& options, char* error, size_t errorSize);

// The sentence for a target that cannot be written.
void ExplainWriteFailure(const char* target, const char* reason, char* error, size_t errorSize);
