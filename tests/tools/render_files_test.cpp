// What a run does to the files around it: a failed or interrupted run
// changes nothing, devices and FIFOs are written into, links stay links,
// and the staging is private.
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/render_fixture.h"
#include "tools/render/staged_files.h"

namespace {

using RenderFilesTest = RenderTest;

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
// allows, as any other program's new file would. Three umasks, so that no
// fixed mode can pass for the umask's.
TEST_F(RenderFilesTest, FilesEndWithTheModeTheyHadOrTheUmasksMode) {
  WriteWholeFile(WorkPath("private.raw"), "old");
  chmod(WorkPath("private.raw").c_str(), 0600);
  WriteWholeFile(WorkPath("shared.raw"), "old");
  chmod(WorkPath("shared.raw").c_str(), 0664);
  for (const char* name : {"private.raw", "shared.raw"}) {
    ASSERT_EQ(Render({"--format", "raw", "--out", name}).exitStatus, 0) << name;
  }
  EXPECT_EQ(ModeOf(WorkPath("private.raw")) & 07777, 0600u);
  EXPECT_EQ(ModeOf(WorkPath("shared.raw")) & 07777, 0664u);
  EXPECT_EQ(WorkFile("private.raw").size(), 320u * 240 * 3);

  for (const char* mask : {"077", "002", "022"}) {
    SCOPED_TRACE(std::string("umask ") + mask);
    const std::string name = std::string("new") + mask + ".raw";
    const ProcessResult result =
        RunRenderScript(std::string("umask ") + mask + "; exec \"$R\" --format raw --out " + name, work_, capture_);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(ModeOf(WorkPath(name)) & 07777, 0666u & ~std::strtoul(mask, nullptr, 8));
  }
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

  // A relative link is read from its own folder: a file of the same name in
  // the current folder is a decoy, and stays as it was.
  std::filesystem::create_symlink("frame.raw", WorkPath("real/link.raw"));
  WriteWholeFile(WorkPath("frame.raw"), "decoy");
  ASSERT_EQ(Render({"--frame", "2", "--format", "raw", "--out", "real/link.raw"}).exitStatus, 0);
  EXPECT_TRUE(WorkFile("real/frame.raw") == RawFrame("2"));
  EXPECT_EQ(WorkFile("frame.raw"), "decoy");
  EXPECT_TRUE(std::filesystem::is_symlink(WorkPath("real/link.raw")));
  std::filesystem::remove(WorkPath("real/link.raw"));
  std::filesystem::remove(WorkPath("frame.raw"));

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

// A FIFO that no one reads blocks the run in its open. A stop signal ends
// that wait (the handlers do not restart the call): the run exits soon,
// with 128 + the signal, having written nothing.
TEST_F(RenderFilesTest, AStopSignalEndsARunBlockedOpeningAFifo) {
  ASSERT_EQ(mkfifo(WorkPath("pipe").c_str(), 0600), 0);
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const StartedProgram program =
        StartProgram({KYTCUBE_RENDER_PATH, "--format", "raw", "--out", "pipe"}, work_, capture_, false);
    ASSERT_GT(program.pid, 0);
    // Once it is in the open: the system call it waits in is the first
    // number of /proc/PID/syscall.
    const std::string syscallFile = "/proc/" + std::to_string(program.pid) + "/syscall";
    const std::string openat = std::to_string(SYS_openat) + " ";
    bool blocked = false;
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !blocked && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
      blocked = ReadWholeFile(syscallFile).rfind(openat, 0) == 0;
    }
    EXPECT_TRUE(blocked) << "the run never waited in its open";
    // A bound, not a timing: a run that ignores the signal never ends. The
    // signal is sent again meanwhile, since the open seen may be an earlier
    // one, and a signal that lands just before the fifo's open is only
    // noted; a second one ends the wait, as a second Ctrl-C does.
    siginfo_t exited = {};
    bool ended = false;
    auto resendAt = std::chrono::steady_clock::now();
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !ended && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(std::chrono::milliseconds(2))) {
      if (std::chrono::steady_clock::now() >= resendAt) {
        kill(program.pid, signal);
        resendAt += std::chrono::milliseconds(250);
      }
      ended = waitid(P_PID, program.pid, &exited, WEXITED | WNOHANG | WNOWAIT) == 0 && exited.si_pid == program.pid;
    }
    EXPECT_TRUE(ended) << "the signal did not end the run";
    if (!ended) kill(program.pid, SIGKILL);
    const ProcessResult result = WaitForProgram(program);
    if (!ended) continue;
    EXPECT_EQ(result.exitStatus, 128 + signal);
    ExpectOneMessageLine(result);
    EXPECT_NE(result.err.find("stopped by signal " + std::to_string(signal)), std::string::npos) << result.err;
    EXPECT_EQ(ListFolder(work_), std::vector<std::string>{"pipe"});
  }
}

