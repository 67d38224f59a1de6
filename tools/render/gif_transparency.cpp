#include "tools/render/gif_transparency.h"

#include <cstring>

#include "app/window_placement.h"
#include "raster/framebuffer.h"

// LZW's strings end where the index changes, so an image with fewer changes
// is spelled in fewer, longer codes. The weights were measured over whole
// spins at scales 1, 3 and 5: a change is worth 64 frame pixels left
// transparent where they could show their own colour, and of two ways with
// as many changes, the one that draws more pixels in their own colour
// compresses better. With the cursor in the middle, this alone takes 3 % off
// a spin at scale 1 and 6 to 7 % at scales 3 and 5, against leaving every
// unchanged pixel transparent.
constexpr uint32_t kChangeCost = 64;
constexpr uint32_t kTransparentCost = 1;
static_assert(kTransparentCost > 0, "the settled stretches below rely on it");

// For each frame pixel of the image, the cheaper way to reach it in each
// state (bit 0 for the transparent state, bit 1 for the own-colour one): 1
// when it came from the own-colour state. An image repeats each row `scale`
// times, so it holds up to a frame's pixels that many times over.
static uint8_t CameFrom[static_cast<size_t>(kFrameWidth) * kFrameHeight * kLargestDisplayScale];

// A settled stretch (see below) is marked on its last pixel, with where it
// starts, so that the way back crosses it in one copy.
constexpr uint8_t kEndsStretch = 4;
static uint32_t StretchStart[static_cast<size_t>(kFrameWidth) * kFrameHeight * kLargestDisplayScale];

void ChooseTransparentPixels(const uint8_t* through, const uint8_t* own, size_t count, int32_t scale, uint8_t* shown) {
  const size_t step = static_cast<size_t>(scale);
  const size_t pixels = count / step;
  if (pixels == 0) return;
  // A change never needs to fall inside a magnified pixel: moved to its edge
  // it costs no more. So the search is over frame pixels, `step` apart.
  // The least cost so far with the last pixel shown as through[] or as own[];
  // a changed pixel has one index, so both are the same.
  uint32_t viaThrough = through[0] != own[0] ? kTransparentCost : 0;
  uint32_t viaOwn = 0;
  // The pixel before is kept from the last step, not read again.
  uint8_t throughBefore = through[0], ownBefore = own[0];
  for (size_t p = 1; p < pixels; ++p) {
    const uint8_t throughNow = through[p * step], ownNow = own[p * step];
    // Along a stretch of pixels like the one before, the costs settle within
    // a few dozen pixels and then stay. Over changed pixels the two states
    // cost the same and both come from the transparent one; over unchanged
    // ones the transparent state costs a change and a pixel more than the
    // own-colour one, and both come from the own-colour one (which needs a
    // transparent pixel to cost something). Once settled, the stretch is
    // passed over to its end: that is most of a frame's black.
    const bool same = throughNow == throughBefore && ownNow == ownBefore;
    const bool changed = throughNow == ownNow;
    if (same && viaThrough == viaOwn + (changed ? 0 : kChangeCost + kTransparentCost)) {
      size_t end = p + 1;
      while (end < pixels && through[end * step] == throughNow && own[end * step] == ownNow) ++end;
      std::memset(CameFrom + p, changed ? 0 : 3, end - p);
      CameFrom[end - 1] |= kEndsStretch;
      StretchStart[end - 1] = static_cast<uint32_t>(p);
      p = end - 1;
      continue;
    }
    // Each state from either state before, a tie kept on the transparent
    // side; written without branches, which the pixels would defeat.
    const uint32_t throughFromThrough = viaThrough + (throughBefore != throughNow ? kChangeCost : 0);
    const uint32_t throughFromOwn = viaOwn + (ownBefore != throughNow ? kChangeCost : 0);
    const uint32_t ownFromThrough = viaThrough + (throughBefore != ownNow ? kChangeCost : 0);
    const uint32_t ownFromOwn = viaOwn + (ownBefore != ownNow ? kChangeCost : 0);
    const bool throughCameFromOwn = throughFromOwn < throughFromThrough;
    const bool ownCameFromOwn = ownFromOwn < ownFromThrough;
    viaThrough =
        (throughCameFromOwn ? throughFromOwn : throughFromThrough) + (throughNow != ownNow ? kTransparentCost : 0);
    viaOwn = ownCameFromOwn ? ownFromOwn : ownFromThrough;
    CameFrom[p] = static_cast<uint8_t>(throughCameFromOwn | ownCameFromOwn << 1);
    throughBefore = throughNow;
    ownBefore = ownNow;
  }
  int32_t state = viaOwn < viaThrough ? 1 : 0;
  for (size_t p = pixels; p-- > 0;) {
    const uint8_t came = CameFrom[p];
    const uint8_t* from = (state == 1 ? own : through) + p * step;
    // Scale 1 on its own: a copy loop of one pixel costs more than the pixel.
    if (step == 1) {
      shown[p] = *from;
    } else {
      for (size_t copy = 0; copy < step; ++copy) shown[p * step + copy] = from[copy];
    }
    if (came & kEndsStretch) {
      // Every pixel of a settled stretch is reached from the same state, so
      // the rest of it is one copy. `shown` may be `through`: memmove.
      const size_t first = StretchStart[p];
      state = came & 1;
      std::memmove(shown + first * step, (state == 1 ? own : through) + first * step, (p - first) * step);
      p = first;
      continue;
    }
    state = (came >> state) & 1;
  }
}
