/*
 * Puts the program's globals and the recording platform into a known state before a test, and
 * builds, searches and compares lists of recorded calls as text. The builders compose: an opening
 * is the window's creation, two viewport set-ups and the GL state joined in order, ready to be
 * compared with what was recorded. The searches read the shared RecordedCalls, so their results
 * and indices hold only until that list is cleared. Expected handles are a base plus a number:
 * 0x1000 for windows, 0x2000 for device contexts, 0x3000 for rendering contexts.
 */
#include "tests/program/program_fixture.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "app/display_scale.h"
#include "app/frame_state.h"
#include "app/input.h"
#include "app/scene.h"
#include "platform/render_window.h"
#include "raster/framebuffer.h"
#include "tests/recording_platform/platform_script.h"
#include "tests/recording_platform/recorder.h"

void ProgramTest::SetUp() {
  ResetRecordingPlatform();
  WindowHandles = {nullptr, nullptr, nullptr, nullptr};
  // The request outlives the closing of a window, so without this the colour depth of an earlier
  // test's opening would carry over.
  PixelFormatRequest = {};
  DisplayScale = kStartDisplayScale;
  screenWidth = 0;
  screenHeight = 0;
  quitRequested = 0;
  mouseX = 0;
  mouseY = 0;
  ViewAngles = {0.0f, 0.0f, 0.0f};
}

void ProgramTest::TearDown() {
  // This also runs when an assertion has ended the test early, so buffers left allocated do not
  // reach the next test.
  if (FrameBuffer != nullptr || VertexStore != nullptr) FreeBuffers();
}

::testing::AssertionResult SameCalls(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  // Ends as the length of the common beginning. For actual {A, B} and expected {A, C} it is 1 and
  // B is marked. For actual {A} and expected {A, B} it is also 1, which is past the last recorded
  // call, so "(missing)" carries the mark instead.
  size_t first = 0;
  while (first < actual.size() && first < expected.size() && actual[first] == expected[first]) ++first;
  if (first == actual.size() && first == expected.size()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "calls differ from line " << first << ":\n";
  for (size_t i = 0; i < actual.size(); ++i) failure << (i == first ? "> " : "  ") << actual[i] << "\n";
  if (first == actual.size()) failure << "> (missing)\n";
  failure << "expected from line " << first << ": "
          << (first < expected.size() ? expected[first] : std::string("(no more calls)"));
  return failure;
}

std::string CaseName(const std::string& description) {
  std::string name;
  bool wordStart = true;
  for (char c : description) {
    // A plain char may be negative, which isalnum and toupper do not accept, hence the casts.
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      wordStart = true;
      continue;
    }
    // Only the first character of a word is raised and the rest keep their case: "size at scale 3"
    // becomes "SizeAtScale3", "wglMakeCurrent" becomes "WglMakeCurrent".
    name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = false;
  }
  return name;
}

std::string Format(const char* format, ...) {
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  // Text beyond 511 characters is cut off, as the last byte is kept for the terminator.
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  return line;
}

std::vector<std::string> CallsStartingWith(const std::vector<std::string>& prefixes) {
  std::vector<std::string> calls;
  for (const std::string& call : RecordedCalls) {
    for (const std::string& prefix : prefixes) {
      // A backward search from position 0 can match only at the start, so this is a prefix test.
      if (call.rfind(prefix, 0) == 0) {
        calls.push_back(call);
        // Keeps a call that matches several prefixes from being listed twice.
        break;
      }
    }
  }
  return calls;
}

std::vector<std::string> CallsBetween(size_t first, size_t last) {
  if (last == static_cast<size_t>(-1) || last > RecordedCalls.size()) last = RecordedCalls.size();
  // FindCall gives the number of calls when nothing matches; passed on as `first`, that yields an
  // empty list instead of an invalid range.
  if (first >= last) return {};
  return std::vector<std::string>(RecordedCalls.begin() + first, RecordedCalls.begin() + last);
}

size_t FindCall(const std::string& prefix, size_t from) {
  for (size_t i = from; i < RecordedCalls.size(); ++i) {
    if (RecordedCalls[i].rfind(prefix, 0) == 0) return i;
  }
  return RecordedCalls.size();
}

void Append(std::vector<std::string>& calls, const std::vector<std::string>& more) {
  calls.insert(calls.end(), more.begin(), more.end());
}