// A run killed outright leaves its staging folder. The next run in that
// folder removes it where it holds only files that never replaced
// anything, and otherwise says where it is and what it holds; either way
// in one line, and succeeds. A failed run's folder that keeps a file its
// undo could not take back (here one put there while the run was held) is
// kept the same way, even where the file's name is a new file's.
TEST_F(RenderFilesTest, TheNextRunTellsOfAKilledRunsFolder) {
  struct KilledCase {
    const char* what;
    std::string script;
    const char* shown;
    std::regex told;
  };
  const std::string secondRun = "\"$R\" --format raw --out other.raw; status=$?\n";
  const KilledCase kCases[] = {
      {"killed while drawing",
       "\"$R\" --count 50000 --format vertices --out f%d.txt & pid=$!\n"
       "for i in $(seq 2000); do [[ $(ls -A .kytcube-render-* 2>/dev/null | wc -l) -ge 5 ]] && break; sleep 0.01; "
       "done\nkill -KILL $pid; { wait $pid; } 2>/dev/null\n" +
           secondRun + "ls -A; exit $status",
       "other.raw\n",
       std::regex("kytcube-render: removed 1 staging folder in '\\.' left by killed runs, which held only files "
                  "never put in place\n")},
      {"killed at its 10th target of 20",
       "for i in $(seq 20); do echo old >f$i.txt; done\n"
       "LD_PRELOAD=$FAULTS KYTCUBE_FAULT_RENAME_TO=f10.txt KYTCUBE_FAULT_HOLD=../go \\\n"
       "  \"$R\" --count 20 --format vertices --out f%d.txt & pid=$!\n"
       "for i in $(seq 6000); do [[ -e ../go.held ]] && break; sleep 0.01; done\n"
       "kill -KILL $pid; { wait $pid; } 2>/dev/null\n" +
           secondRun +
           "for i in $(seq 20); do [[ $(head -c 1 f$i.txt) == '#' ]] && echo -n N || echo -n O; done; echo\n"
           "ls -A | grep -c '^\\.kytcube-render-'; exit $status",
       "NNNNNNNNNOOOOOOOOOOO\n1\n",
       std::regex("kytcube-render: '\\./\\.kytcube-render-[^']+' was left by a run killed while it put its files in "
                  "place; it holds 9 old contents of targets \\(\\.old\\) and 11 files of new content \\(\\.new\\), "
                  "which can be moved back by hand\n")},
      {"a link planted under a killed run's folder's name is not followed",
       "mkdir ../victim && echo precious >../victim/keep.new\n"
       "\"$R\" --count 50000 --format vertices --out f%d.txt & pid=$!\n"
       "for i in $(seq 2000); do [[ $(ls -A .kytcube-render-* 2>/dev/null | wc -l) -ge 5 ]] && break; sleep 0.01; "
       "done\nkill -KILL $pid; { wait $pid; } 2>/dev/null\n"
       "folder=$(echo .kytcube-render-*) && rm -r \"$folder\" && ln -s ../victim \"$folder\"\n" +
           secondRun + "cat ../victim/keep.new; ls -A | wc -l; exit $status",
       "precious\n2\n", std::regex("")},
      {"a failed run's folder that keeps a file",
       "for i in $(seq 5); do echo old >f$i.txt; done\n"
       "LD_PRELOAD=$FAULTS KYTCUBE_FAULT_RENAME_TO=f3.txt KYTCUBE_FAULT_HOLD=../kept \\\n"
       "  \"$R\" --count 5 --format vertices --out f%d.txt 2>/dev/null & pid=$!\n"
       "for i in $(seq 6000); do [[ -e ../kept.held ]] && break; sleep 0.01; done\n"
       "folder=$(echo .kytcube-render-*) && echo old content >\"$folder/0-f9.txt.new\"\n"
       "touch ../kept; wait $pid\n" +
           secondRun + "cat \"$folder/0-f9.txt.new\"; exit $status",
       "old content\n",
       std::regex("kytcube-render: '\\./\\.kytcube-render-[^']+' was left by a run killed while it put its files in "
                  "place; it holds 0 old contents of targets \\(\\.old\\) and 1 file of new content \\(\\.new\\), "
                  "which can be moved back by hand\n")},
  };
  for (const KilledCase& killed : kCases) {
    SCOPED_TRACE(killed.what);
    std::filesystem::remove_all(WorkPath("inside"));
    std::filesystem::remove_all(WorkPath("victim"));
    for (const char* hold : {"go.held", "kept", "kept.held"}) std::filesystem::remove(WorkPath(hold));
    std::filesystem::create_directory(WorkPath("inside"));
    const ProcessResult result = RunRenderScript(killed.script, WorkPath("inside"), capture_);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, killed.shown);
    EXPECT_TRUE(std::regex_match(result.err, killed.told)) << result.err;
  }
}

