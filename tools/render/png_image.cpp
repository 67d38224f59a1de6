// PNG output through libpng.
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <string>

#include "raster/framebuffer.h"
#include "tools/render/frame_palette.h"
#include "tools/render/image_files.h"
#include "tools/render/png_deflate.h"

// libpng reports an error by calling this and never expects it to return:
// the reason is kept for the caller and control goes back to the setjmp in
// WritePngImage. Warnings are not worth a line of their own.
static void OnPngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

static void OnPngWarning(png_structp, png_const_charp) {}

// libpng and zlib take their memory for one image from this block, which
// starts empty for every image: writing a frame allocates nothing, and the
// deflate state's few hundred kilobytes are not mapped afresh each time.
// An image needs less than half of it at the largest scale.
constexpr size_t kPngArenaBytes = size_t{1} << 20;
alignas(std::max_align_t) static unsigned char PngArena[kPngArenaBytes];
static size_t pngArenaUsed = 0;

// A request that does not fit gets null, which libpng reports as an error.
static png_voidp AllocateFromArena(png_structp, png_alloc_size_t size) {
  constexpr size_t kAlignment = alignof(std::max_align_t);
  if (size > kPngArenaBytes) return nullptr;
  const size_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
  if (rounded > kPngArenaBytes - pngArenaUsed) return nullptr;
  png_voidp block = PngArena + pngArenaUsed;
  pngArenaUsed += rounded;
  return block;
}

// The whole block is given back at once when the next image starts.
static void ReleaseToArena(png_structp, png_voidp) {}

// Nothing with a destructor lives in this function (the error text is the
// caller's), so the longjmp of an error skips no clean-up but libpng's own,
// done after it.
bool WritePngImage(std::FILE* file, int32_t scale, std::string& error) {
  static FramePalette palette;
  const bool indexed = IndexFrameRect(kWholeFrame, nullptr, false, palette);
  const int bits = indexed ? PngIndexBits(palette.count) : 8;
  pngArenaUsed = 0;
  png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning, nullptr,
                                              AllocateFromArena, ReleaseToArena);
  if (png == nullptr) {
    error = "libpng could not start";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    if (info == nullptr) error = "libpng could not start";
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  const DeflateSettings deflate = PngDeflateSettings(scale);
  png_set_compression_level(png, deflate.level);
  png_set_compression_strategy(png, deflate.runLengthOnly ? Z_RLE : Z_DEFAULT_STRATEGY);
  // Palette rows gain nothing from PNG's filters, which predict smooth
  // colour, not indices.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  const png_uint_32 width = static_cast<png_uint_32>(kFrameWidth * scale);
  const png_uint_32 height = static_cast<png_uint_32>(kFrameHeight * scale);
  if (indexed) {
    static png_color colours[kLargestPalette];
    for (int32_t i = 0; i < palette.count; ++i) {
      colours[i] = {RedOf(palette.colours[i]), GreenOf(palette.colours[i]), BlueOf(palette.colours[i])};
    }
    png_set_IHDR(png, info, width, height, bits, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_set_PLTE(png, info, colours, palette.count);
  } else {
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
  }
  png_write_info(png, info);
  for (int32_t y = 0; y < kFrameHeight; ++y) {
    const uint8_t* row = indexed ? PackedIndexRow(palette, y, scale, bits) : ScaledImageRow(y, scale);
    for (int32_t copy = 0; copy < scale; ++copy) png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}
