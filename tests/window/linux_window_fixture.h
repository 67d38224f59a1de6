// The fixture of the native program's window tests: the program on a
// virtual screen of the test's own, with the waits and key presses the
// tests share, and a window manager where a test starts one.
#pragma once

#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/window/harness/child_process.h"
#include "tests/window/harness/deadline.h"
#include "tests/window/harness/program_window_test.h"
#include "tests/window/harness/screen_capture.h"
#include "tests/window/harness/shown_frame.h"
#include "tests/window/harness/x_input.h"
#include "tests/window/harness/x_windows.h"
#include "tests/window/window_test_settings.h"

// Large enough for the window at scale 5, 1600 x 1200.
constexpr int kScreenWidth = 2048;
constexpr int kScreenHeight = 1536;

class LinuxWindowTest : public ProgramWindowTest {
 protected:
  explicit LinuxWindowTest(int screenWidth = kScreenWidth, int screenHeight = kScreenHeight)
      : ProgramWindowTest(
            {"kytcube-window", screenWidth, screenHeight, kWindowOpensMilliseconds, kFrameMatchMilliseconds}) {}

  std::string Report() override { return ProgramReport(program); }

  void EndProgram() override {
    KillProgram(program);
    KillProgram(windowManager);
  }

  // Starts the program with the cursor at (cursorX, cursorY) and waits for
  // its window at scale 3.
  void StartProgramWithWindow(int cursorX, int cursorY) {
    ProgramWindowTest::StartProgramWithWindow({LinuxProgramPath()}, ProgramEnvironment(screen.name), cursorX, cursorY);
  }

  // Presses the key and lets it go once the window, showing its frames at
  // `scale`, has shown two new ones.
  // The second of them was drawn after the first was presented, which the
  // server did after taking the press: so the press had reached the program
  // by then, and the key was down through at least one whole frame.
  void HoldForTwoFrames(KeySym key, int scale) {
    const WindowGeometry area = CentredWindow(scale);
    RgbImage last = {0, 0, {}};
    PressKey(screen.display, key);
    ASSERT_TRUE(CaptureScreenArea(screen.display, area, last));
    int changes = 0;
    const Deadline deadline = DeadlineIn(kFrameMatchMilliseconds);
    while (changes < 2 && !HasPassed(deadline)) {
      RgbImage shot = {0, 0, {}};
      if (!CaptureScreenArea(screen.display, area, shot)) break;  // the window went: it acted already
      if (shot.pixels != last.pixels) ++changes;
      last = shot;
    }
    ReleaseKey(screen.display, key);
  }

  // Holds M until the window is at `wanted`, releases it, and waits until
  // the program has seen it up: a cursor moved before then could still take
  // the window along, as it would on Windows. A frame reads the key's events
  // before it is shown and polls M after, so the third frame shown since the
  // release comes after every frame that may have seen M down. Frames are
  // seen only where the window lies wholly on the screen.
  // The key is M's key code on the keyboard unless `key` names another.
  Window HoldMoveKeyUntilAt(const WindowGeometry& wanted, KeyCode key = 0) {
    if (key == 0) key = XKeysymToKeycode(screen.display, XK_m);
    PressKeyCode(screen.display, key);
    const Window found = WaitForWindowAt(screen.display, "KYT", wanted, DeadlineIn(kWindowOpensMilliseconds));
    ReleaseKeyCode(screen.display, key);
    const bool onScreen = wanted.x >= 0 && wanted.y >= 0 && wanted.x + wanted.width <= settings.screenWidth &&
                          wanted.y + wanted.height <= settings.screenHeight;
    if (found != None && onScreen) WaitForNewFrames(3);
    return found;
  }

  // Waits until `count` different spins have been shown at scale 3, or the
  // frames stop matching, which the checks after it then report.
  void WaitForNewFrames(int count) {
    const Deadline deadline = DeadlineIn(kFrameMatchMilliseconds);
    std::vector<int> spins;
    while (static_cast<int>(spins.size()) < count) {
      const ShownFrame shown = WaitForExpectedFrame(screen.display, "KYT", 3, deadline, "");
      if (!shown.matched) return;
      if (std::find(spins.begin(), spins.end(), shown.spin) == spins.end()) spins.push_back(shown.spin);
    }
  }

  // Ends the program with Esc, as a user would, and expects a clean end: in
  // the sanitizer build this is when the leak checker looks at the heap.
  void ExpectCleanEndOnEsc() {
    PressKey(screen.display, XK_Escape);
    const bool ended = WaitForExit(program, DeadlineIn(kQuitMilliseconds));
    ReleaseKey(screen.display, XK_Escape);
    ASSERT_TRUE(ended) << "still running " << kQuitMilliseconds << " ms after Esc";
    EXPECT_EQ(program.exitStatus, 0) << ProgramReport(program);
    EXPECT_EQ(ProgramErrorBoxes(program), "");
    EXPECT_EQ(ReadProgramErrors(program).find("Sanitizer"), std::string::npos) << ReadProgramErrors(program);
  }

  // Started by the tests that need one; the others run with none.
  ChildProcess windowManager = {-1, false, -1, "", "", ""};
};
