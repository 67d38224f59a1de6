// The page's key, button and pointer events, kept as the state that the
// program polls.
#pragma once

// Starts listening on the page; before the program starts.
extern "C" void ListenToPageInput();

// Once a frame, as the program yields to the page: presses that have ended
// since stop counting as down.
extern "C" void ForgetPagePresses();
