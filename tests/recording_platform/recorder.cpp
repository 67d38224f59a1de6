/*
 * Formats each call into one string and appends it to the global log.
 */
#include "tests/recording_platform/recorder.h"

#include <cstdarg>
#include <cstdio>

std::vector<std::string> RecordedCalls;

void ClearRecordedCalls() { RecordedCalls.clear(); }

void RecordCall(const char* format, ...) {
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  // A longer line is cut to 511 characters.
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  RecordedCalls.emplace_back(line);
}
