// The native Linux program in a real window on a virtual X server, driven
// through XTest: its window, its picture for the cursor, its keys and
// buttons, and its resources while it reopens the window.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/window/harness/child_process.h"
#include "tests/window/harness/deadline.h"
#include "tests/window/harness/screen_capture.h"
#include "tests/window/harness/shown_frame.h"
#include "tests/window/harness/wine_session.h"
#include "tests/window/harness/x_input.h"
#include "tests/window/harness/x_windows.h"
#include "tests/window/linux_window_fixture.h"
#include "tests/window/window_test_settings.h"

TEST_F(LinuxWindowTest, OpensBorderlessCentredAtScaleThree) {
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(0, 0));
  WindowGeometry geometry;
  ASSERT_TRUE(ReadWindowGeometry(screen.display, window, geometry));
  const WindowGeometry wanted = CentredWindow(3);
  EXPECT_EQ(Describe(geometry), Describe(wanted));
  EXPECT_EQ(WindowName(screen.display, window), "KYT");
  EXPECT_EQ(WindowClassName(screen.display, window), "OpenGL");
  EXPECT_TRUE(AsksForNoDecorations(screen.display, window));
  EXPECT_EQ(FindTopLevelWindows(screen.display, "KYT").size(), 1u);
}

// Cursor positions around the window at scale 3, which spans columns 544 to
// 1503 and rows 408 to 1127 on the virtual screen.
static const std::vector<CursorCase> kCursorCases = {
    {"centre", 1024, 768, {160, 120}},
    {"top-left pixel", 544, 408, {0, 0}},
    {"last column and row", 1503, 1127, {319, 240}},
    {"one past the right and bottom edges", 1504, 1128, {320, 240}},
    {"left of the window", 100, 700, {0, 98}},
    {"189 rows above the bottom edge, where the float steps give 62, not 63", 700, 939, {52, 178}},
    {"above and right of it", 1900, 50, {320, 0}},
    {"below and left of it", 20, 1500, {0, 240}},
};

TEST_F(LinuxWindowTest, ShowsTheScaleThreeFrameForTheCursorInsideAndOutside) {
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  ExpectFramesAtCursors(kCursorCases);
}

// A pointer warped by a program makes no device event; the frame must
// follow it all the same.
TEST_F(LinuxWindowTest, FollowsAPointerThatAProgramWarps) {
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  ASSERT_TRUE(ExpectFrame(3).matched);
  WarpCursor(screen.display, 544, 408);
  EXPECT_EQ(Describe(ExpectFrame(3).mouse), Describe(FrameMouse{0, 0}));
}

// Over another client's window that asks for motion itself, a warp tells
// the root nothing either: the frame and M must follow the pointer all the
// same. The window lies left of the program's, which spans 544..1503 x
// 408..1127, so the warps there give column 0.
TEST_F(LinuxWindowTest, FollowsAPointerWarpedOverAnotherClientsWindow) {
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  ASSERT_TRUE(ExpectFrame(3).matched);
  OpenMotionWatchingWindow(screen.display, {100, 700, 300, 400});
  const std::vector<CursorCase> warps = {
      {"into the other window", 200, 800, {0, 131}},
      {"within it", 250, 950, {0, 181}},
  };
  for (const CursorCase& warp : warps) {
    SCOPED_TRACE(warp.where);
    WarpCursor(screen.display, warp.x, warp.y);
    EXPECT_EQ(Describe(ExpectFrame(3).mouse), Describe(warp.mouse));
  }
  const WindowGeometry moved = {250, 950, 960, 720};
  EXPECT_NE(HoldMoveKeyUntilAt(moved), None)
      << "M did not move the window to " << Describe(moved) << "; " << ProgramReport(program);
}

// A key needs to be down in one frame only: the shortest press a frame
// loop that polls once a frame can be sure to see.
TEST_F(LinuxWindowTest, KeysHeldForOneFrameAct) {
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  ASSERT_TRUE(ExpectFrame(3).matched);
  ASSERT_NO_FATAL_FAILURE(HoldForTwoFrames(XK_F1, 3));
  EXPECT_NE(WaitForWindowAt(screen.display, "KYT", CentredWindow(1), DeadlineIn(kWindowOpensMilliseconds)), None)
      << "F1 down for a frame did not reopen the window at scale 1; " << ProgramReport(program);
  // Until the window shows its frames again, a change on the screen may be a
  // reopening rather than a frame.
  ASSERT_TRUE(ExpectFrame(1).matched);
  ASSERT_NO_FATAL_FAILURE(HoldForTwoFrames(XK_Escape, 1));
  EXPECT_TRUE(WaitForExit(program, DeadlineIn(kQuitMilliseconds))) << "Esc down for a frame did not end the program";
}

