/*
 * Runs a program in a process group of its own, with its output going to log files, and can end it
 * together with the processes that stayed in that group. EnvironmentWith prepares the variables
 * StartProgram takes, and the ChildProcess that comes back carries the pid and exit state through
 * the waiting and stopping functions. WaitForExit is the one place that reaps the program and
 * records its status; after that, the stopping functions do nothing.
 */
#include "tests/window/harness/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

constexpr int kKeptDescriptorNumber = 3;

static std::string VariableName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// A change with '=' sets a variable and a bare name removes it: {"A=1", "B"} drops the inherited A
// and B, then adds A=1 at the end.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string name = VariableName(*entry);
    bool changed = false;
    for (const std::string& change : changes) changed = changed || VariableName(change) == name;
    if (!changed) environment.push_back(*entry);
  }
  for (const std::string& change : changes) {
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  return environment;
}

// The pointers borrow from `strings`, which must stay alive and unchanged until exec.
static std::vector<char*> PointerList(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Searched before the fork, since building strings allocates memory, which is not safe in the
// child. An empty PATH element means the current folder; the result is empty when nothing matches.
static std::string FindOnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::stringstream directories(path != nullptr ? path : "/usr/bin:/bin");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Only async-signal-safe calls between fork and exec: the child reports a
// failed exec by writing errno into a pipe that exec would have closed.
ChildProcess StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                          const std::string& logStem, int keptDescriptor) {
  ChildProcess child = {-1, false, -1, "", logStem + ".out", logStem + ".err"};
  const std::string executable = FindOnPath(argv.at(0));
  if (executable.empty()) {
    child.error = "cannot run " + argv[0] + ": not found in PATH";
    return child;
  }
  std::vector<char*> arguments = PointerList(argv);
  std::vector<char*> variables = PointerList(environment);
  // Close-on-exec applies to these descriptors but not to their dup2 copies, so the program keeps
  // the copies alone.
  const int outputFile = open(child.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int errorFile = open(child.errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int execReport[2];
  if (outputFile < 0 || errorFile < 0 || pipe2(execReport, O_CLOEXEC) != 0) {
    child.error = "cannot prepare the start of " + argv[0] + ": " + std::strerror(errno);
    if (outputFile >= 0) close(outputFile);
    if (errorFile >= 0) close(errorFile);
    return child;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    // The death signal covers a parent that ends after this call. One that ended earlier is
    // noticed by the getppid check, which compares with the id taken before the fork.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    const int nullInput = open("/dev/null", O_RDONLY);
    dup2(nullInput, STDIN_FILENO);
    dup2(outputFile, STDOUT_FILENO);
    dup2(errorFile, STDERR_FILENO);
    if (keptDescriptor >= 0) dup2(keptDescriptor, kKeptDescriptorNumber);
    execve(executable.c_str(), arguments.data(), variables.data());
    const int failure = errno;
    ssize_t ignored = write(execReport[1], &failure, sizeof failure);
    (void)ignored;
    _exit(127);
  }
  close(outputFile);
  close(errorFile);
  // The parent must give up its write end, or the read below would never see end of file after a
  // successful exec.
  close(execReport[1]);
  if (pid < 0) {
    child.error = std::string("fork failed: ") + std::strerror(errno);
    close(execReport[0]);
    return child;
  }
  // Also set here, so that the group exists before the parent signals it.
  setpgid(pid, pid);
  int failure = 0;
  ssize_t got;
  // Blocks until the exec is decided: a successful one closes the pipe and gives 0 bytes, a failed
  // one delivers the child's errno.
  do {
    got = read(execReport[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(execReport[0]);
  child.pid = pid;
  if (got == static_cast<ssize_t>(sizeof failure)) {
    // The failed child is reaped first; the pid of -1 then keeps later calls from signalling an id
    // that may be reused.
    WaitForExit(child, DeadlineIn(5000));
    child.pid = -1;
    child.error = "cannot run " + executable + ": " + std::strerror(failure);
  }
  return child;
}

static void RecordStatus(ChildProcess& child, int status) {
  child.exited = true;
  // A death by signal is reported as a shell does it: SIGTERM, 15, gives 143.
  child.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool WaitForExit(ChildProcess& child, Deadline deadline) {
  if (child.pid < 0 || child.exited) return child.exited;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(child.pid, &status, WNOHANG);
    if (done == child.pid) {
      RecordStatus(child, status);
      return true;
    }
    if (done < 0 && errno != EINTR) return false;
    // Checked after waitpid, so even a deadline already passed gets one look at the program.
    if (HasPassed(deadline)) return false;
    PauseBriefly(5);
  }
}

// Until it is reaped, the program's id (and so its group's id) cannot be
// taken by another process, so the signal reaches only what it started.
void KillProgram(ChildProcess& child) {
  if (child.pid < 0 || child.exited) return;
  // A negative pid addresses the whole process group.
  kill(-child.pid, SIGKILL);
  WaitForExit(child, DeadlineIn(10000));
}

void StopProgram(ChildProcess& child, Deadline deadline) {
  if (child.pid < 0 || child.exited) return;
  // SIGTERM lets the program clean up; SIGKILL follows only if it has not exited by the deadline.
  kill(-child.pid, SIGTERM);
  if (!WaitForExit(child, deadline)) KillProgram(child);
}

std::string ReadProgramOutput(const ChildProcess& child) { return ReadWholeFile(child.outputPath); }
std::string ReadProgramErrors(const ChildProcess& child) { return ReadWholeFile(child.errorPath); }

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // Skips the six characters of the label; strtol passes over the blanks and stops at the unit.
    // The result is -1 when the process is gone or has no such line.
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}
