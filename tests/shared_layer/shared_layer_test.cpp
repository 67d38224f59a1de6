// The layers' shared piece against a layer of the test's own: what the
// window's procedure hears, in which order, and what the layer is asked to
// do, for moving, showing and destroying the window, and the context's
// handles. A procedure that destroys its window in the middle of a call is
// among the cases, since both layers rely on the shared piece for it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/shared/shared_layer.h"

namespace {

// The test's layer: one window place, and a log of what was asked of it and
// of what the procedure heard.
WindowPlace Place;
bool PlaceRefused = false;
// The layer's window system leaves the window where it was, as a window
// manager may, and the layer keeps that place.
bool PlaceLeftAsItWas = false;
WindowPlace PlaceBefore;
// The message on which the procedure destroys its window, once; 0 for none.
UINT DestroyOnMessage = 0;
std::vector<std::string> Log;

std::string MessageName(UINT message) {
  const std::pair<UINT, const char*> names[] = {{WM_CREATE, "WM_CREATE"},
                                                {WM_DESTROY, "WM_DESTROY"},
                                                {WM_MOVE, "WM_MOVE"},
                                                {WM_SIZE, "WM_SIZE"},
                                                {WM_SHOWWINDOW, "WM_SHOWWINDOW"}};
  for (const auto& name : names) {
    if (name.first == message) return name.second;
  }
  return std::to_string(message);
}

LRESULT CALLBACK TestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Log.push_back(MessageName(message) + " " + std::to_string(wParam) + " " + std::to_string(LOWORD(lParam)) + "," +
                std::to_string(HIWORD(lParam)));
  if (message == DestroyOnMessage) {
    DestroyOnMessage = 0;
    DestroyWindow(window);
  }
  return 0;
}

class SharedLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Place = {10, 20, 320, 240, false};
    PlaceRefused = false;
    PlaceLeftAsItWas = false;
    DestroyOnMessage = 0;
    PlaceBefore = Place;
    window = OpenWindowHandles(TestProcedure);
    Log.clear();
  }
  void TearDown() override {
    DestroyOnMessage = 0;
    if (HasWindow()) DestroyWindow(TheWindowHandle());
  }

  HWND window = nullptr;
};

struct MoveCase {
  const char* name;
  int x, y, width, height;
  std::vector<std::string> log;
};

TEST_F(SharedLayerTest, MoveWindowTellsTheProcedureOnlyWhatChanged) {
  const MoveCase cases[] = {
      {"nothing", 10, 20, 320, 240, {"placed 10,20 320x240"}},
      {"position", 30, 40, 320, 240, {"placed 30,40 320x240", "WM_MOVE 0 30,40"}},
      {"size", 10, 20, 640, 480, {"placed 10,20 640x480", "WM_SIZE 0 640,480"}},
      {"both, position first", 0, 0, 960, 720, {"placed 0,0 960x720", "WM_MOVE 0 0,0", "WM_SIZE 0 960,720"}},
  };
  for (const MoveCase& c : cases) {
    Place = {10, 20, 320, 240, false};
    Log.clear();
    EXPECT_EQ(MoveWindow(window, c.x, c.y, c.width, c.height, TRUE), TRUE) << c.name;
    EXPECT_EQ(Log, c.log) << c.name;
    RECT rect = {};
    ASSERT_EQ(GetWindowRect(window, &rect), TRUE) << c.name;
    EXPECT_EQ(rect.left, c.x) << c.name;
    EXPECT_EQ(rect.top, c.y) << c.name;
    EXPECT_EQ(rect.right, c.x + c.width) << c.name;
    EXPECT_EQ(rect.bottom, c.y + c.height) << c.name;
  }
}

TEST_F(SharedLayerTest, AMoveTheLayerRefusesChangesNothing) {
  PlaceRefused = true;
  EXPECT_EQ(MoveWindow(window, 0, 0, 1, 1, TRUE), FALSE);
  EXPECT_EQ(Log, std::vector<std::string>{"placed 0,0 1x1"});
  EXPECT_EQ(Place.x, 10);
  EXPECT_EQ(Place.width, 320);
}

// The procedure hears what was asked, as on Windows, but the rectangle is
// the one the layer has: the cursor is mapped onto it.
TEST_F(SharedLayerTest, AMoveTheWindowSystemLeavesUndoneKeepsTheLayersRectangle) {
  PlaceLeftAsItWas = true;
  EXPECT_EQ(MoveWindow(window, 30, 40, 320, 240, TRUE), TRUE);
  EXPECT_EQ(Log, (std::vector<std::string>{"placed 30,40 320x240", "WM_MOVE 0 30,40"}));
  RECT rect = {};
  ASSERT_EQ(GetWindowRect(window, &rect), TRUE);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
}

