// Writers of the current frame, one per output format, each onto an open
// binary stream. Drawing and encoding a frame allocate nothing: rows and
// images are built in fixed buffers, and scale 1 writes the frame's own rows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct RenderOptions;

// An output file is started, given its frames (one, or all of a run for an
// animated format) and finished, by its format's writer (image_formats.h).
bool StartImageFile(std::FILE* file, const RenderOptions& options, std::string& error);
bool WriteFrame(std::FILE* file, const RenderOptions& options, int64_t frame, std::string& error);
bool FinishImageFile(const RenderOptions& options, std::string& error);

// The FrameBuffer byte for byte: rows bottom-up, R G B.
bool WriteRawImage(std::FILE* file);

// Binary PPM (P6), top row first, every pixel an S x S square.
bool WritePpmImage(std::FILE* file, int32_t scale);

// PNG, top row first, every pixel an S x S square: palette indices of the
// fewest bits that hold the frame's colours (8-bit RGB past 256 colours);
// `smallest` spends many times as long on the smallest file.
bool WritePngImage(std::FILE* file, int32_t scale, bool smallest, std::string& error);

// An animated GIF that loops forever: the first frame whole, each later one
// as the rectangle that changed, its unchanged pixels transparent where that
// is smaller; every frame's colours exact, each shown for `delayMs`.
bool StartGifImage(std::FILE* file, int32_t scale, std::string& error);
bool AddGifFrame(int32_t scale, int32_t delayMs, std::string& error);
bool FinishGifImage(std::string& error);

// One line per live vertex in the order the frame transforms them:
// "slot index tx ty tz sx sy", after a comment line naming the frame.
bool WriteVertexList(std::FILE* file, int64_t frame);

// Row y of the shown image (0 at the top), magnified S times across. Points
// into the FrameBuffer itself when S is 1.
const uint8_t* ScaledImageRow(int32_t y, int32_t scale);
