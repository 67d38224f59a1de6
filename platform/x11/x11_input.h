// The key, button and pointer state that GetAsyncKeyState and GetCursorPos
// read, kept by the layer from the server's events.
#pragma once

#include <X11/Xlib.h>

// Takes what an event tells about keys, buttons or the pointer; true when
// the event was only that, and is done with.
bool TakeInInputEvent(XEvent& event);

// Brings the state up to date once the events so far are taken in: asks the
// server for the pointer only when it may have moved or a button changed.
void RefreshInputState();
