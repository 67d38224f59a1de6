/*
 * Turns the current frame into bytes on an open stream, and passes a caller's start, frame and
 * finish calls on to the writer in the chosen format's table row. ScaledImageRow flips the
 * bottom-up FrameBuffer and magnifies across, while its caller repeats the row to magnify down.
 * The one state kept here is that single row buffer, so a row must be used before the next is
 * asked for.
 */
#include "tools/render/image_files.h"

#include "app/frame_state.h"
#include "app/scene.h"
#include "app/window_placement.h"
#include "raster/framebuffer.h"
#include "tools/render/image_formats.h"
#include "tools/render/render_options.h"

// One row at the largest scale, reused for every row of every frame.
static uint8_t ScaledRow[kFrameRowBytes * kLargestDisplayScale];

// `scale` must lie between 1 and kLargestDisplayScale, the most that ScaledRow has room for.
const uint8_t* ScaledImageRow(int32_t y, int32_t scale) {
  // The shown image's top row is stored last.
  const uint8_t* row = FrameBuffer + (kFrameHeight - 1 - y) * kFrameRowBytes;
  if (scale == 1) return row;
  uint8_t* out = ScaledRow;
  for (int32_t x = 0; x < kFrameWidth; ++x) {
    const uint8_t* pixel = row + x * kBytesPerPixel;
    // At scale 3, pixel x fills output pixels 3x to 3x + 2.
    for (int32_t copy = 0; copy < scale; ++copy) {
      out[0] = pixel[0];
      out[1] = pixel[1];
      out[2] = pixel[2];
      out += kBytesPerPixel;
    }
  }
  return ScaledRow;
}

bool WriteRawImage(std::FILE* file) {
  return std::fwrite(FrameBuffer, 1, kFrameBytes, file) == static_cast<size_t>(kFrameBytes);
}

bool WritePpmImage(std::FILE* file, int32_t scale) {
  const size_t rowBytes = static_cast<size_t>(kFrameRowBytes) * static_cast<size_t>(scale);
  if (std::fprintf(file, "P6\n%d %d\n255\n", kFrameWidth * scale, kFrameHeight * scale) < 0) return false;
  for (int32_t y = 0; y < kFrameHeight; ++y) {
    const uint8_t* row = ScaledImageRow(y, scale);
    // The row is built once and written `scale` times.
    for (int32_t copy = 0; copy < scale; ++copy) {
      if (std::fwrite(row, 1, rowBytes, file) != rowBytes) return false;
    }
  }
  return true;
}

// %.9g gives back every single-precision value exactly when read again.
static bool WriteVertexLine(std::FILE* file, int32_t slot, int32_t index) {
  const Vertex& vertex = SlotVertex(slot, index);
  return std::fprintf(file, "%d %d %.9g %.9g %.9g %d %d\n", slot, index, static_cast<double>(vertex.tx),
                      static_cast<double>(vertex.ty), static_cast<double>(vertex.tz), vertex.sx, vertex.sy) > 0;
}

bool WriteVertexList(std::FILE* file, int64_t frame) {
  if (std::fprintf(file, "# frame %lld, mouse %d,%d, angles %.9g %.9g %.9g: slot index tx ty tz sx sy\n",
                   static_cast<long long>(frame), mouseX, mouseY, static_cast<double>(ViewAngles.yawAngle),
                   static_cast<double>(ViewAngles.pitchAngle), static_cast<double>(ViewAngles.spinAngle)) < 0) {
    return false;
  }
  bool written = true;
  // The callback returns nothing that could stop the walk, so after a failed line the && skips the
  // remaining writes.
  ForEachLiveVertex([&](int32_t slot, int32_t index) { written = written && WriteVertexLine(file, slot, index); });
  return written;
}

bool StartImageFile(std::FILE* file, const RenderOptions& options, std::string& error) {
  const ImageWriter& writer = FactsOf(options.format).writer;
  return writer.start == nullptr || writer.start(file, options, error);
}

// Unlike start and finish, this pointer is called without a null test, so every row of the table
// must set it.
bool WriteFrame(std::FILE* file, const RenderOptions& options, int64_t frame, std::string& error) {
  return FactsOf(options.format).writer.frame(file, options, frame, error);
}

// No stream is passed, so a format that writes at its end must keep the one given to its start.
bool FinishImageFile(const RenderOptions& options, std::string& error) {
  const ImageWriter& writer = FactsOf(options.format).writer;
  return writer.finish == nullptr || writer.finish(error);
}
