// ShowCursor of the Linux layer, called directly on a virtual X server: the
// pointer is hidden over the program's windows exactly while the display
// count is negative, those made while it is hidden included. The program
// itself only ever brings the count to -1 and back up, one frame of M at a
// time, which a test of the whole program cannot stop at 0.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32_subset.h"
#include "platform/x11/x11_display.h"
#include "tests/window/harness/x_input.h"
#include "tests/window/x11_layer_screen.h"

static LRESULT CALLBACK IgnoreMessages(HWND, UINT, WPARAM, LPARAM) { return 0; }

// What the server shows once it has done everything the layer asked for.
static bool CursorShownAfterTheLayer(Display* display) {
  XSync(X11.display, False);
  return CursorIsShown(display);
}

static HWND OpenWindowUnderPointer(Display* display) {
  const HWND window = CreateWindowExA(0, "OpenGL", "KYT", WS_POPUP, 100, 100, 200, 150, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
  if (window != nullptr) ShowWindow(window, SW_SHOW);
  MoveCursor(display, 200, 170);
  return window;
}

struct CursorCase {
  const char* calls;  // T for ShowCursor(TRUE), F for FALSE, from a count of 0
  int count;
};

static const CursorCase kCursorCases[] = {
    {"", 0}, {"F", -1}, {"FT", 0}, {"FFT", -1}, {"TF", 0}, {"TFF", -1}, {"FFTT", 0},
};

TEST(X11CursorTest, HiddenExactlyWhileTheCountIsNegative) {
  LayerScreen layer = StartLayerScreen("kytcube-cursor", 640, 480);
  ASSERT_EQ(layer.error, "");
  const VirtualScreen& screen = layer.screen;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = IgnoreMessages;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "OpenGL";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND window = OpenWindowUnderPointer(screen.display);
  ASSERT_NE(window, nullptr);

  for (const CursorCase& test : kCursorCases) {
    SCOPED_TRACE(std::string("calls \"") + test.calls + "\"");
    int count = 0;
    for (const char* call = test.calls; *call != '\0'; ++call) count = ShowCursor(*call == 'T' ? TRUE : FALSE);
    EXPECT_EQ(count, test.count);
    EXPECT_EQ(CursorShownAfterTheLayer(screen.display), test.count >= 0);
    while (count != 0) count = ShowCursor(count < 0 ? TRUE : FALSE);
  }

  // A window made while the count is negative starts with the pointer hidden.
  ShowCursor(FALSE);
  DestroyWindow(window);
  ASSERT_TRUE(CursorShownAfterTheLayer(screen.display)) << "the root window's pointer shows where no window is";
  window = OpenWindowUnderPointer(screen.display);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(CursorShownAfterTheLayer(screen.display));
  ShowCursor(TRUE);
  EXPECT_TRUE(CursorShownAfterTheLayer(screen.display));

  DestroyWindow(window);
  StopLayerScreen(layer);
}
