/*
 * Turns Wine commands into calls of the wine-prefix script and starts the window manager that Wine
 * programs are tested with. Making, warming and ending a prefix go through RunScript, which runs
 * one subcommand to its end and answers with an empty string for success or a message otherwise. A
 * test run makes the prefix first, then warms it while a window manager is running, and ends the
 * Wine server after its programs.
 */
#include "tests/window/harness/wine_session.h"

static const char kWinePrefixScript[] = KYTCUBE_SOURCE_DIR "/tools/lib/wine-prefix.sh";

// The program's words stay separate arguments after the prefix: {"wine", "a.exe"} becomes bash,
// the script, run, the prefix, wine, a.exe.
std::vector<std::string> InWinePrefix(const std::string& prefix, const std::vector<std::string>& argv) {
  std::vector<std::string> command = {"bash", kWinePrefixScript, "run", prefix};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

std::vector<std::string> WineEnvironment(const std::string& displayName) {
  return EnvironmentWith({"DISPLAY=" + displayName, "LIBGL_ALWAYS_SOFTWARE=1", "LP_NUM_THREADS=0"});
}

// The script says itself which of its waits ran out; this deadline, a little
// longer than those, only stops a script that hangs on its own.
static std::string RunScript(const std::vector<std::string>& arguments, const std::string& displayName,
                             const std::string& logStem, Deadline deadline) {
  // The first argument is the subcommand, which the timeout message quotes, so the list must not
  // be empty.
  std::vector<std::string> argv = {"bash", kWinePrefixScript};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ChildProcess script = StartProgram(argv, WineEnvironment(displayName), logStem);
  if (script.pid < 0) return script.error;
  if (!WaitForExit(script, deadline)) {
    KillProgram(script);
    return "wine-prefix.sh " + arguments[0] + " did not finish in time: " + ReadProgramErrors(script);
  }
  // The added hint keeps the result from being empty even when the script failed without writing
  // anything, since empty means success.
  if (script.exitStatus != 0) return ReadProgramErrors(script) + " (Wine comes with Debian's wine and wine32 packages)";
  return "";
}

std::string CreateWinePrefix(const std::string& prefix, const std::string& displayName, const std::string& logStem,
                             Deadline deadline) {
  return RunScript({"make", prefix}, displayName, logStem + "-make", deadline);
}

std::string WarmWinePrefix(const std::string& prefix, const std::string& program, const std::string& title,
                           const std::string& displayName, const std::string& logStem, Deadline deadline) {
  return RunScript({"warm", prefix, program, title}, displayName, logStem + "-warm", deadline);
}

void EndWineServer(const std::string& prefix, const std::string& logStem, Deadline deadline) {
  RunScript({"end", prefix}, ":0", logStem, deadline);
}

// A window manager holds the screen's WM_S0 selection while it runs.
ChildProcess StartWindowManager(Display* display, const std::string& displayName, const std::string& logStem,
                                Deadline deadline, const std::vector<std::string>& argv) {
  ChildProcess manager = StartProgram(argv, EnvironmentWith({"DISPLAY=" + displayName}), logStem);
  if (manager.pid < 0) {
    manager.error += " (tools/packages.sh test installs it)";
    return manager;
  }
  // Screen 0 gives WM_S0. False creates the atom if need be, so the name can be asked about before
  // a manager has used it.
  const Atom selection = XInternAtom(display, ("WM_S" + std::to_string(DefaultScreen(display))).c_str(), False);
  while (XGetSelectionOwner(display, selection) == None) {
    // A manager that exits early ends the wait as well, rather than letting it use up the
    // deadline.
    if (HasPassed(deadline) || WaitForExit(manager, Deadline())) {
      manager.error = argv[0] + " did not take the screen: " + ReadProgramErrors(manager);
      KillProgram(manager);
      return manager;
    }
    PauseBriefly(20);
  }
  return manager;
}
