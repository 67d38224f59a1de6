// Files for the tests that run programs: the captured output read back
// whole, and a folder of its own for each test's files.
#pragma once

#include <string>

std::string ReadWholeFile(const std::string& path);

// A fresh folder under TMPDIR (or /tmp) whose name starts with `prefix`;
// empty when none can be made. Its removal takes everything in it.
std::string MakeWorkDirectory(const std::string& prefix);
void RemoveWorkDirectory(const std::string& path);
