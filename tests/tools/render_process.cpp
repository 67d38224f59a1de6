/*
 * Starts a program in a child process with its standard output and error redirected to files in a
 * capture folder, then waits for it and reads those files back. A run goes through StartProgram
 * and then WaitForProgram, which share just the pid and the capture folder; the script functions
 * put bash and a short prelude in front. The capture files have fixed names, so programs running
 * at the same time need a capture folder each.
 */
#include "tests/tools/render_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

// Generous for a sanitizer build rendering a whole cycle.
constexpr auto kProcessDeadline = std::chrono::seconds(120);

StartedProgram StartProgram(const std::vector<std::string>& argv, const std::string& workDir,
                            const std::string& captureDir, bool stopBeforeExec) {
  StartedProgram program = {-1, captureDir};
  std::vector<char*> childArgv;
  for (const std::string& argument : argv) childArgv.push_back(const_cast<char*>(argument.c_str()));
  childArgv.push_back(nullptr);
  const std::string outPath = captureDir + "/stdout";
  const std::string errPath = captureDir + "/stderr";

  const pid_t child = fork();
  if (child == 0) {
    // Opened before chdir, so that a relative captureDir still refers to the caller's folder. A
    // failed setup shows up as exit status 126 and a failed exec as 127.
    const int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0 || chdir(workDir.c_str()) != 0) _exit(126);
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    close(outFd);
    close(errFd);
    if (stopBeforeExec) raise(SIGSTOP);
    execvp(childArgv[0], childArgv.data());
    _exit(127);
  }
  // WUNTRACED makes waitpid report a stopped child. Without this wait the caller's SIGCONT could
  // arrive before the SIGSTOP, and the child would then stay stopped.
  if (child > 0 && stopBeforeExec) {
    int status = 0;
    if (waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) std::abort();
  }
  program.pid = child;
  return program;
}

ProcessResult WaitForProgram(const StartedProgram& program) {
  ProcessResult result = {-1, "", ""};
  if (program.pid < 0) return result;
  const auto deadline = std::chrono::steady_clock::now() + kProcessDeadline;
  int status = 0;
  pid_t waited = 0;
  while ((waited = waitpid(program.pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Zero means the deadline passed: the child is killed and reaped, and the result keeps status -1
  // and no output.
  if (waited == 0) {
    kill(program.pid, SIGKILL);
    waitpid(program.pid, &status, 0);
    return result;
  }
  // A program ended by a signal keeps -1, though its output is still read.
  if (waited == program.pid && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  result.out = ReadWholeFile(program.captureDir + "/stdout");
  result.err = ReadWholeFile(program.captureDir + "/stderr");
  return result;
}

ProcessResult RunProgram(const std::vector<std::string>& argv, const std::string& workDir,
                         const std::string& captureDir) {
  return WaitForProgram(StartProgram(argv, workDir, captureDir, false));
}

ProcessResult RunRender(const std::vector<std::string>& arguments, const std::string& workDir,
                        const std::string& captureDir) {
  std::vector<std::string> argv = {KYTCUBE_RENDER_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(argv, workDir, captureDir);
}

StartedProgram StartRenderScript(const std::string& script, const std::string& workDir, const std::string& captureDir) {
  const std::string prelude =
      "R=$1 FAULTS=$2\n"
      "export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\n";
  // The word after the script becomes $0, so the renderer's path is $1 and the library's $2, as
  // the prelude expects.
  return StartProgram({"bash", "-c", prelude + script, "bash", KYTCUBE_RENDER_PATH, KYTCUBE_RENDER_FAULTS_PATH},
                      workDir, captureDir, false);
}

ProcessResult RunRenderScript(const std::string& script, const std::string& workDir, const std::string& captureDir) {
  return WaitForProgram(StartRenderScript(script, workDir, captureDir));
}

void WriteWholeFile(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary);
  file << contents;
}

std::vector<std::string> ListFolder(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}
