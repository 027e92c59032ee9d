// OUTDIR, the folder that receives the site: checked before any work (planOutput)
// and put in place at the end (putInPlace) by renaming the finished site over it, so
// a failure anywhere before leaves OUTDIR as it was. OUTDIR may be missing (its
// parent folder must exist) or an empty folder. A folder that is not empty is
// refused, and with --force it is replaced as a whole only when it holds an earlier
// site (an index page "*_ndx.html" at its top) and nothing the run reads. A symbolic
// link stands for the folder it leads to. An OUTDIR that is a mount point (or on
// another file system than its parent) is refused at once: no folder can be renamed
// into its place, so the site could not appear there as a whole. Each file the run
// reads is followed to where it leads, and one that lies in OUTDIR (when it is to be
// replaced) or in the scratch folder (which a run empties and removes) is refused:
// a folder is known by its device and inode, so no other path to it (a link on the
// way, a bind mount) hides it.
//   OutputPlan plan = planOutput(outdir, force, filesRead);
//   ScratchFolder scratch(scratchBeside(plan)) ... [writeOutMeanwhile(staging)]
//   ... putInPlace(staging, plan, scratch)
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "site/process/scratch_folder.h"

namespace site {

struct OutputPlan {
  std::string shown;         // as the user named it
  std::string path;          // absolute
  std::string parent;        // the folder that holds it, where the scratch folder goes
  bool replaceSite = false;  // --force over an earlier site
};

// filesRead: the files and folders the run reads, as named (INPUT and its files, the
// frames, the programs), which neither replacing OUTDIR nor the scratch folder may
// remove.
OutputPlan planOutput(const std::string& outdir, bool force,
                      const std::vector<std::string>& filesRead);

// The scratch folder of a site build: ".OUTDIR.pedsite" beside OUTDIR.
ScratchClaim scratchBeside(const OutputPlan& plan);

// Starts writing what the folder holds so far out to the disk on a thread of its own
// (the signals stay with the main thread), so that putInPlace has less to wait for;
// the thread is joined when the object goes.
std::jthread writeOutMeanwhile(const std::string& folder);

// Writes the finished site folder out to the disk and renames it to OUTDIR; an old
// site that --force replaces is moved into the scratch folder, to be removed with it.
void putInPlace(const std::string& finished, const OutputPlan& plan, const std::string& scratch);

}  // namespace site
