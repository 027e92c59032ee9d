// Opening the files of the frames folder one real folder at a time (see
// frames_folder.h): every step is an openat with O_NOFOLLOW relative to the folder
// opened before it, so no link, whenever it is planted, can lead out of the folder.
#include "site/pages/frames/frames_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files/safe_open.h"
#include "site/failure/site_failure.h"

namespace site {
namespace {

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { reset(-1); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

std::vector<std::string> partsOf(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    if (slash > start) parts.push_back(name.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// What stands at a part that could not be opened without following a link.
FramesEntry entryAfterFailure(int folder, const std::string& part, int error) {
  struct stat status;
  if (fstatat(folder, part.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)) {
    return FramesEntry::kLink;
  }
  return error == ENOENT ? FramesEntry::kMissing : FramesEntry::kOther;
}

// Opens the file for reading: its descriptor, or -1 with found telling why.
int openInFrames(const std::string& frames, const std::string& name, FramesLookup& found) {
  Descriptor at(open(frames.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (at.get() < 0) {
    found.error = errno;
    found.kind = found.error == ENOENT ? FramesEntry::kMissing : FramesEntry::kOther;
    return -1;
  }
  std::vector<std::string> parts = partsOf(name);
  std::string walked;
  for (size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    walked += (walked.empty() ? "" : "/") + parts[i];
    int next = openat(at.get(), parts[i].c_str(),
                      O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK : O_DIRECTORY));
    if (next < 0) {
      found.error = errno;
      found.kind = entryAfterFailure(at.get(), parts[i], found.error);
      if (found.kind == FramesEntry::kLink) found.link = walked;
      return -1;
    }
    at.reset(next);
  }
  struct stat status = {};
  if (parts.empty() || fstat(at.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      fcntl(at.get(), F_SETFL, 0) != 0) {
    found.kind = FramesEntry::kOther;
    found.error = parts.empty() || S_ISDIR(status.st_mode) ? EISDIR : platform::kNotARegularFile;
    return -1;
  }
  found.kind = FramesEntry::kFile;
  return at.release();
}

// The reason a file could not be opened, for a message.
const char* reasonOf(const FramesLookup& found) {
  if (found.error == platform::kNotARegularFile) return "not a regular file";
  return std::strerror(found.error);
}

int openOrFail(const std::string& frames, const std::string& name) {
  FramesLookup found;
  int fd = openInFrames(frames, name, found);
  if (fd >= 0) return fd;
  if (found.kind == FramesEntry::kLink) refuseFramesLink(frames, name, found);
  fail("cannot read %s/%s: %s", frames.c_str(), name.c_str(), reasonOf(found));
}

// Reads up to size bytes; the count, 0 at the end, -1 on an error.
ssize_t readSome(int fd, char* data, size_t size) {
  ssize_t got;
  do {
    got = read(fd, data, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

bool writeAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t wrote = write(fd, data, length);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    data += wrote;
    length -= static_cast<size_t>(wrote);
  }
  return true;
}

}  // namespace

FramesLookup lookUpInFrames(const std::string& frames, const std::string& name) {
  FramesLookup found;
  int fd = openInFrames(frames, name, found);
  if (fd >= 0) close(fd);
  return found;
}

void refuseFramesLink(const std::string& frames, const std::string& name,
                      const FramesLookup& found) {
  const char* rule =
      "pedsite publishes only files that lie in the frames folder: put the file itself there";
  if (found.link == name) {
    fail("%s/%s is a symbolic link; %s", frames.c_str(), name.c_str(), rule);
  }
  fail("%s/%s is a symbolic link, on the way to %s, which the frame files link to; %s",
       frames.c_str(), found.link.c_str(), name.c_str(), rule);
}

std::string readFramesFile(const std::string& frames, const std::string& name) {
  Descriptor in(openOrFail(frames, name));
  std::string text;
  char block[65536];
  ssize_t got;
  while ((got = readSome(in.get(), block, sizeof block)) > 0) {
    text.append(block, static_cast<size_t>(got));
  }
  if (got < 0) fail("cannot read %s/%s: %s", frames.c_str(), name.c_str(), std::strerror(errno));
  return text;
}

void copyFramesFile(const std::string& frames, const std::string& name, const std::string& target) {
  Descriptor in(openOrFail(frames, name));
  Descriptor out(
      platform::openRegularFile(AT_FDCWD, target.c_str(), platform::fopenMode("w"), nullptr));
  bool copied = out.get() >= 0;
  char block[65536];
  ssize_t got = 0;
  while (copied && (got = readSome(in.get(), block, sizeof block)) > 0) {
    copied = writeAll(out.get(), block, static_cast<size_t>(got));
  }
  copied = copied && got == 0 && close(out.release()) == 0;
  if (!copied) {
    fail("cannot copy %s/%s to %s: %s", frames.c_str(), name.c_str(), target.c_str(),
         std::strerror(errno));
  }
}

}  // namespace site
