// The call log of the recording platform: every platform operation appends
// one line such as "glClear(0x4100)", in the order the program made them.
#pragma once

#include <string>
#include <vector>

extern std::vector<std::string> RecordedCalls;

// Forgets the calls recorded so far.
void ClearRecordedCalls();

// Appends one printf-formatted line to the log.
void RecordCall(const char* format, ...) __attribute__((format(printf, 1, 2)));
