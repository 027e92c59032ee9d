// The media of the family's records as the site shows them. A FILE that is a web
// address (http:// or https://) is a link to it. A file inside the GEDZIP package,
// or a file named relative to the GEDCOM file's folder that lies inside that folder
// (each folder on the way and the file itself opened without following a symbolic
// link, the file a regular one), is copied once into the site's "media" folder and
// shown there: an image as a picture, anything else as a link. Any other FILE (an
// absolute path, one with "..", one that is missing or leaves the folder by a link,
// another scheme) is only listed by its title or name: nothing outside the input's
// folder is ever opened.
//   MediaShelf shelf(model.origin, siteFolder, shownOutdir);
//   ShownMedia shown = shelf.place(ref);  ... shelf.copied() ...
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/family_model.h"

namespace site {

struct ShownMedia {
  enum Kind { kWeb, kPicture, kCopiedFile, kListed };
  Kind kind = kListed;
  std::string href;     // the web address, or the copy's address from the top of the site
  std::string caption;  // its title, else the file's name
};

class MediaShelf {
 public:
  MediaShelf(const model::ModelOrigin& origin, std::string siteFolder, std::string shownOutdir);
  ~MediaShelf();
  MediaShelf(const MediaShelf&) = delete;
  MediaShelf& operator=(const MediaShelf&) = delete;

  // From any thread: the copies are made under the shelf's lock, each file once.
  ShownMedia place(const model::MediaRef& ref);
  size_t copied() const {
    std::lock_guard<std::mutex> hold(lock_);
    return copied_;
  }

 private:
  // The copy's address, or empty when the file is not one to copy.
  std::string copyOf(std::string_view file, bool& image);
  std::string copyFromFolder(const std::string& relative, const std::string& target);
  std::string copyFromPackage(const std::string& entry, const std::string& target);
  // Writes the pieces readPiece gives (until 0; below 0 is a failure) as target.
  std::string copyPieces(const std::string& target,
                         const std::function<long(char*, size_t)>& readPiece);

  model::ModelOrigin origin_;
  std::string siteFolder_;
  std::string shownOutdir_;
  int folderFd_ = -1;
  void* package_ = nullptr;                              // the open zip archive
  mutable std::mutex lock_;                              // guards copies_ and copied_
  std::unordered_map<std::string, std::string> copies_;  // FILE -> address, or "" refused
  size_t copied_ = 0;
};

// Whether a FILE or FORM names an image a browser shows (JPEG, PNG, GIF, WebP, BMP).
bool isPictureFile(std::string_view file, std::string_view format);
// The FILE's path with its separators as "/", or empty when it may not be read: an
// absolute path, a drive letter, a scheme, an empty part or "..".
std::string relativeMediaPath(std::string_view file);

constexpr const char* kMediaFolder = "media";

}  // namespace site
