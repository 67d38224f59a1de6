// Screen metrics, keys and cursor, recorded and answered from the script.
#include "platform/windows_api.h"
#include "tests/recording_platform/call_text.h"
#include "tests/recording_platform/platform_script.h"
#include "tests/recording_platform/recorder.h"

// Held as unsigned 16-bit, since 0x8000 does not fit in a positive SHORT.
constexpr uint16_t kDownBit = 0x8000;
constexpr uint16_t kPressedSinceLastPollBit = 0x0001;

extern "C" {

int WINAPI GetSystemMetrics(int index) {
  if (index == SM_CXSCREEN) {
    RecordCall("GetSystemMetrics(SM_CXSCREEN)");
    return PlatformScript.screenWidth;
  }
  if (index == SM_CYSCREEN) {
    RecordCall("GetSystemMetrics(SM_CYSCREEN)");
    return PlatformScript.screenHeight;
  }
  // Any other metric is logged by number and answered with 0, which Windows also gives on failure.
  RecordCall("GetSystemMetrics(%d)", index);
  return 0;
}

SHORT WINAPI GetAsyncKeyState(int virtualKey) {
  RecordCall("GetAsyncKeyState(%s)", KeyText(virtualKey).c_str());
  // With a limit of 500, Esc first reads as down on frame 501, whatever keysDown holds.
  const bool pastFrameLimit = PlatformState.frame > PlatformScript.frameLimit && virtualKey == VK_ESCAPE;
  uint16_t state = 0;
  if (PlatformScript.keysDown.count(virtualKey) != 0 || pastFrameLimit) state = kDownBit;
  // Added with or, so a key in both sets gives 0x8001.
  if (PlatformScript.keysTapped.count(virtualKey) != 0) state |= kPressedSinceLastPollBit;
  // The down bit becomes the sign bit, so callers may test for a negative result as well as mask
  // with 0x8000.
  return static_cast<SHORT>(state);
}

BOOL WINAPI GetCursorPos(POINT* point) {
  RecordCall("GetCursorPos(%s)", point == nullptr ? "0" : "&point");
  // The caller's point is left untouched on failure, and the call is in the log already.
  if (point == nullptr || ScriptedToFail("GetCursorPos")) return FALSE;
  *point = PlatformScript.cursor;
  return TRUE;
}

int WINAPI ShowCursor(BOOL show) {
  RecordCall("ShowCursor(%s)", BoolText(show).c_str());
  // Any non-zero show counts up. From the initial 0, one hide gives -1 and the next show returns
  // to 0.
  PlatformState.cursorDisplayCount += show ? 1 : -1;
  return PlatformState.cursorDisplayCount;
}

}  // extern "C"