struct ScaleKeyCase {
  KeySym key;
  int scale;
};

// Each key is held until the window has reopened at its size, then let go.
TEST_F(LinuxWindowTest, ScaleKeysReopenTheWindowCentredAtTheirSizes) {
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  for (const ScaleKeyCase& change : {ScaleKeyCase{XK_F1, 1}, ScaleKeyCase{XK_F2, 2}, ScaleKeyCase{XK_F4, 4},
                                     ScaleKeyCase{XK_F5, 5}, ScaleKeyCase{XK_F3, 3}}) {
    SCOPED_TRACE(KeyName(change.key));
    PressKey(screen.display, change.key);
    const Window reopened =
        WaitForWindowAt(screen.display, "KYT", CentredWindow(change.scale), DeadlineIn(kWindowOpensMilliseconds));
    ReleaseKey(screen.display, change.key);
    EXPECT_NE(reopened, None) << "no window of " << Describe(CentredWindow(change.scale)) << "; "
                              << ProgramReport(program);
    const ShownFrame shown = ExpectFrame(change.scale);
    if (shown.matched) std::printf("%s: scale %d, spin %d\n", KeyName(change.key).c_str(), change.scale, shown.spin);
  }
  ExpectCleanEndOnEsc();
}

// Counts the program's top-level windows created and destroyed, from the
// root window's structure events.
struct WindowTurnover {
  int created;
  int destroyed;
  int mostAtOnce;
};

static void WatchTopLevelWindows(Display* display) {
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);
}

static void CountTurnover(Display* display, WindowTurnover& turnover, int& open) {
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify) {
      ++turnover.created;
      ++open;
      if (open > turnover.mostAtOnce) turnover.mostAtOnce = open;
    } else if (event.type == DestroyNotify) {
      ++turnover.destroyed;
      --open;
    }
  }
}

// A held F3 closes and opens the window in every frame. Whatever a reopening
// takes from the X server or the heap must be given back by the next
// closing, or a second of it shows.
TEST_F(LinuxWindowTest, HeldScaleKeyReopensTheWindowWithoutGrowing) {
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  // One reopening first, so that what the GL driver sets up once is there
  // before the baseline is taken.
  PressKey(screen.display, XK_F3);
  PauseBriefly(200);
  ReleaseKey(screen.display, XK_F3);
  ASSERT_TRUE(ExpectFrame(3).matched);
  window = FindWindowByTitle(screen.display, "KYT", DeadlineIn(kWindowOpensMilliseconds));
  const ClientResources before = CountClientResources(screen.display, window);
  const long memoryBefore = ResidentKilobytes(program.pid);
  ASSERT_TRUE(before.known) << "the X server reports no resources for the program's client";

  // Without auto-repeat the held key makes one press and one release, so
  // only a key state polled in every frame can reopen the window again.
  XAutoRepeatOff(screen.display);
  WatchTopLevelWindows(screen.display);
  WindowTurnover turnover = {0, 0, 1};
  int open = 1;
  PressKey(screen.display, XK_F3);
  const Deadline heldUntil = DeadlineIn(1000);
  while (!HasPassed(heldUntil)) {
    CountTurnover(screen.display, turnover, open);
    PauseBriefly(5);
  }
  ReleaseKey(screen.display, XK_F3);
  ASSERT_TRUE(ExpectFrame(3).matched);
  CountTurnover(screen.display, turnover, open);
  XSelectInput(screen.display, DefaultRootWindow(screen.display), NoEventMask);

  window = FindWindowByTitle(screen.display, "KYT", DeadlineIn(kWindowOpensMilliseconds));
  const ClientResources after = CountClientResources(screen.display, window);
  const long memoryAfter = ResidentKilobytes(program.pid);
  std::printf(
      "a second of F3: %d windows made, %d destroyed; X resources %ld -> %ld (windows %ld -> %ld, pixmaps "
      "%ld -> %ld); resident memory %ld -> %ld kB\n",
      turnover.created, turnover.destroyed, before.total, after.total, before.windows, after.windows, before.pixmaps,
      after.pixmaps, memoryBefore, memoryAfter);

  EXPECT_GE(turnover.created, kLeastReopeningsPerSecond) << "F3 held for a second did not keep reopening the window";
  EXPECT_EQ(turnover.created, turnover.destroyed) << "every reopening destroys one window and makes one";
  EXPECT_EQ(turnover.mostAtOnce, 1) << "the old window is destroyed before the next one is made";
  EXPECT_EQ(FindTopLevelWindows(screen.display, "KYT").size(), 1u);
  ASSERT_TRUE(after.known);
  EXPECT_EQ(after.windows, before.windows);
  EXPECT_EQ(after.pixmaps, before.pixmaps);
  EXPECT_LE(after.total - before.total, kResourceSlack);
  // The sanitizer build holds freed memory back for a while, so there the
  // leak checker at the end does this part.
  if (!kSanitizedProgram) {
    EXPECT_LE(memoryAfter - memoryBefore, kMemoryGrowthLimitKilobytes);
  }
  ExpectCleanEndOnEsc();
}

