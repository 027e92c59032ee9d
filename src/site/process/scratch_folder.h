// A private folder for one pedsite run (mode 0700), and everything in it removed
// when the object goes: at the end, on every failure (the failure path unwinds
// through it) and after a caught signal (ending_signals.h). A site is made in the
// folder claimed beside OUTDIR, ".OUTDIR.pedsite": the run holds a lock on it
// (flock) to its end, so a second run to the same OUTDIR sees a live run there and
// is refused, while a folder whose lock is free was left by a run that has gone
// (SIGKILL, a power loss) and is taken over and emptied. --list makes a fresh one.
//   ScratchFolder scratch(ScratchClaim{parent, ".site.pedsite", outdir}); scratch.make("work")
//   ScratchFolder scratch(temporaryFolder(), "pedsite-");  // a fresh name from mkdtemp
#pragma once

#include <string>

namespace site {

// The folder in the scratch folder that an earlier site is moved into while the new
// one takes its place.
constexpr const char* kSetAsideSite = "old-site";

struct ScratchClaim {
  std::string parent;  // the folder that holds OUTDIR
  std::string name;    // the scratch folder's name there
  std::string outdir;  // absolute
  std::string shown;   // OUTDIR as the user named it
};

class ScratchFolder {
 public:
  // Makes PARENT/STEMxxxxxx; a failure with a message when it cannot.
  ScratchFolder(const std::string& parent, const std::string& stem);
  // Claims PARENT/NAME for this run. A folder left there by a run that has gone is
  // emptied first, after putting back as OUTDIR an earlier site that it had moved
  // aside when nothing else took OUTDIR's place. A failure with a message when a live
  // run holds it, or it is not a folder of this user's that only he can enter.
  explicit ScratchFolder(const ScratchClaim& claim);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // Makes a folder inside; its path.
  std::string make(const std::string& name) const;

 private:
  // Takes the folder at path_ (made now or left by a run that has gone) with its lock;
  // false when it went away meanwhile and must be made again.
  bool takeClaimed(const ScratchClaim& claim, bool made);
  void takeOverLeftFolder(const ScratchClaim& claim);

  std::string path_;
  int lock_ = -1;  // the descriptor that holds the folder's lock
};

// The folder for scratch space outside any output: TMPDIR when it is set, else /tmp.
std::string temporaryFolder();

}  // namespace site
