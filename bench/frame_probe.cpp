// A library preloaded into a GLX program (LD_PRELOAD) that measures it from
// outside, without changing it: frames are counted at glXSwapBuffers, X
// round trips where the client waits for the server's reply, and heap
// allocations at malloc. Each is split between the GL driver (inside the GL
// calls a frame makes) and everything else, and the program's own part again
// between its pointer queries (XQueryPointer) and the rest. The pointer's age
// in a frame is taken at the frame's first GL call, glClear, which a program
// that reads the pointer first makes right after the read. Minor page faults
// are counted for the whole process: memory the driver takes afresh in a
// frame is paid for in faults, and whether it must take it afresh depends on
// the state of the heap more than on the program.
//
// For first-frame.sh, with KYTCUBE_PROBE_FIRST_SWAP_OUT set, it writes the
// milliseconds from KYTCUBE_PROBE_LAUNCHED_AT (the launcher's monotonic
// clock, in nanoseconds, just before the exec) to the end of the first
// buffer swap, and lets the program run on.
//
// The benchmark sends SIGUSR1 once the program has warmed up; from the next
// swap on, the probe counts KYTCUBE_PROBE_FRAMES frames (N), notes the
// counters at N and 2N, writes one line to KYTCUBE_PROBE_OUT and ends the
// process. Contexts made are counted too: a program that reopens its window
// in every frame makes one per frame.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <X11/Xlib.h>

#include <GL/glx.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

struct ProbeCounters {
  uint64_t frames;
  uint64_t contexts;
  uint64_t roundTripsOutsideGl;
  uint64_t roundTripsInGl;
  uint64_t allocationsOutsideGl;
  uint64_t allocationsInGl;
  uint64_t pointerQueries;
  uint64_t roundTripsInPointerQueries;
  uint64_t allocationsInPointerQueries;
  uint64_t minorFaults;
  double seconds;
};

static volatile sig_atomic_t StartRequested = 0;
static bool Started = false;
static long FramesToMeasure = 0;
static const char* OutputPath = nullptr;
static ProbeCounters Now = {};
static ProbeCounters AtStart = {};
static ProbeCounters AtN = {};
// How deep the thread is in the GL calls that the program makes; what
// happens there is the driver's doing.
static __thread int GlDepth __attribute__((tls_model("initial-exec"))) = 0;
static __thread int PointerQueryDepth __attribute__((tls_model("initial-exec"))) = 0;
// When the last pointer query began (0: none yet), and over the measured
// frames the oldest pointer a frame started with and the shortest and the
// longest time from one query to the next, in seconds (-1: not seen).
static double LastPointerQuery = 0;
static double OldestPointer = -1;
static double ShortestQueryGap = -1;
static double LongestQueryGap = -1;

static double MonotonicSeconds() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

static uint64_t MinorFaults() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<uint64_t>(usage.ru_minflt);
}

static void RequestStart(int) { StartRequested = 1; }

static const char* FirstSwapPath = nullptr;
static double LaunchedAt = 0;

static void WriteFirstSwap() {
  char line[64];
  const int length =
      std::snprintf(line, sizeof line, "first_swap_ms %.1f\n", (MonotonicSeconds() - LaunchedAt) * 1000);
  const int file = open(FirstSwapPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file >= 0 && length > 0) {
    if (write(file, line, static_cast<size_t>(length)) < 0) _exit(2);
    close(file);
  }
}

__attribute__((constructor)) static void StartProbe() {
  FirstSwapPath = std::getenv("KYTCUBE_PROBE_FIRST_SWAP_OUT");
  const char* launched = std::getenv("KYTCUBE_PROBE_LAUNCHED_AT");
  if (launched != nullptr) LaunchedAt = static_cast<double>(std::atoll(launched)) * 1e-9;
  OutputPath = std::getenv("KYTCUBE_PROBE_OUT");
  const char* frames = std::getenv("KYTCUBE_PROBE_FRAMES");
  FramesToMeasure = frames != nullptr ? std::atol(frames) : 0;
  if (OutputPath == nullptr || FramesToMeasure <= 0) return;
  struct sigaction action = {};
  action.sa_handler = RequestStart;
  sigaction(SIGUSR1, &action, nullptr);
}

static void CountAllocation() {
  if (GlDepth > 0) {
    ++Now.allocationsInGl;
  } else {
    ++Now.allocationsOutsideGl;
    if (PointerQueryDepth > 0) ++Now.allocationsInPointerQueries;
  }
}

