// The program's command-line arguments, as UTF-8.
#pragma once

#include <string>
#include <vector>

// Every argument after the program's name, each as it was typed.
std::vector<std::string> ProgramArguments(int argc, char** argv);
