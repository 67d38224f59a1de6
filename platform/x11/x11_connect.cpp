#include "platform/x11/x11_connect.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/shared/printable_text.h"

constexpr const char* kAdvice = "set DISPLAY to a running X server, e.g. DISPLAY=:0";
// A refusal's reason is a line or two; a server may send far more.
constexpr size_t kMostReasonCharacters = 300;

// Text from the environment or from the server, safe on a terminal and on
// one line: runs of line breaks, tabs and blanks become one blank, and other
// control bytes and those beyond ASCII are shown as \xNN.
static std::string Printable(const char* text, size_t length) {
  std::string shown;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      if (!shown.empty() && shown.back() != ' ') shown += ' ';
    } else {
      AppendPrintable(shown, c, HexCase::Upper);
    }
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

// Xlib's connection writes a refusing server's reason straight onto standard
// error, as lines of its own. While it runs, that descriptor points into a
// file in memory instead, so the reason can go into the program's one line.
struct StderrCapture {
  int file;   // -1 when nothing is captured
  int saved;  // the real standard error meanwhile
};

static StderrCapture CaptureStderr() {
  std::fflush(stderr);
  const int file = memfd_create("x-connection-messages", MFD_CLOEXEC);
  if (file < 0) return {-1, STDERR_FILENO};
  const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved < 0 || dup2(file, STDERR_FILENO) < 0) {
    if (saved >= 0) close(saved);
    close(file);
    return {-1, STDERR_FILENO};
  }
  return {file, saved};
}

static std::string EndCapture(StderrCapture capture) {
  if (capture.file < 0) return "";
  dup2(capture.saved, STDERR_FILENO);
  close(capture.saved);
  char text[4096];
  const ssize_t length = pread(capture.file, text, sizeof text, 0);
  close(capture.file);
  return length > 0 ? std::string(text, static_cast<size_t>(length)) : "";
}

// What the alarm writes, made before the wait: a signal handler may only
// write and end the process.
static std::string GiveUpLine;
static int GiveUpOutput = STDERR_FILENO;

static void GiveUp(int) {
  const ssize_t written = write(GiveUpOutput, GiveUpLine.data(), GiveUpLine.size());
  (void)written;  // nothing is left to do about a failed write
  _exit(1);
}

Display* ConnectToX11Display(std::string& failure) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || name[0] == '\0') {
    failure = std::string("no X display: DISPLAY is ") + (name == nullptr ? "not set" : "empty") + "; " + kAdvice;
    return nullptr;
  }
  const std::string shownName = "\"" + Printable(name, std::strlen(name)) + "\"";

  const StderrCapture capture = CaptureStderr();
  GiveUpLine = "kytcube: cannot open the X display " + shownName + ": it did not answer within " +
               std::to_string(kConnectSeconds) + " s\n";
  GiveUpOutput = capture.saved;
  struct sigaction giveUp = {};
  giveUp.sa_handler = GiveUp;
  struct sigaction before = {};
  sigaction(SIGALRM, &giveUp, &before);
  alarm(kConnectSeconds);
  Display* display = XOpenDisplay(name);
  alarm(0);
  sigaction(SIGALRM, &before, nullptr);
  const std::string said = EndCapture(capture);

  if (display != nullptr) {
    // Whatever else the connection had to say still reaches the user.
    if (!said.empty()) std::fputs(said.c_str(), stderr);
    return display;
  }
  std::string reason = Printable(said.data(), said.size());
  if (reason.size() > kMostReasonCharacters) reason = reason.substr(0, kMostReasonCharacters) + "...";
  failure = reason.empty() ? "cannot open the X display " + shownName + ": " + kAdvice
                           : "the X server on " + shownName + " refused the connection: " + reason;
  return nullptr;
}
