// Host files reached by unbuffered positioned reads and writes on one descriptor:
// every write goes straight to the file, so its contents are what the program wrote
// at every moment. Every open one is registered like the streams of files.h, so the
// fatal-exit path closes it too (closeAllFiles), and opened as they are (only regular
// files, never a link to be written; removed on an interrupt while open for writing),
// by names relative to this thread's folder of files (files_folder.h).
//   open(name, access) -> readAt / writeAt / append -> sync -> close
//   writeWholeFile(name, content, sync) for a file written at once
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ending/interrupts.h"

namespace platform {

enum class Access {
  kRead,    // an existing file, read only
  kCreate,  // read and write, made or emptied
  kAppend,  // read and write, made or emptied; every write goes to its end
};

class PositionedFile {
 public:
  PositionedFile() = default;
  PositionedFile(const PositionedFile&) = delete;
  PositionedFile& operator=(const PositionedFile&) = delete;
  ~PositionedFile();

  // False when the file cannot be opened so (errno tells why).
  bool open(const std::string& name, Access access);
  bool isOpen() const { return descriptor_ >= 0; }
  const std::string& name() const { return name_; }
  // Reads up to length bytes from offset on; the count read, which is 0 at the end,
  // on an error and for an offset before the start.
  size_t readAt(void* data, size_t length, int64_t offset) const;
  // Writes every byte at offset; false when not all of them could be written.
  bool writeAt(const void* data, size_t length, int64_t offset);
  // Writes every byte at the end of a file opened with kAppend.
  bool append(const void* data, size_t length);
  // Writes the file's data out to the disk; false when that fails.
  bool sync();
  // False when the close failed.
  bool close();

 private:
  int descriptor_ = -1;
  std::string name_;
  InterruptRemoval removal_;  // a file open for writing, while it is open
};

// Makes (or empties) the file and writes content into it, synced to the disk when sync
// is set; false (errno set) when that fails.
bool writeWholeFile(const std::string& name, const std::string& content, bool sync);

// Closes every registered positioned file without reporting anything.
void closeAllPositionedFiles();

}  // namespace platform
