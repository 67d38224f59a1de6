// The few file operations whose form differs between Windows and POSIX
// systems, kept together so that the rest of the renderer is standard C++.
#pragma once

#include <cstdint>

// Moves `from` over `to`, replacing a file already there, as one step where
// the system allows it. False (with errno set) on failure.
bool MoveOverTarget(const char* from, const char* to);

// Lets binary data through standard output unchanged.
void SetStandardOutputBinary();

// Makes temporary names unique to this run.
uint32_t CurrentProcessId();
