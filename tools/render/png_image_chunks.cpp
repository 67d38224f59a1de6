// PNG output, every byte of it our own: the chunks, and the image data
// deflated by deflate_stream.cpp.
#include <cstddef>
#include <cstdio>
#include <string>

#include "app/window_placement.h"
#include "raster/framebuffer.h"
#include "tools/render/frame_palette.h"
#include "tools/render/image_files.h"
#include "tools/render/png_deflate.h"

static uint32_t CrcTable[256];

static void FillCrcTable() {
  if (CrcTable[1] != 0) return;
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    CrcTable[n] = c;
  }
}

// The file being written and the CRC of its current chunk, which runs over
// the chunk's type and data.
struct PngWriter {
  std::FILE* file;
  bool ok;
  uint32_t crc;
};

static void PutBytes(PngWriter& png, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) png.crc = CrcTable[(png.crc ^ bytes[i]) & 0xFF] ^ (png.crc >> 8);
  png.ok = png.ok && std::fwrite(bytes, 1, count, png.file) == count;
}

static void PutWord(PngWriter& png, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  PutBytes(png, bytes, sizeof bytes);
}

// The length goes before the CRC starts; the type is the first byte it covers.
static void StartChunk(PngWriter& png, uint32_t length, const char* type) {
  PutWord(png, length);
  png.crc = 0xFFFFFFFFu;
  PutBytes(png, reinterpret_cast<const uint8_t*>(type), 4);
}

static void EndChunk(PngWriter& png) { PutWord(png, png.crc ^ 0xFFFFFFFFu); }

// The image data before and after deflate, at its largest: RGB rows at the
// largest scale, each after its filter byte. Kept from frame to frame, so
// that a frame allocates nothing.
constexpr size_t kLargestRowBytes = 1 + static_cast<size_t>(kFrameRowBytes) * kLargestDisplayScale;
constexpr size_t kLargestImageBytes = kLargestRowBytes * kFrameHeight * kLargestDisplayScale;
static uint8_t ImageData[kLargestImageBytes];
static uint8_t DeflatedData[DeflateCapacity(kLargestImageBytes)];

// The shown rows, each `scale` times, after filter byte 0: no filter, since
// palette rows gain nothing from filters that predict smooth colour.
static size_t ImageRowBytes(bool indexed, int32_t bits, int32_t scale) {
  return indexed ? static_cast<size_t>(PackedRowBytes(kFrameWidth * scale, bits))
                 : static_cast<size_t>(kFrameRowBytes) * static_cast<size_t>(scale);
}

static size_t FillImageData(const FramePalette& palette, bool indexed, int32_t bits, int32_t scale) {
  const size_t rowBytes = ImageRowBytes(indexed, bits, scale);
  uint8_t* out = ImageData;
  for (int32_t y = 0; y < kFrameHeight; ++y) {
    const uint8_t* row = indexed ? PackedIndexRow(palette, y, scale, bits) : ScaledImageRow(y, scale);
    for (int32_t copy = 0; copy < scale; ++copy) {
      *out++ = 0;
      for (size_t i = 0; i < rowBytes; ++i) *out++ = row[i];
    }
  }
  return static_cast<size_t>(out - ImageData);
}

bool WritePngImage(std::FILE* file, int32_t scale, bool smallest, std::string& error) {
  FillCrcTable();
  static FramePalette palette;
  const bool indexed = IndexFrameRect(kWholeFrame, nullptr, false, palette);
  const int32_t bits = indexed ? PngIndexBits(palette.count) : 8;
  const size_t imageBytes = FillImageData(palette, indexed, bits, scale);
  const int32_t rowBytes = static_cast<int32_t>(ImageRowBytes(indexed, bits, scale)) + 1;
  const size_t deflatedBytes =
      DeflateZlibStream(ImageData, imageBytes, PngDeflateEffort(scale, smallest), PngLikelyDistances(rowBytes, scale),
                        DeflatedData, sizeof DeflatedData);
  if (deflatedBytes == 0) {
    error = "the frame's image data could not be compressed";
    return false;
  }

  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PngWriter png = {file, true, 0};
  png.ok = std::fwrite(kSignature, 1, sizeof kSignature, file) == sizeof kSignature;

  StartChunk(png, 13, "IHDR");
  PutWord(png, static_cast<uint32_t>(kFrameWidth * scale));
  PutWord(png, static_cast<uint32_t>(kFrameHeight * scale));
  // Bits per index and palette, or 8 bits and RGB; then PNG's only
  // compression and filter methods, and no interlace.
  const uint8_t format[5] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(indexed ? 3 : 2), 0, 0, 0};
  PutBytes(png, format, sizeof format);
  EndChunk(png);

  if (indexed) {
    StartChunk(png, static_cast<uint32_t>(palette.count * 3), "PLTE");
    for (int32_t i = 0; i < palette.count; ++i) {
      const uint8_t colour[3] = {RedOf(palette.colours[i]), GreenOf(palette.colours[i]), BlueOf(palette.colours[i])};
      PutBytes(png, colour, sizeof colour);
    }
    EndChunk(png);
  }

  StartChunk(png, static_cast<uint32_t>(deflatedBytes), "IDAT");
  PutBytes(png, DeflatedData, deflatedBytes);
  EndChunk(png);

  StartChunk(png, 0, "IEND");
  EndChunk(png);
  return png.ok;
}
