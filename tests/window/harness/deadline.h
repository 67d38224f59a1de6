// Every wait in the window tests has an end: a point on the steady clock
// after which the waiting gives up and the test reports what it last saw.
#pragma once

#include <chrono>

using Deadline = std::chrono::steady_clock::time_point;

inline Deadline DeadlineIn(int milliseconds) {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

inline bool HasPassed(Deadline deadline) { return std::chrono::steady_clock::now() >= deadline; }

// The pause between two looks at something that is expected to change soon.
void PauseBriefly(int milliseconds = 10);

// Milliseconds since `start` on the steady clock.
double MillisecondsSince(std::chrono::steady_clock::time_point start);
