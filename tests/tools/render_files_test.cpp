// What a run does to the files around it: a failed or interrupted run
// changes nothing, devices and FIFOs are written into, links stay links,
// and the staging is private.
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/render_fixture.h"
#include "tools/render/staged_files.h"

namespace {

using RenderFilesTest = RenderTest;

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

mode_t ModeOf(const std::string& path) {
  struct stat facts = {};
  EXPECT_EQ(lstat(path.c_str(), &facts), 0) << path;
  return facts.st_mode;
}

// Frames 1 and 2 could replace old files and frame 3's target is a folder:
// the old files must survive untouched, with nothing left beside them.
TEST_F(RenderFilesTest, AFailedCountRunLeavesEveryTargetAsItWas) {
  WriteWholeFile(WorkPath("f1.ppm"), "OLD1");
  WriteWholeFile(WorkPath("f2.ppm"), "OLD2");
  std::filesystem::create_directory(WorkPath("f3.ppm"));
  const ProcessResult result = Render({"--count", "5", "--format", "ppm", "--out", "f%d.ppm"});
  EXPECT_EQ(result.exitStatus, 2);
  ExpectOneMessageLine(result);
  EXPECT_NE(result.err.find("'f3.ppm'"), std::string::npos) << result.err;
  EXPECT_EQ(WorkFile("f1.ppm"), "OLD1");
  EXPECT_EQ(WorkFile("f2.ppm"), "OLD2");
  EXPECT_EQ(ListFolder(work_), (std::vector<std::string>{"f1.ppm", "f2.ppm", "f3.ppm"}));
}

// A failure while the files are being put in place, after some already
// are: those are taken back. Driven in-process, where the last target can
// be spoiled between staging and placing.
TEST_F(RenderFilesTest, AFailureWhilePlacingPutsBackWhatWasThere) {
  WriteWholeFile(WorkPath("a"), "OLD A");
  chmod(WorkPath("a").c_str(), 0600);
  const std::vector<std::string> targets = {WorkPath("a"), WorkPath("b"), WorkPath("a"), WorkPath("c")};
  for (size_t i = 0; i < targets.size(); ++i) {
    std::string error;
    std::FILE* file = OpenOutput(targets[i], error);
    ASSERT_NE(file, nullptr) << error;
    std::fputs(("NEW " + std::to_string(i)).c_str(), file);
    ASSERT_TRUE(CloseOutput(file, targets[i], true, error)) << error;
  }
  // A folder that is not empty cannot be replaced by a file.
  std::filesystem::create_directories(WorkPath("c/inside"));
  std::string error;
  EXPECT_FALSE(CommitOutputs(error));
  EXPECT_NE(error.find("/c'"), std::string::npos) << error;
  EXPECT_EQ(DiscardOutputs(), "");
  EXPECT_EQ(WorkFile("a"), "OLD A");
  EXPECT_EQ(ModeOf(WorkPath("a")) & 07777, 0600u);
  EXPECT_EQ(ListFolder(work_), (std::vector<std::string>{"a", "c"}));

  // Without the spoiler the same run succeeds; a target named twice gets
  // the later file.
  std::filesystem::remove_all(WorkPath("c"));
  for (size_t i = 0; i < targets.size(); ++i) {
    std::FILE* file = OpenOutput(targets[i], error);
    ASSERT_NE(file, nullptr) << error;
    std::fputs(("NEW " + std::to_string(i)).c_str(), file);
    ASSERT_TRUE(CloseOutput(file, targets[i], true, error)) << error;
  }
  ASSERT_TRUE(CommitOutputs(error)) << error;
  EXPECT_EQ(WorkFile("a"), "NEW 2");
  EXPECT_EQ(WorkFile("c"), "NEW 3");
  EXPECT_EQ(ListFolder(work_), (std::vector<std::string>{"a", "b", "c"}));
}

// A replaced file keeps its permissions; a new one gets what the umask
// allows, as any other program's new file would.
TEST_F(RenderFilesTest, FilesEndWithTheModeTheyHadOrTheUmasksMode) {
  WriteWholeFile(WorkPath("private.raw"), "old");
  chmod(WorkPath("private.raw").c_str(), 0600);
  WriteWholeFile(WorkPath("shared.raw"), "old");
  chmod(WorkPath("shared.raw").c_str(), 0664);
  for (const char* name : {"private.raw", "shared.raw", "new.raw"}) {
    ASSERT_EQ(Render({"--format", "raw", "--out", name}).exitStatus, 0) << name;
  }
  EXPECT_EQ(ModeOf(WorkPath("private.raw")) & 07777, 0600u);
  EXPECT_EQ(ModeOf(WorkPath("shared.raw")) & 07777, 0664u);
  EXPECT_EQ(ModeOf(WorkPath("new.raw")) & 07777, 0666u & ~CurrentUmask());
  EXPECT_EQ(WorkFile("private.raw").size(), 320u * 240 * 3);
}

// The link stays; the file it points to gets the frame, staged beside it.
TEST_F(RenderFilesTest, ALinkToAFileStaysALink) {
  std::filesystem::create_directory(WorkPath("real"));
  WriteWholeFile(WorkPath("real/frame.raw"), "old");
  std::filesystem::create_symlink("real/frame.raw", WorkPath("link.raw"));
  ASSERT_EQ(Render({"--format", "raw", "--out", "link.raw"}).exitStatus, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(WorkPath("link.raw")));
  EXPECT_TRUE(WorkFile("real/frame.raw") == RawFrame("1"));
  EXPECT_EQ(ListFolder(work_), (std::vector<std::string>{"link.raw", "real"}));
  EXPECT_EQ(ListFolder(WorkPath("real")), std::vector<std::string>{"frame.raw"});

  std::filesystem::create_symlink("real/missing", WorkPath("dangling.raw"));
  const ProcessResult dangling = Render({"--format", "raw", "--out", "dangling.raw"});
  EXPECT_EQ(dangling.exitStatus, 2);
  ExpectOneMessageLine(dangling);
  EXPECT_EQ(ListFolder(WorkPath("real")), std::vector<std::string>{"frame.raw"});
}

// Names up to the usual limit of 255 bytes fit: nothing is added to them.
TEST_F(RenderFilesTest, LongestFileNamesCanBeWritten) {
  for (size_t length : {251u, 255u}) {
    const std::string name(length, 'n');
    const ProcessResult result = Render({"--format", "raw", "--out", name});
    EXPECT_EQ(result.exitStatus, 0) << length << ": " << result.err;
    EXPECT_EQ(WorkFile(name).size(), 320u * 240 * 3) << length;
  }
}

// A link planted under a name made of the target's and the process id, a
// name another user can guess, must not be followed. The program's process
// id is known here before it starts, so the link can be planted in advance.
TEST_F(RenderFilesTest, StagingFollowsNoPlantedLink) {
  WriteWholeFile(WorkPath("victim"), "precious");
  const std::vector<std::string> argv = {KYTCUBE_RENDER_PATH, "--format", "raw", "--out", "frame.raw"};
  const StartedProgram program = StartProgram(argv, work_, capture_, true);
  ASSERT_GT(program.pid, 0);
  std::filesystem::create_symlink("victim", WorkPath("frame.raw." + std::to_string(program.pid) + ".tmp"));
  kill(program.pid, SIGCONT);
  EXPECT_EQ(WaitForProgram(program).exitStatus, 0);
  EXPECT_EQ(WorkFile("victim"), "precious");
  EXPECT_EQ(WorkFile("frame.raw").size(), 320u * 240 * 3);
  EXPECT_EQ(ListFolder(work_).size(), 3u);
}

// Device nodes made here, in the scratch folder, stand for the system's
// /dev/full and /dev/null: they are written into and stay devices.
TEST_F(RenderFilesTest, DevicesAreWrittenIntoAndAFullOneIsAFailure) {
  if (mknod(WorkPath("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0 ||
      mknod(WorkPath("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "making device nodes needs root";
  }
  const ProcessResult full = Render({"--out", "full"});
  EXPECT_EQ(full.exitStatus, 2);
  ExpectOneMessageLine(full);
  EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
  EXPECT_EQ(Render({"--out", "null"}).exitStatus, 0);
  EXPECT_TRUE(S_ISCHR(ModeOf(WorkPath("full"))));
  EXPECT_TRUE(S_ISCHR(ModeOf(WorkPath("null"))));
  EXPECT_EQ(ListFolder(work_), (std::vector<std::string>{"full", "null"}));
}

// The reader is bounded, so that it cannot wait for ever on a FIFO that a
// faulty run replaced.
TEST_F(RenderFilesTest, AFifoIsWrittenInto) {
  ASSERT_EQ(mkfifo(WorkPath("pipe").c_str(), 0600), 0);
  const ProcessResult result = RunProgram(
      {"bash", "-c", "timeout 20 cat pipe >received & \"$0\" --format raw --out pipe; status=$?; wait; exit $status",
       KYTCUBE_RENDER_PATH},
      work_, capture_);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(WorkFile("received") == RawFrame("1"));
  EXPECT_TRUE(S_ISFIFO(ModeOf(WorkPath("pipe"))));
}

// A link to the process's own standard output, as /dev/stdout is: the
// frame goes to standard output, here a file, and the link stays.
TEST_F(RenderFilesTest, StandardOutputByNameIsStandardOutput) {
  std::filesystem::create_symlink("/proc/self/fd/1", WorkPath("stdout"));
  const ProcessResult result = Render({"--format", "raw", "--out", "stdout"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(result.out == RawFrame("1"));
  EXPECT_TRUE(std::filesystem::is_symlink(WorkPath("stdout")));
  EXPECT_EQ(ListFolder(work_), std::vector<std::string>{"stdout"});
}

// Stopped in the middle of a long run, the renderer puts everything back,
// says so, and exits with 128 + the signal.
TEST_F(RenderFilesTest, AStopSignalUndoesTheRun) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    WriteWholeFile(WorkPath("f1.txt"), "OLD");
    const std::vector<std::string> argv = {KYTCUBE_RENDER_PATH, "--count", "50000",  "--format",
                                           "vertices",          "--out",   "f%d.txt"};
    const StartedProgram program = StartProgram(argv, work_, capture_, false);
    ASSERT_GT(program.pid, 0);
    // Once a few frames are staged, in the one folder beside f1.txt.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::vector<std::string> names = ListFolder(work_);
      if (names.size() == 2 && ListFolder(WorkPath(names[0])).size() >= 5) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(program.pid, signal);
    const ProcessResult result = WaitForProgram(program);
    EXPECT_EQ(result.exitStatus, 128 + signal);
    ExpectOneMessageLine(result);
    EXPECT_EQ(WorkFile("f1.txt"), "OLD");
    EXPECT_EQ(ListFolder(work_), std::vector<std::string>{"f1.txt"});
  }
}

}  // namespace
