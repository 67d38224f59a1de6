// Whole runs of WinMain on the recording platform: start-up, the steps of a
// frame, shutdown, and what keys and queued messages do between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "app/display_scale.h"
#include "app/draw_frame.h"
#include "app/frame_state.h"
#include "app/input.h"
#include "app/scene.h"
#include "raster/framebuffer.h"
#include "tests/program/program_fixture.h"
#include "tests/recording_platform/platform_script.h"
#include "tests/recording_platform/recorder.h"

class FrameLoopTest : public ProgramTest {
 protected:
  // From frame k's message step on, exactly the keys given for k are down.
  static void HoldKeysInFrames(std::map<int, std::set<int>> keysByFrame) {
    PlatformScript.onFrame = [keysByFrame](int frame) {
      const auto keys = keysByFrame.find(frame);
      PlatformScript.keysDown = keys == keysByFrame.end() ? std::set<int>{} : keys->second;
    };
  }

  static int RunProgram() {
    const int result = WinMain(nullptr, nullptr, nullptr, 0);
    EXPECT_LE(PlatformState.frame, PlatformScript.frameLimit) << "the run did not end by itself";
    return result;
  }
};

// The recorded calls with each whole opening, from its GetModuleHandleA to
// the last call that sets the GL state, standing as the one line that
// creates its window. The render window's tests check the calls of an
// opening; these check where in a run a window is opened, at what size
// and place.
static std::vector<std::string> CallsWithOpeningsFolded() {
  const std::string first = "GetModuleHandleA(0)";
  const std::string last = GlStateCalls().back();
  std::vector<std::string> folded;
  for (auto call = RecordedCalls.begin(); call != RecordedCalls.end(); ++call) {
    const auto next = std::find(call + 1, RecordedCalls.end(), first);
    const auto end = *call == first ? std::find(call, next, last) : next;
    const auto creation =
        std::find_if(call, end, [](const std::string& c) { return c.rfind("CreateWindowExA(", 0) == 0; });
    if (end == next || creation == end) {
      folded.push_back(*call);
      continue;
    }
    folded.push_back(*creation);
    call = end;
  }
  return folded;
}

static const std::vector<std::string> kQuitPolls = {"GetAsyncKeyState(VK_LBUTTON)", "GetAsyncKeyState(VK_RBUTTON)",
                                                    "GetAsyncKeyState(VK_ESCAPE)"};
static const std::vector<std::string> kPresentation = {
    "glPixelZoom(3, 3)", "glDrawPixels(320, 240, GL_RGB, GL_UNSIGNED_BYTE, pixels)", "SwapBuffers(0x2001)"};

// Esc held from the start: one whole frame runs, then the program closes the
// window, frees its buffers and returns 0.
TEST_F(FrameLoopTest, StartsUpRunsOneFrameInOrderAndShutsDown) {
  PlatformScript.keysDown = {VK_ESCAPE};
  PlatformScript.cursor = {960, 540};  // the centre of the centred window

  EXPECT_EQ(RunProgram(), 0);

  std::vector<std::string> expected = {"GetSystemMetrics(SM_CXSCREEN)", "GetSystemMetrics(SM_CYSCREEN)",
                                       WindowCreationCall(960, 720, 480, 180)};
  Append(expected, {"ShowCursor(FALSE)", "GetCursorPos(&point)", "GetWindowRect(0x1001, &rect)", "GetCursorPos(&point)",
                    "GetWindowRect(0x1001, &rect)", "glClear(0x4100)", "PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)"});
  Append(expected, kQuitPolls);
  Append(expected, kPresentation);
  Append(expected, {"GetAsyncKeyState(VK_F1)", "GetAsyncKeyState(VK_F2)", "GetAsyncKeyState(VK_F3)",
                    "GetAsyncKeyState(VK_F4)", "GetAsyncKeyState(VK_F5)", "GetAsyncKeyState('M')"});
  Append(expected, ClosingCalls(1, 1));
  EXPECT_TRUE(SameCalls(CallsWithOpeningsFolded(), expected));

  EXPECT_EQ(FrameBuffer, nullptr);
  EXPECT_EQ(VertexStore, nullptr);
  EXPECT_EQ(PlatformState.cursorDisplayCount, -1);
  EXPECT_EQ(mouseX, 160);
  EXPECT_EQ(mouseY, 120);
  EXPECT_EQ(ViewAngles.spinAngle, 1.0f);

  // What was presented is the first frame drawn for that cursor position.
  const std::vector<uint8_t> presented = PlatformState.drawnImage;
  StartScene();
  DrawFrame();
  ASSERT_EQ(presented.size(), static_cast<size_t>(kFrameBytes));
  EXPECT_EQ(std::memcmp(presented.data(), FrameBuffer, kFrameBytes), 0);
}

