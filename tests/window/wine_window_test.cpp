// The 32-bit Windows program under Wine on a virtual X server: its window,
// its picture for the cursor, F1 and Esc. Wine's prefix is made and warmed
// once for the whole suite; each test has its own X server and Wine server.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/window/harness/child_process.h"
#include "tests/window/harness/deadline.h"
#include "tests/window/harness/program_window_test.h"
#include "tests/window/harness/shown_frame.h"
#include "tests/window/harness/virtual_screen.h"
#include "tests/window/harness/wine_session.h"
#include "tests/window/harness/x_input.h"
#include "tests/window/harness/x_windows.h"

// The cursor cases and their expected positions below are worked out for this screen size, so a
// change here means new numbers there.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// Bounds on waiting, well beyond what Wine needs. Making the prefix and
// its first window take tens of seconds on a loaded two-core machine;
// wine-prefix.sh bounds each at 300 s itself, and says which ran out.
constexpr int kPrefixMilliseconds = 330000;
constexpr int kWarmUpMilliseconds = 330000;
// Also bounds the start of the window manager, both for the warm-up and in each test.
constexpr int kWineServerMilliseconds = 15000;
constexpr int kWindowOpensMilliseconds = 30000;
constexpr int kFrameMatchMilliseconds = 10000;
constexpr int kQuitMilliseconds = 5000;

static std::string WindowsProgramPath() { return std::string(KYTCUBE_WINDOWS_BUILD_DIR) + "/kytcube.exe"; }

// The suite's static members hold the one prefix directory and the reason it could not be made,
// while screen, window manager and program belong to a single test. Tests therefore share what
// Wine keeps in the prefix, but no running process.
class WineWindowTest : public ProgramWindowTest {
 protected:
  WineWindowTest()
      : ProgramWindowTest(
            {"kytcube-wine-test", kScreenWidth, kScreenHeight, kWindowOpensMilliseconds, kFrameMatchMilliseconds}) {}

  // Failures are stored in suiteProblem instead of being asserted here, and SetUp then fails each
  // test with that text. A step runs only while suiteProblem is still empty, so the first reason
  // is the one reported.
  static void SetUpTestSuite() {
    suiteDirectory = MakeWorkDirectory("kytcube-wine");
    if (suiteDirectory.empty()) {
      suiteProblem = "cannot make a directory for Wine's prefix";
      return;
    }
    // Checked before the prefix is made, so a missing program is reported at once and not after a
    // long wait.
    if (access(WindowsProgramPath().c_str(), R_OK) != 0) {
      suiteProblem = WindowsProgramPath() +
                     " is missing: build the Windows program first (cmake --preset windows && cmake --build --preset "
                     "windows), or configure with KYTCUBE_WINDOWS_BUILD_DIR set to where it is, or with "
                     "KYTCUBE_WINE_TESTS=OFF";
      return;
    }
    // wineboot may open windows of its own, so it gets a display too; the
    // warm-up run needs a window manager there, as every test has.
    VirtualScreen screen = StartDrivenScreen(kScreenWidth, kScreenHeight, suiteDirectory);
    if (screen.display == nullptr) {
      suiteProblem = screen.error;
      return;
    }
    const std::string prefix = suiteDirectory + "/prefix";
    auto started = std::chrono::steady_clock::now();
    suiteProblem = CreateWinePrefix(prefix, screen.name, suiteDirectory + "/prefix", DeadlineIn(kPrefixMilliseconds));
    std::printf("Wine prefix made in %.1f s\n", MillisecondsSince(started) / 1000);
    if (suiteProblem.empty()) {
      ChildProcess manager = StartWindowManager(screen.display, screen.name, suiteDirectory + "/openbox",
                                                DeadlineIn(kWineServerMilliseconds));
      suiteProblem = manager.error;
      if (suiteProblem.empty()) {
        started = std::chrono::steady_clock::now();
        suiteProblem = WarmWinePrefix(prefix, WindowsProgramPath(), "KYT", screen.name, suiteDirectory + "/warm",
                                      DeadlineIn(kWarmUpMilliseconds));
        std::printf("Wine prefix warmed, its first window shown and closed, in %.1f s\n",
                    MillisecondsSince(started) / 1000);
      }
      // Reached after a failed start or warm-up too, and before the screen that the manager is a
      // client of goes away.
      KillProgram(manager);
    }
    StopVirtualScreen(screen);
  }

  // GoogleTest calls this even when the set-up returned early. An empty suiteDirectory means that
  // no prefix was ever begun, so there is no Wine server to end.
  static void TearDownTestSuite() {
    if (!suiteDirectory.empty())
      EndWineServer(suiteDirectory + "/prefix", suiteDirectory + "/end", DeadlineIn(kWineServerMilliseconds));
    RemoveWorkDirectory(suiteDirectory);
  }

