/*
 * Holds the script and state globals, resets them between tests, and makes queue entries and fake
 * handles. The platform calls read the script and update the state, so a test must reset first and
 * then change the script.
 */
#include "tests/recording_platform/platform_script.h"

#include "tests/recording_platform/recorder.h"

PlatformScriptRecord PlatformScript;
PlatformStateRecord PlatformState;

void ResetRecordingPlatform() {
  // Assigning a fresh record also empties the key and failure sets and removes onFrame.
  PlatformScript = PlatformScriptRecord{};
  PlatformScript.screenWidth = 1920;
  PlatformScript.screenHeight = 1080;
  PlatformScript.cursor = {0, 0};
  PlatformScript.pixelFormatIndex = 1;
  PlatformScript.defWindowProcResult = 0;
  PlatformScript.borderWidth = 0;
  PlatformScript.frameLimit = 500;

  // Zeroes the counters too, so handle numbers start again from 1.
  PlatformState = PlatformStateRecord{};
  PlatformState.classInstance = nullptr;
  PlatformState.windowProc = nullptr;
  PlatformState.window = nullptr;
  PlatformState.windowRect = {0, 0, 0, 0};
  PlatformState.currentContext = nullptr;
  PlatformState.drawnPixels = nullptr;
  ClearRecordedCalls();
}

void PostRecordedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG queued = {};
  queued.hwnd = window;
  queued.message = message;
  queued.wParam = wParam;
  queued.lParam = lParam;
  PlatformState.messageQueue.push_back(queued);
}

// The first window is 0x1001 and its device context 0x2001; separate bases keep the kinds of
// handle apart in the log.
HWND RecordedWindowHandle(int number) { return reinterpret_cast<HWND>(uintptr_t{0x1000} + number); }

HDC RecordedDeviceContext(int number) { return reinterpret_cast<HDC>(uintptr_t{0x2000} + number); }

HGLRC RecordedRenderContext(int number) { return reinterpret_cast<HGLRC>(uintptr_t{0x3000} + number); }

HINSTANCE RecordedInstance() { return reinterpret_cast<HINSTANCE>(uintptr_t{0x400000}); }

bool ScriptedToFail(const char* operation) { return PlatformScript.failing.count(operation) != 0; }