// Targets that are not plain files in a plain folder, and runs the system
// or the parent treats unusually. Each script prints what it finds of the
// files afterwards; its status is the renderer's.
TEST_F(RenderFilesTest, OddTargetsAndRunsKeepTheirPromises) {
  struct OddCase {
    const char* what;
    std::string script;
    int status;
    const char* shown;
    const char* message;  // part of the one line on standard error, if any
  };
  // The staging folder holds a few frames: the run is under way.
  const std::string whenStaging =
      "for i in $(seq 2000); do [[ $(ls -A .kytcube-render-* 2>/dev/null | wc -l) -ge 5 ]] && break; sleep 0.01; "
      "done\n";
  const OddCase kCases[] = {
      {"a descriptor opened for append goes on receiving, after what it had",
       "printf 'line 1\\nline 2\\n' >build.log\n"
       "(exec 3>>build.log; \"$R\" --format vertices --out /dev/fd/3 && echo after >&3); status=$?\n"
       "head -n 3 build.log | cut -c 1-9; tail -n 1 build.log; wc -l <build.log; ls -A; exit $status",
       0, "line 1\nline 2\n# frame 1\nafter\n362\nbuild.log\n", ""},
      {"/proc/self/fd/N is the renderer's own descriptor",
       "(exec 3>out.txt; \"$R\" --format vertices --out /proc/self/fd/3 && echo after >&3); status=$?\n"
       "head -n 1 out.txt | cut -c 1-9; tail -n 1 out.txt; ls -A; exit $status",
       0, "# frame 1\nafter\nout.txt\n", ""},
      {"/dev/stderr appended to a log",
       "echo old >log.txt\n"
       "\"$R\" --format vertices --out /dev/stderr 2>>log.txt; status=$?\n"
       "head -n 2 log.txt | cut -c 1-9; wc -l <log.txt; ls -A; exit $status",
       0, "old\n# frame 1\n360\nlog.txt\n", ""},
      {"a hang-up the parent ignores, as nohup does, leaves the run going",
       ("trap '' HUP\n\"$R\" --count 3000 --format vertices --out 'n%d.txt' & pid=$!\n" + whenStaging +
        "kill -HUP $pid; wait $pid; status=$?\nls -A | wc -l; exit $status"),
       0, "3000\n", ""},
      {"Ctrl-C does not reach a background job of a script",
       ("\"$R\" --count 3000 --format vertices --out 'n%d.txt' & pid=$!\n" + whenStaging +
        "kill -INT $pid; wait $pid; status=$?\nls -A | wc -l; exit $status"),
       0, "3000\n", ""},
      {"a file-size limit fails the write, not the process",
       "echo OLD >spin.gif\n"
       "(ulimit -f 100; exec \"$R\" --count 361 --format gif --out spin.gif); status=$?\n"
       "cat spin.gif; ls -A; exit $status",
       2, "OLD\nspin.gif\n", "cannot write 'spin.gif' (File too large)\n"},
      {"a gif into a full device names it",
       "ln -s /dev/full full.gif\n\"$R\" --count 2 --format gif --out full.gif; status=$?\nls -A; exit $status", 2,
       "full.gif\n", "cannot write 'full.gif' (No space left on device); 'full.gif' may already have received part"},
      {"a FIFO's reader has data when the run is stopped",
       "mkfifo pipe\ntimeout 60 cat pipe >received &\n"
       "\"$R\" --count 5000 --format gif --out pipe & pid=$!\n"
       "for i in $(seq 2000); do [[ -s received ]] && break; sleep 0.01; done\n"
       "kill -TERM $pid; wait $pid; status=$?; wait\nls -A; exit $status",
       143, "pipe\nreceived\n", "stopped by signal 15; 'pipe' may already have received part of its output"},
      {"a current folder deeper than a path can be long",
       "top=$PWD name=$(printf 'd%.0s' {1..200})\n"
       "for i in {1..25}; do mkdir \"$name\" && cd \"$name\" || exit 99; done\n"
       "\"$R\" --format raw --out f.raw; status=$?\n"
       "stat -c %s f.raw; ls -A; cd \"$top\" && rm -rf \"$name\"; exit $status",
       0, "230400\nf.raw\n", ""},
      {"the final swap fails",
       "echo OLD >keep.txt\n"
       "LD_PRELOAD=$FAULTS KYTCUBE_FAULT_RENAME_TO=keep.txt \"$R\" --format vertices --out keep.txt; status=$?\n"
       "cat keep.txt; ls -A; exit $status",
       2, "OLD\nkeep.txt\n", "cannot write 'keep.txt' (Device or resource busy)\n"},
      {"no hard links: the old file is moved aside, and then the final move fails",
       "echo OLD >keep.txt; chmod 640 keep.txt\n"
       "LD_PRELOAD=$FAULTS KYTCUBE_FAULT_NO_EXCHANGE=1 KYTCUBE_FAULT_LINK=1 KYTCUBE_FAULT_RENAME_TO=keep.txt \\\n"
       "  \"$R\" --format vertices --out keep.txt; status=$?\n"
       "cat keep.txt; stat -c %a keep.txt; ls -A; exit $status",
       2, "OLD\n640\nkeep.txt\n", "cannot write 'keep.txt' (Device or resource busy)\n"},
      {"no inodes left for a second link: the run fails, the target stays",
       "echo OLD >keep.txt\n"
       "LD_PRELOAD=$FAULTS KYTCUBE_FAULT_NO_EXCHANGE=1 KYTCUBE_FAULT_LINK=28 \"$R\" --format vertices --out keep.txt\n"
       "status=$?; cat keep.txt; ls -A; exit $status",
       2, "OLD\nkeep.txt\n", "cannot write 'keep.txt' (No space left on device)\n"},
  };
  for (const OddCase& odd : kCases) {
    SCOPED_TRACE(odd.what);
    const std::string folder = MakeWorkDirectory("kytcube-render-odd");
    ASSERT_FALSE(folder.empty());
    const ProcessResult result = RunRenderScript(odd.script, folder, capture_);
    RemoveWorkDirectory(folder);
    EXPECT_EQ(result.exitStatus, odd.status) << result.err;
    EXPECT_EQ(result.out, odd.shown);
    if (odd.status == 0) {
      EXPECT_EQ(result.err, "");
    } else {
      ExpectOneMessageLine(result);
      EXPECT_NE(result.err.find(odd.message), std::string::npos) << result.err;
    }
  }
}

