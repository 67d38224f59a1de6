// Pixel formats are the screen's GLX frame-buffer configurations, numbered
// from 1 in the order the server lists them.
#pragma once

// Our Windows declarations and GL's headers come first, through the one
// header that names them: GL's headers define APIENTRY only where it is not
// defined yet.
#include "platform/gl_api.h"

#include <GL/glx.h>

// The format that comes closest to the descriptor: RGBA, double-buffered as
// asked, a depth buffer of at least the requested bits; 0 when none fits.
int ClosestPixelFormat(const PIXELFORMATDESCRIPTOR& request);

// The configuration and the X visual of a format; null and 0 for a number
// that names no usable format.
GLXFBConfig PixelFormatConfig(int format);
VisualID PixelFormatVisual(int format);

// The visual that a new window is made with, before any pixel format is set:
// that of the leanest double-buffered RGBA format with a depth buffer at the
// screen's colour depth, which is what a window for OpenGL usually asks for.
// The screen's default visual when there is no such format.
VisualID DefaultWindowVisual();
