/*
 * Works out the mouse position the program must derive from the cursor, draws the frames for it in
 * this process, and finds the spin whose frame a screenshot shows. MatchSpin shrinks the
 * screenshot to one pixel per square, looks for its hash among the cached hashes of the 361
 * frames, and confirms a hit by drawing that frame again. Without a hit it draws the whole cycle
 * to report the nearest spin. Drawing goes through globals of the core, so calls must not overlap.
 */
#include "tests/window/harness/expected_frames.h"

#include <cstring>
#include <map>
#include <utility>

#include "app/draw_frame.h"
#include "app/frame_state.h"
#include "raster/framebuffer.h"

// The float steps of the frame loop's cursor mapping, in the same order, so
// that the rounding is the same: difference and size each to float, divide,
// then scale.
static int32_t FrameColumn(int cursorX, int left, int right) {
  // An empty or inverted window gives 0 instead of a division by zero.
  if (right <= left) return 0;
  // With left 160, right 1120 and cursorX 480 this is 320 / 960 * 320 = 106.67, truncated to 106.
  float value = static_cast<float>(cursorX - left) / static_cast<float>(right - left) * 320.0f;
  if (cursorX < left) value = 0.0f;
  if (cursorX > right) value = 320.0f;
  return static_cast<int32_t>(value);
}

// Counts rows upwards from the bottom edge, so the truncation favours the bottom.
static int32_t FrameRowFromBottom(int cursorY, int top, int bottom) {
  if (bottom <= top) return 0;
  float value = static_cast<float>(bottom - cursorY) / static_cast<float>(bottom - top) * 240.0f;
  if (cursorY > bottom) value = 0.0f;
  if (cursorY < top) value = 240.0f;
  return static_cast<int32_t>(value);
}

FrameMouse ExpectedMouse(int cursorX, int cursorY, const WindowGeometry& window) {
  const int right = window.x + window.width;
  const int bottom = window.y + window.height;
  // Truncating from the bottom and then subtracting is not the same as truncating from the top:
  // for top 0, bottom 720 and cursorY 100, 206.67 becomes 206 and y is 34, while 33.33 from the
  // top would give 33.
  return {FrameColumn(cursorX, window.x, right), 240 - FrameRowFromBottom(cursorY, window.y, bottom)};
}

// The scene is built once per process, on the first call. The angle is set one step back in the
// cycle by adding 360 rather than subtracting 1, which keeps the argument from going negative at
// spin 0.
std::vector<uint8_t> RenderExpectedFrame(int spin, FrameMouse mouse) {
  static bool sceneBuilt = false;
  if (!sceneBuilt) {
    StartScene();
    sceneBuilt = true;
  }
  mouseX = mouse.x;
  mouseY = mouse.y;
  // DrawFrame advances the spin by one frame before it draws.
  ViewAngles.spinAngle = SpinAngleAfter(spin + kSpinCount - 1);
  DrawFrame();
  // A copy, because the next call draws into the same FrameBuffer.
  return std::vector<uint8_t>(FrameBuffer, FrameBuffer + kFrameBytes);
}

// 64-bit FNV-1a; the multiplication wraps, as unsigned arithmetic allows.
static uint64_t HashBytes(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// The first call for a mouse position draws all 361 frames; later calls for it draw none.
static const std::vector<uint64_t>& SpinHashes(FrameMouse mouse) {
  static std::map<std::pair<int32_t, int32_t>, std::vector<uint64_t>> cache;
  std::vector<uint64_t>& hashes = cache[{mouse.x, mouse.y}];
  if (hashes.empty()) {
    for (int spin = 0; spin < kSpinCount; ++spin) hashes.push_back(HashBytes(RenderExpectedFrame(spin, mouse)));
  }
  return hashes;
}

// One frame pixel per scale x scale square (its top-left pixel), in the
// core's bottom-up layout, counting the squares that are not all one colour.
static std::vector<uint8_t> ShrinkToFrame(const RgbImage& image, int scale, long& nonUniformSquares) {
  std::vector<uint8_t> frame(kFrameBytes);
  nonUniformSquares = 0;
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const uint8_t* corner = &image.pixels[(static_cast<size_t>(y * scale) * image.width + x * scale) * 3];
      bool uniform = true;
      for (int dy = 0; dy < scale && uniform; ++dy) {
        for (int dx = 0; dx < scale && uniform; ++dx) {
          const uint8_t* pixel = corner + (static_cast<size_t>(dy) * image.width + dx) * 3;
          uniform = std::memcmp(pixel, corner, 3) == 0;
        }
      }
      if (!uniform) ++nonUniformSquares;
      // Flips the rows: screenshot row 0 goes to frame row 239.
      std::memcpy(&frame[((kFrameHeight - 1 - y) * kFrameWidth + x) * 3], corner, 3);
    }
  }
  return frame;
}

static long CountDifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  long differing = 0;
  for (size_t i = 0; i < a.size(); i += 3) differing += std::memcmp(&a[i], &b[i], 3) != 0;
  return differing;
}

SpinMatch MatchSpin(const RgbImage& image, int scale, FrameMouse mouse) {
  SpinMatch match = {-1, -1, -1, 0, ""};
  if (image.width != kFrameWidth * scale || image.height != kFrameHeight * scale) {
    match.detail = "the image is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                   ", not the frame at scale " + std::to_string(scale);
    return match;
  }
  const std::vector<uint8_t> shown = ShrinkToFrame(image, scale, match.nonUniformSquares);
  const uint64_t shownHash = HashBytes(shown);
  const std::vector<uint64_t>& hashes = SpinHashes(mouse);
  // A magnified frame has squares of one colour, so a single mixed square rules out an exact
  // match.
  if (match.nonUniformSquares == 0) {
    for (int spin = 0; spin < kSpinCount; ++spin) {
      // The hash spares drawing the other spins; comparing the bytes rules out a collision.
      if (hashes[spin] == shownHash && RenderExpectedFrame(spin, mouse) == shown) {
        match.spin = spin;
        match.differingPixels = 0;
        match.detail = "the frame of spin " + std::to_string(spin) + " for mouse " + Describe(mouse);
        return match;
      }
    }
  }
  for (int spin = 0; spin < kSpinCount; ++spin) {
    const long differing = CountDifferingPixels(RenderExpectedFrame(spin, mouse), shown);
    // The test for a negative closestSpin lets spin 0 in, since no count is below the initial -1.
    // Ties keep the lower spin.
    if (match.closestSpin < 0 || differing < match.differingPixels) {
      match.closestSpin = spin;
      match.differingPixels = differing;
    }
  }
  match.detail = "no spin matches for mouse " + Describe(mouse) + " at scale " + std::to_string(scale) +
                 ": the closest, spin " + std::to_string(match.closestSpin) + ", differs in " +
                 std::to_string(match.differingPixels) + " of 76800 frame pixels; " +
                 std::to_string(match.nonUniformSquares) + " squares are not of one colour";
  return match;
}

std::string Describe(FrameMouse mouse) { return "(" + std::to_string(mouse.x) + ", " + std::to_string(mouse.y) + ")"; }