// The real thing the fault library stands for above: a target that is a
// mount point cannot be replaced. In a mount namespace of its own, so that
// the mount never shows outside the test.
TEST_F(RenderFilesTest, AMountedTargetFailsTheRunAndTheOthersAreTakenBack) {
  if (RunProgram({"unshare", "-m", "--propagation", "private", "true"}, work_, capture_).exitStatus != 0) {
    GTEST_SKIP() << "a mount namespace of its own needs root (unshare -m failed)";
  }
  std::filesystem::create_directory(WorkPath("inside"));
  const ProcessResult result = RunRenderScript(
      "echo OLD1 >t1.txt; echo OLD2 >t2.txt; echo OLD3 >t3.txt; echo MOUNTED >../mounted\n"
      "exec unshare -m --propagation private bash -c '\n"
      "  mount --bind ../mounted t3.txt || exit 99\n"
      "  \"$0\" --count 3 --format vertices --out t%d.txt; status=$?\n"
      "  cat t1.txt t2.txt t3.txt; ls -A; exit $status' \"$R\"",
      work_ + "/inside", capture_);
  EXPECT_EQ(result.exitStatus, 2) << result.err;
  EXPECT_EQ(result.out, "OLD1\nOLD2\nMOUNTED\nt1.txt\nt2.txt\nt3.txt\n");
  ExpectOneMessageLine(result);
  EXPECT_NE(result.err.find("cannot write 't3.txt' (Device or resource busy)\n"), std::string::npos) << result.err;
}

