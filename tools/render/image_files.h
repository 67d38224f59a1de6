// Writers of the current frame, one per output format, each onto an open
// binary stream. Drawing and encoding a frame allocate nothing, except
// inside giflib: a scaled row is built in a fixed buffer, scale 1 writes the
// frame's own rows, and libpng works in a fixed block.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct RenderOptions;

// An output file is started, given its frames (one, or all of a run for
// gif) and finished. On failure `error` may hold a reason; it is left empty
// when the stream's own error tells it. Finishing is needed after a failure
// too, to release the encoder.
bool StartImageFile(std::FILE* file, const RenderOptions& options, std::string& error);
bool WriteFrame(std::FILE* file, const RenderOptions& options, int64_t frame, std::string& error);
bool FinishImageFile(const RenderOptions& options, std::string& error);

// The FrameBuffer byte for byte: rows bottom-up, R G B.
bool WriteRawImage(std::FILE* file);

// Binary PPM (P6), top row first, every pixel an S x S square.
bool WritePpmImage(std::FILE* file, int32_t scale);

// 8-bit RGB PNG, top row first, every pixel an S x S square: through
// libpng, or uncompressed where the build has no libpng.
bool WritePngImage(std::FILE* file, int32_t scale, std::string& error);

// An animated GIF through giflib that loops forever: each frame is one
// image with its own exact palette, shown for `delayMs`.
bool StartGifImage(std::FILE* file, int32_t scale, std::string& error);
bool AddGifFrame(int32_t scale, int32_t delayMs, std::string& error);
bool FinishGifImage(std::string& error);
bool GifOutputAvailable();  // false in a build made without giflib

// One line per live vertex in the order the frame transforms them:
// "slot index tx ty tz sx sy", after a comment line naming the frame.
bool WriteVertexList(std::FILE* file, int64_t frame);

// Row y of the shown image (0 at the top), magnified S times across. Points
// into the FrameBuffer itself when S is 1.
const uint8_t* ScaledImageRow(int32_t y, int32_t scale);
