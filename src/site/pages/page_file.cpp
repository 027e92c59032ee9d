// Writing pedsite's own files into the site (see page_file.h).
#include "site/pages/page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "site/failure/site_failure.h"

namespace site {
namespace {

constexpr size_t kWriteSize = 64 * 1024;

[[noreturn]] void failedPage(const std::string& name, int error, const std::string& shownOutdir) {
  fail("cannot write %s into the site: %s; %s is as it was", name.c_str(), std::strerror(error),
       shownOutdir.c_str());
}

// Writes all of text to fd; errno of a failure, ENOSPC for a write of nothing.
int writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : ENOSPC;
    text.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

int openNew(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Makes the folders of name below the site folder; errno for one that cannot be made.
int makeFoldersFor(const std::string& siteFolder, const std::string& name) {
  for (size_t slash = name.find('/'); slash != std::string::npos;
       slash = name.find('/', slash + 1)) {
    std::string folder = siteFolder + "/" + name.substr(0, slash);
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

}  // namespace

PageFile::PageFile(const std::string& siteFolder, const std::string& name,
                   const std::string& shownOutdir)
    : name_(name), shownOutdir_(shownOutdir) {
  if (int error = makeFoldersFor(siteFolder, name)) failed(error);
  std::string path = siteFolder + "/" + name;
  fd_ = openNew(path);
  if (fd_ < 0) failed(errno);
  pending_.reserve(kWriteSize + kWriteSize / 4);
}

PageFile::~PageFile() {
  if (fd_ >= 0) ::close(fd_);
}

void PageFile::flushIfFull() {
  if (pending_.size() >= kWriteSize) writeOut();
}

void PageFile::close() {
  writeOut();
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) failed(errno);
}

void PageFile::writeOut() {
  if (int error = writeAll(fd_, pending_)) failed(error);
  pending_.clear();
}

void PageFile::failed(int error) const {
  failedPage(name_, error, shownOutdir_);
}

void writePage(const std::string& siteFolder, const std::string& name, std::string_view text,
               const std::string& shownOutdir) {
  PageFile page(siteFolder, name, shownOutdir);
  page.text().append(text);
  page.close();
}

void makePageFolders(const std::string& siteFolder, const std::vector<std::string>& names,
                     const std::string& shownOutdir) {
  std::string_view made;  // the folder of the name before, made
  for (const std::string& name : names) {
    std::string_view folder = std::string_view(name).substr(0, name.rfind('/') + 1);
    if (folder == made) continue;
    if (int error = makeFoldersFor(siteFolder, name)) failedPage(name, error, shownOutdir);
    made = folder;
  }
}

void writeMadePage(const std::string& siteFolder, const std::string& name, std::string_view text,
                   const std::string& shownOutdir) {
  std::string path;
  path.reserve(siteFolder.size() + 1 + name.size());
  path.append(siteFolder).append("/").append(name);
  int fd = openNew(path);
  if (fd < 0) failedPage(name, errno, shownOutdir);
  int error = writeAll(fd, text);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) failedPage(name, error, shownOutdir);
}

}  // namespace site
