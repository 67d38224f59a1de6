// The stop signals in the Node build. Node hands a signal to its listeners
// only from its event loop, which stands still while the program runs, so
// the program lets the loop run whenever it looks for a signal, at most
// every few tens of milliseconds (ASYNCIFY makes the wait possible).
#include <emscripten.h>

#include "tools/render/system_files.h"

// Often enough that Ctrl-C is felt at once, seldom enough to cost nothing.
constexpr double kEventLoopIntervalMs = 50;

EM_JS(void, ListenForStopSignals, (), {
  Module.kytcubeStopSignal = 0;
  var numbers = {SIGHUP : 1, SIGINT : 2, SIGTERM : 15};
  Object.keys(numbers).forEach(function(name) {
    process.on(
        name, function() { Module.kytcubeStopSignal = numbers[name]; });
  });
});

EM_JS(int, NotedStopSignal, (), { return Module.kytcubeStopSignal; });

static double lastRun = 0;

void CatchStopSignals() {
  ListenForStopSignals();
  lastRun = emscripten_get_now();
}

int StopSignal() {
  if (emscripten_get_now() - lastRun >= kEventLoopIntervalMs) {
    emscripten_sleep(0);
    lastRun = emscripten_get_now();
  }
  return NotedStopSignal();
}
