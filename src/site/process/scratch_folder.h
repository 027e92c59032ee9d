// A private folder for one pedsite run (mode 0700, a fresh name from mkdtemp), and
// everything in it removed when the object goes: at the end, on every failure (the
// failure path unwinds through it) and after a caught signal (ending_signals.h).
//   ScratchFolder scratch(parent, ".site.pedsite-"); scratch.path(); scratch.make("work")
#pragma once

#include <string>

namespace site {

class ScratchFolder {
 public:
  // Makes PARENT/STEMxxxxxx; a failure with a message when it cannot.
  ScratchFolder(const std::string& parent, const std::string& stem);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // Makes a folder inside; its path.
  std::string make(const std::string& name) const;

 private:
  std::string path_;
};

// The folder for scratch space outside any output: TMPDIR when it is set, else /tmp.
std::string temporaryFolder();

}  // namespace site
