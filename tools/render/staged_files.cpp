#include "tools/render/staged_files.h"

#include <cerrno>
#include <cstdint>
#include <vector>

#include "tools/render/message_text.h"
#include "tools/render/system_files.h"

// One private folder in each folder that receives files, made when its
// first file is staged. The folder is known by its identity, not by the
// spelling of its path, which stays as relative as the user gave it.
struct StagingFolder {
  FileIdentity parent;
  std::string path;
};

struct StagedFile {
  std::string target;  // as the user named it, for messages
  std::string path;    // where the new file goes
  std::string staged;  // its name in the staging folder, without ".new" or ".old"
  bool exists;         // a file was there, to be kept aside and replaced
  uint32_t mode;
  FileIdentity placedFile;  // the new file, to know it again at an undo
  std::string aside;        // where what the target held is kept, or empty
  bool placed;
};

static std::vector<StagingFolder> Folders;
// In the order they were opened; rolled back in reverse, so that two
// targets that are one file return to its first content.
static std::vector<StagedFile> Staged;

// Devices, FIFOs and descriptors, written into as they are: no undo takes
// back what they received.
struct StreamOutput {
  std::string target;
  bool complete;
};
static std::vector<StreamOutput> Streams;
static std::FILE* openStream = nullptr;

// One file is open at a time; its stream buffer is this block rather than
// one the library allocates, and large enough for few system calls.
static char StreamBuffer[1 << 16];

static std::string NewName(const StagedFile& file) { return file.staged + ".new"; }
static std::string OldName(const StagedFile& file) { return file.staged + ".old"; }

// The staging folder beside `path`; runs mostly write into one folder, so
// the last one made is tried first.
static const StagingFolder* StagingFolderFor(const std::string& path) {
  const std::string parent = FolderOf(path);
  StagingFolder made = {{}, ""};
  if (!IdentifyFile(parent + "/.", made.parent)) return nullptr;
  for (auto folder = Folders.rbegin(); folder != Folders.rend(); ++folder) {
    if (IsSameFile(folder->parent, made.parent)) return &*folder;
  }
  if (!MakeStagingFolder(parent, made.path)) return nullptr;
  Folders.push_back(made);
  return &Folders.back();
}

// Reasons that the path itself is wrong, to which the accepted form of
// --out is an answer; a full disk or a busy file is not.
static bool IsAboutThePath(int errorNumber) {
  for (int pathError : {ENOENT, ENOTDIR, EACCES, EPERM, EROFS, EISDIR, ENAMETOOLONG, ELOOP, EEXIST}) {
    if (errorNumber == pathError) return true;
  }
  return false;
}

static std::string WriteFailure(const std::string& target, const std::string& reason, bool aboutThePath) {
  if (target == "-") return "cannot write to standard output (" + reason + ")";
  const std::string failure = "cannot write " + QuoteForMessage(target) + " (" + reason + ")";
  if (!aboutThePath) return failure;
  return failure + "; --out needs a file in an existing, writable folder, or - for standard output";
}

static std::string WriteFailure(const std::string& target, int errorNumber) {
  return WriteFailure(target, ErrorText(errorNumber), IsAboutThePath(errorNumber));
}

std::FILE* OpenOutput(const std::string& target, std::string& error) {
  const OutputTarget facts =
      target == "-" ? OutputTarget{TargetKind::kDescriptor, "-", false, 0, 1, ""} : InspectTarget(target);
  if (facts.kind == TargetKind::kRefused) {
    error = WriteFailure(target, facts.refusal, true);
    return nullptr;
  }
  std::FILE* file = nullptr;
  if (facts.kind == TargetKind::kDescriptor && facts.descriptor == 1) {
    SetStandardOutputBinary();
    file = stdout;
  } else if (facts.kind == TargetKind::kDescriptor) {
    file = OpenDescriptorStream(facts.descriptor);
  } else if (facts.kind == TargetKind::kStream) {
    file = OpenStream(facts.path);
  } else {
    const StagingFolder* folder = StagingFolderFor(facts.path);
    if (folder != nullptr) {
      const std::string staged = folder->path + "/" + std::to_string(Staged.size());
      Staged.push_back({target, facts.path, staged, facts.exists, facts.mode, {}, "", false});
      uint32_t newFileMode = 0;
      file = CreateStagedFile(NewName(Staged.back()), newFileMode);
      if (!facts.exists) Staged.back().mode = newFileMode;
    }
  }
  if (file == nullptr) {
    error = WriteFailure(target, errno);
    return nullptr;
  }
  if (facts.kind != TargetKind::kFile) {
    Streams.push_back({target, false});
    openStream = file;
  }
  if (file != stdout) std::setvbuf(file, StreamBuffer, _IOFBF, sizeof StreamBuffer);
  return file;
}

