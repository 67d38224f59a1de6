// Windows programs under Wine: a prefix (Wine's own Windows installation)
// made once for a test run, and the Wine server that runs beside every
// program and is ended after each test, so that the next one starts afresh
// on its own display.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/window/harness/child_process.h"
#include "tests/window/harness/deadline.h"

// The environment of every Wine command for this prefix and display: a
// 32-bit prefix, no debug output, no offers to install .NET or a browser
// engine (they would wait for a click), Mesa's software GL on the program's own
// thread.
std::vector<std::string> WineEnvironment(const std::string& prefix, const std::string& displayName);

// Runs `wineboot -i` to make the prefix and waits for Wine's server to save
// it. Empty on success, else why it failed.
std::string CreateWinePrefix(const std::string& prefix, const std::string& displayName, const std::string& logStem,
                             Deadline deadline);

// Ends every Windows program of the prefix and its Wine server, and waits
// until the server is gone.
void EndWineServer(const std::string& prefix, const std::string& logStem, Deadline deadline);

// Starts openbox on the display and waits until it manages the screen. Wine
// waits up to two seconds for a window manager to let go of a destroyed
// window before it makes the next one; with one there, a reopening takes a
// frame or two. Wine's popup windows are not framed or moved by it. On
// failure the error says why, and nothing is left running.
ChildProcess StartWindowManager(Display* display, const std::string& displayName, const std::string& logStem,
                                Deadline deadline);
