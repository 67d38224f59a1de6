// Reaching the X display that DISPLAY names, or saying in one line why not.
#pragma once

#include <X11/Xlib.h>

#include <string>

// Gives up once the server has kept the program waiting for this long: one
// that accepts and never answers would otherwise hold it before its first
// frame for ever.
constexpr unsigned kConnectSeconds = 10;

// The connection, or null with `failure` set to the line for the user,
// without its newline. When the wait runs out, the line is written and the
// process ends with status 1 from within the wait, as no caller could ever
// get control back from it.
Display* ConnectToX11Display(std::string& failure);
