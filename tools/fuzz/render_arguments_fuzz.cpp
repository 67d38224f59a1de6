// Runs the real kytcube-render with generated command lines in a scratch
// folder of prepared files, and checks what every run promises: exit status
// 0 or 2 within a time limit; on 2, one printable line on standard error and
// every file as it was; on 0, no line; and in every case no staging folder
// left, links still links, the folder still a folder.
//
//   kytcube-argument-fuzz RENDER [--runs N] [--seed S]
//
// Prints each fault with the command line that caused it, then a summary;
// exit status 1 when any run broke a promise.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

// Generous for a sanitizer build writing five frames at scale 5.
constexpr auto kRunDeadline = std::chrono::seconds(30);

// The one source of randomness, seeded once in main. A command line depends on the seed and on the
// draws made before it, so adding, dropping or reordering a draw changes the later command lines
// of a known seed.
static std::mt19937_64 generator;

// Gives 0 to n - 1; n must not be 0. The standard fixes mt19937_64's output but not
// uniform_int_distribution's algorithm, so the plain remainder keeps a draw the same under
// different libraries.
static size_t Below(size_t n) { return static_cast<size_t>(generator() % n); }

// N comes from the array, so a list can grow without a count to update. An entry listed twice is
// drawn twice as often, as "f%d" and "--out" are.
template <typename T, size_t N>
static const T& Pick(const T (&choices)[N]) {
  return choices[Below(N)];
}

static std::string RandomBytes(size_t length) {
  std::string bytes;
  // Bytes run from 1 to 255: a NUL would end the argument early in argv.
  for (size_t i = 0; i < length; ++i) bytes += static_cast<char>(1 + Below(255));
  return bytes;
}

static std::string Number() {
  // Values at and just past a limit stand side by side: 320 and 321, 240 and 241 for the cursor,
  // and the largest int64_t with its successor.
  static const char* const kNumbers[] = {"0",
                                         "1",
                                         "2",
                                         "5",
                                         "-1",
                                         "320",
                                         "321",
                                         "240",
                                         "241",
                                         "20",
                                         "15",
                                         "655350",
                                         "655360",
                                         "45",
                                         "9223372036854775807",
                                         "9223372036854775808",
                                         "-9223372036854775808",
                                         "007",
                                         "+3",
                                         " 1",
                                         "1e3",
                                         "0x10",
                                         ""};
  return Pick(kNumbers);
}

static std::string OutPath() {
  static const char* const kPaths[] = {"out.png",     "old.ppm", "private.raw", "link",  "dangling", "dir",
                                       "dir/f%d.ppm", "f%d",     "f%d",         "f%03d", "f%d%d",    "f%s",
                                       "f%",          "100%%/x", "missing/f",   "-",     "f%-3d",    "f%.2d",
                                       "f%65d",       "f%064d",  "/proc/x.png", "."};
  // Cases 3 to 5 fall to the default, so half the paths come straight from the list.
  switch (Below(6)) {
    case 0:
      return RandomBytes(1 + Below(12));
    case 1:
      // 240 to 269 characters, on both sides of the 255-byte limit that common file systems set on
      // one name.
      return std::string(240 + Below(30), 'n');
    case 2:
      // A stray conversion after a listed path: "f%d" with the byte 'x' becomes "ff%d%x".
      return std::string("f") + Pick(kPaths) + "%" + RandomBytes(1);
    default:
      return Pick(kPaths);
  }
}

