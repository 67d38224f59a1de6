// The fixture both window suites build on: a virtual screen of the test's
// own in a fresh work folder, the program under test started on it, and the
// waits for its window and for the frames it shows.
#pragma once

// GoogleTest before Xlib, whose None macro would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/window/harness/child_process.h"
#include "tests/window/harness/shown_frame.h"
#include "tests/window/harness/virtual_screen.h"
#include "tests/window/harness/x_windows.h"

// A cursor position on the screen, and the mouse position in frame pixels
// that the program must make of it.
struct CursorCase {
  const char* where;
  int x;
  int y;
  FrameMouse mouse;
};

struct ProgramWindowSettings {
  const char* folderPrefix;  // of each test's work folder
  int screenWidth;
  int screenHeight;
  int windowOpensMilliseconds;
  int frameMatchMilliseconds;
};

class ProgramWindowTest : public ::testing::Test {
 protected:
  explicit ProgramWindowTest(const ProgramWindowSettings& settings) : settings(settings) {}

  void SetUp() override;
  // The work folder stays when the test failed, for a look at what it holds.
  void TearDown() override;
  // How the program is ended before the screen is stopped.
  virtual void EndProgram() { KillProgram(program); }
  // The program's state and what it said, for a failure message.
  virtual std::string Report() = 0;

  // Starts `argv` with the cursor at (cursorX, cursorY) and waits for its
  // window titled "KYT".
  void StartProgramWithWindow(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                              int cursorX, int cursorY);

  // Waits for the window to show the frame for the cursor at `scale`.
  ShownFrame ExpectFrame(int scale);

  // Moves the cursor to each place in turn and expects the frame at scale 3
  // for the mouse position it gives.
  void ExpectFramesAtCursors(const std::vector<CursorCase>& cursors);

  // Where the program puts its window at `scale`: each extent is halved
  // before the subtraction.
  WindowGeometry CentredWindow(int scale) const;

  const ProgramWindowSettings settings;
  std::string workDirectory;
  VirtualScreen screen = {{-1, false, -1, "", "", ""}, nullptr, "", 0, 0, ""};
  ChildProcess program = {-1, false, -1, "", "", ""};
  Window window = None;
};
