// Shared by the program's tests: a fixture that starts every test from the
// program's load state on a fresh recording platform, and the call sequences
// that several tests expect.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every test starts from load state: no window, scale 3, nothing quit, the
// pixel format not yet completed, no calls recorded.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A table of cases for the same behaviour, each run from load state.
template <typename Case>
class ProgramCaseTest : public ProgramTest, public ::testing::WithParamInterface<Case> {};

// A case's description as a test name: "screen saver, low bits" becomes
// "ScreenSaverLowBits".
std::string CaseName(const std::string& description);

// Instantiates the table `cases` for the suite `suite`, each test named
// after the case's `field`.
#define KYTCUBE_CASES(suite, cases, field) \
  INSTANTIATE_TEST_SUITE_P(                \
      , suite, ::testing::ValuesIn(cases), \
      [](const ::testing::TestParamInfo<suite::ParamType>& info) { return CaseName(info.param.field); })

// Passes when both lists of calls are equal; otherwise lists the recorded
// calls with the first one that differs marked.
::testing::AssertionResult SameCalls(const std::vector<std::string>& actual, const std::vector<std::string>& expected);

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The recorded lines that start with one of the prefixes, in order.
std::vector<std::string> CallsStartingWith(const std::vector<std::string>& prefixes);

// The recorded lines from `first` (inclusive) up to `last` (exclusive; -1 for
// the end).
std::vector<std::string> CallsBetween(size_t first, size_t last);

// The index of the first recorded line at or after `from` starting with
// `prefix`, or the number of lines when there is none.
size_t FindCall(const std::string& prefix, size_t from = 0);

// The creation of the borderless window with client size width x height at
// (x, y), as OpenRenderWindow makes it.
std::string WindowCreationCall(int width, int height, int x, int y);

// A successful opening, with client size width x height at (x, y), of the
// window numbered `window` (with its device context) and the rendering
// context numbered `context`, counted from 1 since the reset.
std::vector<std::string> OpeningCalls(int window, int context, int width, int height, int x, int y);

// The closing of the open window `window` with its context `context`.
std::vector<std::string> ClosingCalls(int window, int context);

// The calls of ResizeViewport and InitGLState.
std::vector<std::string> ViewportCalls(int width, int height, const char* aspect);
std::vector<std::string> GlStateCalls();

void Append(std::vector<std::string>& calls, const std::vector<std::string>& more);
