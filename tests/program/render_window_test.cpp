// Opening and closing the render window: the order of the calls, every
// failing step, the tear-down and its boxes, and the pixel-format request.
#include "platform/render_window.h"

#include <gtest/gtest.h>

#include "platform/window_proc.h"
#include "tests/program/program_fixture.h"
#include "tests/recording_platform/platform_script.h"
#include "tests/recording_platform/recorder.h"

using RenderWindowTest = ProgramTest;

static bool OpenAtScale3() { return OpenRenderWindow("KYT", 960, 720, 480, 180, 16); }

// The size message of the creation arrives before any context is current;
// the opening sets viewport and projection again once its context is.
TEST_F(RenderWindowTest, OpeningMakesClassWindowAndContextThenSetsTheGlState) {
  ASSERT_TRUE(OpenAtScale3());

  EXPECT_TRUE(SameCalls(RecordedCalls, OpeningCalls(1, 1, 960, 720, 480, 180)));

  EXPECT_EQ(PlatformState.windowProc, &RenderWindowProc);
  EXPECT_EQ(PlatformState.currentContext, RecordedRenderContext(1));
  EXPECT_EQ(WindowHandles.window, RecordedWindowHandle(1));
  EXPECT_EQ(WindowHandles.deviceContext, RecordedDeviceContext(1));
  EXPECT_EQ(WindowHandles.renderContext, RecordedRenderContext(1));
  EXPECT_EQ(WindowHandles.instance, RecordedInstance());
}

// With a border, the window is created at the outer size while the viewport
// keeps the client size that was asked for.
TEST_F(RenderWindowTest, WindowGetsTheOuterSizeAndTheViewportTheClientSize) {
  PlatformScript.borderWidth = 4;
  ASSERT_TRUE(OpenRenderWindow("KYT", 640, 480, 10, 20, 16));

  EXPECT_TRUE(SameCalls(CallsStartingWith({"CreateWindowExA", "glViewport"}),
                        {"CreateWindowExA(0x40100, \"OpenGL\", \"KYT\", 0x86000000, 10, 20, 648, 488, 0, 0, "
                         "0x400000, 0)",
                         "glViewport(0, 0, 640, 480)", "glViewport(0, 0, 640, 480)"}));
}

struct FailingOpening {
  const char* operation;
  std::vector<std::string> fromFailure;  // the calls from the failing one to the end
};

