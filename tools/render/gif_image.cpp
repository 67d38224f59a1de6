// Animated GIF output. giflib writes the file's header, screen and loop; the
// frames' images are written here, the first whole and each later one as the
// rectangle that changed since the frame before, drawn over it: between two
// frames of a spin most of the picture stays black.
#include <gif_lib.h>

#include <cstring>

#include "app/window_placement.h"
#include "raster/framebuffer.h"
#include "tools/render/frame_palette.h"
#include "tools/render/gif_lzw.h"
#include "tools/render/gif_transparency.h"
#include "tools/render/image_files.h"

// The file being written, between StartGifImage and FinishGifImage.
static GifFileType* gif = nullptr;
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

static int WriteToStream(GifFileType* file, const GifByteType* bytes, int length) {
  std::FILE* out = static_cast<std::FILE*>(file->UserData);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<size_t>(length), out));
}

bool GifOutputAvailable() { return true; }

// giflib keeps its reason in the file record; a failed write is the
// stream's own error, told by errno.
static bool Fail(std::string& error) {
  if (gif->Error != E_GIF_ERR_WRITE_FAILED) error = GifErrorString(gif->Error);
  return false;
}

bool StartGifImage(std::FILE* file, int32_t, std::string& error) {
  int status = 0;
  stream = file;
  havePrevious = false;
  gif = EGifOpen(file, WriteToStream, &status);
  if (gif == nullptr) {
    error = GifErrorString(status);
    return false;
  }
  // Frame delays and the loop need GIF89a.
  EGifSetGifVersion(gif, true);
  return true;
}

// A GIF palette has a power of two entries, at least two.
static int32_t PaletteBits(int32_t count) {
  int32_t bits = 1;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// The palette's colours, the unused entries up to a power of two black.
static ColorMapObject PaletteMap(const FramePalette& palette) {
  static GifColorType colours[kLargestPalette];
  const int32_t bits = PaletteBits(palette.count);
  for (int32_t i = 0; i < (1 << bits); ++i) {
    const uint32_t colour = i < palette.count ? palette.colours[i] : 0;
    colours[i] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
  }
  return {1 << bits, bits, false, colours};
}

// The screen, with the first frame's palette as the global one, and the
// application extension that browsers read as "loop forever": a loop count
// of 0.
static bool StartScreen(int32_t scale, std::string& error) {
  ColorMapObject map = PaletteMap(Global);
  static const GifByteType kLoopForever[] = {1, 0, 0};
  if (EGifPutScreenDesc(gif, kFrameWidth * scale, kFrameHeight * scale, 8, 0, &map) == GIF_ERROR ||
      EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
      EGifPutExtensionBlock(gif, sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif) == GIF_ERROR) {
    return Fail(error);
  }
  return true;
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
    for (int32_t x = 0; x < rect.width; ++x) {
      const bool unchanged =
          seeThrough && std::memcmp(now + x * kBytesPerPixel, before + x * kBytesPerPixel, kBytesPerPixel) == 0;
      for (int32_t copy = 0; copy < scale; ++copy) {
        *own++ = indices[x];
        *through++ = unchanged ? 0 : indices[x];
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
  GraphicsControlBlock timing = {};
  timing.DisposalMode = DISPOSE_DO_NOT;
  timing.DelayTime = delayMs / 10;
  timing.TransparentColor = seeThrough ? 0 : NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&timing, extension);
  const uint8_t extensionHead[3] = {0x21, GRAPHICS_EXT_FUNC_CODE, sizeof extension};
  const FrameRect& rect = palette.rect;
  const int32_t place[4] = {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
  uint8_t descriptor[10] = {0x2C};
  for (int32_t i = 0; i < 4; ++i) {
    descriptor[1 + 2 * i] = static_cast<uint8_t>(place[i]);
    descriptor[2 + 2 * i] = static_cast<uint8_t>(place[i] >> 8);
  }
  const ColorMapObject map = PaletteMap(palette);
  descriptor[9] = ownPalette ? static_cast<uint8_t>(0x80 | (map.BitsPerPixel - 1)) : 0;

  bool written = std::fwrite(extensionHead, 1, sizeof extensionHead, stream) == sizeof extensionHead &&
                 std::fwrite(extension, 1, sizeof extension, stream) == sizeof extension &&
                 std::fputc(0, stream) != EOF &&
                 std::fwrite(descriptor, 1, sizeof descriptor, stream) == sizeof descriptor;
  for (int32_t i = 0; written && ownPalette && i < map.ColorCount; ++i) {
    const uint8_t colour[3] = {map.Colors[i].Red, map.Colors[i].Green, map.Colors[i].Blue};
    written = std::fwrite(colour, 1, sizeof colour, stream) == sizeof colour;
  }
  return written && std::fwrite(image.bytes, 1, image.size, stream) == image.size;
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
    if (!StartScreen(scale, error)) return false;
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

// Writes the trailer and releases giflib's state, also after a failure.
bool FinishGifImage(std::string& error) {
  if (gif == nullptr) return true;
  int status = 0;
  const bool closed = EGifCloseFile(gif, &status) != GIF_ERROR;
  gif = nullptr;
  if (!closed && error.empty() && status != E_GIF_ERR_WRITE_FAILED) error = GifErrorString(status);
  return closed;
}
