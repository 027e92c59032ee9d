// Reading the frames folder so that nothing outside it reaches the site: a file of it
// is reached through real folders below it only, each step opened without following
// a symbolic link, and it must be a regular file (never a FIFO that would block). The
// frames folder itself may be a link: the user names it. A symbolic link met on the
// way is refused with a message that names it; a file that is not there is only
// reported, for the caller to pass over. This file does not find what to read.
//   FramesLookup found = lookUpInFrames(frames, "css/site.css");
//   if (found.kind == FramesEntry::kLink) refuseFramesLink(frames, "css/site.css", found);
//   std::string text = readFramesFile(frames, name);  copyFramesFile(frames, name, target);
#pragma once

#include <string>

namespace site {

enum class FramesEntry { kFile, kMissing, kLink, kOther };

struct FramesLookup {
  FramesEntry kind = FramesEntry::kMissing;
  std::string link;  // kLink: the symbolic link met, relative to the frames folder
  int error = 0;     // kMissing, kOther: the error of the step that failed
};

// What the frames folder holds at name (a relative, "/"-separated path).
FramesLookup lookUpInFrames(const std::string& frames, const std::string& name);

// Ends the run with the message that names the symbolic link found on the way to name.
[[noreturn]] void refuseFramesLink(const std::string& frames, const std::string& name,
                                   const FramesLookup& found);

// The bytes of the file; a failure with a message when it is not a regular file of the
// folder (a link is refused) or cannot be read.
std::string readFramesFile(const std::string& frames, const std::string& name);

// Copies the file to target, a new file (never written through a link); a failure
// with a message as for reading, or when the copy cannot be written.
void copyFramesFile(const std::string& frames, const std::string& name, const std::string& target);

}  // namespace site
