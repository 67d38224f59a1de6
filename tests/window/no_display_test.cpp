// Without an X display nothing could ever end the program's frame loop, so
// it must refuse to start: one line on standard error, status 1.
#include <gtest/gtest.h>

#include <string>

#include "tests/window/harness/child_process.h"
#include "tests/window/harness/deadline.h"
#include "tests/window/harness/virtual_screen.h"
#include "tests/window/window_test_settings.h"

struct NoDisplayCase {
  const char* name;
  bool unset;  // DISPLAY unset, or else naming a display nothing answers on
};

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {
 protected:
  void SetUp() override { workDirectory = MakeWorkDirectory("kytcube-no-display"); }
  void TearDown() override {
    KillProgram(program);
    if (!HasFailure()) RemoveWorkDirectory(workDirectory);
  }

  std::string workDirectory;
  ChildProcess program = {-1, false, -1, "", "", ""};
};

TEST_P(NoDisplayTest, PrintsOneErrorLineAndEndsWithStatusOne) {
  ASSERT_FALSE(workDirectory.empty());
  const std::string display = GetParam().unset ? "DISPLAY" : "DISPLAY=" + UnusedDisplayName();
  program = StartProgram({LinuxProgramPath()}, EnvironmentWith({display, "XAUTHORITY"}), workDirectory + "/kytcube");
  ASSERT_GT(program.pid, 0) << program.error;
  ASSERT_TRUE(WaitForExit(program, DeadlineIn(kNoDisplayExitMilliseconds)))
      << "still running " << kNoDisplayExitMilliseconds << " ms without a display";
  const std::string errors = ReadProgramErrors(program);
  EXPECT_EQ(program.exitStatus, 1) << errors;
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line: " << errors;
  EXPECT_NE(errors.find("DISPLAY"), std::string::npos) << "does not say how to set DISPLAY: " << errors;
  EXPECT_EQ(ReadProgramOutput(program), "");
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplayTest,
                         ::testing::Values(NoDisplayCase{"Unset", true}, NoDisplayCase{"NothingAnswers", false}),
                         [](const ::testing::TestParamInfo<NoDisplayCase>& info) {
                           return std::string(info.param.name);
                         });
