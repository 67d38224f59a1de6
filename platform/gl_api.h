// OpenGL 1.1 and GLU, after the Windows declarations that their headers
// expect on Windows.
#pragma once

#include "platform/windows_api.h"

#include "platform/system_gl.h"