// The frame with Esc and F2 runs to its end: presented at scale 3, reopened
// at scale 2, then the loop ends and the new window is closed.
TEST_F(FrameLoopTest, EscapeAndF2InOneFramePresentReopenThenEnd) {
  PlatformScript.keysDown = {VK_ESCAPE, VK_F2};

  EXPECT_EQ(RunProgram(), 0);

  std::vector<std::string> expected = kPresentation;
  Append(expected, {"GetAsyncKeyState(VK_F1)", "GetAsyncKeyState(VK_F2)"});
  Append(expected, ClosingCalls(1, 1));
  Append(expected, {WindowCreationCall(640, 480, 640, 300), "GetAsyncKeyState(VK_F3)", "GetAsyncKeyState(VK_F4)",
                    "GetAsyncKeyState(VK_F5)", "GetAsyncKeyState('M')"});
  Append(expected, ClosingCalls(2, 2));
  const std::vector<std::string> calls = CallsWithOpeningsFolded();
  EXPECT_TRUE(SameCalls(std::vector<std::string>(std::find(calls.begin(), calls.end(), kPresentation[0]), calls.end()),
                        expected));
  EXPECT_EQ(PlatformState.frame, 1);
  EXPECT_EQ(DisplayScale, 2);
}

// The close request queues a WM_QUIT, which the next frame takes and
// dispatches (to no window), and the program runs on until Esc.
TEST_F(FrameLoopTest, QuitMessageIsDispatchedAndTheLoopGoesOn) {
  PlatformScript.onFrame = [](int frame) {
    if (frame == 1) PostRecordedMessage(RecordedWindowHandle(1), WM_CLOSE, 0, 0);
    if (frame == 3) PlatformScript.keysDown = {VK_ESCAPE};
  };

  EXPECT_EQ(RunProgram(), 0);

  EXPECT_TRUE(SameCalls(CallsStartingWith({"PeekMessageA", "TranslateMessage", "DispatchMessageA", "PostQuitMessage",
                                           "DestroyWindow", "SwapBuffers"}),
                        {"PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)", "TranslateMessage(0x1001, WM_CLOSE, 0, 0)",
                         "DispatchMessageA(0x1001, WM_CLOSE, 0, 0)", "PostQuitMessage(0)", "SwapBuffers(0x2001)",
                         "PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)", "TranslateMessage(0, WM_QUIT, 0, 0)",
                         "DispatchMessageA(0, WM_QUIT, 0, 0)", "SwapBuffers(0x2001)",
                         "PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)", "SwapBuffers(0x2001)", "DestroyWindow(0x1001)"}));
}

