// A window manager of the test's own that shows every window asked for and
// refuses every move and resize without a word, as a compositor that places
// windows itself may: the window stays where it is, and no configure event,
// real or sent, says so.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>

#include "tests/window/harness/deadline.h"

struct RefusingWindowManager {
  pid_t pid;          // -1 when it is not running
  std::string error;  // why it could not be started
};

// Runs in a process of its own, on a connection of its own, until stopped;
// it dies with the test process. Returns once it manages the screen.
RefusingWindowManager StartRefusingWindowManager(Display* display, const std::string& displayName, Deadline deadline);
void StopRefusingWindowManager(RefusingWindowManager& manager);
