#include "platform/x11/x11_display.h"

#include <X11/XKBlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/x11/x11_connect.h"
#include "platform/x11/x11_monitors.h"

X11Connection X11 = {nullptr, 0, 0, 0, 0, 0, 0, 0, 0};

static bool AnyErrorSeen = false;
static unsigned long LastErrorSerial = 0;

// A request can fail for reasons outside the program, such as a window that
// a window manager destroyed a moment earlier; that must not end the run.
static int RecordError(Display*, XErrorEvent* error) {
  AnyErrorSeen = true;
  LastErrorSerial = error->serial;
  return 0;
}

// Xlib cannot go on without its connection. Every window is gone with it, so
// no key could reach the program any more: end at once with a clear message,
// without the exit handlers of libraries that would talk to the dead server.
static int EndOnLostConnection(Display*) {
  const char* name = std::getenv("DISPLAY");
  std::fprintf(stderr, "kytcube: lost the connection to the X display \"%s\"\n", name != nullptr ? name : "");
  _exit(1);
}

bool OpenX11Display(std::string& failure) {
  XSetErrorHandler(RecordError);
  XSetIOErrorHandler(EndOnLostConnection);
  Display* display = ConnectToX11Display(failure);
  if (display == nullptr) return false;
  X11.display = display;
  X11.screen = DefaultScreen(display);
  X11.root = RootWindow(display, X11.screen);
  X11.wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  X11.wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  X11.motifWmHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  X11.netActiveWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  X11.netWmPid = XInternAtom(display, "_NET_WM_PID", False);
  X11.netWmIcon = XInternAtom(display, "_NET_WM_ICON", False);
  // A held key then repeats its presses alone, as on Windows, instead of
  // releasing and pressing again.
  XkbSetDetectableAutoRepeat(display, True, nullptr);
  ReadPrimaryMonitor();
  return true;
}

// XCloseDisplay would unload the GL driver that GLX loaded for the display,
// and with it the roots of the driver's own allocations, which the leak
// checker would then count as lost. The server frees the program's windows
// and contexts when the connection ends with the process; until then all of
// Xlib's and the driver's memory stays reachable from the display.
void FinishX11Display() {
  if (X11.display != nullptr) XSync(X11.display, False);
}

unsigned long X11RequestMark() { return NextRequest(X11.display); }

bool X11SucceededSince(unsigned long mark) {
  XSync(X11.display, False);
  return !(AnyErrorSeen && LastErrorSerial >= mark);
}
