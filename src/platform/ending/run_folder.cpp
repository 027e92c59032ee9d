// The sort's private run folder, held by descriptor (see run_folder.h). Its state is
// kept where the interrupt handler can read it at any moment: fixed-size fields,
// filled before the folder counts as held.
#include "platform/ending/run_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <vector>

#include "platform/ending/interrupts.h"

namespace platform {
namespace {

constexpr size_t kAffixSize = 8;

struct RunFolder {
  volatile sig_atomic_t held = 0;
  int descriptor = -1;
  dev_t device = 0;
  ino_t inode = 0;
  char path[PATH_MAX] = {};
  char prefix[kAffixSize] = {};
  char suffix[kAffixSize] = {};
  // Run files first to end - 1 may be there.
  volatile sig_atomic_t first = 0;
  volatile sig_atomic_t end = 0;
};
RunFolder folder;

// Copies text into a field of size bytes; false when it does not fit.
bool copyField(char* field, size_t size, const char* text) {
  size_t length = std::strlen(text);
  if (length >= size) return false;
  std::memcpy(field, text, length + 1);
  return true;
}

// Async-signal-safe: removes the run files and then the folder, when its path still
// leads to the folder held. False (errno set) when the folder was not removed.
bool removeFilesAndFolder() {
  char leaf[kRunFileLeafSize];
  for (sig_atomic_t n = folder.first; n < folder.end; ++n) {
    runFileLeaf(static_cast<uint16_t>(n), leaf);
    unlinkat(folder.descriptor, leaf, 0);
  }
  struct stat there;
  if (fstatat(AT_FDCWD, folder.path, &there, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (there.st_dev != folder.device || there.st_ino != folder.inode) {
    errno = ENOENT;  // moved away: what is at the path now is not the run folder
    return false;
  }
  return rmdir(folder.path) == 0;
}

void closeFolder() {
  folder.held = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  ::close(folder.descriptor);
  folder.descriptor = -1;
}

// The folder just made must be this user's own, with no access for anyone else.
bool isPrivateFolder(const struct stat& status) {
  return S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
         (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

bool makeRunFolder(const std::string& prefix, const char* filePrefix, const char* fileSuffix,
                   std::string& path) {
  if (folder.held) leaveRunFolder();
  // Made and held in one step: a signal that comes meanwhile removes it.
  DeferredInterrupts deferred;
  std::vector<char> name(prefix.begin(), prefix.end());
  for (char c : std::string("XXXXXX")) name.push_back(c);
  name.push_back('\0');
  path = name.data();
  if (mkdtemp(name.data()) == nullptr) return false;
  path = name.data();
  int descriptor = open(name.data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !isPrivateFolder(status) ||
      !copyField(folder.path, sizeof folder.path, name.data()) ||
      !copyField(folder.prefix, sizeof folder.prefix, filePrefix) ||
      !copyField(folder.suffix, sizeof folder.suffix, fileSuffix)) {
    ::close(descriptor);
    errno = EPERM;
    return false;
  }
  folder.descriptor = descriptor;
  folder.device = status.st_dev;
  folder.inode = status.st_ino;
  folder.first = 0;
  folder.end = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the fields before the mark
  folder.held = 1;
  return true;
}

int runFolderDescriptor() {
  return folder.held ? folder.descriptor : -1;
}

void runFileLeaf(uint16_t n, char* leaf) {
  static const char kDigits[] = "0123456789abcdef";
  char digits[4];
  int count = 0;
  do {
    digits[count++] = kDigits[n % 16];
    n = static_cast<uint16_t>(n / 16);
  } while (n != 0);
  char* at = leaf;
  for (const char* c = folder.prefix; *c != '\0'; ++c) *at++ = *c;
  while (count > 0) *at++ = digits[--count];
  for (const char* c = folder.suffix; *c != '\0'; ++c) *at++ = *c;
  *at = '\0';
}

void noteRunFileMade(uint16_t n) {
  if (n >= folder.end) folder.end = n + 1;
}

bool removeRunFile(uint16_t n) {
  char leaf[kRunFileLeafSize];
  runFileLeaf(n, leaf);
  if (unlinkat(runFolderDescriptor(), leaf, 0) != 0) return false;
  if (n == folder.first) folder.first = n + 1;  // run files go in the order they were made
  return true;
}

bool removeRunFolder() {
  if (!folder.held) return true;
  bool removed = removeFilesAndFolder();
  int error = errno;
  closeFolder();
  errno = error;
  return removed;
}

void leaveRunFolder() {
  if (folder.held) closeFolder();
}

void removeRunFolderAfterInterrupt() {
  if (folder.held) removeFilesAndFolder();
}

}  // namespace platform
