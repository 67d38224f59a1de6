// The centred opening and the scale keys.
#include "app/display_scale.h"

#include <gtest/gtest.h>

#include "app/window_placement.h"
#include "platform/render_window.h"
#include "platform/web/web_screen.h"
#include "tests/program/program_fixture.h"
#include "tests/recording_platform/platform_script.h"
#include "tests/recording_platform/recorder.h"

using DisplayScaleTest = ProgramTest;

struct CentringCase {
  const char* name;
  int32_t screenWidth;
  int32_t screenHeight;
  int32_t scale;
  const char* creation;  // the CreateWindowExA call: position, then size
};

// Each extent is halved, truncating, before the subtraction; nothing keeps
// the window on the screen. Odd extents on a screen smaller than the window
// tell the halving apart from halving the difference, which would give
// (-117, -216) at scale 5 on 1365 x 767.
static const CentringCase kCentrings[] = {
    {"full HD at scale 3", 1920, 1080, 3, "0x86000000, 480, 180, 960, 720,"},
    {"full HD at scale 5", 1920, 1080, 5, "0x86000000, 160, -60, 1600, 1200,"},
    {"full HD at scale 1", 1920, 1080, 1, "0x86000000, 800, 420, 320, 240,"},
    {"odd extents at scale 3", 1365, 767, 3, "0x86000000, 202, 23, 960, 720,"},
    {"odd extents at scale 5", 1365, 767, 5, "0x86000000, -118, -217, 1600, 1200,"},
    {"smaller screen at scale 4", 800, 600, 4, "0x86000000, -240, -180, 1280, 960,"},
};

using CentringTest = ProgramCaseTest<CentringCase>;

TEST_P(CentringTest, OpensCentredOnTheScreenReadAtStartUp) {
  const CentringCase& c = GetParam();
  screenWidth = c.screenWidth;
  screenHeight = c.screenHeight;
  DisplayScale = c.scale;

  OpenCentredWindow();

  const std::vector<std::string> creations = CallsStartingWith({"CreateWindowExA"});
  ASSERT_EQ(creations.size(), 1u);
  EXPECT_NE(creations[0].find(std::string("\"KYT\", ") + c.creation), std::string::npos) << creations[0];
  EXPECT_EQ(PixelFormatRequest.cColorBits, 16);
  EXPECT_NE(WindowHandles.renderContext, nullptr);
}

KYTCUBE_CASES(CentringTest, kCentrings, name);

// With F1 and F5 held, the window is reopened at scale 1 and then at scale 5
// in the same poll, and scale 5 stays.
TEST_F(DisplayScaleTest, EveryHeldScaleKeyReopensAndTheHighestDecides) {
  screenWidth = 1920;
  screenHeight = 1080;
  OpenCentredWindow();
  PlatformScript.keysDown = {VK_F1, VK_F5};
  ClearRecordedCalls();

  PollScaleKeys();

  EXPECT_TRUE(SameCalls(CallsStartingWith({"GetAsyncKeyState", "DestroyWindow", "CreateWindowExA"}),
                        {"GetAsyncKeyState(VK_F1)", "DestroyWindow(0x1001)",
                         "CreateWindowExA(0x40100, \"OpenGL\", \"KYT\", 0x86000000, 800, 420, 320, 240, 0, 0, "
                         "0x400000, 0)",
                         "GetAsyncKeyState(VK_F2)", "GetAsyncKeyState(VK_F3)", "GetAsyncKeyState(VK_F4)",
                         "GetAsyncKeyState(VK_F5)", "DestroyWindow(0x1002)",
                         "CreateWindowExA(0x40100, \"OpenGL\", \"KYT\", 0x86000000, 160, -60, 1600, 1200, 0, 0, "
                         "0x400000, 0)"}));
  EXPECT_EQ(DisplayScale, 5);
  EXPECT_EQ(WindowHandles.window, RecordedWindowHandle(3));
  EXPECT_EQ(CallsStartingWith({"MessageBoxA"}).size(), 0u);
}

// A reopening that fails has told the user and leaves no window; the scale
// has changed all the same.
TEST_F(DisplayScaleTest, FailedReopeningLeavesNoWindow) {
  screenWidth = 1920;
  screenHeight = 1080;
  OpenCentredWindow();
  PlatformScript.keysDown = {VK_F2};
  PlatformScript.failing = {"GetDC"};

  PollScaleKeys();

  EXPECT_EQ(DisplayScale, 2);
  EXPECT_EQ(WindowHandles.window, nullptr);
  EXPECT_TRUE(SameCalls(CallsStartingWith({"MessageBoxA"}),
                        {"MessageBoxA(0, \"Can't Create A GL Device Context.\", \"ERROR\", 0x30)"}));
}

// The web page fits its screen pixel to the program's first window before
// the program runs, so it keeps that window's size itself.
TEST(WebStartWindowTest, IsTheProgramsWindowAtItsStartingScale) {
  EXPECT_EQ(kStartWindowWidth, WindowWidthAtScale(kStartDisplayScale));
  EXPECT_EQ(kStartWindowHeight, WindowHeightAtScale(kStartDisplayScale));
}