bool CloseOutput(std::FILE* file, const std::string& target, bool written, std::string& error) {
  // A failed write leaves errno; closing flushes the last of the data, so
  // it can fail too.
  int reason = errno;
  bool streamFailed = std::ferror(file) != 0;
  // A staged file is on the disk before it replaces anything, so that a
  // power cut after the swap finds it whole.
  const bool staged = file != stdout && file != openStream;
  if (written && staged && !StartFlushToDisk(file)) {
    written = false;
    streamFailed = true;
    reason = errno;
  }
  const bool closed = file == stdout ? std::fflush(file) == 0 && std::ferror(file) == 0 : std::fclose(file) == 0;
  if (!closed && written) {
    written = false;
    streamFailed = true;
    reason = errno;
  }
  if (file == openStream) {
    Streams.back().complete = written;
    openStream = nullptr;
  }
  if (written) return true;
  // The stream's own error says more than an encoder's guess at it.
  reason = WriteErrorNumber(reason);
  if (file == stdout && reason == EPIPE) {
    error = "standard output was closed before all of the output was written";
  } else if (streamFailed && reason != 0) {
    error = WriteFailure(target, reason);
  } else {
    error = WriteFailure(target, error.empty() ? "write failed" : error, false);
  }
  return false;
}

static void RemoveStagingFolders() {
  for (const StagingFolder& folder : Folders) RemoveFolder(folder.path);
  Folders.clear();
  Staged.clear();
}

