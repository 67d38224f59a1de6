// The Linux layer's keys, buttons and pointer on a server without X Input
// 2.1, called directly on a virtual X server. Xvfb always offers version
// 2.1 or later, so this program answers the layer's version query itself,
// as a server of version 2.0 does: with no raw events to tell it, the layer
// must ask for the key map and the pointer in every frame.

// GoogleTest before Xlib, whose None macro would break its headers.
#include <gtest/gtest.h>

#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <string>

#include "platform/win32_subset.h"
#include "tests/window/harness/x_input.h"
#include "tests/window/x11_layer_screen.h"

static int VersionQueries = 0;

// Linked into this program, it stands in for libXi's own for the layer.
extern "C" Status XIQueryVersion(Display*, int* major, int* minor) {
  ++VersionQueries;
  *major = 2;
  *minor = 0;
  return Success;
}

// What a frame does to the layer's state: the frame loop's one PeekMessageA
// brings it up to date.
static void RunOneFrame() {
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
}

static bool IsDown(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

enum class Step { PressKey, ReleaseKey, PressButton, ReleaseButton, MoveCursor, WarpCursor };

struct FallbackCase {
  const char* what;
  Step step;
  KeySym key;           // for a key step
  unsigned int button;  // for a button step
  int x;                // for a cursor step
  int y;
  int virtualKey;  // what GetAsyncKeyState is asked for afterwards, or 0
  bool down;
};

// In order: each row starts from what the rows above left.
static const FallbackCase kFallbackCases[] = {
    {"Esc pressed", Step::PressKey, XK_Escape, 0, 0, 0, VK_ESCAPE, true},
    {"Esc released", Step::ReleaseKey, XK_Escape, 0, 0, 0, VK_ESCAPE, false},
    {"F5 pressed", Step::PressKey, XK_F5, 0, 0, 0, VK_F5, true},
    {"M pressed while F5 is held", Step::PressKey, XK_m, 0, 0, 0, 'M', true},
    {"F5 released", Step::ReleaseKey, XK_F5, 0, 0, 0, VK_F5, false},
    {"M released", Step::ReleaseKey, XK_m, 0, 0, 0, 'M', false},
    {"left button pressed", Step::PressButton, 0, 1, 0, 0, VK_LBUTTON, true},
    {"left button released", Step::ReleaseButton, 0, 1, 0, 0, VK_LBUTTON, false},
    {"right button pressed", Step::PressButton, 0, 3, 0, 0, VK_RBUTTON, true},
    {"right button released", Step::ReleaseButton, 0, 3, 0, 0, VK_RBUTTON, false},
    {"cursor moved", Step::MoveCursor, 0, 0, 300, 200, 0, false},
    {"cursor warped", Step::WarpCursor, 0, 0, 20, 470, 0, false},
    {"cursor moved to the far corner", Step::MoveCursor, 0, 0, 639, 479, 0, false},
};

static void TakeStep(Display* display, const FallbackCase& test) {
  switch (test.step) {
    case Step::PressKey:
      PressKey(display, test.key);
      break;
    case Step::ReleaseKey:
      ReleaseKey(display, test.key);
      break;
    case Step::PressButton:
      PressButton(display, test.button);
      break;
    case Step::ReleaseButton:
      ReleaseButton(display, test.button);
      break;
    case Step::MoveCursor:
      MoveCursor(display, test.x, test.y);
      break;
    case Step::WarpCursor:
      WarpCursor(display, test.x, test.y);
      break;
  }
}

// Each step is done by the server (the harness waits for it) before the
// frame, so the next frame's state must show it.
TEST(X11InputFallbackTest, EveryFrameReadsTheKeysButtonsAndPointer) {
  LayerScreen layer = StartLayerScreen("kytcube-input-fallback", 640, 480);
  ASSERT_EQ(layer.error, "");
  const VirtualScreen& screen = layer.screen;
  MoveCursor(screen.display, 100, 100);
  RunOneFrame();
  ASSERT_GT(VersionQueries, 0) << "the layer did not ask for the extension's version, so this tests nothing";

  POINT cursor = {-1, -1};
  for (const FallbackCase& test : kFallbackCases) {
    SCOPED_TRACE(test.what);
    TakeStep(screen.display, test);
    RunOneFrame();
    if (test.virtualKey != 0) {
      EXPECT_EQ(IsDown(test.virtualKey), test.down);
    } else {
      ASSERT_TRUE(GetCursorPos(&cursor));
      EXPECT_EQ(cursor.x, test.x);
      EXPECT_EQ(cursor.y, test.y);
    }
  }

  ReleaseEverything(screen.display);
  StopLayerScreen(layer);
}
