// The Windows operations the program calls. A Windows build takes them from
// the system's own headers; every other build takes our declarations of the
// same subset, and the library it links provides them.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/win32_subset.h"
#endif
