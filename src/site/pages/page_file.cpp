// Writing pedsite's own files into the site (see page_file.h).
#include "site/pages/page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "site/site_failure.h"

namespace site {
namespace {

[[noreturn]] void writeFailed(const std::string& name, int error, const std::string& shownOutdir) {
  fail("cannot write %s into the site: %s; %s is as it was", name.c_str(), std::strerror(error),
       shownOutdir.c_str());
}

void makeFoldersFor(const std::string& siteFolder, const std::string& name,
                    const std::string& shownOutdir) {
  for (size_t slash = name.find('/'); slash != std::string::npos;
       slash = name.find('/', slash + 1)) {
    std::string folder = siteFolder + "/" + name.substr(0, slash);
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
      writeFailed(name, errno, shownOutdir);
    }
  }
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

void writePage(const std::string& siteFolder, const std::string& name, std::string_view text,
               const std::string& shownOutdir) {
  makeFoldersFor(siteFolder, name, shownOutdir);
  std::string path = siteFolder + "/" + name;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) writeFailed(name, errno, shownOutdir);
  bool written = writeAll(fd, text);
  int error = written ? 0 : (errno != 0 ? errno : ENOSPC);
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) writeFailed(name, error, shownOutdir);
}

}  // namespace site
