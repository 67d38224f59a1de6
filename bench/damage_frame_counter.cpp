// Counts the frames a window shows, from outside the program: every buffer
// swap puts the finished image into the window, which the X server reports
// through the DAMAGE extension. For programs whose GL calls a preloaded
// library cannot reach, such as Windows programs under Wine, whose GL
// library looks its functions up in the system's GL library itself.
//
//   kytcube-damage-frame-counter WINDOW FRAMES [PID]
//
// Waits for the window's next frame, then times FRAMES more and prints
// "fps N", and with the PID of the program, "minor_faults_per_frame M" too.
// Ends with status 1 when the window shows nothing for 10 seconds.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// A process's minor faults so far, the tenth field of /proc/PID/stat; the
// second, its name, is in parentheses and may hold spaces.
static unsigned long long MinorFaultsOf(long pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) return 0;
  char line[1024] = {};
  const size_t length = std::fread(line, 1, sizeof line - 1, file);
  std::fclose(file);
  line[length] = '\0';
  const char* field = std::strrchr(line, ')');
  unsigned long long faults = 0;
  if (field == nullptr || std::sscanf(field + 1, " %*c %*d %*d %*d %*d %*d %*u %llu", &faults) != 1) return 0;
  return faults;
}

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s WINDOW FRAMES [PID]\n", argv[0]);
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const long frames = std::atol(argv[2]);
  const long pid = argc == 4 ? std::atol(argv[3]) : 0;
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
  const unsigned long long faultsAtFirst = pid > 0 ? MinorFaultsOf(pid) : 0;
  for (long i = 0; i < frames; ++i) {
    if (!WaitForFrame(display, damageEvent)) return 1;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - first).count();
  std::printf("fps %.1f", static_cast<double>(frames) / seconds);
  if (pid > 0) {
    const unsigned long long faults = MinorFaultsOf(pid) - faultsAtFirst;
    std::printf(" minor_faults_per_frame %.2f", static_cast<double>(faults) / static_cast<double>(frames));
  }
  std::printf("\n");
  return 0;
}
