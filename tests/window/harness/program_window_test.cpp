/*
 * Gives each test its own work folder and virtual screen, starts the program there and compares
 * its window with the expected frames. StartProgramWithWindow needs the screen from SetUp and
 * fills in program and window. The frame checks find the window by title again instead of using
 * that member.
 */
#include "tests/window/harness/program_window_test.h"

#include <chrono>
#include <cstdio>

#include "raster/framebuffer.h"
#include "tests/window/harness/deadline.h"
#include "tests/window/harness/x_input.h"

void ProgramWindowTest::SetUp() {
  workDirectory = MakeWorkDirectory(settings.folderPrefix);
  ASSERT_FALSE(workDirectory.empty()) << "cannot make a directory for the test's files";
  screen = StartDrivenScreen(settings.screenWidth, settings.screenHeight, workDirectory);
  ASSERT_NE(screen.display, nullptr) << screen.error;
}

void ProgramWindowTest::TearDown() {
  // GoogleTest runs TearDown even after a fatal failure in SetUp, so there may be no display.
  if (screen.display != nullptr) ReleaseEverything(screen.display);
  // The program goes first, so that it does not lose its X server while running.
  EndProgram();
  StopVirtualScreen(screen);
  if (!HasFailure()) RemoveWorkDirectory(workDirectory);
}

void ProgramWindowTest::StartProgramWithWindow(const std::vector<std::string>& argv,
                                               const std::vector<std::string>& environment, int cursorX, int cursorY) {
  // The cursor is in place before the program first reads it.
  MoveCursor(screen.display, cursorX, cursorY);
  const auto started = std::chrono::steady_clock::now();
  program = StartProgram(argv, environment, workDirectory + "/kytcube");
  // A failed ASSERT leaves this method but not the test body that called it.
  ASSERT_GT(program.pid, 0) << program.error;
  window = FindWindowByTitle(screen.display, "KYT", DeadlineIn(settings.windowOpensMilliseconds));
  ASSERT_NE(window, None) << "no window titled KYT within " << settings.windowOpensMilliseconds << " ms; " << Report();
  std::printf("the window appeared %.1f s after the start\n", MillisecondsSince(started) / 1000);
}

ShownFrame ProgramWindowTest::ExpectFrame(int scale) {
  const ShownFrame shown = WaitForExpectedFrame(
      screen.display, "KYT", scale, DeadlineIn(settings.frameMatchMilliseconds), workDirectory + "/failed-shot.ppm");
  EXPECT_TRUE(shown.matched) << shown.detail << "; " << Report();
  return shown;
}

void ProgramWindowTest::ExpectFramesAtCursors(const std::vector<CursorCase>& cursors) {
  for (const CursorCase& cursor : cursors) {
    SCOPED_TRACE(cursor.where);
    MoveCursor(screen.display, cursor.x, cursor.y);
    const ShownFrame shown = ExpectFrame(3);
    // Compared as text, so that a failure prints both coordinates.
    EXPECT_EQ(Describe(shown.mouse), Describe(cursor.mouse));
    if (shown.matched) std::printf("cursor %s (%d, %d): spin %d\n", cursor.where, cursor.x, cursor.y, shown.spin);
  }
}

WindowGeometry ProgramWindowTest::CentredWindow(int scale) const {
  const int width = kFrameWidth * scale;
  const int height = kFrameHeight * scale;
  // On a 1280x1024 screen, scale 3 gives 960x720 at (160, 152). A window larger than the screen
  // gets a negative origin.
  return {settings.screenWidth / 2 - width / 2, settings.screenHeight / 2 - height / 2, width, height};
}
