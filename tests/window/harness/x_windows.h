// What the test can see of the program's windows from its own connection to
// the X server: finding them, their place and size, their properties, and
// the server resources their client holds.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/window/harness/deadline.h"

// Position relative to the root window, and size without any border.
struct WindowGeometry {
  int x;
  int y;
  int width;
  int height;
};

// Errors about windows that vanish between two requests (the program
// reopens its window all the time) are expected; this keeps them from
// ending the test process. Called once per connection.
void TolerateVanishingWindows();

// The viewable top-level windows named `title`: children of the root, or of
// the frame a window manager put them in.
std::vector<Window> FindTopLevelWindows(Display* display, const std::string& title);

// The first such window once there is one; None at the deadline.
Window FindWindowByTitle(Display* display, const std::string& title, Deadline deadline);

// Waits until the only viewable window named `title` has exactly this
// geometry; returns it, or None at the deadline.
Window WaitForWindowAt(Display* display, const std::string& title, WindowGeometry wanted, Deadline deadline);

// False when the window no longer exists.
bool ReadWindowGeometry(Display* display, Window window, WindowGeometry& geometry);
// The geometry of what a window manager framed the window in: its ancestor
// that is a child of the root (the window itself where nothing framed it).
bool ReadFrameGeometry(Display* display, Window window, WindowGeometry& geometry);

std::string WindowName(Display* display, Window window);          // WM_NAME
std::string WindowClassName(Display* display, Window window);     // the class half of WM_CLASS
std::string WindowInstanceName(Display* display, Window window);  // its instance half, res_name

// The items of a window's property of 32-bit numbers (CARDINAL), such as
// _NET_WM_PID; empty when it has none.
std::vector<unsigned long> WindowNumbers(Display* display, Window window, const char* property);

// The window asks the window manager for no decorations at all through
// _MOTIF_WM_HINTS.
bool AsksForNoDecorations(Display* display, Window window);

// Resources the X server holds for the client that created `window`.
struct ClientResources {
  bool known;  // false when the client or the X-Resource extension was not found
  long total;
  long windows;
  long pixmaps;
};
ClientResources CountClientResources(Display* display, Window window);

// Has the window manager move a window it manages to (x, y), as a pager
// does, through the _NET_MOVERESIZE_WINDOW request: the manager moves its
// frame, and the window's own client learns of it only from the manager.
void AskWindowManagerToMove(Display* display, Window window, int x, int y);

// A window of the test's own client that asks for pointer motion over it, as
// the windows of many programs do: the server then gives the motion there to
// that window alone, not to the root. Mapped at once, where no window manager
// runs. Destroyed with the test's connection.
Window OpenMotionWatchingWindow(Display* display, const WindowGeometry& geometry);

std::string Describe(const WindowGeometry& geometry);
