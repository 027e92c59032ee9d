// File stamps from stat (see file_stamp.h).
#include "platform/files/file_stamp.h"

#include <sys/stat.h>

namespace platform {
namespace {

int64_t nanoseconds(const timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

bool fileStamp(const std::string& name, FileStamp& stamp) {
  struct stat status;
  if (stat(name.c_str(), &status) != 0) return false;
  stamp.device = status.st_dev;
  stamp.inode = status.st_ino;
  stamp.size = status.st_size;
  stamp.modified = nanoseconds(status.st_mtim);
  stamp.changed = nanoseconds(status.st_ctim);
  return true;
}

}  // namespace platform
