// Reading a regular file in pieces through its descriptor, and telling a zip archive
// by its first bytes.
#include "import/input/byte_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "import/input/gedzip.h"
#include "platform/files/safe_open.h"

namespace gedimport {
namespace {

std::optional<FileStamp> stampOfStatus(int result, const struct stat& status) {
  if (result != 0) return std::nullopt;
  auto nanoseconds = [](const struct timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
  };
  return FileStamp{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
                   static_cast<uint64_t>(status.st_size), nanoseconds(status.st_mtim),
                   nanoseconds(status.st_ctim)};
}

class FileSource : public ByteSource {
 public:
  explicit FileSource(int descriptor) : descriptor_(descriptor), opened_(stampOf(descriptor)) {}
  ~FileSource() override { ::close(descriptor_); }

  size_t read(char* buffer, size_t size) override {
    while (failure_.empty()) {
      ssize_t got = ::read(descriptor_, buffer, size);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) failure_ = std::strerror(errno);
    }
    return 0;
  }
  bool rewind() override {
    if (failure_.empty() && lseek(descriptor_, 0, SEEK_SET) != 0) failure_ = std::strerror(errno);
    return failure_.empty();
  }
  uint64_t sizeForReadsAt() const override {
    struct stat status;
    return fstat(descriptor_, &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
  }
  long readAt(uint64_t offset, char* buffer, size_t size) const override {
    while (true) {
      ssize_t got = ::pread(descriptor_, buffer, size, static_cast<off_t>(offset));
      if (got >= 0 || errno != EINTR) return static_cast<long>(got);
    }
  }
  bool changedSinceOpened() const override {
    std::optional<FileStamp> now = stampOf(descriptor_);
    return !opened_ || !now || !(*now == *opened_);
  }

 private:
  int descriptor_;
  std::optional<FileStamp> opened_;
};

const char* openFailureText(int error) {
  return error == platform::kNotARegularFile ? "not a regular file" : std::strerror(error);
}

}  // namespace

std::optional<FileStamp> stampOf(int descriptor) {
  struct stat status;
  int result = fstat(descriptor, &status);
  return stampOfStatus(result, status);
}

std::optional<FileStamp> stampOf(const std::string& path) {
  struct stat status;
  int result = stat(path.c_str(), &status);
  return stampOfStatus(result, status);
}

size_t RangeSource::read(char* buffer, size_t size) {
  if (failed_ || at_ >= end_) return 0;
  long got = file_.readAt(at_, buffer, static_cast<size_t>(std::min<uint64_t>(size, end_ - at_)));
  if (got <= 0) {
    failed_ = true;
    return 0;
  }
  at_ += static_cast<uint64_t>(got);
  return static_cast<size_t>(got);
}

size_t StringSource::read(char* buffer, size_t size) {
  size_t n = std::min(size, bytes_.size() - at_);
  std::memcpy(buffer, bytes_.data() + at_, n);
  at_ += n;
  return n;
}

InputOpening openInput(const std::string& path) {
  InputOpening opening;
  int descriptor =
      platform::openRegularFile(AT_FDCWD, path.c_str(), platform::fopenMode("rb"), nullptr);
  if (descriptor < 0) {
    opening.cannotRead = openFailureText(errno);
    return opening;
  }
  auto file = std::make_unique<FileSource>(descriptor);
  char signature[4] = {};
  size_t got = 0;
  while (got < sizeof signature) {
    size_t more = file->read(signature + got, sizeof signature - got);
    if (more == 0) break;
    got += more;
  }
  if (!file->failure().empty() || !file->rewind()) {
    opening.cannotRead = file->failure();
    return opening;
  }
  if (!isZipArchive(std::string_view(signature, got))) {
    opening.source = std::move(file);
    return opening;
  }
  file.reset();
  opening.package = true;
  opening.refusal = openGedzip(path, opening.source);
  return opening;
}

}  // namespace gedimport
