// The stop signals on POSIX systems.
#include <signal.h>

#include "tools/render/system_files.h"

static volatile sig_atomic_t stopSignal = 0;

static void NoteStopSignal(int signal) { stopSignal = signal; }

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked open or write returns
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // An action of SIG_IGN is the parent's wish that the run go on (nohup,
    // a background job of a shell without job control).
    struct sigaction inherited;
    if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

int StopSignal() { return stopSignal; }