// File systems without Unix modes, as on a USB stick, refuse the staged
// file's chmod: each run there writes new files and replaces them, and
// leaves nothing beside them. The kernel's driver where the machine has
// one, else the FUSE one; in a mount namespace of its own, as above.
TEST_F(RenderFilesTest, FileSystemsWithoutModesAreWrittenTo) {
  if (RunProgram({"unshare", "-m", "--propagation", "private", "true"}, work_, capture_).exitStatus != 0) {
    GTEST_SKIP() << "a mount namespace of its own needs root (unshare -m failed)";
  }
  struct ModelessCase {
    const char* what;
    const char* make;    // the image, disk.img
    const char* mounts;  // commands tried in turn until one mounts it on disk
  };
  const ModelessCase kCases[] = {
      {"FAT", "mkfs.vfat disk.img",
       "mount -o loop -t vfat disk.img disk 2>/dev/null || { fusefat -o rw+ disk.img disk &>/dev/null && sleep 0.5; }"},
      {"exFAT", "mkfs.exfat disk.img",
       "mount -o loop -t exfat disk.img disk 2>/dev/null || mount -o loop -t exfat-fuse disk.img disk"},
  };
  std::string expected;
  for (const char* frame : {"1", "2", "3"}) expected += RenderToOutput({"--frame", frame, "--format", "vertices"});
  for (const ModelessCase& modeless : kCases) {
    SCOPED_TRACE(modeless.what);
    const std::string folder = MakeWorkDirectory("kytcube-render-modeless");
    ASSERT_FALSE(folder.empty());
    const ProcessResult result = RunRenderScript(
        std::string("truncate -s 32M disk.img && ") + modeless.make + " >/dev/null && mkdir disk || exit 99\n" +
            "exec unshare -m --propagation private bash -c '\n" + "  " + modeless.mounts + " || exit 77\n" +
            "  \"$0\" --count 3 --format vertices --out disk/f%d.txt || exit\n"
            "  \"$0\" --count 3 --format vertices --out disk/f%d.txt; status=$?\n"
            "  cat disk/f1.txt disk/f2.txt disk/f3.txt; ls -A disk; umount disk; exit $status' \"$R\"",
        folder, capture_);
    RemoveWorkDirectory(folder);
    if (result.exitStatus == 77) {
      std::cout << "[  SKIPPED ] " << modeless.what << ": neither driver mounts it here\n";
      continue;
    }
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.out == expected + "f1.txt\nf2.txt\nf3.txt\n") << result.out.size() << " bytes";
  }
}

