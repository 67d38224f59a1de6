// A virtual X server of our own for one test: Xvfb on a display number it
// picks itself, with a connection of the test's to drive and watch it.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/window/harness/child_process.h"

struct VirtualScreen {
  ChildProcess server;
  Display* display;  // the test's own connection; null when starting failed
  std::string name;  // ":N", for the DISPLAY of programs under test
  int width;
  int height;
  std::string error;  // why it could not be started
};

// Starts Xvfb with one 24-bit screen of this size in workDirectory (its log
// goes there) and waits, for at most a few seconds, until it answers.
// serverArguments go to Xvfb as well, such as "-extension" "GLX" to leave
// an extension out.
VirtualScreen StartVirtualScreen(int width, int height, const std::string& workDirectory,
                                 const std::vector<std::string>& serverArguments = {});

// The same, ready for a test that drives programs on it: windows vanishing
// under the test's queries are tolerated, and XTest must be there. When it
// is not, the screen is stopped and the error says so.
VirtualScreen StartDrivenScreen(int width, int height, const std::string& workDirectory,
                                const std::vector<std::string>& serverArguments = {});

// Closes the connection and ends the server; safe to call twice and after a
// failed start.
void StopVirtualScreen(VirtualScreen& screen);

// A display name on which no X server answers: no socket and no lock file.
std::string UnusedDisplayName();
