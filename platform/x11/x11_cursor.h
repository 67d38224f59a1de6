// The cursor's display count: while it is negative the pointer is invisible
// over every window of the program, those made later included.
#pragma once

#include <X11/Xlib.h>

// Gives a new X window the pointer the count asks for.
void ApplyCursorVisibility(Window xWindow);

// The pointer that shows nothing, made on first use and kept.
Cursor TheBlankCursor();
