/*
 * Calls PresentFrame once for each display scale in a table and compares the complete list of
 * recorded platform calls, so a missing, extra or reordered call fails the case. The drawn pointer
 * is checked separately, since the recorded text says only "pixels".
 */
#include "raster/present.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/display_scale.h"
#include "platform/render_window.h"
#include "raster/framebuffer.h"
#include "tests/program/program_fixture.h"
#include "tests/recording_platform/platform_script.h"
#include "tests/recording_platform/recorder.h"

using PresentTest = ProgramTest;

struct ZoomCase {
  int32_t scale;
  const char* zoomCall;  // null: no zoom is set
};

// Outside 1..5 (which cannot happen) the context's zoom is left alone.
static const ZoomCase kZooms[] = {
    {1, "glPixelZoom(1, 1)"},
    {2, "glPixelZoom(2, 2)"},
    {3, "glPixelZoom(3, 3)"},
    {4, "glPixelZoom(4, 4)"},
    {5, "glPixelZoom(5, 5)"},
    {0, nullptr},
    {6, nullptr},
};

TEST_F(PresentTest, ZoomsByTheScaleThenDrawsTheFrameAndSwaps) {
  std::vector<uint8_t> image(kFrameBytes, 0x5a);
  FrameBuffer = image.data();
  WindowHandles.deviceContext = RecordedDeviceContext(1);
  for (const ZoomCase& c : kZooms) {
    SCOPED_TRACE(c.scale);
    ClearRecordedCalls();
    DisplayScale = c.scale;

    PresentFrame();

    std::vector<std::string> expected;
    if (c.zoomCall != nullptr) expected.push_back(c.zoomCall);
    expected.push_back("glDrawPixels(320, 240, GL_RGB, GL_UNSIGNED_BYTE, pixels)");
    expected.push_back("SwapBuffers(0x2001)");
    EXPECT_TRUE(SameCalls(RecordedCalls, expected));
    EXPECT_EQ(PlatformState.drawnPixels, image.data());
  }
  // The bytes belong to the local vector, which is gone by the time TearDown runs. TearDown calls
  // FreeBuffers for a FrameBuffer that is not null, so the pointer must be cleared here.
  FrameBuffer = nullptr;
}
