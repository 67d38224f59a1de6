/*
 * Reads files whole as raw bytes and manages temporary folders for tests.
 */
#include "tests/support/test_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

std::string MakeWorkDirectory(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp creates the folder and overwrites the six X's in place, so pattern then holds the real
  // path.
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

void RemoveWorkDirectory(const std::string& path) {
  if (path.empty()) return;
  // With an error_code, remove_all reports failure without throwing.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}
