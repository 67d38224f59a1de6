// The cursor mappings, the key test and the quit and move keys.
#include "app/input.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/cursor_mapping.h"
#include "app/display_scale.h"
#include "app/frame_state.h"
#include "platform/render_window.h"
#include "tests/program/program_fixture.h"
#include "tests/recording_platform/platform_script.h"
#include "tests/recording_platform/recorder.h"

using InputTest = ProgramTest;

struct ColumnCase {
  const char* name;
  int32_t cursorX;
  int32_t left;
  int32_t right;
  int32_t column;
};

static const ColumnCase kColumns[] = {
    {"left column", 100, 100, 420, 0},
    {"left of the window", 99, 100, 420, 0},
    {"last column at scale 1", 419, 100, 420, 319},
    {"right edge", 420, 100, 420, 320},
    {"right of the window", 5000, 100, 420, 320},
    {"middle at scale 3", 480, 0, 960, 160},
    {"959 of 960 at scale 3", 959, 0, 960, 319},
    {"window reaching past the screen's left edge", -10, -60, 1540, 10},
    {"zero width, on the edge", 50, 50, 50, 0},
    {"zero width, left of it", 49, 50, 50, 0},
    {"zero width, right of it", 51, 50, 50, 320},
    {"reversed rectangle: right of the right edge wins", 5, 10, 0, 320},
    {"extreme rectangle", INT32_MAX, INT32_MIN, INT32_MAX, 320},
};

TEST(FrameColumnAtTest, MapsTheCursorOntoTheFrameColumns) {
  for (const ColumnCase& c : kColumns) {
    EXPECT_EQ(FrameColumnAt(c.cursorX, c.left, c.right), c.column) << c.name;
  }
}

struct RowCase {
  const char* name;
  int32_t cursorY;
  int32_t top;
  int32_t bottom;
  int32_t row;  // counted up from the bottom edge
};

// 63 / 240 x 240 in single precision lies just below 63.
static const RowCase kRows[] = {
    {"top row", 0, 0, 240, 240},
    {"above the window", -1, 0, 240, 240},
    {"63 rows above the bottom edge at scale 1", 177, 0, 240, 62},
    {"last row", 239, 0, 240, 1},
    {"bottom edge", 240, 0, 240, 0},
    {"below the window", 241, 0, 240, 0},
    {"middle at scale 3", 540, 180, 900, 120},
    {"zero height, on the edge", 30, 30, 30, 0},
    {"zero height, above it", 29, 30, 30, 240},
    {"zero height, below it", 31, 30, 30, 0},
    {"reversed rectangle: above the top wins", 5, 10, 0, 240},
    {"extreme rectangle", INT32_MIN, INT32_MIN, INT32_MAX, 240},
};

TEST(FrameRowAtTest, MapsTheCursorOntoTheFrameRowsFromTheBottom) {
  for (const RowCase& c : kRows) {
    EXPECT_EQ(FrameRowAt(c.cursorY, c.top, c.bottom), c.row) << c.name;
  }
}

// Each mapping reads the cursor and then the rectangle, afresh.
TEST_F(InputTest, CursorMappingReadsCursorThenWindowRectangle) {
  PlatformState.window = RecordedWindowHandle(1);
  PlatformState.windowRect = {100, 50, 420, 290};
  PlatformScript.cursor = {419, 227};

  EXPECT_EQ(CursorToFrameX(RecordedWindowHandle(1)), 319);
  EXPECT_EQ(CursorToFrameY(RecordedWindowHandle(1)), 62);
  EXPECT_TRUE(SameCalls(RecordedCalls, {"GetCursorPos(&point)", "GetWindowRect(0x1001, &rect)", "GetCursorPos(&point)",
                                        "GetWindowRect(0x1001, &rect)"}));
}

