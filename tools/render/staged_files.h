// The run's output files, all or none. A file is written under a private
// staging folder beside its target, and every one is renamed into place
// only once all are complete; whatever a target held before is kept in its
// staging folder until the run has succeeded, and put back if it fails.
// Devices and FIFOs are written into directly, as they cannot be staged.
#pragma once

#include <cstdio>
#include <string>

// Opens the output for `target` ("-" for standard output). Null on failure,
// with a sentence naming the target and the reason in `error`.
std::FILE* OpenOutput(const std::string& target, std::string& error);

// Closes what OpenOutput gave. `written` says whether everything went into
// it; false when it was not, or when closing fails, with a sentence naming
// the target and the reason in `error`, which may hold an encoder's reason
// to name when the stream itself has none.
bool CloseOutput(std::FILE* file, const std::string& target, bool written, std::string& error);

// Puts every staged file in place. On failure, or when a stop signal has
// arrived, leaves every target as it was and returns false.
bool CommitOutputs(std::string& error);

// Undoes the run: what was put in place is taken back, what was there
// before returns, and the staging folders go. A target that another writer
// replaced after this run placed it keeps that writer's file. Returns what
// the undo could not take back (the devices, FIFOs and descriptors that
// received data, the targets left to another writer), or empty.
std::string DiscardOutputs();
