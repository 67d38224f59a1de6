// Running kytcube-render (and other programs) from the tests, with standard
// output and standard error captured and every wait bounded.
#pragma once

#include <string>
#include <vector>

#include "tests/support/test_files.h"

struct ProcessResult {
  int exitStatus;  // -1 when the program did not exit normally in time
  std::string out;
  std::string err;
};

// Runs `argv` (the program found on PATH when it has no slash) in folder
// `workDir`. Its standard output and error go through files in
// `captureDir`, so neither can fill a pipe and stall it.
ProcessResult RunProgram(const std::vector<std::string>& argv, const std::string& workDir,
                         const std::string& captureDir);

// A program started by StartProgram and not yet waited for.
struct StartedProgram {
  int pid;  // -1 when it could not be started
  std::string captureDir;
};

// RunProgram in two halves, for a test that acts on the program while it
// runs. With `stopBeforeExec` the child stops (SIGSTOP) before it becomes
// the program, so that the test knows its process id in advance; SIGCONT
// lets it go on.
StartedProgram StartProgram(const std::vector<std::string>& argv, const std::string& workDir,
                            const std::string& captureDir, bool stopBeforeExec);
ProcessResult WaitForProgram(const StartedProgram& program);

// The renderer with the given arguments.
ProcessResult RunRender(const std::vector<std::string>& arguments, const std::string& workDir,
                        const std::string& captureDir);

// A bash script run in `workDir` with the renderer as $R, and as $FAULTS
// the library that makes its file operations fail when preloaded
// (render_faults.c), a sanitizer build allowing that.
ProcessResult RunRenderScript(const std::string& script, const std::string& workDir, const std::string& captureDir);
StartedProgram StartRenderScript(const std::string& script, const std::string& workDir, const std::string& captureDir);

void WriteWholeFile(const std::string& path, const std::string& contents);

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> ListFolder(const std::string& path);