// Without a rectangle (no window, or the read fails) both give 0. A cursor
// that cannot be read counts as the screen's origin.
TEST_F(InputTest, CursorMappingWithoutRectangleOrCursor) {
  PlatformScript.cursor = {500, 500};
  EXPECT_EQ(CursorToFrameX(nullptr), 0);
  EXPECT_EQ(CursorToFrameY(nullptr), 0);

  PlatformState.window = RecordedWindowHandle(1);
  PlatformState.windowRect = {-100, -100, 860, 620};
  PlatformScript.failing = {"GetWindowRect"};
  EXPECT_EQ(CursorToFrameX(RecordedWindowHandle(1)), 0);
  EXPECT_EQ(CursorToFrameY(RecordedWindowHandle(1)), 0);

  PlatformScript.failing = {"GetCursorPos"};
  EXPECT_EQ(CursorToFrameX(RecordedWindowHandle(1)), 33);   // 100 / 960 x 320
  EXPECT_EQ(CursorToFrameY(RecordedWindowHandle(1)), 206);  // 620 / 720 x 240
}

// Only the is-down bit counts: a press already over by the poll is not seen.
TEST_F(InputTest, KeyIsDownOnlyWhileHeld) {
  PlatformScript.keysDown = {VK_F2};
  PlatformScript.keysTapped = {VK_F3};
  EXPECT_EQ(IsKeyDown(VK_F2), 1);
  EXPECT_EQ(IsKeyDown(VK_F3), 0);
  EXPECT_EQ(IsKeyDown(VK_F4), 0);
}

struct QuitCase {
  const char* name;
  std::set<int> keysDown;
  int32_t quit;
  std::vector<std::string> polls;
};

static const std::vector<std::string> kEveryQuitPoll = {"GetAsyncKeyState(VK_LBUTTON)", "GetAsyncKeyState(VK_RBUTTON)",
                                                        "GetAsyncKeyState(VK_ESCAPE)"};

// The right button is asked only while the left one is up.
static const QuitCase kQuits[] = {
    {"nothing held", {}, 0, kEveryQuitPoll},
    {"left button", {VK_LBUTTON}, 1, {"GetAsyncKeyState(VK_LBUTTON)", "GetAsyncKeyState(VK_ESCAPE)"}},
    {"right button", {VK_RBUTTON}, 1, kEveryQuitPoll},
    {"escape", {VK_ESCAPE}, 1, kEveryQuitPoll},
    {"other keys", {VK_F1, kMoveKey}, 0, kEveryQuitPoll},
};

using QuitKeysTest = ProgramCaseTest<QuitCase>;

TEST_P(QuitKeysTest, EitherButtonOrEscapeRequestsQuit) {
  const QuitCase& c = GetParam();
  PlatformScript.keysDown = c.keysDown;
  PollQuitKeys();
  EXPECT_EQ(quitRequested, c.quit);
  EXPECT_TRUE(SameCalls(RecordedCalls, c.polls));
}

KYTCUBE_CASES(QuitKeysTest, kQuits, name);

// M moves the window, at the size of the current scale, with its top-left
// corner to the cursor, and shows the cursor.
TEST_F(InputTest, MoveKeyPutsTheWindowAtTheCursorAndShowsIt) {
  DisplayScale = 2;
  ASSERT_TRUE(OpenRenderWindow("KYT", 640, 480, 640, 300, 16));
  ShowCursor(FALSE);
  PlatformScript.cursor = {-20, 700};
  ClearRecordedCalls();

  PollMoveKey();
  EXPECT_TRUE(SameCalls(RecordedCalls, {"GetAsyncKeyState('M')"}));

  PlatformScript.keysDown = {kMoveKey};
  ClearRecordedCalls();
  PollMoveKey();
  EXPECT_TRUE(SameCalls(RecordedCalls, {"GetAsyncKeyState('M')", "GetCursorPos(&point)",
                                        "MoveWindow(0x1001, -20, 700, 640, 480, TRUE)", "ShowCursor(TRUE)"}));
  EXPECT_EQ(PlatformState.windowRect.left, -20);
  EXPECT_EQ(PlatformState.windowRect.bottom, 1180);
  EXPECT_EQ(PlatformState.cursorDisplayCount, 0);  // shown from now on
}