static bool WaitForCursorShown(Display* display, bool shown, Deadline deadline) {
  while (CursorIsShown(display) != shown) {
    if (HasPassed(deadline)) return false;
    PauseBriefly(20);
  }
  return true;
}

#ifdef KYTCUBE_FRAME_PROBE_PATH
// The value after `key` in the frame probe's line of counts.
static std::string ProbeCount(const std::string& counts, const std::string& key) {
  std::istringstream words(counts);
  std::string word;
  while (words >> word) {
    if (word == key && words >> word) return word;
  }
  return "missing";
}
#endif

// With the cursor still and no key changing, a frame needs nothing from the
// X server beyond what the GL driver asks, and nothing from the heap, but
// for the pointer read again each tenth of a second (a warp makes no event):
// the key state and the pointer's movements come from events. Counted by the
// frame probe of the benchmarks, preloaded into the program, over 2 x 150
// frames; the probe's own clock bounds the reads, one per 100 ms and one
// more for the stretch's start. Nor fewer: the oldest pointer a frame is
// drawn for is 100 ms old by design, and a frame that comes later than
// that reads it afresh, so there is a read for at least every other frame
// or 200 ms, whichever is less. The bounds leave room for a loaded machine
// that stalls the program, and still tell a pointer read once a second,
// which over a stretch longer than that second frames draw 1000 ms old.
TEST_F(LinuxWindowTest, SteadyFramesAskTheServerOnlyForThePointerEachTenthOfASecond) {
#ifndef KYTCUBE_FRAME_PROBE_PATH
  GTEST_SKIP() << "needs the benchmarks' frame probe, which this build does not make";
#else
  constexpr int kFrames = 150;
  const std::string countsPath = workDirectory + "/probe-counts";
  const std::vector<std::string> environment = EnvironmentWith(
      {"DISPLAY=" + screen.name, "LIBGL_ALWAYS_SOFTWARE=1", "LP_NUM_THREADS=0", "LD_PRELOAD=" KYTCUBE_FRAME_PROBE_PATH,
       "KYTCUBE_PROBE_OUT=" + countsPath, "KYTCUBE_PROBE_FRAMES=" + std::to_string(kFrames)});
  ASSERT_NO_FATAL_FAILURE(ProgramWindowTest::StartProgramWithWindow({LinuxProgramPath()}, environment, 1024, 768));
  ASSERT_TRUE(ExpectFrame(3).matched);
  kill(program.pid, SIGUSR1);
  ASSERT_TRUE(WaitForExit(program, DeadlineIn(kFrameMatchMilliseconds * 4))) << "the probe did not end the program";
  const std::string counts = ReadWholeFile(countsPath);
  std::printf("%s", counts.c_str());
  EXPECT_EQ(ProbeCount(counts, "other_round_trips"), "0") << counts;
  EXPECT_EQ(ProbeCount(counts, "other_allocations"), "0") << counts;
  const double seconds = std::atof(ProbeCount(counts, "seconds").c_str());
  const double queries = std::atof(ProbeCount(counts, "pointer_queries").c_str());
  EXPECT_LE(queries, seconds * 10 + 1) << counts;
  EXPECT_GE(queries, std::min(2.0 * kFrames, seconds * 10) / 2 - 1) << counts;
  const double oldestPointer = std::atof(ProbeCount(counts, "pointer_age_max_ms").c_str());
  EXPECT_GE(oldestPointer, 0) << counts;
  EXPECT_LE(oldestPointer, 500) << counts;
#endif
}

// M at scale 3 with the cursor left of and above the centred window. The
// label at the cursor stands for the pointer until M shows it again.
TEST_F(LinuxWindowTest, MoveKeyPutsTheTopLeftCornerAtTheCursor) {
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  ASSERT_TRUE(ExpectFrame(3).matched);
  EXPECT_FALSE(CursorIsShown(screen.display)) << "the pointer shows over the window";
  MoveCursor(screen.display, 300, 200);
  const WindowGeometry moved = {300, 200, 960, 720};
  ASSERT_NE(HoldMoveKeyUntilAt(moved), None)
      << "the window did not move to " << Describe(moved) << "; " << ProgramReport(program);
  const ShownFrame shown = ExpectFrame(3);
  EXPECT_EQ(Describe(shown.geometry), Describe(moved));
  EXPECT_EQ(Describe(shown.mouse), Describe(FrameMouse{0, 0}));
  EXPECT_TRUE(WaitForCursorShown(screen.display, true, DeadlineIn(kFrameMatchMilliseconds)))
      << "the pointer is still hidden after M";
  ExpectCleanEndOnEsc();
}