// The tear-down runs before the "ERROR" box, so its own boxes come first:
// with wglMakeCurrent failing, so does the release in the tear-down.
static const FailingOpening kFailingOpenings[] = {
    {"RegisterClassA",
     {"RegisterClassA({0x23, proc, 0, 0, 0x400000, 0x5001, 0x6001, 0, 0, \"OpenGL\"})",
      "MessageBoxA(0, \"Failed To Register The Window Class.\", \"ERROR\", 0x30)"}},
    {"CreateWindowExA",
     {"CreateWindowExA(0x40100, \"OpenGL\", \"KYT\", 0x86000000, 480, 180, 960, 720, 0, 0, 0x400000, 0)",
      "UnregisterClassA(\"OpenGL\", 0x400000)", "MessageBoxA(0, \"Window Creation Error.\", \"ERROR\", 0x30)"}},
    {"GetDC",
     {"GetDC(0x1001)", "DestroyWindow(0x1001)", "wndproc(0x1001, WM_DESTROY, 0, 0)",
      "DefWindowProcA(0x1001, WM_DESTROY, 0, 0)", "UnregisterClassA(\"OpenGL\", 0x400000)",
      "MessageBoxA(0, \"Can't Create A GL Device Context.\", \"ERROR\", 0x30)"}},
    {"ChoosePixelFormat",
     {"ChoosePixelFormat(0x2001, {nSize=40 nVersion=1 dwFlags=0x25 cColorBits=16 cDepthBits=16})",
      "ReleaseDC(0x1001, 0x2001)", "DestroyWindow(0x1001)", "wndproc(0x1001, WM_DESTROY, 0, 0)",
      "DefWindowProcA(0x1001, WM_DESTROY, 0, 0)", "UnregisterClassA(\"OpenGL\", 0x400000)",
      "MessageBoxA(0, \"Can't Find A Suitable PixelFormat.\", \"ERROR\", 0x30)"}},
    {"SetPixelFormat",
     {"SetPixelFormat(0x2001, 1, {nSize=40 nVersion=1 dwFlags=0x25 cColorBits=16 cDepthBits=16})",
      "ReleaseDC(0x1001, 0x2001)", "DestroyWindow(0x1001)", "wndproc(0x1001, WM_DESTROY, 0, 0)",
      "DefWindowProcA(0x1001, WM_DESTROY, 0, 0)", "UnregisterClassA(\"OpenGL\", 0x400000)",
      "MessageBoxA(0, \"Can't Set The PixelFormat.\", \"ERROR\", 0x30)"}},
    {"wglCreateContext",
     {"wglCreateContext(0x2001)", "ReleaseDC(0x1001, 0x2001)", "DestroyWindow(0x1001)",
      "wndproc(0x1001, WM_DESTROY, 0, 0)", "DefWindowProcA(0x1001, WM_DESTROY, 0, 0)",
      "UnregisterClassA(\"OpenGL\", 0x400000)",
      "MessageBoxA(0, \"Can't Create A GL Rendering Context.\", \"ERROR\", 0x30)"}},
    {"wglMakeCurrent",
     {"wglMakeCurrent(0x2001, 0x3001)", "wglMakeCurrent(0, 0)",
      "MessageBoxA(0, \"Release Of DC And RC Failed.\", \"SHUTDOWN ERROR\", 0x40)", "wglDeleteContext(0x3001)",
      "ReleaseDC(0x1001, 0x2001)", "DestroyWindow(0x1001)", "wndproc(0x1001, WM_DESTROY, 0, 0)",
      "DefWindowProcA(0x1001, WM_DESTROY, 0, 0)", "UnregisterClassA(\"OpenGL\", 0x400000)",
      "MessageBoxA(0, \"Can't Activate The GL Rendering Context.\", \"ERROR\", 0x30)"}},
};

using FailingOpeningTest = ProgramCaseTest<FailingOpening>;

TEST_P(FailingOpeningTest, EachFailingStepReleasesEverythingAndTellsTheUser) {
  const FailingOpening& failing = GetParam();
  PlatformScript.failing = {failing.operation};

  EXPECT_FALSE(OpenAtScale3());

  EXPECT_TRUE(SameCalls(CallsBetween(FindCall(std::string(failing.operation) + "("), -1), failing.fromFailure));
  EXPECT_EQ(WindowHandles.window, nullptr);
  EXPECT_EQ(WindowHandles.deviceContext, nullptr);
  EXPECT_EQ(WindowHandles.renderContext, nullptr);
  EXPECT_EQ(WindowHandles.instance, RecordedInstance());
  EXPECT_FALSE(PlatformState.classRegistered);
  EXPECT_EQ(PlatformState.window, nullptr);
}

KYTCUBE_CASES(FailingOpeningTest, kFailingOpenings, operation);

