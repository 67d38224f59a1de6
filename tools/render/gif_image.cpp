// Animated GIF output, every byte of it written here: the header, the
// screen and its loop, then the frames' images, the first whole and each
// later one as the rectangle that changed since the frame before, drawn over
// it (between two frames of a spin most of the picture stays black).
#include <cstring>

#include "app/window_placement.h"
#include "raster/framebuffer.h"
#include "tools/render/frame_palette.h"
#include "tools/render/gif_lzw.h"
#include "tools/render/gif_transparency.h"
#include "tools/render/image_files.h"

// The file being written, between StartGifImage and FinishGifImage.
static std::FILE* stream = nullptr;

// The first frame's colours, with entry 0 kept for transparency: the file's
// global palette, which every later frame whose colours it holds shares.
static FramePalette Global;

// The frame before, to find what changed; valid after the first frame.
static uint8_t PreviousFrame[kFrameBytes];
static bool havePrevious = false;

// The rectangle's pixels at the output scale: each in its own colour, and
// as shown, with every unchanged one transparent until some are chosen to
// be drawn again.
constexpr size_t kLargestImagePixels =
    static_cast<size_t>(kFrameWidth) * kFrameHeight * kLargestDisplayScale * kLargestDisplayScale;
static uint8_t OwnColour[kLargestImagePixels];
static uint8_t Shown[kLargestImagePixels];

// An image's LZW data, encoded two ways before the smaller is written.
struct EncodedImage {
  size_t size;
  uint8_t bytes[LzwCapacity(kLargestImagePixels)];
};
static EncodedImage Planned;
static EncodedImage Followed;

// Every write goes to the stream, whose own error (told by errno) is the
// reason when one fails: the writer has no failure of its own.
static bool Put(const void* bytes, size_t count) { return std::fwrite(bytes, 1, count, stream) == count; }

static void PutShort(uint8_t* out, int32_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
}

// The header waits for the first frame, whose colours the screen needs.
bool StartGifImage(std::FILE* file, int32_t, std::string&) {
  stream = file;
  havePrevious = false;
  return true;
}

// A GIF palette has a power of two entries, at least two.
static int32_t PaletteBits(int32_t count) {
  int32_t bits = 1;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// The palette's colours, the unused entries up to a power of two black.
static bool PutPalette(const FramePalette& palette) {
  static uint8_t table[3 * kLargestPalette];
  const int32_t entries = 1 << PaletteBits(palette.count);
  uint8_t* entry = table;
  for (int32_t i = 0; i < entries; ++i) {
    const uint32_t colour = i < palette.count ? palette.colours[i] : 0;
    *entry++ = RedOf(colour);
    *entry++ = GreenOf(colour);
    *entry++ = BlueOf(colour);
  }
  return Put(table, static_cast<size_t>(3 * entries));
}

// GIF89a, which frame delays and the loop need; the screen, with the first
// frame's palette as the global one; and the application extension that
// browsers read as "loop forever": a loop count of 0.
static bool StartScreen(int32_t scale) {
  uint8_t screen[13] = {'G', 'I', 'F', '8', '9', 'a'};
  PutShort(screen + 6, kFrameWidth * scale);
  PutShort(screen + 8, kFrameHeight * scale);
  // A global palette, of 8 bits a primary, unsorted, of 2^(n+1) entries;
  // background entry 0, no aspect ratio.
  screen[10] = static_cast<uint8_t>(0x80 | 0x70 | (PaletteBits(Global.count) - 1));
  static const uint8_t kLoopForever[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A',
                                         'P',  'E',  '2', '.', '0', 3,   1,   0,   0, 0};
  return Put(screen, sizeof screen) && PutPalette(Global) && Put(kLoopForever, sizeof kLoopForever);
}

// One test of a pixel's three bytes together: a branch a byte mispredicts
// on every star.
static bool SameColour(const uint8_t* a, const uint8_t* b) {
  return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2])) == 0;
}

// Both ways of the palette's rectangle, magnified `scale` times; a pixel
// is unchanged where it equals the frame before.
static size_t FillImagePixels(const FramePalette& palette, int32_t scale, bool seeThrough) {
  const FrameRect& rect = palette.rect;
  const size_t width = static_cast<size_t>(rect.width) * static_cast<size_t>(scale);
  uint8_t* own = OwnColour;
  uint8_t* through = Shown;
  for (int32_t y = 0; y < rect.height; ++y) {
    const uint8_t* indices = palette.index + y * rect.width;
    const int32_t stored = kFrameHeight - 1 - (rect.y + y);
    const uint8_t* now = FrameBuffer + stored * kFrameRowBytes + rect.x * kBytesPerPixel;
    const uint8_t* before = PreviousFrame + stored * kFrameRowBytes + rect.x * kBytesPerPixel;
    // Scale 1 in a loop of its own, with no copies to make: the copy loop
    // below would become a call to memset a pixel, a fifth of a scale-1
    // gif's time.
    if (scale == 1) {
      for (int32_t x = 0; x < rect.width; ++x) {
        own[x] = indices[x];
        through[x] = seeThrough && SameColour(now + x * kBytesPerPixel, before + x * kBytesPerPixel) ? 0 : indices[x];
      }
      own += width;
      through += width;
      continue;
    }
    for (int32_t x = 0; x < rect.width; ++x) {
      const bool unchanged = seeThrough && SameColour(now + x * kBytesPerPixel, before + x * kBytesPerPixel);
      const uint8_t shown = unchanged ? 0 : indices[x];
      for (int32_t copy = 0; copy < scale; ++copy) {
        *own++ = indices[x];
        *through++ = shown;
      }
    }
    for (int32_t copy = 1; copy < scale; ++copy) {
      std::memcpy(own, own - width, width);
      std::memcpy(through, through - width, width);
      own += width;
      through += width;
    }
  }
  return static_cast<size_t>(own - OwnColour);
}

