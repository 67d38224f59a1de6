// The window procedure's answers, among them the viewport and projection that
// a size message sets.
#include "platform/window_proc.h"

#include <gtest/gtest.h>

#include "tests/program/program_fixture.h"
#include "tests/recording_platform/platform_script.h"
#include "tests/recording_platform/recorder.h"

using WindowProcTest = ProgramTest;

struct MessageCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::vector<std::string> calls;
  LRESULT result;
};

// DefWindowProcA answers 0x77 here, so a result shows where it came from.
static const MessageCase kMessages[] = {
    {"activation", WM_ACTIVATE, WA_ACTIVE, 0, {}, 0},
    {"screen saver", WM_SYSCOMMAND, 0xF140, 0, {}, 0},
    {"display power", WM_SYSCOMMAND, 0xF170, 0, {}, 0},
    {"screen saver, low bits set",
     WM_SYSCOMMAND,
     0xF141,
     0,
     {"DefWindowProcA(0x1001, WM_SYSCOMMAND, 0xf141, 0)"},
     0x77},
    {"display power, low bits set",
     WM_SYSCOMMAND,
     0xF171,
     0x5,
     {"DefWindowProcA(0x1001, WM_SYSCOMMAND, 0xf171, 0x5)"},
     0x77},
    {"close", WM_CLOSE, 0, 0, {"PostQuitMessage(0)"}, 0},
    {"key down", WM_KEYDOWN, VK_ESCAPE, 0x10001, {}, 0},
    {"key up", WM_KEYUP, VK_F1, 0x3b0001, {}, 0},
    {"other message", WM_MOVE, 0, 0x00b400f0, {"DefWindowProcA(0x1001, WM_MOVE, 0, 0xb400f0)"}, 0x77},
    // The halves of lParam are unsigned 16-bit sizes; a zero height counts
    // as 1 in the aspect. 4:3 is divided in single precision and then
    // widened: the double nearest 4/3 would be 1.3333333333333333.
    {"size at scale 3", WM_SIZE, 0, 0x02d003c0, ViewportCalls(960, 720, "1.3333333730697632"), 0},
    {"size at scale 1", WM_SIZE, 0, (240 << 16) | 320, ViewportCalls(320, 240, "1.3333333730697632"), 0},
    {"size of zero height", WM_SIZE, 0, (0 << 16) | 960, ViewportCalls(960, 1, "960"), 0},
    {"size of nothing", WM_SIZE, 0, 0, ViewportCalls(0, 1, "0"), 0},
    {"largest size", WM_SIZE, 0, static_cast<LPARAM>(0xFFFFFFFFu), ViewportCalls(65535, 65535, "1"), 0},
};

using WindowMessageTest = ProgramCaseTest<MessageCase>;

TEST_P(WindowMessageTest, AnswersEachMessageAsItsTableSays) {
  const MessageCase& c = GetParam();
  PlatformScript.defWindowProcResult = 0x77;

  EXPECT_EQ(RenderWindowProc(RecordedWindowHandle(1), c.message, c.wParam, c.lParam), c.result);
  EXPECT_TRUE(SameCalls(RecordedCalls, c.calls));
}

KYTCUBE_CASES(WindowMessageTest, kMessages, name);

// The close request only queues the quit message; nothing is destroyed.
TEST_F(WindowProcTest, CloseQueuesTheQuitMessage) {
  RenderWindowProc(RecordedWindowHandle(1), WM_CLOSE, 0, 0);

  ASSERT_EQ(PlatformState.messageQueue.size(), 1u);
  EXPECT_EQ(PlatformState.messageQueue.front().message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(PlatformState.messageQueue.front().wParam, 0u);
}