// After a failure the next opening starts afresh: the class is registered
// again and a new window, device context and context are made. A closing
// after the failure finds nothing to release and cannot unregister the class.
TEST_F(RenderWindowTest, OpeningAfterAFailureStartsAfresh) {
  PlatformScript.failing = {"wglCreateContext"};
  ASSERT_FALSE(OpenAtScale3());
  ClearRecordedCalls();
  CloseRenderWindow();
  EXPECT_TRUE(SameCalls(RecordedCalls, {"UnregisterClassA(\"OpenGL\", 0x400000)",
                                        "MessageBoxA(0, \"Could Not Unregister Class.\", \"SHUTDOWN ERROR\", 0x40)"}));
  EXPECT_EQ(WindowHandles.instance, nullptr);

  PlatformScript.failing.clear();
  ClearRecordedCalls();
  ASSERT_TRUE(OpenAtScale3());
  EXPECT_TRUE(SameCalls(RecordedCalls, OpeningCalls(2, 1, 960, 720, 480, 180)));
  EXPECT_EQ(WindowHandles.window, RecordedWindowHandle(2));
  EXPECT_EQ(WindowHandles.deviceContext, RecordedDeviceContext(2));
  EXPECT_EQ(WindowHandles.renderContext, RecordedRenderContext(1));
}

// The colour depth is fixed by the first opening that gets past the window's
// creation; an opening that failed before it leaves the request open.
TEST_F(RenderWindowTest, PixelFormatKeepsTheColourBitsOfTheFirstOpeningThatReachesIt) {
  PlatformScript.failing = {"CreateWindowExA"};
  ASSERT_FALSE(OpenRenderWindow("KYT", 960, 720, 480, 180, 24));
  EXPECT_EQ(PixelFormatRequest.nSize, 0);

  PlatformScript.failing = {"SetPixelFormat"};
  ASSERT_FALSE(OpenRenderWindow("KYT", 960, 720, 480, 180, 32));
  PlatformScript.failing.clear();
  ASSERT_TRUE(OpenRenderWindow("KYT", 960, 720, 480, 180, 16));
  CloseRenderWindow();
  ClearRecordedCalls();
  ASSERT_TRUE(OpenRenderWindow("KYT", 640, 480, 0, 0, 8));

  EXPECT_TRUE(SameCalls(CallsStartingWith({"ChoosePixelFormat"}),
                        {"ChoosePixelFormat(0x2003, {nSize=40 nVersion=1 dwFlags=0x25 cColorBits=32 cDepthBits=16})"}));
  EXPECT_EQ(PixelFormatRequest.cColorBits, 32);
}

TEST_F(RenderWindowTest, ClosingReleasesContextDeviceContextWindowAndClass) {
  ASSERT_TRUE(OpenAtScale3());
  ClearRecordedCalls();
  CloseRenderWindow();

  EXPECT_TRUE(SameCalls(RecordedCalls, ClosingCalls(1, 1)));
  EXPECT_EQ(WindowHandles.window, nullptr);
  EXPECT_EQ(WindowHandles.deviceContext, nullptr);
  EXPECT_EQ(WindowHandles.renderContext, nullptr);
  EXPECT_EQ(WindowHandles.instance, RecordedInstance());
  EXPECT_EQ(PlatformState.currentContext, nullptr);
}

struct FailingClosing {
  const char* operation;
  std::vector<std::string> calls;
  bool instanceKept;
};

