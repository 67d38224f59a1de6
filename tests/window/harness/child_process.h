// Programs started by the window tests: the virtual X server, the program
// under test, Wine's tools. Each runs in a process group of its own, with
// standard output and error in files, and dies with the test process if that
// one dies first, so that nothing outlives a crashed test.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "tests/window/harness/deadline.h"

struct ChildProcess {
  pid_t pid;          // -1 when it could not be started
  bool exited;        // reaped: exitStatus holds the result
  int exitStatus;     // the exit code, or 128 + the signal that ended it
  std::string error;  // why it could not be started
  std::string outputPath;
  std::string errorPath;
};

// The test process's environment with some variables changed: "NAME=value"
// sets NAME, a bare "NAME" removes it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes);

// Starts argv[0] (searched in PATH when it has no slash) with exactly the
// given environment. Output goes to logStem + ".out" and ".err". A file
// descriptor other than -1 in keptDescriptor is handed to the child as
// descriptor 3.
ChildProcess StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                          const std::string& logStem, int keptDescriptor = -1);

// True once the program has ended (reaped), false if it still runs at the
// deadline.
bool WaitForExit(ChildProcess& child, Deadline deadline);

// Ends the program's whole process group at once and reaps it. Does nothing
// to a program that has already been reaped.
void KillProgram(ChildProcess& child);

// Asks the process group to end (SIGTERM), waits until the deadline, then
// kills it.
void StopProgram(ChildProcess& child, Deadline deadline);

std::string ReadProgramOutput(const ChildProcess& child);
std::string ReadProgramErrors(const ChildProcess& child);

// VmRSS of a running process in kilobytes, -1 when it cannot be read.
long ResidentKilobytes(pid_t pid);