// Xlib may wait for the same reply more than once; one request answered is
// one round trip.
static uint64_t LastRequestWaitedFor = 0;

static void CountRoundTrip(uint64_t request) {
  if (request != 0 && request == LastRequestWaitedFor) return;
  LastRequestWaitedFor = request;
  if (GlDepth > 0) {
    ++Now.roundTripsInGl;
  } else {
    ++Now.roundTripsOutsideGl;
    if (PointerQueryDepth > 0) ++Now.roundTripsInPointerQueries;
  }
}

extern "C" void* malloc(size_t size) {
  CountAllocation();
  return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
  CountAllocation();
  return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size) {
  CountAllocation();
  return __libc_realloc(block, size);
}

extern "C" int posix_memalign(void** block, size_t alignment, size_t size) {
  CountAllocation();
  *block = __libc_memalign(alignment, size);
  return *block != nullptr ? 0 : ENOMEM;
}

extern "C" void* aligned_alloc(size_t alignment, size_t size) {
  CountAllocation();
  return __libc_memalign(alignment, size);
}

// The real function of the next library in the search order, looked up once.
template <typename Function>
static Function Next(Function& cached, const char* name) {
  if (cached == nullptr) cached = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
  return cached;
}

// Every request that waits for the server goes through one of these: Xlib's
// replies and XSync as well as the driver's own xcb requests.
extern "C" void* xcb_wait_for_reply(xcb_connection_t* connection, unsigned int request, xcb_generic_error_t** error) {
  using Function = void* (*)(xcb_connection_t*, unsigned int, xcb_generic_error_t**);
  static Function real = nullptr;
  CountRoundTrip(request);
  return Next(real, "xcb_wait_for_reply")(connection, request, error);
}

extern "C" void* xcb_wait_for_reply64(xcb_connection_t* connection, uint64_t request, xcb_generic_error_t** error) {
  using Function = void* (*)(xcb_connection_t*, uint64_t, xcb_generic_error_t**);
  static Function real = nullptr;
  CountRoundTrip(request);
  return Next(real, "xcb_wait_for_reply64")(connection, request, error);
}

extern "C" xcb_generic_error_t* xcb_request_check(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
  using Function = xcb_generic_error_t* (*)(xcb_connection_t*, xcb_void_cookie_t);
  static Function real = nullptr;
  CountRoundTrip(cookie.sequence);
  return Next(real, "xcb_request_check")(connection, cookie);
}

static void WriteResultsAndEnd() {
  const double seconds = Now.seconds - AtStart.seconds;
  const double frames = static_cast<double>(Now.frames - AtStart.frames);
  const double n = static_cast<double>(FramesToMeasure);
  const uint64_t pointerTrips = Now.roundTripsInPointerQueries - AtStart.roundTripsInPointerQueries;
  const uint64_t pointerAllocations = Now.allocationsInPointerQueries - AtStart.allocationsInPointerQueries;
  char line[1024];
  const int length = std::snprintf(
      line, sizeof line,
      "fps %.1f contexts_per_s %.1f round_trips_per_frame %.2f gl_round_trips_per_frame %.2f "
      "allocations_first_n %llu allocations_second_n %llu gl_allocations_per_frame %.1f "
      "seconds %.3f pointer_queries %llu pointer_queries_per_s %.1f pointer_age_max_ms %.1f "
      "pointer_query_gap_min_ms %.1f pointer_query_gap_max_ms %.1f other_round_trips %llu other_allocations %llu "
      "minor_faults_per_frame %.2f\n",
      frames / seconds, static_cast<double>(Now.contexts - AtStart.contexts) / seconds,
      static_cast<double>(Now.roundTripsOutsideGl - AtStart.roundTripsOutsideGl) / frames,
      static_cast<double>(Now.roundTripsInGl - AtStart.roundTripsInGl) / frames,
      static_cast<unsigned long long>(AtN.allocationsOutsideGl - AtStart.allocationsOutsideGl),
      static_cast<unsigned long long>(Now.allocationsOutsideGl - AtN.allocationsOutsideGl),
      static_cast<double>(Now.allocationsInGl - AtN.allocationsInGl) / n, seconds,
      static_cast<unsigned long long>(Now.pointerQueries - AtStart.pointerQueries),
      static_cast<double>(Now.pointerQueries - AtStart.pointerQueries) / seconds,
      OldestPointer < 0 ? -1.0 : OldestPointer * 1000, ShortestQueryGap < 0 ? -1.0 : ShortestQueryGap * 1000,
      LongestQueryGap < 0 ? -1.0 : LongestQueryGap * 1000,
      static_cast<unsigned long long>(Now.roundTripsOutsideGl - AtStart.roundTripsOutsideGl - pointerTrips),
      static_cast<unsigned long long>(Now.allocationsOutsideGl - AtStart.allocationsOutsideGl - pointerAllocations),
      static_cast<double>(Now.minorFaults - AtStart.minorFaults) / frames);
  const int file = open(OutputPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file >= 0 && length > 0) {
    if (write(file, line, static_cast<size_t>(length)) < 0) _exit(2);
    close(file);
  }
  _exit(0);
}