TEST_F(FrameLoopTest, TwoQueuedMessagesAreHandledInTwoFrames) {
  PlatformScript.onFrame = [](int frame) {
    if (frame == 1) {
      PostRecordedMessage(RecordedWindowHandle(1), WM_KEYDOWN, 'A', 0);
      PostRecordedMessage(RecordedWindowHandle(1), WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    }
    if (frame == 3) PlatformScript.keysDown = {VK_ESCAPE};
  };

  EXPECT_EQ(RunProgram(), 0);

  EXPECT_TRUE(SameCalls(CallsStartingWith({"PeekMessageA", "DispatchMessageA"}),
                        {"PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)", "DispatchMessageA(0x1001, WM_KEYDOWN, 0x41, 0)",
                         "PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)", "DispatchMessageA(0x1001, WM_SYSCOMMAND, 0xf140, 0)",
                         "PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)"}));
}

// A held key acts in every frame: F3 closes and reopens the window each time.
TEST_F(FrameLoopTest, HeldF3ReopensTheWindowInEveryFrame) {
  HoldKeysInFrames({{1, {VK_F3}}, {2, {VK_F3}}, {3, {VK_F3, VK_ESCAPE}}});

  EXPECT_EQ(RunProgram(), 0);

  const std::string creation =
      "CreateWindowExA(0x40100, \"OpenGL\", \"KYT\", 0x86000000, 480, 180, 960, 720, 0, 0, 0x400000, 0)";
  EXPECT_TRUE(SameCalls(CallsStartingWith({"CreateWindowExA", "DestroyWindow"}),
                        {creation, "DestroyWindow(0x1001)", creation, "DestroyWindow(0x1002)", creation,
                         "DestroyWindow(0x1003)", creation, "DestroyWindow(0x1004)"}));
  EXPECT_EQ(PlatformState.swaps, 3);
  EXPECT_EQ(ViewAngles.spinAngle, 3.0f);
}

// M after F2 in the same frame moves the new 640 x 480 window. The cursor,
// hidden at start-up, is shown by the first frame with M and stays shown,
// also across a reopening.
TEST_F(FrameLoopTest, MoveKeyShowsTheCursorForGood) {
  PlatformScript.cursor = {300, 200};
  HoldKeysInFrames({{1, {VK_F2, kMoveKey}}, {2, {kMoveKey}}, {4, {VK_F1, VK_ESCAPE}}});

  EXPECT_EQ(RunProgram(), 0);

  EXPECT_TRUE(SameCalls(CallsStartingWith({"MoveWindow", "ShowCursor"}),
                        {"ShowCursor(FALSE)", "MoveWindow(0x1002, 300, 200, 640, 480, TRUE)", "ShowCursor(TRUE)",
                         "MoveWindow(0x1002, 300, 200, 640, 480, TRUE)", "ShowCursor(TRUE)"}));
  EXPECT_EQ(PlatformState.cursorDisplayCount, 1);
  EXPECT_EQ(DisplayScale, 1);
}

// At scale 1 (opened at (800, 420)), the cursor on the last column and 63
// rows above the bottom edge gives column 319 and row 178 from the top.
TEST_F(FrameLoopTest, CursorBecomesTheFramePositionFromTheTop) {
  PlatformScript.onFrame = [](int frame) {
    PlatformScript.keysDown = frame == 1 ? std::set<int>{VK_F1} : std::set<int>{VK_ESCAPE};
    PlatformScript.cursor = {1119, 660 - 63};
  };

  EXPECT_EQ(RunProgram(), 0);

  EXPECT_EQ(PlatformState.frame, 2);
  EXPECT_EQ(mouseX, 319);
  EXPECT_EQ(mouseY, 178);
  EXPECT_EQ(ViewAngles.yawAngle, 319.0f / 320.0f * 360.0f);
}

// Without a window the loop runs on, and a mouse click, read from the global
// key state, still ends it; the final closing cannot unregister the class.
TEST_F(FrameLoopTest, RunsOnWithoutAWindowUntilAClick) {
  PlatformScript.failing = {"CreateWindowExA"};
  PlatformScript.cursor = {5, 5};
  HoldKeysInFrames({{3, {VK_LBUTTON}}});

  EXPECT_EQ(RunProgram(), 0);

  EXPECT_EQ(PlatformState.frame, 3);
  EXPECT_TRUE(
      SameCalls(CallsStartingWith({"SwapBuffers", "MessageBoxA"}),
                {"MessageBoxA(0, \"Window Creation Error.\", \"ERROR\", 0x30)", "SwapBuffers(0)", "SwapBuffers(0)",
                 "SwapBuffers(0)", "MessageBoxA(0, \"Could Not Unregister Class.\", \"SHUTDOWN ERROR\", 0x40)"}));
  EXPECT_EQ(mouseX, 0);
  EXPECT_EQ(mouseY, 240);
}
