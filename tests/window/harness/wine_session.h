// Windows programs under Wine: a prefix (Wine's own Windows installation)
// made and warmed once for a test run, and the Wine server that runs beside
// every program and is ended after each test, so that the next one starts
// afresh on its own display. The prefix itself is tools/lib/wine-prefix.sh's,
// as for every script that runs the Windows build.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/window/harness/child_process.h"
#include "tests/window/harness/deadline.h"

// The command line that runs `argv` (such as {"wine", "kytcube.exe"}) in
// the prefix, and the environment for it on the display: Mesa's software
// GL on the program's own thread.
std::vector<std::string> InWinePrefix(const std::string& prefix, const std::vector<std::string>& argv);
std::vector<std::string> WineEnvironment(const std::string& displayName);

// Makes the prefix on the display, waiting until Wine's server has saved
// it. Empty on success, else why it failed.
std::string CreateWinePrefix(const std::string& prefix, const std::string& displayName, const std::string& logStem,
                             Deadline deadline);

// Runs `program` once until its window titled `title` has shown on the
// display, which needs a window manager there, then ends it with Esc. The
// first window of a new prefix takes far longer than the later ones, so it
// is opened here, before any test times one. Empty on success, else which
// wait ran out and what Wine said.
std::string WarmWinePrefix(const std::string& prefix, const std::string& program, const std::string& title,
                           const std::string& displayName, const std::string& logStem, Deadline deadline);

// Ends every Windows program of the prefix and its Wine server, and waits
// until the server is gone.
void EndWineServer(const std::string& prefix, const std::string& logStem, Deadline deadline);

// Starts a window manager on the display, openbox unless `argv` names
// another, and waits until it manages the screen. Wine waits up to two
// seconds for a window manager to let go of a destroyed window before it
// makes the next one; with one there, a reopening takes a frame or two.
// Wine's popup windows are not framed or moved by openbox. On failure the
// error says why, and nothing is left running.
ChildProcess StartWindowManager(Display* display, const std::string& displayName, const std::string& logStem,
                                Deadline deadline, const std::vector<std::string>& argv = {"openbox", "--sm-disable"});
