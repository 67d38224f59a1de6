// What the window tests share: where the programs under test are, the
// environment they run in, and how long each wait may last.
#pragma once

#include <string>
#include <vector>

#include "tests/window/harness/child_process.h"

#ifdef KYTCUBE_SANITIZED_PROGRAM
constexpr bool kSanitizedProgram = true;
#else
constexpr bool kSanitizedProgram = false;
#endif
// The sanitizers make the program several times slower, starting and ending
// above all (the leak check runs at exit).
constexpr int kSlowdown = kSanitizedProgram ? 4 : 1;

// Bounds on waiting; far beyond what the program needs, they only keep a
// broken program from hanging the suite.
constexpr int kWindowOpensMilliseconds = 10000 * kSlowdown;
constexpr int kFrameMatchMilliseconds = 5000 * kSlowdown;
constexpr int kNoDisplayExitMilliseconds = 5000 * kSlowdown;
// Esc or a mouse button ends the program within a second, also in the
// sanitizer build (it takes about a tenth of that there, leak check included).
constexpr int kQuitMilliseconds = 1000;

// A second of F3 reopens the window in every frame. A reopening takes some
// 30 ms (more under the sanitizers on a loaded machine); more than one shows
// that the key acts for as long as it is held, not once per press.
constexpr int kLeastReopeningsPerSecond = 3;
// Growth allowed over a second of reopenings: a handle or two that the
// libraries cache, but not one per reopening.
constexpr long kResourceSlack = 4;
// The heap's own ups and downs over such a second stay within 2 MB; one GL
// context that is not freed costs about 10 MB, and a second of reopenings
// makes some thirty.
constexpr long kMemoryGrowthLimitKilobytes = 8192;

// The native program, from the build.
std::string LinuxProgramPath();

// The environment for a program on the display `displayName`, with Mesa's
// software GL drawing on the program's own thread: with a dozen window tests
// at once, a pool of rasterising threads per program only crowds the machine.
std::vector<std::string> ProgramEnvironment(const std::string& displayName);

// The message boxes the program showed, one "CAPTION: text" line each, as it
// also writes them on standard error; empty when there were none.
std::string ProgramErrorBoxes(const ChildProcess& program);

// The program's state and the end of its standard error, for a failure
// message.
std::string ProgramReport(ChildProcess& program);