TEST_F(SharedLayerTest, ShowWindowGivesWhetherTheWindowWasShown) {
  EXPECT_EQ(ShowWindow(window, SW_HIDE), FALSE);  // already hidden: nothing to hear
  EXPECT_EQ(ShowWindow(window, SW_SHOW), FALSE);
  EXPECT_EQ(ShowWindow(window, SW_SHOW), TRUE);
  EXPECT_EQ(ShowWindow(window, SW_HIDE), TRUE);
  EXPECT_EQ(Log,
            (std::vector<std::string>{"WM_SHOWWINDOW 1 0,0", "layer shown", "WM_SHOWWINDOW 0 0,0", "layer hidden"}));
}

TEST_F(SharedLayerTest, AWindowDestroyedWhileItHearsOfShowingIsNotShown) {
  DestroyOnMessage = WM_SHOWWINDOW;
  EXPECT_EQ(ShowWindow(window, SW_SHOW), FALSE);
  EXPECT_EQ(Log, (std::vector<std::string>{"WM_SHOWWINDOW 1 0,0", "WM_DESTROY 0 0,0", "layer dropped"}));
  EXPECT_FALSE(HasWindow());
}

struct DestroyCase {
  const char* name;
  UINT destroyOn;
  std::vector<std::string> log;
};

// A procedure that destroys the window while it hears WM_DESTROY has it
// dropped by that inner call; the outer one then finds nothing left to drop.
TEST_F(SharedLayerTest, DestroyWindowDropsTheLayersWindowOnceAndForgetsTheHandles) {
  const DestroyCase cases[] = {
      {"by the program", 0, {"WM_DESTROY 0 0,0", "layer dropped"}},
      {"again by the procedure", WM_DESTROY, {"WM_DESTROY 0 0,0", "WM_DESTROY 0 0,0", "layer dropped"}},
  };
  for (const DestroyCase& c : cases) {
    window = OpenWindowHandles(TestProcedure);
    Log.clear();
    DestroyOnMessage = c.destroyOn;
    EXPECT_EQ(DestroyWindow(window), TRUE) << c.name;
    EXPECT_EQ(Log, c.log) << c.name;
    EXPECT_FALSE(IsTheWindow(window)) << c.name;
    RECT rect = {};
    EXPECT_EQ(GetWindowRect(window, &rect), FALSE) << c.name;
    EXPECT_EQ(DestroyWindow(window), FALSE) << c.name;
  }
}

TEST_F(SharedLayerTest, AWindowsHandleIsNeverGivenOutTwice) {
  DestroyWindow(window);
  Log.clear();
  const HWND next = OpenWindowHandles(TestProcedure);
  EXPECT_NE(next, window);
  EXPECT_FALSE(IsTheWindow(window));
  EXPECT_EQ(MoveWindow(window, 0, 0, 1, 1, TRUE), FALSE);
  EXPECT_EQ(ShowWindow(window, SW_SHOW), FALSE);
  EXPECT_TRUE(Log.empty());
}

TEST(SharedContextHandleTest, AContextsHandleIsNeverGivenOutTwice) {
  EXPECT_FALSE(HasContext());
  const HGLRC first = OpenContextHandle();
  EXPECT_TRUE(HasContext());
  EXPECT_TRUE(IsTheContext(first));
  EXPECT_FALSE(IsTheContext(nullptr));
  CloseContextHandle();
  EXPECT_FALSE(HasContext());
  EXPECT_FALSE(IsTheContext(first));
  const HGLRC second = OpenContextHandle();
  EXPECT_NE(second, first);
  EXPECT_FALSE(IsTheContext(first));
  EXPECT_TRUE(IsTheContext(second));
  CloseContextHandle();
}

}  // namespace

// The test's layer, as each real layer gives it to the shared piece.
WindowPlace* FindWindowPlace(HWND window) { return IsTheWindow(window) ? &Place : nullptr; }

bool PlaceLayerWindow(HWND, int x, int y, int width, int height) {
  Log.push_back("placed " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                std::to_string(height));
  if (PlaceLeftAsItWas) Place = PlaceBefore;
  return !PlaceRefused;
}

void ShowLayerWindow(HWND, bool show) { Log.push_back(show ? "layer shown" : "layer hidden"); }

void DropLayerWindow(HWND) {
  Log.push_back("layer dropped");
  Place = {};
}
