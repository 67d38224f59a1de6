// The one connection to the X server that every Windows operation of this
// layer works through, with the atoms they share. Opened by main before the
// program starts and closed after it returns.
#pragma once

#include <X11/Xlib.h>

#include <string>

struct X11Connection {
  Display* display;  // null when no X server could be reached
  int screen;
  Window root;
  // Window-manager protocol: the close request, the request for no
  // decorations and the request to activate a window; and what a desktop
  // ties a window to its program and its icon by.
  Atom wmProtocols;
  Atom wmDeleteWindow;
  Atom motifWmHints;
  Atom netActiveWindow;
  Atom netWmPid;
  Atom netWmIcon;
};
extern X11Connection X11;

// Opens the display named by DISPLAY; false, with the line for the user in
// `failure`, when there is none, nothing answers or the server refuses.
// Installs the error handlers first, and reads the monitors once connected.
bool OpenX11Display(std::string& failure);
// Sends what is still buffered and waits until the server has done it. The
// connection itself closes with the process.
void FinishX11Display();

// Errors never end the program: the handler only records the serial number
// of the last refused request. An operation that must know whether the
// server accepted its requests takes a mark before sending them, and
// afterwards waits for the server and asks whether any since the mark failed.
unsigned long X11RequestMark();
bool X11SucceededSince(unsigned long mark);
