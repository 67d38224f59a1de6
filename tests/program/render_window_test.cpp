// Opening and closing the render window: the order of the calls, every
// failing step, the tear-down and its boxes, and the pixel-format request.
#include "platform/render_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The box each release of the closing shows when it fails.
struct FailedRelease {
  const char* operation;
  const char* box;
};

static const FailedRelease kFailedReleases[] = {
    {"wglMakeCurrent", "Release Of DC And RC Failed."},  {"wglDeleteContext", "Release Rendering Context Failed."},
    {"ReleaseDC", "Release Device Context Failed."},     {"DestroyWindow", "Could Not Release hWnd."},
    {"UnregisterClassA", "Could Not Unregister Class."},
};

static std::string CallName(const std::string& call) { return call.substr(0, call.find('(')); }

static std::string ShutdownBox(const std::string& operation) {
  for (const FailedRelease& release : kFailedReleases) {
    if (operation == release.operation) return Format("MessageBoxA(0, \"%s\", \"SHUTDOWN ERROR\", 0x40)", release.box);
  }
  ADD_FAILURE() << operation << " is no release of the closing";
  return "";
}

// The closing of window 1 and context 1 from its first call to `from` on,
// with every call to `failing` failing: each failed release is followed by
// its box and the closing goes on. A window that is not destroyed gets no
// WM_DESTROY and keeps its class registered, so the unregistering fails too.
static std::vector<std::string> ClosingCallsWith(const std::string& failing, const std::string& from) {
  const bool windowKept = failing == "DestroyWindow";
  std::vector<std::string> calls;
  bool reached = false;
  for (const std::string& call : ClosingCalls(1, 1)) {
    reached = reached || CallName(call) == from;
    if (!reached || (windowKept && call.find("WM_DESTROY") != std::string::npos)) continue;
    calls.push_back(call);
    if (CallName(call) == failing || (windowKept && CallName(call) == "UnregisterClassA")) {
      calls.push_back(ShutdownBox(CallName(call)));
    }
  }
  return calls;
}

// A failing step of the opening tears down what it has made so far,
// beginning with the release of the newest handle, and then shows its
// "ERROR" box: the tear-down's own boxes come first.
struct FailingOpening {
  const char* operation;
  const char* tearDownFrom;  // the tear-down's first call, nullptr for none
  const char* box;
};

static const FailingOpening kFailingOpenings[] = {
    {"RegisterClassA", nullptr, "Failed To Register The Window Class."},
    {"CreateWindowExA", "UnregisterClassA", "Window Creation Error."},
    {"GetDC", "DestroyWindow", "Can't Create A GL Device Context."},
    {"ChoosePixelFormat", "ReleaseDC", "Can't Find A Suitable PixelFormat."},
    {"SetPixelFormat", "ReleaseDC", "Can't Set The PixelFormat."},
    {"wglCreateContext", "ReleaseDC", "Can't Create A GL Rendering Context."},
    // With wglMakeCurrent failing, so does the release of the context.
    {"wglMakeCurrent", "wglMakeCurrent", "Can't Activate The GL Rendering Context."},
};

using FailingOpeningTest = ProgramCaseTest<FailingOpening>;

TEST_P(FailingOpeningTest, EachFailingStepReleasesEverythingAndTellsTheUser) {
  const FailingOpening& failing = GetParam();
  PlatformScript.failing = {failing.operation};

  EXPECT_FALSE(OpenAtScale3());

  // The failed call as a successful opening makes it, then the tear-down.
  std::vector<std::string> expected;
  for (const std::string& call : OpeningCalls(1, 1, 960, 720, 480, 180)) {
    if (CallName(call) == failing.operation) expected.push_back(call);
  }
  if (failing.tearDownFrom != nullptr) Append(expected, ClosingCallsWith(failing.operation, failing.tearDownFrom));
  expected.push_back(Format("MessageBoxA(0, \"%s\", \"ERROR\", 0x30)", failing.box));
  EXPECT_TRUE(SameCalls(CallsBetween(FindCall(std::string(failing.operation) + "("), -1), expected));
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
  EXPECT_EQ(CallsStartingWith({"RegisterClassA("}).size(), 1u);
  EXPECT_TRUE(PlatformState.classRegistered);
  EXPECT_TRUE(SameCalls(CallsStartingWith({"GetDC", "wglCreateContext", "wglMakeCurrent"}),
                        {"GetDC(0x1002)", "wglCreateContext(0x2002)", "wglMakeCurrent(0x2002, 0x3001)"}));
  EXPECT_EQ(PlatformState.currentContext, RecordedRenderContext(1));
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

// A failed release is told and the closing goes on; every handle ends null.
// A failed unregistering also forgets the instance.
using FailingClosingTest = ProgramCaseTest<FailedRelease>;

TEST_P(FailingClosingTest, AFailedReleaseIsToldAndTheClosingGoesOn) {
  const FailedRelease& failing = GetParam();
  ASSERT_TRUE(OpenAtScale3());
  PlatformScript.failing = {failing.operation};
  ClearRecordedCalls();

  CloseRenderWindow();

  const std::vector<std::string> expected = ClosingCallsWith(failing.operation, "wglMakeCurrent");
  EXPECT_TRUE(SameCalls(RecordedCalls, expected));
  EXPECT_EQ(WindowHandles.window, nullptr);
  EXPECT_EQ(WindowHandles.deviceContext, nullptr);
  EXPECT_EQ(WindowHandles.renderContext, nullptr);
  const bool unregistered = std::count(expected.begin(), expected.end(), ShutdownBox("UnregisterClassA")) == 0;
  EXPECT_EQ(WindowHandles.instance, unregistered ? RecordedInstance() : nullptr);
}

KYTCUBE_CASES(FailingClosingTest, kFailedReleases, operation);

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