  void SetUp() override {
    ASSERT_EQ(suiteProblem, "");
    ProgramWindowTest::SetUp();
    // A fatal assertion in the base class's SetUp returns only from that function. Without this
    // check the window manager would be started on a screen that may not exist.
    if (HasFatalFailure()) return;
    windowManager = StartWindowManager(screen.display, screen.name, workDirectory + "/openbox",
                                       DeadlineIn(kWineServerMilliseconds));
    ASSERT_EQ(windowManager.error, "");
  }

  // The Wine server belongs to the prefix, which outlives the test, so it is ended here for the
  // next test to get a fresh one on its own display. The window manager goes last, after the
  // windows it manages.
  void EndProgram() override {
    KillProgram(program);
    EndWineServer(suiteDirectory + "/prefix", workDirectory + "/end", DeadlineIn(kWineServerMilliseconds));
    KillProgram(windowManager);
  }

  std::string Report() override {
    WaitForExit(program, Deadline());
    const std::string state = program.exited ? "ended with status " + std::to_string(program.exitStatus) : "runs";
    return "kytcube.exe " + state + "; Wine said: " + ReadProgramErrors(program);
  }

  // The cursor starts at the screen's centre.
  void StartProgramWithWindow() {
    // The qualified name is needed because this method hides the base class's one of the same
    // name.
    ProgramWindowTest::StartProgramWithWindow(InWinePrefix(suiteDirectory + "/prefix", {"wine", WindowsProgramPath()}),
                                              WineEnvironment(screen.name), kScreenWidth / 2, kScreenHeight / 2);
  }

  static std::string suiteDirectory;
  static std::string suiteProblem;
  ChildProcess windowManager = {-1, false, -1, "", "", ""};
};

std::string WineWindowTest::suiteDirectory;
std::string WineWindowTest::suiteProblem;

TEST_F(WineWindowTest, OpensCentredAtScaleThree) {
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
  // At scale 3 the window is 960 by 720, so centred on 1280 by 1024 it starts at column (1280 -
  // 960) / 2 = 160 and row (1024 - 720) / 2 = 152. A window elsewhere gives None once the deadline
  // passes, and the geometry read next serves the failure message.
  const Window centred = WaitForWindowAt(screen.display, "KYT", CentredWindow(3), DeadlineIn(kFrameMatchMilliseconds));
  WindowGeometry geometry = {0, 0, 0, 0};
  ReadWindowGeometry(screen.display, window, geometry);
  EXPECT_NE(centred, None) << "the window is " << Describe(geometry) << ", not " << Describe(CentredWindow(3));
}

// The window at scale 3 spans columns 160 to 1119 and rows 152 to 871.
TEST_F(WineWindowTest, ShowsTheScaleThreeFrameForTheCursorInsideAndOutside) {
  // Each row gives a screen position and the cursor expected in the frame's own pixels. The centre
  // gives (640 - 160) / 3 = 160 and (512 - 152) / 3 = 120. Outside the window the values are held
  // at the limits: column 1270 would give 370, but 320 is expected.
  const std::vector<CursorCase> cases = {
      {"centre", 640, 512, {160, 120}},
      {"top-left pixel", 160, 152, {0, 0}},
      {"last column and row", 1119, 871, {319, 240}},
      {"left of and above the window", 20, 30, {0, 0}},
      {"right of and below it", 1270, 1000, {320, 240}},
  };
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
  ExpectFramesAtCursors(cases);
}

TEST_F(WineWindowTest, F1ReopensAtScaleOneAndEscEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
  ASSERT_TRUE(ExpectFrame(3).matched);
  // F1 stays down until the new window is found, so a program that looks at the key once per frame
  // cannot miss it. It is released before the assertion, which would otherwise leave the test with
  // the key still held.
  PressKey(screen.display, XK_F1);
  const Window reopened =
      WaitForWindowAt(screen.display, "KYT", CentredWindow(1), DeadlineIn(kWindowOpensMilliseconds));
  ReleaseKey(screen.display, XK_F1);
  ASSERT_NE(reopened, None) << "no window of " << Describe(CentredWindow(1)) << "; " << Report();
  const ShownFrame shown = ExpectFrame(1);
  if (shown.matched) std::printf("F1: scale 1, spin %d\n", shown.spin);

  // Taken before the key goes down, so the printed time includes the key's way through the X
  // server and Wine.
  const auto pressed = std::chrono::steady_clock::now();
  PressKey(screen.display, XK_Escape);
  const bool ended = WaitForExit(program, DeadlineIn(kQuitMilliseconds));
  ReleaseKey(screen.display, XK_Escape);
  ASSERT_TRUE(ended) << "still running " << kQuitMilliseconds << " ms after Esc";
  std::printf("Esc: ended after %.0f ms\n", MillisecondsSince(pressed));
  EXPECT_EQ(program.exitStatus, 0) << Report();
}
