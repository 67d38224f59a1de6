/*
 * Clears away the staging folders of gone runs under one parent and words what was done.
 * TidyLeftStaging picks the folders, RemoveIfOnlyNewFiles judges each by its file names alone, and
 * those not removed are counted into the message.
 */
#include "tools/render/left_staging.h"

#include <vector>

#include "tools/render/message_text.h"
#include "tools/render/system_files.h"

const char kPlacingMark[] = "placing-files";

static bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

static std::string Counted(int count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Files of its own and nothing else, with no mark that it began to place
// them: none of them ever replaced a target.
static bool RemoveIfOnlyNewFiles(const std::string& folder, const std::vector<std::string>& names) {
  // Every name is checked before any file goes, so one .old file, or the mark, whose name does not
  // end in .new, leaves the folder untouched. An empty folder passes.
  for (const std::string& name : names) {
    if (!EndsWith(name, ".new")) return false;
  }
  bool removed = true;
  // RemoveFile stands left of the && so that each file is tried even after one has failed.
  for (const std::string& name : names) removed = RemoveFile(folder + "/" + name) && removed;
  return removed && RemoveFolder(folder);
}

std::string TidyLeftStaging(const std::string& parent) {
  std::vector<std::string> names;
  if (!ListFolderNames(parent, names)) return "";
  int removed = 0;
  int newFiles = 0;
  int oldFiles = 0;
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    if (!IsStagingFolderOfGoneRun(parent, name)) continue;
    // A parent of "/" already ends in the separator.
    const std::string folder = parent + (parent == "/" ? "" : "/") + name;
    std::vector<std::string> inside;
    // A folder that cannot be listed is neither removed nor mentioned.
    if (!ListFolderNames(folder, inside)) continue;
    if (RemoveIfOnlyNewFiles(folder, inside)) {
      ++removed;
      continue;
    }
    kept.push_back(folder);
    // The mark itself falls in neither count.
    for (const std::string& file : inside) {
      newFiles += EndsWith(file, ".new") ? 1 : 0;
      oldFiles += EndsWith(file, ".old") ? 1 : 0;
    }
  }
  std::string told;
  if (removed > 0) {
    told = "removed " + Counted(removed, "staging folder", "staging folders") + " in " + QuoteForMessage(parent) +
           " left by killed runs, which held only files never put in place";
  }
  if (!kept.empty()) {
    if (!told.empty()) told += "; ";
    // Only the first folder is named: with three kept, the text says "and 2 more", while the file
    // counts cover all three.
    told += QuoteForMessage(kept[0]) +
            (kept.size() == 1 ? " was left by a run killed while it put its files in place; it holds "
                              : " and " + std::to_string(kept.size() - 1) +
                                    " more were left by runs killed while they put their files in place; they hold ") +
            Counted(oldFiles, "old content", "old contents") + " of targets (.old) and " +
            Counted(newFiles, "file", "files") + " of new content (.new), which can be moved back by hand";
  }
  return told;
}
