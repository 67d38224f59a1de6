// Counts the frames a window shows, from outside the program: every buffer
// swap puts the finished image into the window, which the X server reports
// through the DAMAGE extension. For programs whose GL calls a preloaded
// library cannot reach, such as Windows programs under Wine, whose GL
// library looks its functions up in the system's GL library itself.
//
//   kytcube-damage-frame-counter WINDOW FRAMES [PID]
//   kytcube-damage-frame-counter first NAME PROGRAM [ARGUMENT...]
//
// Waits for the window's next frame, then times FRAMES more and prints
// "fps N", and with the PID of the program, "minor_faults_per_frame M" too.
// Ends with status 1 when the window shows nothing for 10 seconds.
//
// With "first", it starts PROGRAM itself and prints "first_frame_ms T", the
// time from just before the exec to the first frame that a top-level window
// named NAME shows (the first damage after which it is not all black), then
// ends PROGRAM (a Wine program's own process is left
// to the caller's wineserver -k).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// A window may be gone by the time it is asked about: nothing to stop for.
static int IgnoreError(Display*, XErrorEvent*) { return 0; }

static bool IsNamed(Display* display, Window window, const char* name) {
  char* windowName = nullptr;
  if (XFetchName(display, window, &windowName) == 0 || windowName == nullptr) return false;
  const bool same = std::strcmp(windowName, name) == 0;
  XFree(windowName);
  return same;
}

// A window can be damaged before its first frame, as when the GL driver
// first binds it: the frame is the first image that shows anything but
// black, which every frame of these programs does.
static bool ShowsAnything(Display* display, Window window) {
  XWindowAttributes attributes = {};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool shows = false;
  for (int y = 0; y < image->height && !shows; ++y) {
    for (int x = 0; x < image->width && !shows; ++x) shows = XGetPixel(image, x, y) != 0;
  }
  XDestroyImage(image);
  return shows;
}

// Every top-level window is watched from its creation, before anything can
// have been drawn into it; its name is asked for only when it shows a frame,
// by which time the program has long set it.
static int TimeFirstFrame(const char* name, char** program) {
  Display* display = XOpenDisplay(nullptr);
  int damageEvent = 0;
  int damageError = 0;
  if (display == nullptr || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "first frame: needs a display with the DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(IgnoreError);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const Clock::time_point launched = Clock::now();
  // For the frame probe, when it is preloaded: the same moment on the
  // system's monotonic clock, which steady_clock reads.
  const std::string launchedAt = std::to_string(
      std::chrono::duration_cast<std::chrono::nanoseconds>(launched.time_since_epoch()).count());
  setenv("KYTCUBE_PROBE_LAUNCHED_AT", launchedAt.c_str(), 1);
  const pid_t child = fork();
  if (child == 0) {
    // The program's own output stays out of the one line printed here.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    execvp(program[0], program);
    std::perror(program[0]);
    _exit(127);
  }
  if (child < 0) return 1;
  int status = 1;
  for (const Clock::time_point start = Clock::now();;) {
    if (XPending(display) == 0) {
      if (Clock::now() - start > std::chrono::milliseconds(6 * kQuietMilliseconds)) break;
      pollfd connection = {ConnectionNumber(display), POLLIN, 0};
      poll(&connection, 1, 100);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify) {
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
    } else if (event.type == damageEvent + XDamageNotify) {
      const XDamageNotifyEvent& damage = reinterpret_cast<XDamageNotifyEvent&>(event);
      if (damage.more) continue;
      // Taken before the image is read back, which takes a few milliseconds.
      const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
      if (!IsNamed(display, damage.drawable, name) || !ShowsAnything(display, damage.drawable)) continue;
      std::printf("first_frame_ms %.1f\n", milliseconds);
      status = 0;
      break;
    }
  }
  // A frame probe preloaded into the program notes its first swap once the
  // swap has returned, which may be after the server has shown the frame.
  usleep(300000);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  return status;
}

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "first") == 0) return TimeFirstFrame(argv[2], argv + 3);
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s WINDOW FRAMES [PID] | first NAME PROGRAM [ARGUMENT...]\n", argv[0]);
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
