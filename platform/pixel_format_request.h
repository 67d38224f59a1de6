// The pixel format the program asks for when it opens its window. Apart from
// the window's opening so that the frame-rate floors ask for the same one.
#pragma once

#include <cstdint>

#include "platform/windows_api.h"

// RGBA, double-buffered, drawable to a window by OpenGL, with a 16-bit depth
// buffer and no alpha, accumulation, stencil or auxiliary buffers.
PIXELFORMATDESCRIPTOR ProgramPixelFormatRequest(uint8_t colourBits);