// The file system turns read-only while the run puts its files in place (it
// is held at its 8th target meanwhile): nothing can be put back, and the
// run says which targets are new, which as they were, and where each new
// one's old content is kept. On an ext4 image in a mount namespace of its
// own.
TEST_F(RenderFilesTest, AnUndoThatCannotPutBackSaysWhatIsWhere) {
  if (RunProgram({"unshare", "-m", "--propagation", "private", "true"}, work_, capture_).exitStatus != 0) {
    GTEST_SKIP() << "a mount namespace of its own needs root (unshare -m failed)";
  }
  const ProcessResult result = RunRenderScript(
      "truncate -s 64M disk.img && mkfs.ext4 -q -F disk.img && mkdir disk || exit 99\n"
      "exec unshare -m --propagation private bash -c '\n"
      "  mount -o loop disk.img disk || exit 77\n"
      "  cd disk && for i in $(seq -f %02g 20); do echo old $i >f$i.ppm; done\n"
      "  LD_PRELOAD=$1 KYTCUBE_FAULT_RENAME_TO=f08.ppm KYTCUBE_FAULT_HOLD=../go KYTCUBE_FAULT_HOLD_ONLY=1 \\\n"
      "    \"$0\" --count 20 --format ppm --out f%02d.ppm & pid=$!\n"
      "  for i in $(seq 6000); do [[ -e ../go.held ]] && break; sleep 0.01; done\n"
      "  mount -o remount,ro \"$PWD\"; touch ../go; wait $pid; status=$?\n"
      "  for f in f*.ppm; do [[ $(head -c 2 $f) == P6 ]] && echo -n N || echo -n O; done; echo\n"
      "  cat .kytcube-render-*/*.old; cd .. && umount disk; exit $status' \"$R\" \"$FAULTS\"",
      work_, capture_);
  if (result.exitStatus == 77) GTEST_SKIP() << "this machine allows no loop mount";
  EXPECT_EQ(result.exitStatus, 2) << result.err;
  EXPECT_EQ(result.out, "NNNNNNNOOOOOOOOOOOOO\nold 01\nold 02\nold 03\nold 04\nold 05\nold 06\nold 07\n");
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = result.err.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(result.err.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 8u) << result.err;
  EXPECT_NE(lines[0].find("cannot write 'f08.ppm' (Read-only file system)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("'f07.ppm', 'f06.ppm' and 5 more could not be put back (Read-only file system); the "
                          "other 13 targets are as they were"),
            std::string::npos)
      << lines[0];
  for (int i = 1; i <= 7; ++i) {
    const std::string target = "f0" + std::to_string(8 - i) + ".ppm";
    EXPECT_EQ(lines[i].rfind("kytcube-render: '" + target + "' is this run's new file; its old content is in './", 0),
              0u)
        << lines[i];
    EXPECT_NE(lines[i].find("/" + std::to_string(7 - i) + "-" + target + ".old' (Read-only file system)"),
              std::string::npos)
        << lines[i];
  }
}