// Counted after the real swap has returned, so a measured stretch runs from
// the end of one frame to the end of another.
static void CountFrame() {
  ++Now.frames;
  if (Now.frames == 1 && FirstSwapPath != nullptr) WriteFirstSwap();
  if (FramesToMeasure <= 0) return;
  if (!Started) {
    if (StartRequested == 0) return;
    Started = true;
    Now.seconds = MonotonicSeconds();
    Now.minorFaults = MinorFaults();
    AtStart = Now;
    return;
  }
  const uint64_t measured = Now.frames - AtStart.frames;
  if (measured == static_cast<uint64_t>(FramesToMeasure)) AtN = Now;
  if (measured == 2 * static_cast<uint64_t>(FramesToMeasure)) {
    Now.seconds = MonotonicSeconds();
    Now.minorFaults = MinorFaults();
    WriteResultsAndEnd();
  }
}

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  using Function = void (*)(Display*, GLXDrawable);
  static Function real = nullptr;
  ++GlDepth;
  Next(real, "glXSwapBuffers")(display, drawable);
  --GlDepth;
  CountFrame();
}

extern "C" GLXContext glXCreateNewContext(Display* display, GLXFBConfig config, int renderType, GLXContext shareList,
                                          Bool direct) {
  using Function = GLXContext (*)(Display*, GLXFBConfig, int, GLXContext, Bool);
  static Function real = nullptr;
  ++Now.contexts;
  return Next(real, "glXCreateNewContext")(display, config, renderType, shareList, direct);
}

extern "C" Bool XQueryPointer(Display* display, Window window, Window* root, Window* child, int* rootX, int* rootY,
                              int* windowX, int* windowY, unsigned int* buttons) {
  using Function = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned int*);
  static Function real = nullptr;
  const double now = MonotonicSeconds();
  if (Started && LastPointerQuery > 0) {
    const double gap = now - LastPointerQuery;
    if (ShortestQueryGap < 0 || gap < ShortestQueryGap) ShortestQueryGap = gap;
    if (gap > LongestQueryGap) LongestQueryGap = gap;
  }
  LastPointerQuery = now;
  ++Now.pointerQueries;
  ++PointerQueryDepth;
  const Bool result =
      Next(real, "XQueryPointer")(display, window, root, child, rootX, rootY, windowX, windowY, buttons);
  --PointerQueryDepth;
  return result;
}

static void NotePointerAge() {
  if (!Started || LastPointerQuery <= 0) return;
  const double age = MonotonicSeconds() - LastPointerQuery;
  if (age > OldestPointer) OldestPointer = age;
}

// The GL calls of a steady frame; what the driver does inside them is its own.
extern "C" void glClear(GLbitfield mask) {
  using Function = void (*)(GLbitfield);
  static Function real = nullptr;
  NotePointerAge();
  ++GlDepth;
  Next(real, "glClear")(mask);
  --GlDepth;
}

extern "C" void glPixelZoom(GLfloat x, GLfloat y) {
  using Function = void (*)(GLfloat, GLfloat);
  static Function real = nullptr;
  ++GlDepth;
  Next(real, "glPixelZoom")(x, y);
  --GlDepth;
}

extern "C" void glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels) {
  using Function = void (*)(GLsizei, GLsizei, GLenum, GLenum, const void*);
  static Function real = nullptr;
  ++GlDepth;
  Next(real, "glDrawPixels")(width, height, format, type, pixels);
  --GlDepth;
}
