// Writers of the current frame, one per output format, each onto an open
// binary stream. They allocate nothing: a scaled row is built in a fixed
// buffer, and scale 1 writes the frame's own rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The FrameBuffer byte for byte: rows bottom-up, R G B.
bool WriteRawImage(std::FILE* file);

// Binary PPM (P6), top row first, every pixel an S x S square.
bool WritePpmImage(std::FILE* file, int32_t scale);

// 8-bit RGB PNG through libpng, top row first, every pixel an S x S square.
// On failure leaves libpng's reason in `error`.
bool WritePngImage(std::FILE* file, int32_t scale, char* error, size_t errorSize);

// False in a build made without libpng, which cannot write png.
bool PngOutputAvailable();

// One line per live vertex in the order the frame transforms them:
// "slot index tx ty tz sx sy", after a comment line naming the frame.
bool WriteVertexList(std::FILE* file, int64_t frame);

// Row y of the shown image (0 at the top), magnified S times across. Points
// into the FrameBuffer itself when S is 1.
const uint8_t* ScaledImageRow(int32_t y, int32_t scale);

struct RenderOptions;

// The frame in the format the options ask for. On failure `error` may hold
// a reason; it is left empty when the stream's own error tells it.
bool WriteImage(std::FILE* file, const RenderOptions& options, int64_t frame, char* error, size_t errorSize);
