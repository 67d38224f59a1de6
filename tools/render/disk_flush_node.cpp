// Flushing a run's staged files to the disk in the Node build. Its C
// library takes fdatasync and fsync for done without doing them, so Node's
// own calls do it, on the descriptor Node holds for the file (the build's
// file system, NODERAWFS, passes every file operation to Node).
#include <emscripten.h>

#include <cerrno>

#include "tools/render/system_files.h"

// 0 when flushed, or when the file or its file system cannot be flushed and
// so has nothing to wait for; 1 when the flush failed.
EM_JS(int, FlushWithNode, (int descriptor, const char* folder), {
  const fs = require('fs');
  let opened = -1;
  try {
    if (folder) opened = fs.openSync(UTF8ToString(folder), 'r');
    if (folder) {
      fs.fsyncSync(opened);
    } else {
      fs.fdatasyncSync(FS.getStream(descriptor).nfd);
    }
    return 0;
  } catch (error) {
    return [ 'EINVAL', 'ENOTSUP', 'EOPNOTSUPP', 'ENOSYS', 'EISDIR', 'EPERM', 'EACCES' ].includes(error.code) ? 0 : 1;
  } finally {
    if (opened >= 0) fs.closeSync(opened);
  }
});

static bool Flushed(int outcome) {
  if (outcome == 0) return true;
  errno = EIO;
  return false;
}

bool StartFlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  return Flushed(FlushWithNode(fileno(file), nullptr));
}

// Each file was flushed alone as it was finished: Node has no call that
// waits for many.
bool FinishFlushToDisk(const std::string&) { return true; }

bool FlushFolderToDisk(const std::string& folder) { return Flushed(FlushWithNode(-1, folder.c_str())); }
