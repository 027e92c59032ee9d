// The folder that the file names of this thread's opens are relative to: the current
// folder, unless a FilesFolder lives on the thread, which names a folder by its
// descriptor for as long as it lives (a run of the charts inside another program
// works so in a folder of its own). Every open, removal and check of a file by name
// in files.h and positioned_file.h, and a name held for removal on an interrupt, goes
// by it; an absolute name is the same file whatever the folder. Other threads keep
// their own folder.
//   FilesFolder scope(descriptor); ... (opens relative to it) ... (scope ends)
//   int folder = folderOfFiles();  (AT_FDCWD outside any scope)
#pragma once

namespace platform {

class FilesFolder {
 public:
  // The descriptor stays open and unchanged while the object lives.
  explicit FilesFolder(int folder);
  ~FilesFolder();
  FilesFolder(const FilesFolder&) = delete;
  FilesFolder& operator=(const FilesFolder&) = delete;

 private:
  int before_;  // the folder of the scope around this one
};

int folderOfFiles();

}  // namespace platform
