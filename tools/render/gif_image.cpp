// Animated GIF output through giflib.
#include <gif_lib.h>

#include <cstring>

#include "app/window_placement.h"
#include "raster/framebuffer.h"
#include "tools/render/image_files.h"

// The file being written, between StartGifImage and FinishGifImage.
static GifFileType* gif = nullptr;

static int WriteToStream(GifFileType* file, const GifByteType* bytes, int length) {
  std::FILE* stream = static_cast<std::FILE*>(file->UserData);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<size_t>(length), stream));
}

bool GifOutputAvailable() { return true; }

// giflib keeps its reason in the file record; a failed write is the
// stream's own error, told by errno.
static bool Fail(std::string& error) {
  if (gif->Error != E_GIF_ERR_WRITE_FAILED) error = GifErrorString(gif->Error);
  return false;
}

bool StartGifImage(std::FILE* file, int32_t scale, std::string& error) {
  int status = 0;
  gif = EGifOpen(file, WriteToStream, &status);
  if (gif == nullptr) {
    error = GifErrorString(status);
    return false;
  }
  // Frame delays and the loop need GIF89a.
  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, kFrameWidth * scale, kFrameHeight * scale, 8, 0, nullptr) == GIF_ERROR) {
    return Fail(error);
  }
  // The application extension that browsers read as "loop forever": a
  // loop count of 0.
  static const GifByteType kLoopForever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
      EGifPutExtensionBlock(gif, sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif) == GIF_ERROR) {
    return Fail(error);
  }
  return true;
}

// The frame's colours, in the order first met, and each pixel's index into
// them. The demo draws a handful of colours, far fewer than a GIF palette
// holds, so the palette is exact.
static GifColorType Palette[256];
static int paletteSize = 0;
static GifPixelType PixelIndex[kFrameWidth * kFrameHeight];

static bool IndexFrame() {
  paletteSize = 0;
  for (int32_t y = 0; y < kFrameHeight; ++y) {
    const uint8_t* row = ScaledImageRow(y, 1);
    for (int32_t x = 0; x < kFrameWidth; ++x) {
      const uint8_t* pixel = row + x * kBytesPerPixel;
      int index = 0;
      while (index < paletteSize &&
             (Palette[index].Red != pixel[0] || Palette[index].Green != pixel[1] || Palette[index].Blue != pixel[2])) {
        ++index;
      }
      if (index == paletteSize) {
        if (paletteSize == 256) return false;
        Palette[paletteSize++] = {pixel[0], pixel[1], pixel[2]};
      }
      PixelIndex[y * kFrameWidth + x] = static_cast<GifPixelType>(index);
    }
  }
  return true;
}

bool AddGifFrame(int32_t scale, int32_t delayMs, std::string& error) {
  if (!IndexFrame()) {
    error = "the frame has more than 256 colours, more than a GIF palette holds";
    return false;
  }
  // A GIF palette has a power of two entries, at least two.
  int bits = 1;
  while ((1 << bits) < paletteSize) ++bits;
  ColorMapObject palette = {1 << bits, bits, false, Palette};

  GraphicsControlBlock timing = {};
  timing.DisposalMode = DISPOSE_DO_NOT;
  timing.DelayTime = delayMs / 10;
  timing.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t extensionLength = EGifGCBToExtension(&timing, extension);
  const int width = kFrameWidth * scale;
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extensionLength), extension) == GIF_ERROR ||
      EGifPutImageDesc(gif, 0, 0, width, kFrameHeight * scale, false, &palette) == GIF_ERROR) {
    return Fail(error);
  }
  static GifPixelType line[kFrameWidth * kLargestDisplayScale];
  for (int32_t y = 0; y < kFrameHeight; ++y) {
    const GifPixelType* source = PixelIndex + y * kFrameWidth;
    for (int32_t x = 0; x < width; ++x) line[x] = source[x / scale];
    for (int32_t copy = 0; copy < scale; ++copy) {
      if (EGifPutLine(gif, line, width) == GIF_ERROR) return Fail(error);
    }
  }
  return true;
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
