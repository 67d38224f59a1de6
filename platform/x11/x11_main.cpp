// The native Linux program: the same WinMain, on the X display that DISPLAY
// names.
#include <cstdio>
#include <string>

#include "platform/win32_subset.h"
#include "platform/x11/x11_display.h"

// Windows hands WinMain the arguments after the program's name as one line,
// those with blanks in quotes.
static std::string CommandLineOf(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!line.empty()) line += ' ';
    const bool quoted = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
    line += quoted ? "\"" + argument + "\"" : argument;
  }
  return line;
}

// Without a display no key or button could be read, so nothing could ever
// end the frame loop: the program refuses to start instead.
int main(int argc, char** argv) {
  std::string failure;
  if (!OpenX11Display(failure)) {
    std::fprintf(stderr, "kytcube: %s\n", failure.c_str());
    return 1;
  }
  std::string commandLine = CommandLineOf(argc, argv);
  const int result = WinMain(GetModuleHandleA(nullptr), nullptr, &commandLine[0], SW_SHOW);
  FinishX11Display();
  return result;
}
