// The files of a frames folder that the pages need besides the frame files: those the
// four frame files name by a relative link, in an href or src attribute or a CSS
// url(), and that the folder holds (a style sheet, a picture); a style sheet found so
// is read for its own url()s in turn. A link with a scheme, an absolute path, "..",
// or a name the folder does not hold as a file is passed over; one that leads to a
// symbolic link of the folder, or through one, is refused (frames_folder.h). Nothing
// else of the folder is ever published.
//   for (const std::string& name : frameAssets(framesFolder)) copy framesFolder/name
#pragma once

#include <string>
#include <vector>

namespace site {

// Paths relative to the frames folder, "/"-separated, each once, in the order found.
std::vector<std::string> frameAssets(const std::string& framesFolder);

// The relative path a link names, without its query and fragment; empty when the
// link leads outside the folder (a scheme, "//", "/", ".." or nothing at all). base
// is the folder of the file that holds the link, relative to the frames folder.
std::string relativeTarget(const std::string& link, const std::string& base);

}  // namespace site
