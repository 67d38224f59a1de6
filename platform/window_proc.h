#pragma once

#include "platform/windows_api.h"

// The procedure of the window class "OpenGL". It runs from the frame loop's
// dispatch and from inside the window operations themselves (creation,
// showing, moving, destruction).
LRESULT CALLBACK RenderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
