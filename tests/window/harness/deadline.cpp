/*
 * Sleeps between two looks and measures elapsed time, in fractional milliseconds, on a clock that
 * system time changes leave alone.
 */
#include "tests/window/harness/deadline.h"

#include <thread>

void PauseBriefly(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
