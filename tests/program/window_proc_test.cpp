// The window procedure's answers, the viewport and projection, and the fixed
// GL state of a new context.
#include "platform/window_proc.h"

#include <gtest/gtest.h>

#include "platform/gl_state.h"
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
    {"size",
     WM_SIZE,
     0,
     0x02d003c0,
     {"glViewport(0, 0, 960, 720)", "glMatrixMode(GL_PROJECTION)", "glLoadIdentity()",
      "gluPerspective(45, 1.3333333730697632, 0.10000000149011612, 100)", "glMatrixMode(GL_MODELVIEW)",
      "glLoadIdentity()"},
     0},
};

TEST_F(WindowProcTest, AnswersEachMessageAsItsTableSays) {
  for (const MessageCase& c : kMessages) {
    SCOPED_TRACE(c.name);
    SetUp();
    PlatformScript.defWindowProcResult = 0x77;

    EXPECT_EQ(RenderWindowProc(RecordedWindowHandle(1), c.message, c.wParam, c.lParam), c.result);
    EXPECT_TRUE(SameCalls(RecordedCalls, c.calls));
  }
}

// The close request only queues the quit message; nothing is destroyed.
TEST_F(WindowProcTest, CloseQueuesTheQuitMessage) {
  RenderWindowProc(RecordedWindowHandle(1), WM_CLOSE, 0, 0);

  ASSERT_EQ(PlatformState.messageQueue.size(), 1u);
  EXPECT_EQ(PlatformState.messageQueue.front().message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(PlatformState.messageQueue.front().wParam, 0u);
}

struct SizeCase {
  LPARAM lParam;
  int viewportWidth;
  int viewportHeight;
  const char* aspect;
};

// The halves of lParam are unsigned 16-bit sizes; a zero height counts as 1.
static const SizeCase kSizes[] = {
    {(0 << 16) | 960, 960, 1, "960"},
    {0, 0, 1, "0"},
    {(240 << 16) | 320, 320, 240, "1.3333333730697632"},
    {static_cast<LPARAM>(0xFFFFFFFFu), 65535, 65535, "1"},
};

TEST_F(WindowProcTest, SizeMessageSetsViewportAndProjection) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.aspect);
    SetUp();
    RenderWindowProc(RecordedWindowHandle(1), WM_SIZE, 0, c.lParam);
    EXPECT_TRUE(SameCalls(RecordedCalls, ViewportCalls(c.viewportWidth, c.viewportHeight, c.aspect)));
  }
}

// Divided in single precision and then widened: the double nearest 4/3 would
// be 1.3333333333333333.
TEST_F(WindowProcTest, AspectOfEveryScaleIsTheSinglePrecisionFourThirds) {
  for (int scale = 1; scale <= 5; ++scale) {
    ResizeViewport(320 * scale, 240 * scale);
    EXPECT_EQ(RecordedCalls[3], "gluPerspective(45, 1.3333333730697632, 0.10000000149011612, 100)") << scale;
    ClearRecordedCalls();
  }
}

TEST_F(WindowProcTest, GlStateIsSetInThirteenCalls) {
  InitGLState();

  EXPECT_TRUE(SameCalls(
      RecordedCalls,
      {"glEnable(GL_TEXTURE_2D)", "glShadeModel(GL_SMOOTH)", "glClearColor(0, 0, 0, 0.5)", "glClearDepth(1)",
       "glEnable(GL_DEPTH_TEST)", "glDepthFunc(GL_LEQUAL)", "glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST)",
       "glLightfv(GL_LIGHT1, GL_AMBIENT, {0.5, 0.5, 0.5, 1})", "glLightfv(GL_LIGHT1, GL_DIFFUSE, {1, 1, 1, 1})",
       "glLightfv(GL_LIGHT1, GL_POSITION, {0, 0, 2, 1})", "glEnable(GL_LIGHT1)", "glColor4f(1, 1, 1, 0.5)",
       "glBlendFunc(GL_SRC_ALPHA, GL_ONE)"}));
}
