// The rendering context of this layer: the WebGL context of the canvas, with
// the parts of OpenGL 1.1's state that WebGL does not keep for us. The GL
// calls act on the current one, and do nothing while none is current.
#pragma once

#include "platform/gl_api.h"

struct GlContextRecord {
  HWND window;  // the window whose canvas it was made for
  float zoomX;
  float zoomY;
  GLenum matrixMode;
  double modelview[16];  // column-major, as GL stores them
  double projection[16];
};

extern GlContextRecord* CurrentGl;

// Sets the state a new context starts with, as OpenGL defines it.
void ResetGlState(GlContextRecord& context);
