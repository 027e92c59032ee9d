// Registered host streams with checked writes and text-mode reading (see files.h).
#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "platform/ending/fatal.h"
#include "platform/files/files_folder.h"
#include "platform/files/positioned_file.h"
#include "platform/files/safe_open.h"

namespace platform {
namespace {

// Never destroyed: files of static storage may still close at the end of the process.
std::vector<File*>& openFiles() {
  static auto* files = new std::vector<File*>;
  return *files;
}

void unregister(File* file) {
  auto& files = openFiles();
  files.erase(std::remove(files.begin(), files.end(), file), files.end());
}

}  // namespace

File::~File() {
  if (stream_ != nullptr) close();
}

bool File::open(const std::string& name, const char* mode, size_t bufferSize) {
  return openAt(folderOfFiles(), name, name, mode, bufferSize);
}

bool File::openAt(int folder, const std::string& name, const std::string& shownName,
                  const char* mode, size_t bufferSize) {
  if (stream_ != nullptr) close();
  name_ = shownName;
  bytesWritten_ = 0;
  int descriptor = openRegularFile(folder, name.c_str(), fopenMode(mode), &removal_);
  if (descriptor < 0) return false;
  stream_ = fdopen(descriptor, mode);
  if (stream_ == nullptr) {
    int error = errno;
    ::close(descriptor);
    removal_.release();
    errno = error;
    return false;
  }
  if (bufferSize != 0) {
    // Untouched until written into.
    if (bufferSize_ != bufferSize) buffer_ = std::make_unique_for_overwrite<char[]>(bufferSize);
    bufferSize_ = bufferSize;
    std::setvbuf(stream_, buffer_.get(), _IOFBF, bufferSize);
  }
  owned_ = true;
  openFiles().push_back(this);
  return true;
}

void File::attach(std::FILE* stream, const std::string& name) {
  if (stream_ != nullptr) close();
  name_ = name;
  stream_ = stream;
  owned_ = false;
  openFiles().push_back(this);
}

bool File::close() {
  if (stream_ == nullptr) return true;
  unregister(this);
  std::FILE* stream = stream_;
  stream_ = nullptr;
  if (!owned_) return std::fflush(stream) == 0 && !std::ferror(stream);
  bool hadError = std::ferror(stream) != 0;
  bool closed = std::fclose(stream) == 0 && !hadError;
  removal_.release();  // only now is the file whole
  return closed;
}

bool File::empty() {
  if (stream_ == nullptr || std::fflush(stream_) != 0 || std::ferror(stream_)) return false;
  bytesWritten_ = 0;
  return ftruncate(fileno(stream_), 0) == 0 && std::fseek(stream_, 0, SEEK_SET) == 0;
}

bool File::isFileAt(const std::string& name) const {
  struct stat open, named;
  if (stream_ == nullptr || fstat(fileno(stream_), &open) != 0) return false;
  if (fstatat(folderOfFiles(), name.c_str(), &named, 0) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void OutFile::write(const char* data, size_t length) {
  if (length != 0 && fwrite_unlocked(data, 1, length, stream()) != length) writeFailed();
  bytesWritten_ += length;
}

void OutFile::putByte(int byte) {
  if (putc_unlocked(byte, stream()) == EOF) writeFailed();
  ++bytesWritten_;
}

void OutFile::closeChecked() {
  std::string name = this->name();
  if (!close()) fatal(stderr, "Unable to write output file %s. Aborting\n", name.c_str());
}

void OutFile::flushChecked() {
  if (std::fflush(stream()) != 0 || std::ferror(stream())) writeFailed();
}

void OutFile::writeFailed() {
  std::string name = this->name();
  close();
  fatal(stderr, "Unable to write output file %s. Aborting\n", name.c_str());
}

namespace {

// The block a reader takes from its file at a time.
constexpr size_t kReadBlock = 64 * 1024;

}  // namespace

// Pages of a block not yet read into are never touched, so a small file costs little.
void TextReader::startReading(bool textMode) {
  textMode_ = textMode;
  atEnd_ = false;
  limit_ = UINT64_MAX;
  next_ = end_ = nullptr;
  if (block_ == nullptr) block_ = std::make_unique_for_overwrite<char[]>(kReadBlock);
}

bool TextReader::openReader(const std::string& name, bool textMode) {
  return openReaderAt(folderOfFiles(), name, name, textMode);
}

bool TextReader::openReaderAt(int folder, const std::string& name, const std::string& shownName,
                              bool textMode) {
  startReading(textMode);
  if (!openAt(folder, name, shownName, "rb")) return false;
  // The reader's own block is the only buffer: reads go straight into it.
  std::setvbuf(stream(), nullptr, _IONBF, 0);
  return true;
}

void TextReader::openShared(const File& file, bool textMode) {
  startReading(textMode);
  std::fseek(file.stream(), 0, SEEK_SET);
  attach(file.stream(), file.name());
}

bool TextReader::refill() {
  if (stream() == nullptr || atEnd_) return false;
  size_t wanted = limit_ < kReadBlock ? static_cast<size_t>(limit_) : kReadBlock;
  size_t got = wanted == 0 ? 0 : std::fread(block_.get(), 1, wanted, stream());
  limit_ -= got;
  atEnd_ = got < wanted || limit_ == 0;  // the end stays the end, as for the stream
  next_ = block_.get();
  end_ = next_ + got;
  blockHasCr_ = textMode_ && std::memchr(next_, '\r', got) != nullptr;
  return got != 0;
}

bool TextReader::followedByNewline() {
  if (next_ == end_ && !refill()) return false;
  if (*next_ != '\n') return false;
  ++next_;
  return true;
}

size_t TextReader::readLine(char* line, size_t most) {
  size_t count = 0;
  while (count < most) {
    if (next_ == end_ && !refill()) break;
    // The run of characters up to the first newline, as far as the block and most
    // allow; copied at once when it holds no CR to translate.
    size_t window = std::min(static_cast<size_t>(end_ - next_), most - count);
    const void* newline = std::memchr(next_, '\n', window);
    size_t run = newline != nullptr ? static_cast<const char*>(newline) - next_ + 1 : window;
    if (!blockHasCr_ || std::memchr(next_, '\r', run) == nullptr) {
      std::memcpy(line + count, next_, run);
      next_ += run;
      count += run;
      if (newline != nullptr) break;
      continue;
    }
    int c = getChar();
    line[count++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  return count;
}

void closeAllFiles() {
  auto files = openFiles();  // close() edits the registry
  // The newest first: a reader that shares a stream closes before its owner.
  for (auto file = files.rbegin(); file != files.rend(); ++file) (*file)->close();
  openFiles().clear();
  closeAllPositionedFiles();
}

bool removeFile(const std::string& name) {
  int folder = folderOfFiles();
  if (folder == AT_FDCWD) return std::remove(name.c_str()) == 0;
  // As remove does: a file, else an empty folder.
  if (unlinkat(folder, name.c_str(), 0) == 0) return true;
  return errno == EISDIR && unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0;
}

bool removeRegularFile(const std::string& name) {
  struct stat status;
  int folder = folderOfFiles();
  if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(status.st_mode) || status.st_nlink != 1) {
    return false;
  }
  return unlinkat(folder, name.c_str(), 0) == 0;
}

bool syncFolder(const std::string& folder) {
  int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  bool synced = fsync(descriptor) == 0;
  int error = errno;
  ::close(descriptor);
  errno = error;
  return synced;
}

int runtimeErrorNumber() {
  return errno;
}

const char* runtimeErrorText(int number) {
  return std::strerror(number);
}

void prepareProcess() {
  std::signal(SIGXFSZ, SIG_IGN);
  installInterruptCleanup();
}

}  // namespace platform
