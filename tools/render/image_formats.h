// The output formats, a row each: everything the options, the usage text
// and the writing of files know about a format. A new format is a new row
// and its writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct RenderOptions;

enum class ImageFormat { kPng, kPpm, kRaw, kVertices, kGif };

// A file is started, given its frames and finished. On failure `error` may
// hold a reason; it is left empty when the stream's own error tells it.
// Finishing is needed after a failure too, to leave the writer ready for
// the next file.
struct ImageWriter {
  bool (*start)(std::FILE* file, const RenderOptions& options, std::string& error);  // null: nothing before
  bool (*frame)(std::FILE* file, const RenderOptions& options, int64_t frame, std::string& error);
  bool (*finish)(std::string& error);  // null: nothing after
};

struct ImageFormatFacts {
  ImageFormat format;
  const char* name;   // as --format takes it
  bool animated;      // every frame of a run goes into one file
  bool takesScale;    // --scale applies
  bool takesDelay;    // --delay applies
  bool takesCompress;  // --compress applies
  const char* usage;  // what --help says of it, lines apart by '\n'
  ImageWriter writer;
};

// The first row is the default format.
extern const ImageFormatFacts kImageFormats[];
extern const size_t kImageFormatCount;

const ImageFormatFacts& FactsOf(ImageFormat format);