// Two runs write the same targets; B fails at its last target, A succeeds.
// Whichever order their steps take, every target ends with A's file: B's
// undo takes back only the files that are still its own. First B is held
// between its failure and its undo while A runs whole, then both run free;
// each over old files and over none. Held, also without the one-step swap,
// as on Windows, in Node and on file systems that lack it; free, only with
// it, since without it another run's rename may land between the link that
// keeps a target aside and the rename that replaces it.
TEST_F(RenderFilesTest, AFailedRunNeverUndoesAConcurrentRunThatSucceeded) {
  constexpr int kTargets = 400;
  const std::string count = std::to_string(kTargets);
  const auto runA = [&count](const std::string& noSwap) {
    return noSwap + "exec \"$R\" --count " + count + " --format vertices --out 't%d.txt'";
  };
  // B has one target more, its last, where it fails; with a hold it waits
  // there until the file `hold` exists.
  const std::string last = std::to_string(kTargets + 1);
  const auto runB = [&last](const std::string& noSwap, const std::string& hold) {
    return noSwap + "LD_PRELOAD=$FAULTS KYTCUBE_FAULT_RENAME_TO=t" + last + ".txt " +
           (hold.empty() ? std::string() : "KYTCUBE_FAULT_HOLD='" + hold + "' ") + "exec \"$R\" --count " + last +
           " --mouse 0,0 --format vertices --out 't%d.txt'";
  };
  const std::string expected = MakeWorkDirectory("kytcube-render-expected");
  const std::string captureB = MakeWorkDirectory("kytcube-render-test");
  ASSERT_EQ(RunRenderScript(runA(""), expected, capture_).exitStatus, 0);

  for (const bool swap : {true, false}) {
    for (const bool held : {true, false}) {
      for (const bool existing : {true, false}) {
        if (!swap && !held) continue;
        SCOPED_TRACE(std::string(swap ? "with the swap, " : "without the swap, ") +
                     (held ? "B held before its undo" : "both free") + (existing ? ", over old files" : ", new files"));
        const std::string noSwap = swap ? "" : "export LD_PRELOAD=$FAULTS KYTCUBE_FAULT_NO_EXCHANGE=1; ";
        for (int i = 1; i <= kTargets; ++i) {
          const std::string name = WorkPath("t" + std::to_string(i) + ".txt");
          if (existing) {
            WriteWholeFile(name, "OLD");
          } else {
            std::filesystem::remove(name);
          }
        }
        const std::string hold = captureB + "/go";
        const StartedProgram b = StartRenderScript(runB(noSwap, held ? hold : ""), work_, captureB);
        if (held) {
          for (int wait = 0; wait < 60000 && !std::filesystem::exists(hold + ".held"); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }
        const ProcessResult a = RunRenderScript(runA(noSwap), work_, capture_);
        if (held) WriteWholeFile(hold, "");
        const ProcessResult failed = WaitForProgram(b);
        std::filesystem::remove(hold);
        std::filesystem::remove(hold + ".held");
        EXPECT_EQ(a.exitStatus, 0) << a.err;
        EXPECT_EQ(failed.exitStatus, 2);
        ExpectOneMessageLine(failed);
        EXPECT_NE(failed.err.find("(Device or resource busy)"), std::string::npos) << failed.err;
        if (held) {
          EXPECT_NE(failed.err.find("more were left as another writer changed them"), std::string::npos) << failed.err;
        }
        int stale = 0;
        for (int i = 1; i <= kTargets; ++i) {
          const std::string name = "t" + std::to_string(i) + ".txt";
          if (WorkFile(name) != ReadWholeFile(expected + "/" + name)) ++stale;
        }
        EXPECT_EQ(stale, 0) << "targets without A's file";
        EXPECT_EQ(ListFolder(work_).size(), static_cast<size_t>(kTargets));
      }
    }
  }
  RemoveWorkDirectory(expected);
  RemoveWorkDirectory(captureB);
}

}  // namespace
