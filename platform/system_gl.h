// Where the system keeps the OpenGL 1.1 and GLU headers: the one place that
// names them, so that a provider for a system that keeps them elsewhere
// changes this file alone. Included through gl_api.h, after the Windows
// declarations that the headers expect on Windows.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
