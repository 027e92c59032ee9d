// Host files as the DOS run-time library offered them. Every stream opened here is
// registered, so the fatal-exit path can close all of them (closeAllFiles). Files are
// opened through safe_open.h: only regular files, never a link to be written, and a
// file open for writing is removed if the process is interrupted. A name is relative
// to this thread's folder of files (files_folder.h: the current folder unless a run
// names another).
//   File        an open stream with its name (binary access: fseek/fread on stream())
//   OutFile     checked writes: a failed write or close ends the run with
//               "Unable to write output file %s. Aborting\n"
//   TextReader  text-mode reading in large blocks: a CR right before an LF is
//               dropped, no other byte is translated. Text written by the program
//               ends its lines with LF.
//   removeRegularFile, syncFolder for files replaced as a whole
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/ending/interrupts.h"

namespace platform {

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  virtual ~File();

  // Opens with an fopen mode; false when that fails (errno tells why). A bufferSize
  // other than 0 gives the stream a buffer of that many bytes instead of the host's.
  bool open(const std::string& name, const char* mode, size_t bufferSize = 0);
  // Opens name in the folder of a descriptor; shownName is the name in messages.
  bool openAt(int folder, const std::string& name, const std::string& shownName, const char* mode,
              size_t bufferSize = 0);
  // Uses an already open stream (standard output) without owning it.
  void attach(std::FILE* stream, const std::string& name);
  bool isOpen() const { return stream_ != nullptr; }
  std::FILE* stream() const { return stream_; }
  const std::string& name() const { return name_; }
  // Closes the stream; false when the close (its final flush) failed.
  bool close();
  // Empties the file and goes back to its start, keeping it open; false when the
  // buffered data could not be written or the file cannot be emptied.
  bool empty();
  // True when name still leads to the open file (it has not been removed or replaced).
  bool isFileAt(const std::string& name) const;
  // The bytes written through OutFile since the file was opened or last emptied.
  uint64_t bytesWritten() const { return bytesWritten_; }

 protected:
  uint64_t bytesWritten_ = 0;

 private:
  friend void closeAllFiles();
  std::FILE* stream_ = nullptr;
  bool owned_ = false;
  std::string name_;
  std::unique_ptr<char[]> buffer_;  // the stream's own buffer, when one was asked for
  size_t bufferSize_ = 0;
  InterruptRemoval removal_;  // a file open for writing, while it is open
};

class OutFile : public File {
 public:
  void write(const char* data, size_t length);
  void write(const std::string& text) { write(text.data(), text.size()); }
  void putByte(int byte);
  // Closes and ends the run when the data could not all be written.
  void closeChecked();
  // Writes out the buffered data, or ends the run as closeChecked does.
  void flushChecked();

 private:
  [[noreturn]] void writeFailed();
};

class TextReader : public File {
 public:
  // Opens for reading; text mode drops the CR of every CR LF pair.
  bool openText(const std::string& name) { return openReader(name, true); }
  bool openBinary(const std::string& name) { return openReader(name, false); }
  bool openReader(const std::string& name, bool textMode);
  bool openReaderAt(int folder, const std::string& name, const std::string& shownName,
                    bool textMode);
  // Reads the open file of another File from its start, sharing its stream (which
  // stays open when this reader is closed).
  void openShared(const File& file, bool textMode);
  // Reads no more than bytes from here on (the reader ends there as at the end of the
  // file), whatever the file holds.
  void limitTo(uint64_t bytes) { limit_ = bytes; }
  // The next character after line-end translation, or EOF.
  int getChar() {
    if (next_ == end_ && !refill()) return EOF;
    char c = *next_++;
    if (c == '\r' && textMode_ && followedByNewline()) c = '\n';
    return static_cast<unsigned char>(c);
  }
  // Reads characters as getChar gives them into line, at most most of them, up to and
  // including the first newline; the count stored (no terminator is added).
  size_t readLine(char* line, size_t most);

 private:
  void startReading(bool textMode);
  // Reads the next block; false at the end of the file or on a read error.
  bool refill();
  // After a CR: true, and the LF taken, when an LF comes next.
  bool followedByNewline();

  bool textMode_ = true;
  bool blockHasCr_ = false;      // a CR to translate may be in the block
  bool atEnd_ = false;           // the last block has been read
  uint64_t limit_ = UINT64_MAX;  // the bytes the reader may still take from the file
  std::unique_ptr<char[]> block_;
  const char* next_ = nullptr;  // the unread part of the block: next_ to end_
  const char* end_ = nullptr;
};

// Closes every registered stream and positioned file without reporting anything
// (fatal-exit path).
void closeAllFiles();

// Deletes a file; true when it was deleted.
bool removeFile(const std::string& name);
// Deletes name only when it is a regular file of one name (not a symbolic or hard
// link, nor anything else); true when it was deleted.
bool removeRegularFile(const std::string& name);

// Syncs a folder's entries (names made, renamed or removed) to the disk.
bool syncFolder(const std::string& folder);

// The run-time error number and its text.
int runtimeErrorNumber();
const char* runtimeErrorText(int number);

// Process set-up for the host: a file-size limit makes writes fail instead of
// killing the process, so the write-failure message can be given; an interrupt
// removes the files of the run (interrupts.h).
void prepareProcess();

}  // namespace platform
