// A library the hostile-input tests preload into ged2paf (LD_PRELOAD) to change its
// input between two passes over it, at the same point of every run: when the program
// brings a descriptor back to the start of a file that it has read to its end (a
// pass done), the file named by REWRITE_BETWEEN_PASSES_FILE is given, once and in
// place (the same file, as a program that writes it in place would), the bytes of the
// file named by REWRITE_BETWEEN_PASSES_WITH; with REWRITE_BETWEEN_PASSES_KEEP_TIME
// set, its modification time is put back as it was. These variables are read by this
// library alone; the programs know nothing of it.
//   LD_PRELOAD=librewrite_between_passes.so REWRITE_BETWEEN_PASSES_FILE=f.ged
//   REWRITE_BETWEEN_PASSES_WITH=g.ged ged2paf f.ged db
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

using Seek = off_t (*)(int, off_t, int);

bool rewritten = false;

std::string contentsOf(const char* path) {
  std::string bytes;
  int descriptor = open(path, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return bytes;
  char buffer[65536];
  ssize_t got;
  while ((got = read(descriptor, buffer, sizeof buffer)) > 0) bytes.append(buffer, got);
  close(descriptor);
  return bytes;
}

// Rewrites the file when the descriptor is that file's, read to its end.
void rewriteAfterPass(int descriptor, Seek seek) {
  const char* path = std::getenv("REWRITE_BETWEEN_PASSES_FILE");
  const char* with = std::getenv("REWRITE_BETWEEN_PASSES_WITH");
  struct stat opened, named;
  if (rewritten || path == nullptr || with == nullptr || fstat(descriptor, &opened) != 0 ||
      stat(path, &named) != 0 || opened.st_ino != named.st_ino || opened.st_dev != named.st_dev ||
      seek(descriptor, 0, SEEK_CUR) != opened.st_size) {
    return;
  }
  rewritten = true;
  std::string bytes = contentsOf(with);
  int out = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (out < 0) return;
  for (size_t at = 0; at < bytes.size();) {
    ssize_t put = write(out, bytes.data() + at, bytes.size() - at);
    if (put <= 0) break;
    at += static_cast<size_t>(put);
  }
  if (std::getenv("REWRITE_BETWEEN_PASSES_KEEP_TIME") != nullptr) {
    struct timespec times[2] = {opened.st_atim, opened.st_mtim};
    futimens(out, times);
  }
  close(out);
}

Seek realSeek(const char* name) {
  return reinterpret_cast<Seek>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" off_t lseek(int descriptor, off_t offset, int whence) {
  static Seek real = realSeek("lseek");
  if (offset == 0 && whence == SEEK_SET) rewriteAfterPass(descriptor, real);
  return real(descriptor, offset, whence);
}

extern "C" off64_t lseek64(int descriptor, off64_t offset, int whence) {
  static Seek real = realSeek("lseek64");
  if (offset == 0 && whence == SEEK_SET) rewriteAfterPass(descriptor, real);
  return real(descriptor, offset, whence);
}