// The window manager frames the window and moves it. The layer hears of
// that only from the manager's configure events, and the frame must follow
// the cursor through the new rectangle; M then asks the manager for a place,
// which the window must reach, and the rectangle must follow it there too.
TEST_F(LinuxWindowTest, FollowsTheWindowWhereAWindowManagerMovesIt) {
  windowManager =
      StartWindowManager(screen.display, screen.name, workDirectory + "/openbox", DeadlineIn(kWindowOpensMilliseconds));
  ASSERT_EQ(windowManager.error, "");
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(1024, 768));
  ASSERT_TRUE(ExpectFrame(3).matched);

  // Overlapping the centred place, 544..1503 x 408..1127, so that a cursor
  // taken against the old rectangle gives other frames.
  const WindowGeometry moved = {100, 200, 960, 720};
  AskWindowManagerToMove(screen.display, window, moved.x, moved.y);
  ASSERT_NE(WaitForWindowAt(screen.display, "KYT", moved, DeadlineIn(kWindowOpensMilliseconds)), None)
      << "openbox did not move the window to " << Describe(moved);
  ExpectFramesAtCursors({
      {"centre of the moved window", 580, 560, {160, 120}},
      {"its top-left pixel", 100, 200, {0, 0}},
      {"its last column and row", 1059, 919, {319, 240}},
      {"right of and below it", 1100, 1000, {320, 240}},
  });

  MoveCursor(screen.display, 300, 150);
  const WindowGeometry asked = {300, 150, 960, 720};
  ASSERT_NE(HoldMoveKeyUntilAt(asked), None)
      << "M did not move the window to " << Describe(asked) << "; " << ProgramReport(program);
  ExpectFramesAtCursors({{"centre of the window where M put it", 780, 510, {160, 120}}});
  ExpectCleanEndOnEsc();
}

struct QuitCase {
  const char* name;
  KeySym key;           // or 0 for a button
  unsigned int button;  // 1 left, 3 right
  int cursorX;
  int cursorY;
  bool keyMoved;  // the key's symbol is moved to another key code once the program runs
};

class LinuxQuitTest : public LinuxWindowTest, public ::testing::WithParamInterface<QuitCase> {};

// The key or button stays down until the program has ended, as a user's
// finger would; the program sees it in the next frame. A key moved to
// another code after the program has polled it must be found there.
TEST_P(LinuxQuitTest, EndsWithStatusZeroWithinASecond) {
  const QuitCase& quit = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow(quit.cursorX, quit.cursorY));
  ASSERT_TRUE(ExpectFrame(3).matched);
  KeyCode code = quit.key != 0 ? XKeysymToKeycode(screen.display, quit.key) : 0;
  if (quit.keyMoved) {
    code = MoveKeySymToSpareKey(screen.display, quit.key);
    ASSERT_NE(code, 0) << "no key code without a symbol to move " << KeyName(quit.key) << " to";
  }
  const auto pressed = std::chrono::steady_clock::now();
  if (quit.key != 0) {
    PressKeyCode(screen.display, code);
  } else {
    PressButton(screen.display, quit.button);
  }
  const bool ended = WaitForExit(program, DeadlineIn(kQuitMilliseconds));
  const double took = MillisecondsSince(pressed);
  if (quit.key != 0) ReleaseKeyCode(screen.display, code);
  ReleaseEverything(screen.display);
  ASSERT_TRUE(ended) << "still running " << kQuitMilliseconds << " ms after " << quit.name << "; "
                     << ProgramReport(program);
  std::printf("%s: ended after %.0f ms\n", quit.name, took);
  EXPECT_EQ(program.exitStatus, 0) << ProgramReport(program);
  EXPECT_EQ(ProgramErrorBoxes(program), "");
  EXPECT_EQ(ReadProgramErrors(program).find("Sanitizer"), std::string::npos) << ReadProgramErrors(program);
}

// The window at scale 3 spans 544..1503 x 408..1127.
INSTANTIATE_TEST_SUITE_P(QuitInputs, LinuxQuitTest,
                         ::testing::Values(QuitCase{"Esc", XK_Escape, 0, 1024, 768, false},
                                           QuitCase{"EscMovedToAnotherKeyCode", XK_Escape, 0, 1024, 768, true},
                                           QuitCase{"LeftButtonInside", 0, 1, 1024, 768, false},
                                           QuitCase{"RightButtonInside", 0, 3, 700, 500, false},
                                           QuitCase{"LeftButtonOutside", 0, 1, 100, 100, false},
                                           QuitCase{"RightButtonOutside", 0, 3, 1900, 1400, false}),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });
