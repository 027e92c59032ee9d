// Positioned, unbuffered file access on a descriptor (see positioned_file.h).
#include "platform/files/positioned_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/files/files_folder.h"
#include "platform/files/safe_open.h"

namespace platform {
namespace {

// Never destroyed: files of static storage may still close at the end of the process.
std::vector<PositionedFile*>& openPositionedFiles() {
  static auto* files = new std::vector<PositionedFile*>;
  return *files;
}

OpenMode openMode(Access access) {
  OpenMode mode;
  if (access == Access::kRead) return mode;
  mode.access = O_RDWR;
  mode.create = mode.truncate = true;
  mode.append = access == Access::kAppend;
  return mode;
}

// Writes all bytes, at offset or (offset < 0) where the descriptor stands.
bool writeAll(int descriptor, const char* data, size_t length, int64_t offset) {
  while (length > 0) {
    ssize_t wrote = offset < 0 ? ::write(descriptor, data, length)
                               : ::pwrite(descriptor, data, length, static_cast<off_t>(offset));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    data += wrote;
    length -= static_cast<size_t>(wrote);
    if (offset >= 0) offset += wrote;
  }
  return true;
}

}  // namespace

PositionedFile::~PositionedFile() {
  close();
}

bool PositionedFile::open(const std::string& name, Access access) {
  close();
  name_ = name;
  int descriptor = openRegularFile(folderOfFiles(), name.c_str(), openMode(access), &removal_);
  if (descriptor < 0) return false;
  descriptor_ = descriptor;
  openPositionedFiles().push_back(this);
  return true;
}

size_t PositionedFile::readAt(void* data, size_t length, int64_t offset) const {
  if (descriptor_ < 0 || offset < 0) return 0;
  char* at = static_cast<char*>(data);
  size_t got = 0;
  while (got < length) {
    ssize_t read = ::pread(descriptor_, at + got, length - got, static_cast<off_t>(offset + got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    got += static_cast<size_t>(read);
  }
  return got;
}

bool PositionedFile::writeAt(const void* data, size_t length, int64_t offset) {
  if (descriptor_ < 0 || offset < 0) return false;
  return writeAll(descriptor_, static_cast<const char*>(data), length, offset);
}

bool PositionedFile::append(const void* data, size_t length) {
  if (descriptor_ < 0) return false;
  return writeAll(descriptor_, static_cast<const char*>(data), length, -1);
}

bool PositionedFile::sync() {
  return descriptor_ >= 0 && fsync(descriptor_) == 0;
}

bool PositionedFile::close() {
  if (descriptor_ < 0) return true;
  auto& files = openPositionedFiles();
  files.erase(std::remove(files.begin(), files.end(), this), files.end());
  int descriptor = descriptor_;
  descriptor_ = -1;
  bool closed = ::close(descriptor) == 0;
  removal_.release();
  return closed;
}

bool writeWholeFile(const std::string& name, const std::string& content, bool sync) {
  PositionedFile file;
  bool written = file.open(name, Access::kCreate) &&
                 file.writeAt(content.data(), content.size(), 0) && (!sync || file.sync());
  int error = errno;
  bool closed = file.close();
  errno = error;
  return written && closed;
}

void closeAllPositionedFiles() {
  auto files = openPositionedFiles();  // close() edits the registry
  for (PositionedFile* file : files) file->close();
  openPositionedFiles().clear();
}

}  // namespace platform
