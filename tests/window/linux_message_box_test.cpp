// The native program's message boxes on a virtual X server without GLX,
// where opening the window fails: each box is titled with its caption, and
// one that another client destroys counts as dismissed, so the program goes
// on and can still be ended.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/window/harness/child_process.h"
#include "tests/window/harness/deadline.h"
#include "tests/window/harness/virtual_screen.h"
#include "tests/window/harness/x_input.h"
#include "tests/window/harness/x_windows.h"
#include "tests/window/window_test_settings.h"

class LinuxMessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    workDirectory = MakeWorkDirectory("kytcube-message-box");
    ASSERT_FALSE(workDirectory.empty()) << "cannot make a directory for the test's files";
    screen = StartDrivenScreen(1024, 768, workDirectory, {"-extension", "GLX"});
    ASSERT_NE(screen.display, nullptr) << screen.error;
  }

  void TearDown() override {
    if (screen.display != nullptr) ReleaseEverything(screen.display);
    KillProgram(program);
    StopVirtualScreen(screen);
    if (!HasFailure()) RemoveWorkDirectory(workDirectory);
  }

  // Waits for the box titled `caption` and destroys it, as a client other
  // than the program would.
  void DestroyBox(const char* caption) {
    const Window box = FindWindowByTitle(screen.display, caption, DeadlineIn(kWindowOpensMilliseconds));
    ASSERT_NE(box, None) << "no box titled " << caption << "; " << ProgramReport(program);
    XDestroyWindow(screen.display, box);
    XSync(screen.display, False);
  }

  std::string workDirectory;
  VirtualScreen screen = {{-1, false, -1, "", "", ""}, nullptr, "", 0, 0, ""};
  ChildProcess program = {-1, false, -1, "", "", ""};
};

// The failed opening shows its box; once that is gone, the frame loop runs
// and reads Esc, and the closing at the end shows the box for the class that
// the failed opening already unregistered.
TEST_F(LinuxMessageBoxTest, DestroyedBoxesCountAsDismissed) {
  program = StartProgram({LinuxProgramPath()}, ProgramEnvironment(screen.name), workDirectory + "/kytcube");
  ASSERT_GT(program.pid, 0) << program.error;
  ASSERT_NO_FATAL_FAILURE(DestroyBox("ERROR"));

  // Without auto-repeat the held Esc is one press, which the frame loop reads
  // and the box that follows does not.
  XAutoRepeatOff(screen.display);
  PressKey(screen.display, XK_Escape);
  ASSERT_NO_FATAL_FAILURE(DestroyBox("SHUTDOWN ERROR"));
  ReleaseKey(screen.display, XK_Escape);

  ASSERT_TRUE(WaitForExit(program, DeadlineIn(kWindowOpensMilliseconds)))
      << "still running after its last box was destroyed; " << ProgramReport(program);
  EXPECT_EQ(program.exitStatus, 0) << ProgramReport(program);
  EXPECT_EQ(ProgramErrorBoxes(program),
            "ERROR: Can't Find A Suitable PixelFormat.\n"
            "SHUTDOWN ERROR: Could Not Unregister Class.\n");
  EXPECT_EQ(ReadProgramErrors(program).find("Sanitizer"), std::string::npos) << ReadProgramErrors(program);
}