// `aspect` is the quotient as it is printed in the record, and it is not checked against width and
// height. The near plane is 0.1 in single precision widened to double, hence its long digits.
std::vector<std::string> ViewportCalls(int width, int height, const char* aspect) {
  return {
      Format("glViewport(0, 0, %d, %d)", width, height),
      "glMatrixMode(GL_PROJECTION)",
      "glLoadIdentity()",
      Format("gluPerspective(45, %s, 0.10000000149011612, 100)", aspect),
      "glMatrixMode(GL_MODELVIEW)",
      "glLoadIdentity()",
  };
}

std::vector<std::string> GlStateCalls() {
  return {
      "glEnable(GL_TEXTURE_2D)",
      "glShadeModel(GL_SMOOTH)",
      "glClearColor(0, 0, 0, 0.5)",
      "glClearDepth(1)",
      "glEnable(GL_DEPTH_TEST)",
      "glDepthFunc(GL_LEQUAL)",
      "glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST)",
      "glLightfv(GL_LIGHT1, GL_AMBIENT, {0.5, 0.5, 0.5, 1})",
      "glLightfv(GL_LIGHT1, GL_DIFFUSE, {1, 1, 1, 1})",
      "glLightfv(GL_LIGHT1, GL_POSITION, {0, 0, 2, 1})",
      "glEnable(GL_LIGHT1)",
      "glColor4f(1, 1, 1, 0.5)",
      "glBlendFunc(GL_SRC_ALPHA, GL_ONE)",
  };
}

// Every client size of the program is 4:3, whose single-precision quotient
// is this.
static const char kFourThirds[] = "1.3333333730697632";

std::string WindowCreationCall(int width, int height, int x, int y) {
  // The position comes before the size in the recorded call, the reverse of this function's
  // parameters: (960, 720, 480, 180) prints "480, 180, 960, 720".
  return Format("CreateWindowExA(0x40100, \"OpenGL\", \"KYT\", 0x86000000, %d, %d, %d, %d, 0, 0, 0x400000, 0)", x, y,
                width, height);
}

// Window and context are numbered apart because an opening that fails before its context is made
// still uses up a window number: the next success is then window 2 with context 1. The window is
// expected at its client size, which holds only without a border. The size message packs the
// height into the upper 16 bits, so 960 x 720 gives 0x2d003c0.
std::vector<std::string> OpeningCalls(int n, int context, int width, int height, int x, int y) {
  const std::string pixelFormat = "{nSize=40 nVersion=1 dwFlags=0x25 cColorBits=16 cDepthBits=16}";
  std::vector<std::string> calls = {
      "GetModuleHandleA(0)",
      "LoadIconA(0, 32517)",
      "LoadCursorA(0, 32512)",
      "RegisterClassA({0x23, proc, 0, 0, 0x400000, 0x5001, 0x6001, 0, 0, \"OpenGL\"})",
      Format("AdjustWindowRectEx({0, 0, %d, %d}, 0x80000000, FALSE, 0x40100)", width, height),
      WindowCreationCall(width, height, x, y),
      Format("wndproc(%#x, WM_SIZE, 0, %#x)", 0x1000 + n, (height << 16) | width),
  };
  Append(calls, ViewportCalls(width, height, kFourThirds));
  Append(calls, {
                    Format("GetDC(%#x)", 0x1000 + n),
                    Format("ChoosePixelFormat(%#x, %s)", 0x2000 + n, pixelFormat.c_str()),
                    Format("SetPixelFormat(%#x, 1, %s)", 0x2000 + n, pixelFormat.c_str()),
                    Format("wglCreateContext(%#x)", 0x2000 + n),
                    Format("wglMakeCurrent(%#x, %#x)", 0x2000 + n, 0x3000 + context),
                    Format("ShowWindow(%#x, 5)", 0x1000 + n),
                    Format("SetForegroundWindow(%#x)", 0x1000 + n),
                    Format("SetFocus(%#x)", 0x1000 + n),
                });
  Append(calls, ViewportCalls(width, height, kFourThirds));
  Append(calls, GlStateCalls());
  return calls;
}

// The context is released before its device context, and that before the window. The two
// WM_DESTROY lines arise inside DestroyWindow, so they precede the unregistering, which needs the
// window to be gone.
std::vector<std::string> ClosingCalls(int n, int context) {
  return {
      "wglMakeCurrent(0, 0)",
      Format("wglDeleteContext(%#x)", 0x3000 + context),
      Format("ReleaseDC(%#x, %#x)", 0x1000 + n, 0x2000 + n),
      Format("DestroyWindow(%#x)", 0x1000 + n),
      Format("wndproc(%#x, WM_DESTROY, 0, 0)", 0x1000 + n),
      Format("DefWindowProcA(%#x, WM_DESTROY, 0, 0)", 0x1000 + n),
      "UnregisterClassA(\"OpenGL\", 0x400000)",
  };
}
