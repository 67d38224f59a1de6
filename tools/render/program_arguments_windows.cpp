// main's arguments on Windows are the command line in the ANSI code page,
// where a letter outside it becomes its "best fit": U+2215 a slash, a
// fullwidth backslash a backslash, a fullwidth digit a digit, and Cyrillic
// or CJK a question mark. The UTF-16 command line is read instead, split
// by Windows' rules for it, and kept as UTF-8.
#include "tools/render/program_arguments.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "tools/render/wide_text_windows.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // Without memory for the split, the code page's arguments are all there is.
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8Text(wide[i]));
  LocalFree(wide);
  return arguments;
}