// A command line of options, values and noise. Counts that the renderer
// accepts stay small, so that every run ends quickly.
static std::vector<std::string> CommandLine() {
  static const char* const kOptions[] = {"--frame",  "--count", "--mouse",   "--scale", "--format",
                                         "--delay",  "--out",   "--out",     "--help",  "--version",
                                         "--bogus",  "-",       "stray",     "--",      "--compress"};
  static const char* const kFormats[] = {"png", "ppm", "raw", "vertices", "gif", "jpg", "PNG", ""};
  std::vector<std::string> arguments;
  const size_t optionCount = Below(7);
  for (size_t i = 0; i < optionCount; ++i) {
    const std::string option = Pick(kOptions);
    std::string value;
    if (option == "--count") {
      // The last count is above 2^64, too large for any 64-bit integer.
      static const char* const kCounts[] = {"1", "2", "3", "5", "0", "-1", "x", "99999999999999999999"};
      value = Pick(kCounts);
    } else if (option == "--mouse") {
      // One time in four the comma and the second coordinate are left out.
      value = Number() + (Below(4) != 0 ? "," + Number() : "");
    } else if (option == "--format") {
      value = Pick(kFormats);
    } else if (option == "--compress") {
      static const char* const kCompressions[] = {"fast", "smallest", "Smallest", ""};
      value = Pick(kCompressions);
    } else if (option == "--out") {
      value = OutPath();
    } else if (option == "--help" || option == "--version") {
      arguments.push_back(option);
      continue;
    } else {
      // Serves the options that take a number and the noise words alike; one value in eight is 1
      // to 6 random bytes.
      value = Below(8) == 0 ? RandomBytes(1 + Below(6)) : Number();
    }
    if (Below(3) == 0) {
      arguments.push_back(option + "=" + value);
    } else {
      arguments.push_back(option);
      // One time in ten the value is missing, so whatever follows, perhaps another option, stands
      // in its place.
      if (Below(10) != 0) arguments.push_back(value);
    }
  }
  // Mostly with a target, so that runs get past the parser.
  if (Below(5) != 0) {
    arguments.push_back("--out");
    arguments.push_back(OutPath());
  }
  return arguments;
}

// A file that cannot be opened reads as empty, so Check's comparisons also catch a prepared file
// that has vanished.
static std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The files a run finds: a file to replace, a private one, a folder, a
// link to a file and a link to nothing; and frame 1 of a run with f%d in
// place, with frame 3's name taken by a folder.
static void PrepareFolder(const std::string& folder) {
  // The temporary stream closes at the end of the statement, so the text is in the file before Run
  // forks.
  std::ofstream(folder + "/old.ppm") << "OLD";
  std::ofstream(folder + "/f1") << "F1";
  fs::create_directory(folder + "/f3");
  std::ofstream(folder + "/private.raw") << "PRIVATE";
  // Set explicitly because the mode at creation depends on the umask; Check expects exactly 0600.
  chmod((folder + "/private.raw").c_str(), 0600);
  fs::create_directory(folder + "/dir");
  // Relative targets are resolved from the link's own folder, whatever the working directory.
  fs::create_symlink("old.ppm", folder + "/link");
  fs::create_symlink("nothing", folder + "/dangling");
}

struct Outcome {
  int status;  // exit status; -1 killed by a signal, -2 out of time
  std::string err;
};

