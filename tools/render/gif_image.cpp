// Animated GIF output through giflib. The first frame is stored whole; each
// later one only as the rectangle that changed since the frame before, drawn
// over it, since between two frames of a spin most of the picture stays
// black.
#include <gif_lib.h>

#include <cstring>

#include "raster/framebuffer.h"
#include "tools/render/frame_palette.h"
#include "tools/render/image_files.h"

// The file being written, between StartGifImage and FinishGifImage. Its
// frames are encoded by `trial` into memory first, and only the smaller of
// two ways is copied into the file.
static GifFileType* gif = nullptr;
static GifFileType* trial = nullptr;
static std::FILE* stream = nullptr;

// An encoded frame: its graphic control extension and its image.
struct EncodedFrame {
  size_t size;
  bool overflowed;
  GifByteType bytes[kFrameWidth * kFrameHeight * kLargestDisplayScale * kLargestDisplayScale * 2];
};
// At most a 12-bit code per pixel, in blocks of 255 bytes after a count, is
// below two bytes a pixel.
static EncodedFrame Opaque;
static EncodedFrame Transparent;
static EncodedFrame* encoding = nullptr;

// The frame before, to find what changed; valid after the first frame.
static uint8_t PreviousFrame[kFrameBytes];
static bool havePrevious = false;

static int WriteToStream(GifFileType* file, const GifByteType* bytes, int length) {
  std::FILE* out = static_cast<std::FILE*>(file->UserData);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<size_t>(length), out));
}

// The screen description `trial` writes first is dropped with the first
// frame's start; a frame too big for its buffer is cut short, which giflib
// sees as a failed write.
static int WriteToMemory(GifFileType*, const GifByteType* bytes, int length) {
  const size_t count = static_cast<size_t>(length);
  if (encoding->overflowed || count > sizeof encoding->bytes - encoding->size) {
    encoding->overflowed = true;
    return 0;
  }
  std::memcpy(encoding->bytes + encoding->size, bytes, count);
  encoding->size += count;
  return length;
}

bool GifOutputAvailable() { return true; }

// giflib keeps its reason in the file record; a failed write is the
// stream's own error, told by errno.
static bool Fail(GifFileType* file, std::string& error) {
  if (file->Error != E_GIF_ERR_WRITE_FAILED) error = GifErrorString(file->Error);
  return false;
}

bool StartGifImage(std::FILE* file, int32_t scale, std::string& error) {
  int status = 0;
  stream = file;
  havePrevious = false;
  gif = EGifOpen(file, WriteToStream, &status);
  if (gif != nullptr) trial = EGifOpen(nullptr, WriteToMemory, &status);
  if (gif == nullptr || trial == nullptr) {
    error = GifErrorString(status);
    return false;
  }
  // Frame delays and the loop need GIF89a.
  EGifSetGifVersion(gif, true);
  EGifSetGifVersion(trial, true);
  const int width = kFrameWidth * scale, height = kFrameHeight * scale;
  encoding = &Opaque;
  Opaque.size = 0;
  if (EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) == GIF_ERROR) return Fail(gif, error);
  if (EGifPutScreenDesc(trial, width, height, 8, 0, nullptr) == GIF_ERROR) return Fail(trial, error);
  // The application extension that browsers read as "loop forever": a
  // loop count of 0.
  static const GifByteType kLoopForever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
      EGifPutExtensionBlock(gif, sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif) == GIF_ERROR) {
    return Fail(gif, error);
  }
  return true;
}

// The palette's rectangle as one GIF image, with its own exact palette,
// shown for `delayMs` and left in place under the next.
static bool EncodeFrame(const FramePalette& palette, int32_t scale, int32_t delayMs, EncodedFrame& out,
                        std::string& error) {
  encoding = &out;
  out.size = 0;
  out.overflowed = false;
  static GifColorType colours[kLargestPalette];
  for (int32_t i = 0; i < palette.count; ++i) {
    colours[i] = {RedOf(palette.colours[i]), GreenOf(palette.colours[i]), BlueOf(palette.colours[i])};
  }
  // A GIF palette has a power of two entries, at least two.
  int bits = 1;
  while ((1 << bits) < palette.count) ++bits;
  for (int32_t i = palette.count; i < (1 << bits); ++i) colours[i] = {0, 0, 0};
  ColorMapObject map = {1 << bits, bits, false, colours};

  GraphicsControlBlock timing = {};
  timing.DisposalMode = DISPOSE_DO_NOT;
  timing.DelayTime = delayMs / 10;
  timing.TransparentColor = palette.transparent ? 0 : NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t extensionLength = EGifGCBToExtension(&timing, extension);
  const FrameRect& rect = palette.rect;
  const int width = rect.width * scale;
  bool written =
      EGifPutExtension(trial, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extensionLength), extension) != GIF_ERROR &&
      EGifPutImageDesc(trial, rect.x * scale, rect.y * scale, width, rect.height * scale, false, &map) != GIF_ERROR;
  for (int32_t y = 0; written && y < rect.height; ++y) {
    // EGifPutLine takes the line as writable, but only reads it.
    GifPixelType* line = const_cast<GifPixelType*>(PackedIndexRow(palette, y, scale, 8));
    for (int32_t copy = 0; written && copy < scale; ++copy) written = EGifPutLine(trial, line, width) != GIF_ERROR;
  }
  if (written) return true;
  if (out.overflowed) {
    error = "a frame did not fit in the GIF encoder's buffer";
    return false;
  }
  return Fail(trial, error);
}

bool AddGifFrame(int32_t scale, int32_t delayMs, std::string& error) {
  // A frame like the one before still needs an image: one unchanged pixel.
  FrameRect rect = havePrevious ? ChangedRect(PreviousFrame) : kWholeFrame;
  if (rect.width == 0) rect = {0, 0, 1, 1};
  static FramePalette palette;
  EncodedFrame* chosen = nullptr;
  // Where the frame's colours fit in a palette, every pixel of the rectangle
  // in its own colour.
  if (IndexFrameRect(rect, nullptr, palette)) {
    if (!EncodeFrame(palette, scale, delayMs, Opaque, error)) return false;
    chosen = &Opaque;
  }
  // The same rectangle with every unchanged pixel transparent: longer runs
  // of one index, which LZW packs tighter, for one palette entry more. The
  // smaller of the two is kept.
  if (havePrevious && IndexFrameRect(rect, PreviousFrame, palette)) {
    if (!EncodeFrame(palette, scale, delayMs, Transparent, error)) return false;
    if (chosen == nullptr || Transparent.size < chosen->size) chosen = &Transparent;
  }
  if (chosen == nullptr) {
    error = "the frame has more than 256 colours, more than a GIF palette holds";
    return false;
  }
  std::memcpy(PreviousFrame, FrameBuffer, kFrameBytes);
  havePrevious = true;
  // A failed write is the stream's own error, told by errno.
  return std::fwrite(chosen->bytes, 1, chosen->size, stream) == chosen->size;
}

// Writes the trailer and releases giflib's state, also after a failure.
bool FinishGifImage(std::string& error) {
  if (trial != nullptr) {
    int status = 0;
    EGifCloseFile(trial, &status);
    trial = nullptr;
  }
  if (gif == nullptr) return true;
  int status = 0;
  const bool closed = EGifCloseFile(gif, &status) != GIF_ERROR;
  gif = nullptr;
  if (!closed && error.empty() && status != E_GIF_ERR_WRITE_FAILED) error = GifErrorString(status);
  return closed;
}
