// POSIX systems hand the arguments over as the bytes they were typed as.
#include "tools/render/program_arguments.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}
