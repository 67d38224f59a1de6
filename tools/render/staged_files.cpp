#include "tools/render/staged_files.h"

#include <cerrno>
#include <cstdint>
#include <vector>

#include "tools/render/message_text.h"
#include "tools/render/system_files.h"

// One private folder in each folder that receives files, made when its
// first file is staged.
struct StagingFolder {
  std::string parent;
  std::string path;
};

struct StagedFile {
  std::string target;  // as the user named it, for messages
  std::string path;    // where the new file goes
  std::string staged;  // its name in the staging folder, without ".new" or ".old"
  bool exists;         // a file was there, to be kept aside and replaced
  uint32_t mode;
  bool keptAside;
  bool placed;
};

static std::vector<StagingFolder> Folders;
// In the order they were opened; rolled back in reverse, so that two
// targets that are one file return to its first content.
static std::vector<StagedFile> Staged;

// One file is open at a time; its stream buffer is this block rather than
// one the library allocates, and large enough for few system calls.
static char StreamBuffer[1 << 16];

static std::string NewName(const StagedFile& file) { return file.staged + ".new"; }
static std::string OldName(const StagedFile& file) { return file.staged + ".old"; }

// The staging folder beside `path`; runs mostly write into one folder, so
// the last one made is tried first.
static const StagingFolder* StagingFolderFor(const std::string& path) {
  const std::string parent = FolderOf(path);
  for (auto folder = Folders.rbegin(); folder != Folders.rend(); ++folder) {
    if (folder->parent == parent) return &*folder;
  }
  StagingFolder made = {parent, ""};
  if (!MakeStagingFolder(parent, made.path)) return nullptr;
  Folders.push_back(made);
  return &Folders.back();
}

static std::string WriteFailure(const std::string& target, const std::string& reason) {
  if (target == "-") return "cannot write to standard output (" + reason + ")";
  return "cannot write " + QuoteForMessage(target) + " (" + reason +
         "); --out needs a file in an existing, writable folder, or - for standard output";
}

std::FILE* OpenOutput(const std::string& target, std::string& error) {
  const OutputTarget facts =
      target == "-" ? OutputTarget{TargetKind::kStandardOutput, "-", false, 0, ""} : InspectTarget(target);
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
    const StagingFolder* folder = StagingFolderFor(facts.path);
    if (folder != nullptr) {
      const std::string staged = folder->path + "/" + std::to_string(Staged.size());
      Staged.push_back({target, facts.path, staged, facts.exists, facts.mode, false, false});
      uint32_t newFileMode = 0;
      file = CreateStagedFile(NewName(Staged.back()), newFileMode);
      if (!facts.exists) Staged.back().mode = newFileMode;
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

static void RemoveStagingFolders() {
  for (const StagingFolder& folder : Folders) RemoveFolder(folder.path);
  Folders.clear();
  Staged.clear();
}

// The file's mode, then what is there kept aside, then the new file over it.
static bool PlaceFile(StagedFile& file) {
  if (!SetFileMode(NewName(file), file.mode)) return false;
  if (file.exists) {
    file.keptAside = KeepAside(file.path, OldName(file));
    if (!file.keptAside) return false;
  }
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
  for (const StagedFile& file : Staged) std::remove(OldName(file).c_str());
  RemoveStagingFolders();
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
  }
  RemoveStagingFolders();
}
