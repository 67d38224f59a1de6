#include "app/display_scale.h"

#include "app/input.h"
#include "platform/render_window.h"
#include "platform/windows_api.h"

int32_t DisplayScale = kStartDisplayScale;
int32_t screenWidth = 0;
int32_t screenHeight = 0;

constexpr char kWindowTitle[] = "KYT";
constexpr uint8_t kWindowColourBits = 16;

// A window that cannot be opened has been reported by the opening itself;
// the program runs on without one.
void OpenCentredWindow() {
  const int32_t width = WindowWidthAtScale(DisplayScale);
  const int32_t height = WindowHeightAtScale(DisplayScale);
  OpenRenderWindow(kWindowTitle, width, height, CentredPosition(screenWidth, width),
                   CentredPosition(screenHeight, height), kWindowColourBits);
}

void PollScaleKeys() {
  for (int32_t scale = 1; scale <= kLargestDisplayScale; ++scale) {
    if (!IsKeyDown(VK_F1 + scale - 1)) continue;
    CloseRenderWindow();
    DisplayScale = scale;
    OpenCentredWindow();
  }
}
