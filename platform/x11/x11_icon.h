// The program's icon, drawn by the build from a frame of the demo as the
// package's icons are, at the sizes a taskbar and a window switcher show:
// for each size its width, its height, then its pixels row by row from the
// top, each 0xAARRGGBB. That is _NET_WM_ICON's layout.
#pragma once

#include <cstddef>
#include <cstdint>

extern const uint32_t kProgramIcon[];
extern const size_t kProgramIconLength;
