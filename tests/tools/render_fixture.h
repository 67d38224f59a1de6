// A scratch folder to run kytcube-render in, with helpers for its output.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/render_process.h"

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = MakeWorkDirectory("kytcube-render-test");
    capture_ = MakeWorkDirectory("kytcube-render-test");
    ASSERT_FALSE(work_.empty() || capture_.empty()) << "cannot make the test's folders";
  }
  void TearDown() override {
    RemoveWorkDirectory(work_);
    RemoveWorkDirectory(capture_);
  }

  ProcessResult Render(const std::vector<std::string>& arguments) { return RunRender(arguments, work_, capture_); }

  // The renderer's standard output for a run that must succeed.
  std::string RenderToOutput(std::vector<std::string> arguments) {
    arguments.push_back("--out");
    arguments.push_back("-");
    const ProcessResult result = Render(arguments);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    return result.out;
  }

  std::string RawFrame(const std::string& frame, const std::string& mouse = "160,120") {
    return RenderToOutput({"--frame", frame, "--mouse", mouse, "--format", "raw"});
  }

  std::string WorkPath(const std::string& name) const { return work_ + "/" + name; }
  std::string WorkFile(const std::string& name) const { return ReadWholeFile(WorkPath(name)); }

  std::string work_;
  std::string capture_;
};

// One line on standard error, starting with the program's name.
inline void ExpectOneMessageLine(const ProcessResult& result) {
  EXPECT_EQ(result.err.rfind("kytcube-render: ", 0), 0u) << result.err;
  ASSERT_FALSE(result.err.empty());
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}