static Outcome Run(const std::string& render, const std::vector<std::string>& arguments, const std::string& folder,
                   const std::string& errPath) {
  // These pointers borrow the callers' strings, which must outlive the call; the casts only
  // satisfy execv's signature.
  std::vector<char*> argv = {const_cast<char*>(render.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    // Opened before the redirection and kept outside the run's folder by main, so it is not
    // counted among the folder's entries.
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the flush of stdio buffers copied from the parent, which would print earlier
    // faults twice. Check reports 126 and 127 as faults, being neither 0 nor 2.
    if (in < 0 || out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + kRunDeadline;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child is still running.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // Reaps the killed child, so that it has ended before its output is read and its folder
      // removed.
      waitpid(child, &status, 0);
      return {-2, ReadFile(errPath)};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errPath)};
}

// The first broken promise, or an empty text.
static std::string Check(const Outcome& outcome, const std::string& folder) {
  if (outcome.status == -2) return "did not end in time";
  if (outcome.status != 0 && outcome.status != 2) return "exit status " + std::to_string(outcome.status);
  if (outcome.status == 0 && !outcome.err.empty()) return "succeeded with a message";
  if (outcome.status == 2) {
    // The test also rules out an empty message, which the size() - 1 below relies on.
    if (outcome.err.rfind("kytcube-render: ", 0) != 0) return "the message does not start with the name";
    // The first newline must be the last character; with no newline, find gives npos and the test
    // fails too.
    if (outcome.err.find('\n') != outcome.err.size() - 1) return "the message is not one line";
    for (char c : outcome.err.substr(0, outcome.err.size() - 1)) {
      // Where char is signed, bytes from 0x80 up are negative and the first comparison catches
      // them; where it is unsigned, the second does.
      if (c < 0x20 || c >= 0x7f) return "the message holds an unprintable byte";
    }
    // Contents are compared only after a refusal, since a successful run may rightly write to
    // these names.
    if (ReadFile(folder + "/old.ppm") != "OLD") return "a failed run changed old.ppm";
    if (ReadFile(folder + "/private.raw") != "PRIVATE") return "a failed run changed private.raw";
    if (ReadFile(folder + "/f1") != "F1") return "a failed run changed f1";
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    // PrepareFolder makes seven entries: old.ppm, f1, f3, private.raw, dir, link and dangling.
    // Change the two together.
    if (entries != 7) return "a failed run left a file";
  }
  struct stat facts;
  // Holds for successful runs too: replacing private.raw must keep its mode. lstat looks at the
  // entry itself, not at a link's target.
  if (lstat((folder + "/private.raw").c_str(), &facts) == 0 && (facts.st_mode & 0777) != 0600) {
    return "private.raw lost its mode";
  }
  if (!fs::is_symlink(folder + "/link") || !fs::is_symlink(folder + "/dangling")) return "a link was replaced";
  if (!fs::is_directory(folder + "/dir") || !fs::is_directory(folder + "/f3")) return "a folder was replaced";
  // Recursive, because a path such as dir/f%d.ppm can put the staging folder inside dir.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(".kytcube-render-", 0) == 0) return "a staging folder was left";
  }
  return "";
}

static std::string Shown(const std::vector<std::string>& arguments) {
  std::string shown;
  for (const std::string& argument : arguments) {
    shown += " '";
    // Unsigned, so that byte 0xE9 prints as \xe9 and not sign-extended as \xffffffe9.
    for (unsigned char c : argument) {
      char escape[8];
      std::snprintf(escape, sizeof escape, c < 0x20 || c >= 0x7f || c == '\'' ? "\\x%02x" : "%c", c);
      shown += escape;
    }
    shown += "'";
  }
  return shown;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kytcube-argument-fuzz RENDER [--runs N] [--seed S]\n");
    return 2;
  }
  // Made absolute because the child changes folder before execv.
  const std::string render = fs::absolute(argv[1]).string();
  long long runs = 200, seed = 1;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--runs") runs = std::atoll(argv[i + 1]);
    if (option == "--seed") seed = std::atoll(argv[i + 1]);
  }
  generator.seed(static_cast<uint64_t>(seed));

  std::string base = (fs::temp_directory_path() / "kytcube-argument-fuzz-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in base itself.
  if (mkdtemp(base.data()) == nullptr) return 2;
  long long faults = 0, succeeded = 0, refused = 0;
  for (long long run = 0; run < runs; ++run) {
    const std::string folder = base + "/run";
    // Each run starts from a fresh folder, so a fault does not depend on files left by earlier
    // runs. On the first pass there is nothing to remove, which is no error.
    fs::remove_all(folder);
    fs::create_directory(folder);
    PrepareFolder(folder);
    const std::vector<std::string> arguments = CommandLine();
    const Outcome outcome = Run(render, arguments, folder, base + "/stderr");
    (outcome.status == 0 ? succeeded : refused) += 1;
    // Must come before the next pass clears the folder. The refused count above takes in every
    // nonzero status, even a crash or a timeout; those show up here as faults.
    const std::string fault = Check(outcome, folder);
    if (!fault.empty()) {
      ++faults;
      std::printf("FAULT: %s:%s\n  stderr: %s\n", fault.c_str(), Shown(arguments).c_str(),
                  outcome.err.substr(0, 300).c_str());
    }
  }
  fs::remove_all(base);
  std::printf("%lld command lines (seed %lld): %lld written, %lld refused, %lld faults\n", runs, seed, succeeded,
              refused, faults);
  return faults == 0 ? 0 : 1;
}
