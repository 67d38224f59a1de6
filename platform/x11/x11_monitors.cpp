#include "platform/x11/x11_monitors.h"

#include <X11/extensions/Xrandr.h>

#include "platform/x11/x11_display.h"

MonitorArea PrimaryMonitor = {0, 0, 0, 0};

// Monitors came with RandR 1.5; an older server, or one without RandR,
// knows only the screen.
static bool HasMonitors() {
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  return XRRQueryExtension(X11.display, &event, &error) && XRRQueryVersion(X11.display, &major, &minor) &&
         (major > 1 || (major == 1 && minor >= 5));
}

void ReadPrimaryMonitor() {
  PrimaryMonitor = {0, 0, DisplayWidth(X11.display, X11.screen), DisplayHeight(X11.display, X11.screen)};
  if (!HasMonitors()) return;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(X11.display, X11.root, True, &count);
  if (monitors == nullptr) return;
  if (count > 0) {
    int chosen = 0;
    for (int i = 0; i < count; ++i) {
      if (monitors[i].primary) {
        chosen = i;
        break;
      }
    }
    const XRRMonitorInfo& monitor = monitors[chosen];
    // A monitor of no pixels would give the program a screen it cannot
    // centre anything on.
    if (monitor.width > 0 && monitor.height > 0) {
      PrimaryMonitor = {monitor.x, monitor.y, monitor.width, monitor.height};
    }
  }
  XRRFreeMonitors(monitors);
}
