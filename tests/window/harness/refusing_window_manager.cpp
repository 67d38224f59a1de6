/*
 * Forks a child that acts as a window manager, mapping windows on request but ignoring requests to
 * move or resize them. The parent polls until the manager selection has an owner, or stops the
 * child and reports an error. The child's event loop never returns, so a signal has to end it.
 */
#include "tests/window/harness/refusing_window_manager.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// The selection a window manager holds, which the test waits for.
static Atom ManagerSelection(Display* display) {
  return XInternAtom(display, ("WM_S" + std::to_string(DefaultScreen(display))).c_str(), False);
}

[[noreturn]] static void ManageScreen(const std::string& displayName) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (display == nullptr) _exit(1);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureRedirectMask);
  const Window owner = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  // Taken after the redirect is selected: the server handles one connection's requests in order,
  // so whoever sees an owner knows redirection was already requested.
  XSetSelectionOwner(display, ManagerSelection(display), owner, CurrentTime);
  XSync(display, False);
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      // A ConfigureRequest is refused by doing nothing at all.
      if (event.type == MapRequest) XMapWindow(display, event.xmaprequest.window);
    }
    XFlush(display);
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 50);
  }
}

RefusingWindowManager StartRefusingWindowManager(Display* display, const std::string& displayName, Deadline deadline) {
  RefusingWindowManager manager = {-1, ""};
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    manager.error = "cannot start the refusing window manager";
    return manager;
  }
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come; a changed parent id
    // reveals that.
    if (getppid() != parent) _exit(1);
    // The test's own connection stays the test's: the child opens another.
    ManageScreen(displayName);
  }
  manager.pid = pid;
  while (XGetSelectionOwner(display, ManagerSelection(display)) == None) {
    int status = 0;
    // A child that exits early, say with no display, ends the wait before the deadline.
    if (HasPassed(deadline) || waitpid(pid, &status, WNOHANG) == pid) {
      manager.error = "the refusing window manager did not take the screen";
      StopRefusingWindowManager(manager);
      return manager;
    }
    PauseBriefly(20);
  }
  return manager;
}

void StopRefusingWindowManager(RefusingWindowManager& manager) {
  if (manager.pid <= 0) return;
  kill(manager.pid, SIGKILL);
  waitpid(manager.pid, nullptr, 0);
  // Makes a second stop do nothing.
  manager.pid = -1;
}
