/*
 * Turns encoded images and raw frames into one common form, packed 8-bit RGB with the top row
 * first, so that they can be compared as strings. For a GIF, giflib pulls bytes through a callback
 * that eats the input string, then each image is painted onto one persistent screen and a copy is
 * kept as a frame. Data that cannot be decoded gives a result without pixels or frames, and a GIF
 * that goes wrong midway keeps the frames before that point.
 */
#include "tests/tools/image_decoding.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>

DecodedPng DecodePng(const std::string& data) {
  DecodedPng decoded;
  // The header's bit depth and colour type, which the simplified reader
  // hides: after the signature, the IHDR chunk's length, type, width and
  // height.
  if (data.size() < 26) return decoded;
  // Offset 24 is 8 signature bytes plus four 4-byte fields: length, type, width and height.
  decoded.bitDepth = static_cast<unsigned char>(data[24]);
  decoded.colourType = static_cast<unsigned char>(data[25]);
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, data.data(), data.size()) == 0) return decoded;
  // Set between the two read calls: PNG_IMAGE_SIZE depends on the format, and libpng converts
  // whatever the file stores to it.
  image.format = PNG_FORMAT_RGB;
  std::string pixels(PNG_IMAGE_SIZE(image), '\0');
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return decoded;
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.pixels = pixels;
  return decoded;
}

// Removes what it hands out, so the string's front is the read position; a short count tells
// giflib the data has ended.
static int ReadFromString(GifFileType* gif, GifByteType* bytes, int length) {
  std::string* data = static_cast<std::string*>(gif->UserData);
  const int taken = std::min(length, static_cast<int>(data->size()));
  std::copy(data->begin(), data->begin() + taken, bytes);
  data->erase(0, static_cast<size_t>(taken));
  return taken;
}

// The application extension "NETSCAPE2.0" with a loop count of 0.
static bool HasLoopForever(const ExtensionBlock* blocks, int count) {
  // Stops one block early because the loop count sits in the block after the name.
  for (int i = 0; i + 1 < count; ++i) {
    if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
        std::string(reinterpret_cast<const char*>(blocks[i].Bytes), 11) == "NETSCAPE2.0") {
      const ExtensionBlock& loop = blocks[i + 1];
      return loop.ByteCount == 3 && loop.Bytes[0] == 1 && loop.Bytes[1] == 0 && loop.Bytes[2] == 0;
    }
  }
  return false;
}

// Draws one image over `screen`; false when it lies outside the screen or
// names a colour its palette does not have.
static bool DrawImage(const GifFileType* gif, const SavedImage& image, int transparent, std::string& screen) {
  const GifImageDesc& desc = image.ImageDesc;
  // An image's own palette takes precedence over the screen's.
  const ColorMapObject* palette = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  if (palette == nullptr || desc.Left < 0 || desc.Top < 0 || desc.Left + desc.Width > gif->SWidth ||
      desc.Top + desc.Height > gif->SHeight) {
    return false;
  }
  for (int y = 0; y < desc.Height; ++y) {
    for (int x = 0; x < desc.Width; ++x) {
      const int entry = image.RasterBits[y * desc.Width + x];
      // Without transparency this is NO_TRANSPARENT_COLOR, -1, which no raster byte equals.
      if (entry == transparent) continue;
      if (entry >= palette->ColorCount) return false;
      const GifColorType& colour = palette->Colors[entry];
      const size_t offset = (static_cast<size_t>(desc.Top + y) * gif->SWidth + desc.Left + x) * 3;
      screen[offset] = static_cast<char>(colour.Red);
      screen[offset + 1] = static_cast<char>(colour.Green);
      screen[offset + 2] = static_cast<char>(colour.Blue);
    }
  }
  return true;
}

DecodedGif DecodeGif(std::string data) {
  DecodedGif decoded;
  int status = 0;
  GifFileType* gif = DGifOpen(&data, ReadFromString, &status);
  if (gif == nullptr) return decoded;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    std::string screen(static_cast<size_t>(gif->SWidth) * gif->SHeight * 3, '\0');
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      // These defaults stand for an image without a graphics control block, since the call below
      // then fails.
      GraphicsControlBlock timing = {};
      timing.TransparentColor = NO_TRANSPARENT_COLOR;
      DGifSavedExtensionToGCB(gif, i, &timing);
      if (i == 0) {
        decoded.firstCoversScreen = image.ImageDesc.Left == 0 && image.ImageDesc.Top == 0 &&
                                    image.ImageDesc.Width == gif->SWidth && image.ImageDesc.Height == gif->SHeight &&
                                    timing.TransparentColor == NO_TRANSPARENT_COLOR;
      }
      decoded.keepsEveryImage = decoded.keepsEveryImage &&
                                (timing.DisposalMode == DISPOSAL_UNSPECIFIED || timing.DisposalMode == DISPOSE_DO_NOT);
      // Stopping here keeps a partly drawn screen out of the frames.
      if (!DrawImage(gif, image, timing.TransparentColor, screen)) break;
      // Stores a copy; the screen itself carries on as the background of the next image.
      decoded.frames.push_back(screen);
      decoded.delays.push_back(timing.DelayTime);
      decoded.loopsForever = decoded.loopsForever || HasLoopForever(image.ExtensionBlocks, image.ExtensionBlockCount);
    }
  }
  DGifCloseFile(gif, &status);
  return decoded;
}

std::string ShownPixels(const std::string& raw, int scale) {
  std::string shown;
  for (int y = 0; y < 240; ++y) {
    // Raw rows are stored bottom-up, 320 * 3 = 960 bytes each: y = 0 takes the last one, from byte
    // 229440.
    const std::string row = raw.substr(static_cast<size_t>(239 - y) * 960, 960);
    std::string wide;
    for (int x = 0; x < 320; ++x) {
      for (int copy = 0; copy < scale; ++copy) wide += row.substr(static_cast<size_t>(x) * 3, 3);
    }
    for (int copy = 0; copy < scale; ++copy) shown += wide;
  }
  return shown;
}
