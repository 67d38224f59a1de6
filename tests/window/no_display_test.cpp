// Without an X display nothing could ever end the program's frame loop, so
// it must refuse to start: one line on standard error that says why, status
// 1, and no waiting for ever on a server that does not answer.
#include <gtest/gtest.h>

#include <string>

#include "platform/x11/x11_connect.h"
#include "tests/window/harness/child_process.h"
#include "tests/window/harness/deadline.h"
#include "tests/window/harness/fake_x_server.h"
#include "tests/window/harness/virtual_screen.h"
#include "tests/window/window_test_settings.h"

enum class DisplayKind { Unset, Empty, Unused, Fake };

struct NoDisplayCase {
  const char* name;
  DisplayKind display;
  bool answers;  // a fake server accepts and writes `reply`; else it never accepts
  std::string reply;
  std::string says;  // a part of the one line
};

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {
 protected:
  void SetUp() override { workDirectory = MakeWorkDirectory("kytcube-no-display"); }
  void TearDown() override {
    KillProgram(program);
    CloseFakeXServer(server);
    if (!HasFailure()) RemoveWorkDirectory(workDirectory);
  }

  std::string workDirectory;
  FakeXServer server = {-1, -1, "", ""};
  ChildProcess program = {-1, false, -1, "", "", ""};
};

TEST_P(NoDisplayTest, PrintsOneErrorLineAndEndsWithStatusOne) {
  const NoDisplayCase& test = GetParam();
  ASSERT_FALSE(workDirectory.empty());
  std::string display = "DISPLAY";
  int waitMilliseconds = kNoDisplayExitMilliseconds;
  if (test.display == DisplayKind::Empty) display = "DISPLAY=";
  if (test.display == DisplayKind::Unused) display = "DISPLAY=" + UnusedDisplayName();
  if (test.display == DisplayKind::Fake) {
    server = ListenAsFakeXServer();
    ASSERT_GE(server.listener, 0) << server.error;
    display = "DISPLAY=" + server.name;
    waitMilliseconds += static_cast<int>(kConnectSeconds) * 1000;
  }
  program = StartProgram({LinuxProgramPath()}, EnvironmentWith({display, "XAUTHORITY"}), workDirectory + "/kytcube");
  ASSERT_GT(program.pid, 0) << program.error;
  if (test.answers) {
    ASSERT_TRUE(AnswerFakeXClient(server, test.reply, DeadlineIn(kNoDisplayExitMilliseconds))) << server.error;
  }
  ASSERT_TRUE(WaitForExit(program, DeadlineIn(waitMilliseconds)))
      << "still running " << waitMilliseconds << " ms without a display";
  const std::string errors = ReadProgramErrors(program);
  EXPECT_EQ(program.exitStatus, 1) << errors;
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line: " << errors;
  EXPECT_NE(errors.find(test.says), std::string::npos) << "does not say \"" << test.says << "\": " << errors;
  EXPECT_EQ(ReadProgramOutput(program), "");
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplayTest,
    ::testing::Values(NoDisplayCase{"Unset", DisplayKind::Unset, false, "", "DISPLAY is not set; set DISPLAY"},
                      NoDisplayCase{"Empty", DisplayKind::Empty, false, "", "DISPLAY is empty; set DISPLAY"},
                      NoDisplayCase{"NothingAnswers", DisplayKind::Unused, false, "", "cannot open the X display"},
                      NoDisplayCase{"ServerNeverAnswers", DisplayKind::Fake, false, "", "cannot open the X display"},
                      NoDisplayCase{"ServerStopsInItsSetupReply", DisplayKind::Fake, true, HalfSetupReply(),
                                    "cannot open the X display"},
                      // The reason's own line break must not make a second line.
                      NoDisplayCase{"ServerRefuses", DisplayKind::Fake, true, SetupRefusal("No protocol specified\n"),
                                    "refused the connection: No protocol specified\n"}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return std::string(info.param.name); });
