/*
 * Starts Xvfb, learns its display number through a pipe, connects to it and shuts it down again.
 * One deadline covers both the wait for the number and the attempts to connect. StartDrivenScreen
 * builds on StartVirtualScreen and adds what input-driving tests need. Failures after the server
 * has started pass through StopVirtualScreen, so callers can tell success by a display that is not
 * null.
 */
#include "tests/window/harness/virtual_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tests/window/harness/x_input.h"
#include "tests/window/harness/x_windows.h"

constexpr int kServerStartMilliseconds = 15000;
constexpr int kServerStopMilliseconds = 5000;

// Xvfb writes the display number it chose, and a newline, once it listens.
static int ReadDisplayNumber(int descriptor, ChildProcess& server, Deadline deadline, std::string& error) {
  // The number may arrive in pieces, so text is gathered up to the newline.
  std::string text;
  while (text.find('\n') == std::string::npos) {
    pollfd ready = {descriptor, POLLIN, 0};
    // Short waits let the loop notice the deadline and a server that has ended.
    const int waiting = poll(&ready, 1, 50);
    if (waiting < 0 && errno != EINTR) break;
    if (waiting > 0) {
      char chunk[32];
      const ssize_t got = read(descriptor, chunk, sizeof chunk);
      if (got <= 0) break;
      text.append(chunk, static_cast<size_t>(got));
    }
    if (HasPassed(deadline)) {
      error = "Xvfb did not report a display number in time";
      return -1;
    }
    // Deadline() is the clock's epoch, already past, so this checks for an exit without waiting.
    if (WaitForExit(server, Deadline())) break;
  }
  // A newline that came before the server ended still counts as a report.
  if (text.find('\n') == std::string::npos) {
    error = "Xvfb ended before it listened";
    return -1;
  }
  return std::atoi(text.c_str());
}

VirtualScreen StartVirtualScreen(int width, int height, const std::string& workDirectory,
                                 const std::vector<std::string>& serverArguments) {
  VirtualScreen screen = {{-1, false, -1, "", "", ""}, nullptr, "", width, height, ""};
  int report[2];
  // Close-on-exec keeps both ends out of other programs; the server gets the write end as
  // descriptor 3.
  if (pipe2(report, O_CLOEXEC) != 0) {
    screen.error = std::string("pipe: ") + std::strerror(errno);
    return screen;
  }
  const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // With -noreset the server keeps its state when the last client disconnects.
  std::vector<std::string> argv = {"Xvfb", "-displayfd", "3", "-screen", "0", geometry, "-nolisten", "tcp", "-noreset"};
  argv.insert(argv.end(), serverArguments.begin(), serverArguments.end());
  screen.server = StartProgram(argv, EnvironmentWith({}), workDirectory + "/xvfb", report[1]);
  // While this copy stayed open, the read end would see no end of file after the server's death.
  close(report[1]);
  if (screen.server.pid < 0) {
    close(report[0]);
    screen.error = screen.server.error + " (the virtual X server comes with Debian's xvfb package)";
    return screen;
  }
  const Deadline deadline = DeadlineIn(kServerStartMilliseconds);
  const int number = ReadDisplayNumber(report[0], screen.server, deadline, screen.error);
  close(report[0]);
  if (number < 0) {
    screen.error += ": " + ReadProgramErrors(screen.server);
    StopVirtualScreen(screen);
    return screen;
  }
  screen.name = ":" + std::to_string(number);
  // Retried until the server accepts, ends or runs out of time.
  while ((screen.display = XOpenDisplay(screen.name.c_str())) == nullptr) {
    if (HasPassed(deadline) || WaitForExit(screen.server, Deadline())) {
      screen.error = "Xvfb on " + screen.name + " does not answer: " + ReadProgramErrors(screen.server);
      StopVirtualScreen(screen);
      return screen;
    }
    PauseBriefly(20);
  }
  return screen;
}

VirtualScreen StartDrivenScreen(int width, int height, const std::string& workDirectory,
                                const std::vector<std::string>& serverArguments) {
  VirtualScreen screen = StartVirtualScreen(width, height, workDirectory, serverArguments);
  // The error from the failed start is passed on as it is.
  if (screen.display == nullptr) return screen;
  TolerateVanishingWindows();
  if (!HasTestExtension(screen.display)) {
    screen.error = "the virtual X server offers no XTest";
    StopVirtualScreen(screen);
  }
  return screen;
}

void StopVirtualScreen(VirtualScreen& screen) {
  // Closed while the server still runs: XCloseDisplay talks to it, and a broken connection would
  // make Xlib end the test process.
  if (screen.display != nullptr) XCloseDisplay(screen.display);
  // Makes a second call skip the close.
  screen.display = nullptr;
  StopProgram(screen.server, DeadlineIn(kServerStopMilliseconds));
}

std::string UnusedDisplayName() {
  // Counts up from 977 until both the socket and the lock file are absent; the name is not
  // reserved.
  for (int number = 977;; ++number) {
    const std::string n = std::to_string(number);
    if (access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) != 0 && access(("/tmp/.X" + n + "-lock").c_str(), F_OK) != 0) {
      return ":" + n;
    }
  }
}