// Swapped with what is there in one step where the system can, so that the
// file kept is exactly the one replaced, whoever wrote it a moment before;
// a target that is not there yet is taken only while it is free.
static bool SwapIntoPlace(StagedFile& file) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (ExchangeFiles(NewName(file), file.path)) {
      file.placed = true;
      file.aside = MoveOverTarget(NewName(file), OldName(file)) ? OldName(file) : NewName(file);
      return true;
    }
    if (errno != ENOENT) return false;
    if (MoveIfFree(NewName(file), file.path)) {
      file.placed = true;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// The file's mode, then the new file in place of what is there, which is
// kept aside.
static bool PlaceFile(StagedFile& file) {
  if (!SetFileMode(NewName(file), file.mode) || !IdentifyFile(NewName(file), file.placedFile)) return false;
  if (SwapIntoPlace(file) || !CannotExchange(errno)) return file.placed;
  if (file.exists) {
    if (!KeepAside(file.path, OldName(file))) return false;
    file.aside = OldName(file);
  }
  file.placed = MoveOverTarget(NewName(file), file.path);
  return file.placed;
}

bool CommitOutputs(std::string& error) {
  for (const StagingFolder& folder : Folders) {
    if (!FinishFlushToDisk(folder.path)) {
      error = "cannot write the files staged in " + QuoteForMessage(folder.path) + " (" + ErrorText(errno) + ")";
      return false;
    }
  }
  for (StagedFile& file : Staged) {
    if (StopSignal() != 0) return false;
    if (!PlaceFile(file)) {
      error = WriteFailure(file.target, errno);
      return false;
    }
  }
  // Every file is in place, and once the folders' new names are on the
  // disk too, what was kept aside is no longer needed.
  for (const StagingFolder& folder : Folders) {
    if (!FlushFolderToDisk(FolderOf(folder.path))) {
      error = "cannot write the new names into " + QuoteForMessage(FolderOf(folder.path)) + " (" + ErrorText(errno) + ")";
      return false;
    }
  }
  for (const StagedFile& file : Staged) {
    if (!file.aside.empty()) RemoveFile(file.aside);
  }
  RemoveStagingFolders();
  Streams.clear();
  return true;
}

static bool IsPlacedFile(const StagedFile& file) {
  FileIdentity now;
  return IdentifyFile(file.path, now) && IsSameFile(now, file.placedFile);
}

// What the target held goes back, but only while the target is still the
// file this run placed: a file another writer put there since is newer, and
// stays. False when it did.
static bool PutBack(const StagedFile& file) {
  if (file.placed && !file.aside.empty()) {
    // Swapped back in one step, and swapped again at once if what came
    // out was another writer's file.
    if (ExchangeFiles(file.aside, file.path)) {
      FileIdentity taken;
      if (IdentifyFile(file.aside, taken) && IsSameFile(taken, file.placedFile)) return true;
      ExchangeFiles(file.aside, file.path);
      return false;
    }
    if (!CannotExchange(errno) || !IsPlacedFile(file)) return false;
    MoveOverTarget(file.aside, file.path);
    return true;
  }
  if (file.placed) {
    // Taken into the staging folder (this run's own, so the name is free) in
    // one step, and put back at once if it was another writer's file: a look
    // at the target and a removal after it would remove a file that writer
    // placed in between.
    if (!MoveOverTarget(file.path, NewName(file))) return false;
    FileIdentity taken;
    if (IdentifyFile(NewName(file), taken) && IsSameFile(taken, file.placedFile)) return true;
    MoveIfFree(NewName(file), file.path);
    return false;
  }
  if (!file.aside.empty()) {
    // Kept aside and never replaced: a second link leaves the target as it
    // was, a move leaves its name empty, unless another writer took it.
    FileIdentity now, kept;
    if (IdentifyFile(file.path, now) && IdentifyFile(file.aside, kept) && IsSameFile(now, kept)) return true;
    return MoveIfFree(file.aside, file.path) || errno != EEXIST;
  }
  return true;
}

// "'a'", "'a' and 'b'", "'a', 'b' and 3 more".
static std::string ListTargets(const std::vector<std::string>& targets) {
  std::string list;
  const size_t shown = targets.size() <= 3 ? targets.size() : 2;
  for (size_t i = 0; i < shown; ++i) {
    if (i > 0) list += i + 1 == targets.size() ? " and " : ", ";
    list += targets[i] == "-" ? "standard output" : QuoteForMessage(targets[i]);
  }
  if (shown < targets.size()) list += " and " + std::to_string(targets.size() - shown) + " more";
  return list;
}

std::string DiscardOutputs() {
  std::vector<std::string> changedByOthers;
  for (auto file = Staged.rbegin(); file != Staged.rend(); ++file) {
    if (!PutBack(*file)) changedByOthers.push_back(file->target);
    RemoveFile(OldName(*file));
    RemoveFile(NewName(*file));
  }
  RemoveStagingFolders();
  std::vector<std::string> received;
  bool allComplete = true;
  for (const StreamOutput& stream : Streams) {
    received.push_back(stream.target);
    allComplete = allComplete && stream.complete;
  }
  Streams.clear();

  std::string remains;
  if (!received.empty()) {
    // How much of an unfinished output got past the stream's buffer to the
    // reader is not known here.
    remains =
        ListTargets(received) +
        (allComplete ? " had already received all of its output" : " may already have received part of its output") +
        ", which cannot be taken back";
  }
  if (!changedByOthers.empty()) {
    if (!remains.empty()) remains += "; ";
    remains += ListTargets(changedByOthers) + (changedByOthers.size() == 1 ? " was" : " were") +
               " left as another writer changed " + (changedByOthers.size() == 1 ? "it" : "them") + " after this run";
  }
  return remains;
}