// A failed release is told and the closing goes on; every handle ends null.
// A window that could not be destroyed also keeps its class registered.
static const FailingClosing kFailingClosings[] = {
    {"wglMakeCurrent",
     {"wglMakeCurrent(0, 0)", "MessageBoxA(0, \"Release Of DC And RC Failed.\", \"SHUTDOWN ERROR\", 0x40)",
      "wglDeleteContext(0x3001)", "ReleaseDC(0x1001, 0x2001)", "DestroyWindow(0x1001)",
      "wndproc(0x1001, WM_DESTROY, 0, 0)", "DefWindowProcA(0x1001, WM_DESTROY, 0, 0)",
      "UnregisterClassA(\"OpenGL\", 0x400000)"},
     true},
    {"wglDeleteContext",
     {"wglMakeCurrent(0, 0)", "wglDeleteContext(0x3001)",
      "MessageBoxA(0, \"Release Rendering Context Failed.\", \"SHUTDOWN ERROR\", 0x40)", "ReleaseDC(0x1001, 0x2001)",
      "DestroyWindow(0x1001)", "wndproc(0x1001, WM_DESTROY, 0, 0)", "DefWindowProcA(0x1001, WM_DESTROY, 0, 0)",
      "UnregisterClassA(\"OpenGL\", 0x400000)"},
     true},
    {"ReleaseDC",
     {"wglMakeCurrent(0, 0)", "wglDeleteContext(0x3001)", "ReleaseDC(0x1001, 0x2001)",
      "MessageBoxA(0, \"Release Device Context Failed.\", \"SHUTDOWN ERROR\", 0x40)", "DestroyWindow(0x1001)",
      "wndproc(0x1001, WM_DESTROY, 0, 0)", "DefWindowProcA(0x1001, WM_DESTROY, 0, 0)",
      "UnregisterClassA(\"OpenGL\", 0x400000)"},
     true},
    {"DestroyWindow",
     {"wglMakeCurrent(0, 0)", "wglDeleteContext(0x3001)", "ReleaseDC(0x1001, 0x2001)", "DestroyWindow(0x1001)",
      "MessageBoxA(0, \"Could Not Release hWnd.\", \"SHUTDOWN ERROR\", 0x40)", "UnregisterClassA(\"OpenGL\", 0x400000)",
      "MessageBoxA(0, \"Could Not Unregister Class.\", \"SHUTDOWN ERROR\", 0x40)"},
     false},
    {"UnregisterClassA",
     {"wglMakeCurrent(0, 0)", "wglDeleteContext(0x3001)", "ReleaseDC(0x1001, 0x2001)", "DestroyWindow(0x1001)",
      "wndproc(0x1001, WM_DESTROY, 0, 0)", "DefWindowProcA(0x1001, WM_DESTROY, 0, 0)",
      "UnregisterClassA(\"OpenGL\", 0x400000)",
      "MessageBoxA(0, \"Could Not Unregister Class.\", \"SHUTDOWN ERROR\", 0x40)"},
     false},
};

using FailingClosingTest = ProgramCaseTest<FailingClosing>;

TEST_P(FailingClosingTest, AFailedReleaseIsToldAndTheClosingGoesOn) {
  const FailingClosing& failing = GetParam();
  ASSERT_TRUE(OpenAtScale3());
  PlatformScript.failing = {failing.operation};
  ClearRecordedCalls();

  CloseRenderWindow();

  EXPECT_TRUE(SameCalls(RecordedCalls, failing.calls));
  EXPECT_EQ(WindowHandles.window, nullptr);
  EXPECT_EQ(WindowHandles.deviceContext, nullptr);
  EXPECT_EQ(WindowHandles.renderContext, nullptr);
  EXPECT_EQ(WindowHandles.instance, failing.instanceKept ? RecordedInstance() : nullptr);
}

KYTCUBE_CASES(FailingClosingTest, kFailingClosings, operation);

// In the closed state nothing is released, and the class, not registered,
// cannot be unregistered.
TEST_F(RenderWindowTest, ClosingBeforeAnyOpeningCannotUnregisterTheClass) {
  CloseRenderWindow();
  EXPECT_TRUE(SameCalls(RecordedCalls, {"UnregisterClassA(\"OpenGL\", 0)",
                                        "MessageBoxA(0, \"Could Not Unregister Class.\", \"SHUTDOWN ERROR\", 0x40)"}));
}

// A second closing in a row finds the class gone.
TEST_F(RenderWindowTest, ClosingTwiceCannotUnregisterTheClassAgain) {
  ASSERT_TRUE(OpenAtScale3());
  CloseRenderWindow();
  ClearRecordedCalls();
  CloseRenderWindow();
  EXPECT_TRUE(SameCalls(RecordedCalls, {"UnregisterClassA(\"OpenGL\", 0x400000)",
                                        "MessageBoxA(0, \"Could Not Unregister Class.\", \"SHUTDOWN ERROR\", 0x40)"}));
  EXPECT_EQ(WindowHandles.instance, nullptr);
}
