/*
 * Fits each format's writer to the common signature of ImageWriter and lists them in the table
 * that FactsOf searches. Each adapter hands on just the options its writer takes. Only GIF has a
 * start and a finish, since its frames share one file.
 */
#include "tools/render/image_formats.h"

#include "tools/render/image_files.h"
#include "tools/render/render_options.h"

static bool WritePng(std::FILE* file, const RenderOptions& options, int64_t, std::string& error) {
  return WritePngImage(file, options.scale, options.compressSmallest, error);
}
static bool WritePpm(std::FILE* file, const RenderOptions& options, int64_t, std::string&) {
  return WritePpmImage(file, options.scale);
}
static bool WriteRaw(std::FILE* file, const RenderOptions&, int64_t, std::string&) { return WriteRawImage(file); }
static bool WriteVertices(std::FILE* file, const RenderOptions&, int64_t frame, std::string&) {
  return WriteVertexList(file, frame);
}
static bool StartGif(std::FILE* file, const RenderOptions& options, std::string& error) {
  return StartGifImage(file, options.scale, error);
}
// The stream is ignored here: the GIF writer got it in StartGif, which must therefore run first.
static bool AddGif(std::FILE*, const RenderOptions& options, int64_t, std::string& error) {
  return AddGifFrame(options.scale, options.gifDelayMs, error);
}

// The four flags go by position: animated, scale, delay, compress. GIF's true, true, true, false
// takes all but --compress, and two flags swapped would still compile.
const ImageFormatFacts kImageFormats[] = {
    {ImageFormat::kPng, "png", false, true, false, true,
     "a palette image at the fewest bits per pixel\nthat hold the frame's colours, top row first",
     {nullptr, WritePng, nullptr}},
    {ImageFormat::kPpm, "ppm", false, true, false, false, "8-bit RGB, top row first", {nullptr, WritePpm, nullptr}},
    {ImageFormat::kRaw, "raw", false, false, false, false, "the 230400 bytes of the frame as stored, rows bottom-up",
     {nullptr, WriteRaw, nullptr}},
    {ImageFormat::kVertices, "vertices", false, false, false, false, "one text line per vertex, 'slot index tx ty tz sx sy'",
     {nullptr, WriteVertices, nullptr}},
    {ImageFormat::kGif, "gif", true, true, true, false,
     "all K frames in one animated GIF that loops forever,\neach frame after the first only the rectangle that changed",
     {StartGif, AddGif, FinishGifImage}},
};
const size_t kImageFormatCount = sizeof kImageFormats / sizeof kImageFormats[0];

// Found by value, so rows need not follow the enum's order; a format without a row gets the first
// one, PNG.
const ImageFormatFacts& FactsOf(ImageFormat format) {
  for (size_t i = 0; i < kImageFormatCount; ++i) {
    if (kImageFormats[i].format == format) return kImageFormats[i];
  }
  return kImageFormats[0];
}
