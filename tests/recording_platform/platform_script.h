// The recording platform's world: what the tests script (screen, cursor,
// keys, which calls fail) and what the stand-in keeps track of as the program
// calls it (the window class, the window, the message queue, the current
// context, the cursor's display count, the frames). Plain globals, reset
// for each test by ResetRecordingPlatform.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/windows_api.h"

struct PlatformScriptRecord {
  int screenWidth;   // GetSystemMetrics(SM_CXSCREEN)
  int screenHeight;  // GetSystemMetrics(SM_CYSCREEN)
  POINT cursor;      // GetCursorPos

  // Keys and buttons held (GetAsyncKeyState gives 0x8000 for them), and keys
  // pressed and released again since the last poll (only the 0x0001 bit).
  std::set<int> keysDown;
  std::set<int> keysTapped;

  // Operations that fail, by name: "RegisterClassA", "CreateWindowExA",
  // "GetDC", "ChoosePixelFormat", "SetPixelFormat", "wglCreateContext",
  // "wglMakeCurrent" (every call, also the release with null, null),
  // "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClassA",
  // "GetCursorPos", "GetWindowRect".
  std::set<std::string> failing;

  int pixelFormatIndex;         // what a successful ChoosePixelFormat gives
  LRESULT defWindowProcResult;  // what DefWindowProcA gives
  int borderWidth;              // AdjustWindowRectEx grows each side by this much

  // Frames are counted by PeekMessageA, which the frame loop calls once per
  // frame (after the drawing, before the keys are polled). onFrame runs at
  // the start of each such call with the frame's number, 1 for the first, so
  // a test can change keys, cursor or queue from that point of the frame on.
  std::function<void(int frame)> onFrame;
  // Past this many frames Esc is reported down, so that a run that would
  // never end stops anyway (the test then sees frame > frameLimit).
  int frameLimit;
};

struct PlatformStateRecord {
  // The window class, between RegisterClassA and UnregisterClassA.
  bool classRegistered;
  std::string className;
  HINSTANCE classInstance;
  WNDPROC windowProc;

  HWND window;      // the live window, null when there is none
  RECT windowRect;  // its outer rectangle: set by creation and MoveWindow, or by a test
  int windowsCreated;
  int contextsCreated;
  HGLRC currentContext;

  std::deque<MSG> messageQueue;  // PostQuitMessage appends; PeekMessageA takes from the front
  int cursorDisplayCount;        // ShowCursor's count: 0 at start, the cursor shows while >= 0
  int frame;                     // PeekMessageA calls so far
  int swaps;                     // SwapBuffers calls so far

  // The last image handed to glDrawPixels: where it was and what it held.
  const void* drawnPixels;
  std::vector<uint8_t> drawnImage;
};

extern PlatformScriptRecord PlatformScript;
extern PlatformStateRecord PlatformState;

// Defaults: a 1920 x 1080 screen, the cursor at (0, 0), no key down, nothing
// failing, pixel format 1, no border, a limit of 500 frames; no class, no
// window, an empty queue, no calls recorded.
void ResetRecordingPlatform();

// Whether the test scripted the operation of this name to fail.
bool ScriptedToFail(const char* operation);

// Hands a message to the registered window procedure, as the system does
// from inside its window operations; recorded as a "wndproc(...)" line.
LRESULT DeliverRecordedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Queues a message as PostMessage would.
void PostRecordedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The fake handles the stand-in hands out, for expectations.
HWND RecordedWindowHandle(int number);  // the number-th window created since the reset, from 1
HDC RecordedDeviceContext(int number);  // that window's own device context
HGLRC RecordedRenderContext(int number);
HINSTANCE RecordedInstance();
