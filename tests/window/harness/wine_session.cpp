#include "tests/window/harness/wine_session.h"

std::vector<std::string> WineEnvironment(const std::string& prefix, const std::string& displayName) {
  return EnvironmentWith({"WINEPREFIX=" + prefix, "WINEARCH=win32", "WINEDEBUG=-all",
                          "WINEDLLOVERRIDES=mscoree,mshtml=", "DISPLAY=" + displayName, "LIBGL_ALWAYS_SOFTWARE=1",
                          "LP_NUM_THREADS=0"});
}

static std::string RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                            const std::string& logStem, Deadline deadline) {
  ChildProcess tool = StartProgram(argv, environment, logStem);
  if (tool.pid < 0) return tool.error + " (Wine comes with Debian's wine and wine32 packages)";
  if (!WaitForExit(tool, deadline)) {
    KillProgram(tool);
    return argv[0] + " did not finish in time: " + ReadProgramErrors(tool);
  }
  if (tool.exitStatus != 0) {
    return argv[0] + " ended with status " + std::to_string(tool.exitStatus) + ": " + ReadProgramErrors(tool);
  }
  return "";
}

std::string CreateWinePrefix(const std::string& prefix, const std::string& displayName, const std::string& logStem,
                             Deadline deadline) {
  const std::vector<std::string> environment = WineEnvironment(prefix, displayName);
  const std::string made = RunToEnd({"wineboot", "-i"}, environment, logStem + "-wineboot", deadline);
  if (!made.empty()) return made;
  // The server writes the new registry to the prefix when it ends.
  return RunToEnd({"wineserver", "-w"}, environment, logStem + "-wineserver", deadline);
}

void EndWineServer(const std::string& prefix, const std::string& logStem, Deadline deadline) {
  const std::vector<std::string> environment = WineEnvironment(prefix, ":0");
  RunToEnd({"wineserver", "-k"}, environment, logStem + "-kill", deadline);
  RunToEnd({"wineserver", "-w"}, environment, logStem + "-wait", deadline);
}

// A window manager holds the screen's WM_S0 selection while it runs.
ChildProcess StartWindowManager(Display* display, const std::string& displayName, const std::string& logStem,
                                Deadline deadline) {
  ChildProcess manager =
      StartProgram({"openbox", "--sm-disable"}, EnvironmentWith({"DISPLAY=" + displayName}), logStem);
  if (manager.pid < 0) {
    manager.error += " (openbox comes with Debian's openbox package)";
    return manager;
  }
  const Atom selection = XInternAtom(display, ("WM_S" + std::to_string(DefaultScreen(display))).c_str(), False);
  while (XGetSelectionOwner(display, selection) == None) {
    if (HasPassed(deadline) || WaitForExit(manager, Deadline())) {
      manager.error = "openbox did not take the screen: " + ReadProgramErrors(manager);
      KillProgram(manager);
      return manager;
    }
    PauseBriefly(20);
  }
  return manager;
}
