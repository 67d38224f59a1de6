/*
 * Names the native program and the environment a window test starts it in, and turns what it wrote
 * on standard error into text a test can compare or print.
 */
#include "tests/window/window_test_settings.h"

#include <sstream>

std::string LinuxProgramPath() { return KYTCUBE_PROGRAM_PATH; }

std::vector<std::string> ProgramEnvironment(const std::string& displayName) {
  return EnvironmentWith({"DISPLAY=" + displayName, "LIBGL_ALWAYS_SOFTWARE=1", "LP_NUM_THREADS=0"});
}

std::string ProgramErrorBoxes(const ChildProcess& program) {
  std::istringstream errors(ReadProgramErrors(program));
  std::string boxes;
  std::string line;
  while (std::getline(errors, line)) {
    // rfind from position 0 matches only a prefix, so a caption in mid-line does not count.
    if (line.rfind("ERROR: ", 0) == 0 || line.rfind("SHUTDOWN ERROR: ", 0) == 0) boxes += line + "\n";
  }
  return boxes;
}

std::string ProgramReport(ChildProcess& program) {
  constexpr size_t kShownErrorBytes = 2000;
  // Brings exited and exitStatus up to date before they are read below.
  WaitForExit(program, Deadline());
  std::string errors = ReadProgramErrors(program);
  if (errors.size() > kShownErrorBytes) errors = "..." + errors.substr(errors.size() - kShownErrorBytes);
  const std::string state =
      program.exited ? "the program ended with status " + std::to_string(program.exitStatus) : "the program runs";
  return state + (errors.empty() ? ", nothing on standard error" : ", standard error:\n" + errors);
}
