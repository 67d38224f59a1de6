/*
 * Starts from an all-zero descriptor, so each field not assigned here asks for nothing; only the
 * colour depth is left to the caller.
 */
#include "platform/pixel_format_request.h"

constexpr BYTE kDepthBits = 16;

PIXELFORMATDESCRIPTOR ProgramPixelFormatRequest(uint8_t colourBits) {
  PIXELFORMATDESCRIPTOR request = {};
  request.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = colourBits;
  request.cDepthBits = kDepthBits;
  request.iLayerType = PFD_MAIN_PLANE;
  return request;
}
