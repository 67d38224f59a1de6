// Counts the frames a window shows, from outside the program: every buffer
// swap puts the finished image into the window, which the X server reports
// through the DAMAGE extension. For programs whose GL calls a preloaded
// library cannot reach, such as Windows programs under Wine, whose GL
// library looks its functions up in the system's GL library itself.
//
//   kytcube-damage-frame-counter WINDOW FRAMES
//
// Waits for the window's next frame, then times FRAMES more and prints
// "fps N". Ends with status 1 when the window shows nothing for 10 seconds.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

constexpr int kQuietMilliseconds = 10000;

using Clock = std::chrono::steady_clock;

// One image put into a window can come as several rectangles; the last of
// them says that no more follow.
static bool WaitForFrame(Display* display, int damageEvent) {
  const Clock::time_point start = Clock::now();
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == damageEvent + XDamageNotify && !reinterpret_cast<XDamageNotifyEvent&>(event).more) {
        return true;
      }
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (waited > kQuietMilliseconds) return false;
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 100);
  }
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WINDOW FRAMES\n", argv[0]);
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const long frames = std::atol(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  int damageEvent = 0;
  int damageError = 0;
  if (display == nullptr || window == 0 || frames < 1 || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "%s: needs a display with the DAMAGE extension, a window and a frame count\n", argv[0]);
    return 2;
  }
  // The damage of a window covers the windows inside it, such as the one
  // Wine draws GL into: watched too, each frame would be counted twice.
  XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);
  if (!WaitForFrame(display, damageEvent)) return 1;
  const Clock::time_point first = Clock::now();
  for (long i = 0; i < frames; ++i) {
    if (!WaitForFrame(display, damageEvent)) return 1;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - first).count();
  std::printf("fps %.1f\n", static_cast<double>(frames) / seconds);
  return 0;
}
