#include "tools/render/staged_files.h"

#include <cerrno>
#include <cstdint>
#include <vector>

#include "tools/render/left_staging.h"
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
  std::string target;       // as the user named it, for messages
  std::string path;         // where the new file goes
  std::string staged;       // its name in the staging folder, without ".new" or ".old"
  uint32_t mode;            // the replaced file's, or a new file's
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
  const std::string told = TidyLeftStaging(parent);
  if (!told.empty()) ReportError(told);
  return &Folders.back();
}

// The run's number for the file, which keeps two files for one target
// apart, and the target's own name, shortened to leave room for the rest:
// "6-f07.ppm.new" is the new content of f07.ppm, "6-f07.ppm.old" its old.
static std::string StagedName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return std::to_string(Staged.size()) + "-" + name.substr(0, 200);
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
      const std::string staged = folder->path + "/" + StagedName(facts.path);
      Staged.push_back({target, facts.path, staged, facts.mode, {}, "", false});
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

static std::string PlacingMarkOf(const std::string& folder) { return folder + "/" + kPlacingMark; }

// Made before any file of the folder is placed: a later run that finds the
// folder left by this one then knows that its files may have replaced
// targets, and keeps them.
static bool MarkPlacing(const std::string& folder) {
  uint32_t mode = 0;
  std::FILE* mark = CreateStagedFile(PlacingMarkOf(folder), mode);
  return mark != nullptr && std::fclose(mark) == 0;
}

// What is left of a folder goes with it; a folder that still holds a file
// another step could not take back stays, with the file, and is marked
// again: that file may be a target's old content under a new file's name,
// which a later run would otherwise take for a file never put in place.
static void RemoveStagingFolders() {
  for (const StagingFolder& folder : Folders) {
    RemoveFile(PlacingMarkOf(folder.path));
    if (!RemoveFolder(folder.path)) MarkPlacing(folder.path);
  }
  Folders.clear();
  Staged.clear();
}

