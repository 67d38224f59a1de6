// PNG output for builds that have no libpng for their target (the Windows
// and web builds): a valid PNG whose image data is deflate's stored blocks,
// uncompressed. The file is larger than libpng's, its pixels the same.
#include <cstddef>
#include <cstdio>
#include <string>

#include "raster/framebuffer.h"
#include "tools/render/image_files.h"

// A stored block holds at most this many bytes.
constexpr uint32_t kStoredBlockBytes = 65535;

static uint32_t CrcTable[256];

static void FillCrcTable() {
  if (CrcTable[1] != 0) return;
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    CrcTable[n] = c;
  }
}

// The one chunk being written: its CRC runs over its type and data, and the
// image data's Adler-32 over the uncompressed bytes.
struct PngWriter {
  std::FILE* file;
  bool ok;
  uint32_t crc;
  uint32_t adlerA;
  uint32_t adlerB;
  uint32_t blockLeft;  // bytes still to come in the current stored block
  uint32_t dataLeft;   // uncompressed bytes still to come in the image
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

// Image bytes, cut into stored blocks; each block's header says how long it
// is and whether it is the last.
static void PutImageBytes(PngWriter& png, const uint8_t* bytes, uint32_t count) {
  while (count > 0) {
    if (png.blockLeft == 0) {
      png.blockLeft = png.dataLeft < kStoredBlockBytes ? png.dataLeft : kStoredBlockBytes;
      const uint8_t last = png.dataLeft == png.blockLeft ? 1 : 0;
      const uint16_t length = static_cast<uint16_t>(png.blockLeft);
      const uint8_t header[5] = {last, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                 static_cast<uint8_t>(~length), static_cast<uint8_t>(~length >> 8)};
      PutBytes(png, header, sizeof header);
    }
    const uint32_t part = count < png.blockLeft ? count : png.blockLeft;
    PutBytes(png, bytes, part);
    for (uint32_t i = 0; i < part; ++i) {
      png.adlerA = (png.adlerA + bytes[i]) % 65521;
      png.adlerB = (png.adlerB + png.adlerA) % 65521;
    }
    bytes += part;
    count -= part;
    png.blockLeft -= part;
    png.dataLeft -= part;
  }
}

bool WritePngImage(std::FILE* file, int32_t scale, std::string&) {
  FillCrcTable();
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const uint32_t width = static_cast<uint32_t>(kFrameWidth * scale);
  const uint32_t height = static_cast<uint32_t>(kFrameHeight * scale);
  const uint32_t rowBytes = width * 3;
  // Every row starts with its filter byte, 0: no filter.
  const uint32_t imageBytes = height * (1 + rowBytes);
  const uint32_t blocks = (imageBytes + kStoredBlockBytes - 1) / kStoredBlockBytes;

  PngWriter png = {file, true, 0, 1, 0, 0, imageBytes};
  png.ok = std::fwrite(kSignature, 1, sizeof kSignature, file) == sizeof kSignature;

  StartChunk(png, 13, "IHDR");
  PutWord(png, width);
  PutWord(png, height);
  const uint8_t format[5] = {8, 2, 0, 0, 0};  // 8-bit RGB, deflate, no interlace
  PutBytes(png, format, sizeof format);
  EndChunk(png);

  // The zlib stream: its two-byte header, the blocks, the Adler-32.
  StartChunk(png, 2 + blocks * 5 + imageBytes + 4, "IDAT");
  const uint8_t zlibHeader[2] = {0x78, 0x01};
  PutBytes(png, zlibHeader, sizeof zlibHeader);
  const uint8_t noFilter = 0;
  for (int32_t y = 0; y < kFrameHeight; ++y) {
    const uint8_t* row = ScaledImageRow(y, scale);
    for (int32_t copy = 0; copy < scale; ++copy) {
      PutImageBytes(png, &noFilter, 1);
      PutImageBytes(png, row, rowBytes);
    }
  }
  PutWord(png, (png.adlerB << 16) | png.adlerA);
  EndChunk(png);

  StartChunk(png, 0, "IEND");
  EndChunk(png);
  return png.ok;
}
