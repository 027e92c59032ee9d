// What tells whether a file has changed since it was last read: its identity, size,
// and modification and change times, from the host's file-status query.
//   FileStamp stamp; if (fileStamp(name, stamp) && stamp == kept) ... the same file
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct FileStamp {
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t modified = 0, changed = 0;  // nanoseconds since the epoch
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the named file (symbolic links followed); false when there is none.
bool fileStamp(const std::string& name, FileStamp& stamp);

}  // namespace platform