// One image: its graphic control extension (shown for `delayMs`, then left
// in place under the next), its descriptor, its own palette where the
// global one does not hold its colours, and its data.
static bool WriteImage(const FramePalette& palette, bool ownPalette, int32_t scale, int32_t delayMs, bool seeThrough,
                       const EncodedImage& image) {
  // Left in place (disposal 1), no user input, and entry 0 transparent or
  // none (the unused index is 255 then).
  uint8_t control[8] = {0x21, 0xF9, 4, static_cast<uint8_t>(seeThrough ? 0x05 : 0x04)};
  PutShort(control + 4, delayMs / 10);
  control[6] = seeThrough ? 0 : 0xFF;
  const FrameRect& rect = palette.rect;
  const int32_t place[4] = {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
  uint8_t descriptor[10] = {0x2C};
  for (int32_t i = 0; i < 4; ++i) PutShort(descriptor + 1 + 2 * i, place[i]);
  descriptor[9] = ownPalette ? static_cast<uint8_t>(0x80 | (PaletteBits(palette.count) - 1)) : 0;
  return Put(control, sizeof control) && Put(descriptor, sizeof descriptor) && (!ownPalette || PutPalette(palette)) &&
         Put(image.bytes, image.size);
}

bool AddGifFrame(int32_t scale, int32_t delayMs, std::string& error) {
  static FramePalette palette;
  FrameRect rect = kWholeFrame;
  bool shared = true;  // the palette starts as the global one
  if (!havePrevious) {
    // The first frame's colours, with room for transparency if it fits.
    if (!IndexFrameRect(rect, nullptr, true, palette) && !IndexFrameRect(rect, nullptr, false, palette)) {
      error = "the frame has more than 256 colours, more than a GIF palette holds";
      return false;
    }
    Global.count = palette.count;
    Global.transparent = palette.transparent;
    std::memcpy(Global.colours, palette.colours, sizeof Global.colours);
    if (!StartScreen(scale)) return false;
  } else {
    rect = ChangedRect(PreviousFrame);
    // A frame like the one before still needs an image: one unchanged pixel.
    if (rect.width == 0) rect = {0, 0, 1, 1};
    if (!IndexFrameRect(rect, &Global, false, palette)) {
      shared = false;
      if (!IndexFrameRect(rect, nullptr, true, palette) && !IndexFrameRect(rect, nullptr, false, palette)) {
        error = "the frame has more than 256 colours, more than a GIF palette holds";
        return false;
      }
    }
  }
  const bool ownPalette = !shared || palette.count > Global.count;
  const int32_t minCodeSize = PaletteBits(palette.count) < 2 ? 2 : PaletteBits(palette.count);
  const bool canSeeThrough = havePrevious && palette.transparent;
  const size_t pixels = FillImagePixels(palette, scale, canSeeThrough);

  // An unchanged pixel may be transparent or drawn again in its own colour.
  // Two ways of choosing win on different frames, so both are tried and the
  // smaller image kept: letting the encoder follow both while it looks for
  // its longest strings, and choosing before encoding, for the fewest
  // changes of index.
  Followed.size = 0;
  if (canSeeThrough) {
    Followed.size = EncodeLzwImage(Shown, OwnColour, pixels, minCodeSize, Followed.bytes, sizeof Followed.bytes);
    ChooseTransparentPixels(Shown, OwnColour, pixels, scale, Shown);
  }
  Planned.size = EncodeLzwImage(Shown, Shown, pixels, minCodeSize, Planned.bytes, sizeof Planned.bytes);
  const bool followedIsSmaller = Followed.size != 0 && (Planned.size == 0 || Followed.size < Planned.size);
  const EncodedImage* chosen = followedIsSmaller ? &Followed : &Planned;
  if (chosen->size == 0) {
    error = "a frame did not fit in the GIF encoder's buffer";
    return false;
  }
  std::memcpy(PreviousFrame, FrameBuffer, kFrameBytes);
  havePrevious = true;
  // A failed write is the stream's own error, told by errno.
  return WriteImage(palette, ownPalette, scale, delayMs, canSeeThrough, *chosen);
}

// The trailer. After a failure the file is thrown away whatever it holds.
bool FinishGifImage(std::string&) {
  const bool written = stream == nullptr || Put(";", 1);
  stream = nullptr;
  return written;
}