// The file's mode, then the new file in place of what is there, which is
// kept aside: swapped with it in one step where the system can, so that the
// file kept is exactly the one replaced, whoever wrote it a moment before;
// elsewhere given a second name (or moved) first, then replaced. A target
// that is not there is taken only while it is free: another writer may
// make or remove it at any moment.
static bool PlaceFile(StagedFile& file) {
  if (!SetFileMode(NewName(file), file.mode) || !IdentifyFile(NewName(file), file.placedFile)) return false;
  bool canSwap = true;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (canSwap && ExchangeFiles(NewName(file), file.path)) {
      file.placed = true;
      file.aside = MoveOverTarget(NewName(file), OldName(file)) ? OldName(file) : NewName(file);
      return true;
    }
    if (canSwap && CannotExchange(errno)) canSwap = false;
    if (!canSwap && KeepAside(file.path, OldName(file))) {
      file.aside = OldName(file);
      file.placed = MoveOverTarget(NewName(file), file.path);
      return file.placed;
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

bool CommitOutputs(std::string& error) {
  for (const StagingFolder& folder : Folders) {
    if (!MarkPlacing(folder.path) || !FinishFlushToDisk(folder.path)) {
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
      error =
          "cannot write the new names into " + QuoteForMessage(FolderOf(folder.path)) + " (" + ErrorText(errno) + ")";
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

// How an undo leaves a target.
enum class Undone {
  kAsBefore,             // what it held is back, or it is gone again if it was new
  kLeftToAnotherWriter,  // another writer replaced this run's file since
  kFailed,               // the system refused a step: `left` says what is where
};

// The step's reason stays in errno.
static Undone Failed(std::string& left, const std::string& what) {
  const int reason = errno;
  left = what;
  errno = reason;
  return Undone::kFailed;
}

static std::string OldContentIn(const std::string& path) { return "its old content is in " + QuoteForMessage(path); }

static std::string StillNew(const StagedFile& file) {
  return "is this run's new file; " +
         (file.aside.empty() ? std::string("it was not there before") : OldContentIn(file.aside));
}

// The file at the target taken into the staging folder (this run's own, so
// the name is free) in one step and looked at there; another writer's goes
// back at once. A look at the target and a step after it would undo a file
// that writer placed in between.
static Undone TakePlacedFile(const StagedFile& file, std::string& left) {
  if (file.aside == NewName(file)) return Failed(left, StillNew(file));
  if (!MoveOverTarget(file.path, NewName(file))) {
    return errno == ENOENT ? Undone::kLeftToAnotherWriter : Failed(left, StillNew(file));
  }
  FileIdentity taken;
  if (IdentifyFile(NewName(file), taken) && IsSameFile(taken, file.placedFile)) return Undone::kAsBefore;
  if (MoveIfFree(NewName(file), file.path)) return Undone::kLeftToAnotherWriter;
  return Failed(left, "is missing; the file another writer had put there is in " + QuoteForMessage(NewName(file)));
}

// The old file back under a name that is free, as it is once this run's
// file is taken out of it, unless another writer took it meanwhile.
static Undone ReturnAside(const StagedFile& file, std::string& left) {
  if (MoveIfFree(file.aside, file.path)) return Undone::kAsBefore;
  if (errno == EEXIST) return Undone::kLeftToAnotherWriter;
  return Failed(left, "is missing; " + OldContentIn(file.aside));
}

// What the target held goes back, but only while the target is still the
// file this run placed: a file another writer put there since is newer, and
// stays. A failure leaves errno.
static Undone PutBack(const StagedFile& file, std::string& left) {
  if (file.placed && !file.aside.empty()) {
    // Swapped back in one step, and swapped again at once if what came
    // out was another writer's file.
    if (ExchangeFiles(file.aside, file.path)) {
      FileIdentity taken;
      if (IdentifyFile(file.aside, taken) && IsSameFile(taken, file.placedFile)) return Undone::kAsBefore;
      ExchangeFiles(file.aside, file.path);
      return Undone::kLeftToAnotherWriter;
    }
    if (errno == ENOENT) return Undone::kLeftToAnotherWriter;
    if (!CannotExchange(errno)) return Failed(left, StillNew(file));
    const Undone taken = TakePlacedFile(file, left);
    return taken == Undone::kAsBefore ? ReturnAside(file, left) : taken;
  }
  if (file.placed) return TakePlacedFile(file, left);
  if (!file.aside.empty()) {
    // Kept aside and never replaced: a second link leaves the target as it
    // was, a move leaves its name empty, unless another writer took it.
    FileIdentity now, kept;
    if (IdentifyFile(file.path, now) && IdentifyFile(file.aside, kept) && IsSameFile(now, kept)) {
      return Undone::kAsBefore;
    }
    return ReturnAside(file, left);
  }
  return Undone::kAsBefore;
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

// The targets the undo could not put back: a sentence for all, then a line
// for each, saying what it is now and where what it held is.
static std::string NotPutBack(const std::vector<std::string>& targets, const std::vector<std::string>& lines,
                              const std::string& reason, size_t asBefore) {
  std::string text = ListTargets(targets) + " could not be put back (" + reason + ")";
  if (asBefore > 0) {
    text += asBefore == 1 ? "; the other target is as it was"
                          : "; the other " + std::to_string(asBefore) + " targets are as they were";
  }
  for (const std::string& line : lines) text += "\n" + line;
  return text;
}

std::string DiscardOutputs() {
  std::vector<std::string> changedByOthers;
  std::vector<std::string> failed;
  std::vector<std::string> failedLines;
  // In words at once: on Windows the words of a system error are only
  // known until the next step fails.
  std::string failedReason;
  size_t asBefore = 0;
  for (auto file = Staged.rbegin(); file != Staged.rend(); ++file) {
    std::string left;
    const Undone undone = PutBack(*file, left);
    const int reason = errno;
    if (undone == Undone::kFailed) {
      // Its files stay where the line says, and with them the folder.
      if (failed.empty()) failedReason = ErrorText(reason);
      failedLines.push_back(QuoteForMessage(file->target) + " " + left + " (" + ErrorText(reason) + ")");
      failed.push_back(file->target);
      continue;
    }
    if (undone == Undone::kLeftToAnotherWriter) changedByOthers.push_back(file->target);
    if (undone == Undone::kAsBefore) ++asBefore;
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
  // Last, as it ends in a line for each target.
  if (!failed.empty()) {
    if (!remains.empty()) remains += "; ";
    remains += NotPutBack(failed, failedLines, failedReason, asBefore);
  }
  return remains;
}
