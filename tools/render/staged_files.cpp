#include "tools/render/staged_files.h"

#include <cerrno>
#include <cstdint>
#include <vector>

#include "tools/render/message_text.h"
#include "tools/render/system_files.h"

struct StagedFile {
  std::string target;  // as the user named it, for messages
  std::string path;    // where the new file goes
  std::string folder;  // holds "new", and "old" once the file there is kept aside
  uint32_t mode;
  bool keptAside;
  bool placed;
};

// In the order they were opened; rolled back in reverse, so that two
// targets that are one file return to its first content.
static std::vector<StagedFile> Staged;

// One file is open at a time; its stream buffer is this block rather than
// one the library allocates, and large enough for few system calls.
static char StreamBuffer[1 << 16];

static std::string NewName(const StagedFile& file) { return file.folder + "/new"; }
static std::string OldName(const StagedFile& file) { return file.folder + "/old"; }

static std::string WriteFailure(const std::string& target, const std::string& reason) {
  if (target == "-") return "cannot write to standard output (" + reason + ")";
  return "cannot write " + QuoteForMessage(target) + " (" + reason +
         "); --out needs a file in an existing, writable folder, or - for standard output";
}

std::FILE* OpenOutput(const std::string& target, std::string& error) {
  const OutputTarget facts = target == "-" ? OutputTarget{TargetKind::kStandardOutput, "-", 0, ""} : InspectTarget(target);
  if (facts.kind == TargetKind::kStandardOutput) {
    SetStandardOutputBinary();
    return stdout;
  }
  std::FILE* file = nullptr;
  if (facts.kind == TargetKind::kRefused) {
    error = WriteFailure(target, facts.refusal);
    return nullptr;
  }
  if (facts.kind == TargetKind::kStream) {
    file = OpenStream(facts.path);
  } else {
    StagedFile staged = {target, facts.path, "", facts.mode, false, false};
    if (MakeStagingFolder(facts.path, staged.folder)) {
      Staged.push_back(staged);
      file = CreateStagedFile(NewName(staged));
    }
  }
  if (file == nullptr) {
    error = WriteFailure(target, ErrorText(errno));
    return nullptr;
  }
  std::setvbuf(file, StreamBuffer, _IOFBF, sizeof StreamBuffer);
  return file;
}

bool CloseOutput(std::FILE* file, const std::string& target, bool written, std::string& error) {
  // A failed write leaves errno; closing flushes the last of the data, so
  // it can fail too.
  int reason = errno;
  const bool closed = file == stdout ? std::fflush(file) == 0 && std::ferror(file) == 0 : std::fclose(file) == 0;
  if (!closed && written) {
    written = false;
    reason = errno;
  }
  if (!written && error.empty()) {
    if (file == stdout && reason == EPIPE) {
      error = "standard output was closed before all of the output was written";
    } else {
      error = WriteFailure(target, reason != 0 ? ErrorText(reason) : "write failed");
    }
  }
  return written;
}

// The file's mode, then what is there kept aside, then the new file over it.
static bool PlaceFile(StagedFile& file) {
  if (!SetFileMode(NewName(file), file.mode)) return false;
  errno = 0;
  file.keptAside = KeepAside(file.path, OldName(file));
  if (!file.keptAside && errno != ENOENT) return false;
  file.placed = MoveOverTarget(NewName(file), file.path);
  return file.placed;
}

bool CommitOutputs(std::string& error) {
  for (StagedFile& file : Staged) {
    if (StopSignal() != 0) return false;
    if (!PlaceFile(file)) {
      error = WriteFailure(file.target, ErrorText(errno));
      return false;
    }
  }
  // Every file is in place: what was kept aside is no longer needed.
  for (const StagedFile& file : Staged) {
    std::remove(OldName(file).c_str());
    RemoveFolder(file.folder);
  }
  Staged.clear();
  return true;
}

void DiscardOutputs() {
  for (auto file = Staged.rbegin(); file != Staged.rend(); ++file) {
    if (file->keptAside) {
      MoveOverTarget(OldName(*file), file->path);
    } else if (file->placed) {
      std::remove(file->path.c_str());
    }
    // A second link to the file still in place is left by a rename between
    // the two names, which does nothing.
    std::remove(OldName(*file).c_str());
    std::remove(NewName(*file).c_str());
    RemoveFolder(file->folder);
  }
  Staged.clear();
}
