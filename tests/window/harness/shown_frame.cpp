/*
 * Polls the screen until the window shows one of the expected frames or time runs out. Each round
 * finds the window, reads its geometry and the cursor, captures its area and passes the shot with
 * the derived mouse position to MatchSpin. Nothing but the last findings carries over between
 * rounds, so a window that moves or reopens is followed.
 */
#include "tests/window/harness/shown_frame.h"

#include <vector>

#include "tests/window/harness/screen_capture.h"
#include "tests/window/harness/x_input.h"

ShownFrame WaitForExpectedFrame(Display* display, const std::string& title, int scale, Deadline deadline,
                                const std::string& failedShotPath) {
  ShownFrame shown = {false, -1, {0, 0}, {0, 0, 0, 0}, "no window named \"" + title + "\" appeared"};
  RgbImage lastShot = {0, 0, {}};
  for (;;) {
    const std::vector<Window> windows = FindTopLevelWindows(display, title);
    int cursorX = 0;
    int cursorY = 0;
    RgbImage shot = {0, 0, {}};
    if (windows.size() > 1) {
      shown.detail = std::to_string(windows.size()) + " windows named \"" + title + "\" are shown at once";
    } else if (windows.size() == 1 && ReadWindowGeometry(display, windows[0], shown.geometry) &&
               ReadCursorPosition(display, cursorX, cursorY)) {
      if (shown.geometry.width != 320 * scale || shown.geometry.height != 240 * scale) {
        shown.detail =
            "the window is " + Describe(shown.geometry) + ", not of the size for scale " + std::to_string(scale);
      } else if (!CaptureScreenArea(display, shown.geometry, shot)) {
        shown.detail = "the window " + Describe(shown.geometry) + " does not lie wholly on the screen";
      } else {
        // The cursor was read before the shot, so a move in between can cause a mismatch that the
        // next round settles.
        shown.mouse = ExpectedMouse(cursorX, cursorY, shown.geometry);
        const SpinMatch match = MatchSpin(shot, scale, shown.mouse);
        shown.detail = match.detail;
        if (match.spin >= 0) {
          shown.matched = true;
          shown.spin = match.spin;
          return shown;
        }
        // Kept across rounds, so it survives a later round without a usable window.
        lastShot = shot;
      }
    }
    // Checked after the look, so even an expired deadline gets one attempt.
    if (HasPassed(deadline)) break;
    PauseBriefly(20);
  }
  if (!failedShotPath.empty() && lastShot.width > 0 && WritePpm(failedShotPath, lastShot)) {
    shown.detail += "; the last screenshot is " + failedShotPath;
  }
  return shown;
}
