// The media of the site (see media_shelf.h).
#include "site/pages/media/media_shelf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <vector>

#ifdef GED2PAF_WITH_LIBZIP
#include <zip.h>
#endif

#include "platform/text/fnv_hash.h"
#include "site/pages/page_file.h"
#include "site/people/person_address.h"
#include "site/process/ending_signals.h"

namespace site {
namespace {

// The most read from a source file at a time; copyPieces hands this much to the page file before
// it asks for more.
constexpr size_t kPiece = 64 * 1024;

// Only text is folded, so start must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
  }
  return true;
}

bool isWebAddress(std::string_view file) {
  return startsWithNoCase(file, "http://") || startsWithNoCase(file, "https://");
}

// The folders are cut off first, so that a dot in a folder's name is not taken for the
// extension's: "scans.old/page" has none, "scans/Page.JPG" gives "jpg".
std::string lowerExtension(std::string_view file) {
  size_t slash = file.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
  size_t dot = name.rfind('.');
  std::string ext;
  if (dot == std::string_view::npos) return ext;
  for (char c : name.substr(dot + 1)) ext.push_back(static_cast<char>(std::tolower(c)));
  return ext;
}

std::string_view lastPart(std::string_view file) {
  size_t slash = file.find_last_of("/\\");
  return slash == std::string_view::npos ? file : file.substr(slash + 1);
}

// The copy's name: the hash of FILE, then its own name in safe letters, so that two
// files of one name in different folders stay apart.
std::string copyName(std::string_view file) {
  static const char kHex[] = "0123456789abcdef";
  uint32_t hash = platform::fnv1a32(file);
  std::string name = std::string(kMediaFolder) + "/";
  // Eight hex digits from the highest four bits down, leading zeros kept, so the hash part has the
  // same length in all names.
  for (int shift = 28; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 0xF];
  name += '-';
  std::string_view own = lastPart(file);
  // At most 64 bytes of the name are kept. It goes byte by byte, so in the C locale a letter of
  // two bytes in UTF-8 becomes two underscores.
  for (size_t i = 0; i < own.size() && i < 64; ++i) {
    auto c = static_cast<unsigned char>(own[i]);
    name += std::isalnum(c) || c == '.' || c == '-' || c == '_' ? static_cast<char>(c) : '_';
  }
  return name;
}

std::string percentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A percent sign without two hex digits after it stays as it is: "my%20cat.jpg" becomes "my
    // cat.jpg", while "100%" is unchanged. The test also keeps std::stoi from being given text it
    // would throw on.
    if (text[i] == '%' && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

bool isPictureFile(std::string_view file, std::string_view format) {
  static const char* const kPictures[] = {"jpg", "jpeg", "png", "gif", "webp", "bmp"};
  std::string ext = lowerExtension(file);
  std::string form;
  for (char c : format) form.push_back(static_cast<char>(std::tolower(c)));
  if (form.rfind("image/", 0) == 0) form = form.substr(6);
  // Either the extension or the format is enough: "scan.dat" with the format "image/jpeg" counts
  // as a picture, and so does "scan.png" with no format.
  for (const char* picture : kPictures) {
    if (ext == picture || form == picture) return true;
  }
  return false;
}

std::string relativeMediaPath(std::string_view file) {
  if (file.empty() || file.front() == '/' || file.front() == '\\') return "";
  if (file.find(':') != std::string_view::npos) return "";  // a scheme or a drive letter
  std::string path;
  size_t start = 0;
  // The end itself is still visited, so that a trailing separator shows up as an empty part and
  // "photos/" is refused. "./photos\a.jpg" gives "photos/a.jpg", and "." alone leaves the path
  // empty, which refuses it too.
  while (start <= file.size()) {
    size_t end = file.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = file.size();
    std::string_view part = file.substr(start, end - start);
    if (part.empty() || part == "..") return "";
    if (part != ".") path.append(path.empty() ? "" : "/").append(part);
    start = end + 1;
  }
  return path;
}

MediaShelf::MediaShelf(const model::ModelOrigin& origin, std::string siteFolder,
                       std::string shownOutdir)
    : origin_(origin), siteFolder_(std::move(siteFolder)), shownOutdir_(std::move(shownOutdir)) {
  // Neither opening is reported when it fails: package_ stays null or folderFd_ negative, the
  // copying methods then return an empty address, and the files are listed by caption. A build
  // without libzip does the same for a package.
  if (origin_.package) {
#ifdef GED2PAF_WITH_LIBZIP
    int code = 0;
    package_ = zip_open(origin_.file.c_str(), ZIP_RDONLY, &code);
#endif
  } else if (!origin_.folder.empty()) {
    folderFd_ = open(origin_.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
}

MediaShelf::~MediaShelf() {
  if (folderFd_ >= 0) close(folderFd_);
#ifdef GED2PAF_WITH_LIBZIP
  // The archive was opened for reading, so it is discarded, not closed with changes to write.
  if (package_ != nullptr) zip_discard(static_cast<zip_t*>(package_));
#endif
}

ShownMedia MediaShelf::place(const model::MediaRef& ref) {
  ShownMedia shown;
  // A title of blanks counts as none and the file's own name takes its place. That can be empty as
  // well, when FILE is empty or ends in a separator, hence the fixed words.
  std::string_view title =
      ref.title.find_first_not_of(' ') == std::string_view::npos ? lastPart(ref.file) : ref.title;
  shown.caption = title.empty() ? "(a file without a name)" : std::string(title);
  // Tested before any copying, since relativeMediaPath refuses a name with a colon and a web
  // address would end up merely listed.
  if (isWebAddress(ref.file)) {
    shown.kind = ShownMedia::kWeb;
    shown.href = ref.file;
    return shown;
  }
  bool image = isPictureFile(ref.file, ref.format);
  shown.href = copyOf(ref.file, image);
  // An empty address leaves the kind at kListed, so the caption is shown without a link.
  if (!shown.href.empty()) shown.kind = image ? ShownMedia::kPicture : ShownMedia::kCopiedFile;
  return shown;
}

std::string MediaShelf::copyOf(std::string_view file, bool& /*image*/) {
  // Held through the whole copy, not just the lookup: a second thread asking for the same FILE
  // waits and then finds its address, and one thread at a time uses the open archive. Copies of
  // different files therefore wait for each other too.
  std::lock_guard<std::mutex> hold(lock_);
  std::string key(file);
  auto known = copies_.find(key);
  if (known != copies_.end()) return known->second;
  std::string relative = relativeMediaPath(file);
  std::string target = copyName(file);
  std::string address;
  if (!relative.empty()) {
    address =
        origin_.package ? copyFromPackage(relative, target) : copyFromFolder(relative, target);
  }
  if (!address.empty()) ++copied_;
  // Refusals are stored as well, as an empty address, so a missing file named by many records is
  // tried once. The key is FILE as written: "a.jpg" and "./a.jpg" are two entries with two copies.
  copies_.emplace(std::move(key), address);
  return address;
}

std::string MediaShelf::copyPieces(const std::string& target,
                                   const std::function<long(char*, size_t)>& readPiece) {
  PageFile copy(siteFolder_, target, shownOutdir_);
  std::vector<char> buffer(kPiece);
  long got = 0;
  // Zero from readPiece is the end of the file and anything below zero a failed read; got keeps
  // that last value, which decides below whether the copy stays.
  while ((got = readPiece(buffer.data(), buffer.size())) > 0) {
    checkInterrupted();
    copy.text().append(buffer.data(), static_cast<size_t>(got));
    copy.flushIfFull();
  }
  // The copy is closed before its fate is decided, so that the removal below comes after the last
  // write.
  copy.close();
  if (got == 0) return target;
  unlinkat(AT_FDCWD, (siteFolder_ + "/" + target).c_str(), 0);  // a copy cut short goes
  return "";
}

std::string MediaShelf::copyFromFolder(const std::string& relative, const std::string& target) {
  if (folderFd_ < 0) return "";
  // The walk closes each descriptor it leaves, so it starts from a duplicate and folderFd_ stays
  // open for the next file.
  int fd = dup(folderFd_);
  size_t start = 0;
  // One folder at a time, because O_NOFOLLOW guards just the last part of a path. For
  // "photos/1900/a.jpg" it opens photos, then 1900 inside it, then a.jpg inside that. A failed
  // openat leaves fd negative, which ends the loop.
  while (fd >= 0) {
    size_t slash = relative.find('/', start);
    bool last = slash == std::string::npos;
    std::string part = relative.substr(start, last ? std::string::npos : slash - start);
    // O_NONBLOCK keeps the open from waiting on a named pipe without a writer; the check for a
    // regular file then turns the pipe away.
    int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK : O_DIRECTORY);
    int next = openat(fd, part.c_str(), flags);
    close(fd);
    fd = next;
    if (last) break;
    start = slash + 1;
  }
  if (fd < 0) return "";
  struct stat info {};
  // Asked of the open descriptor, not of the path, so the file checked is the very one that is
  // read.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return "";
  }
  std::string address = copyPieces(target, [fd](char* buffer, size_t size) {
    return static_cast<long>(read(fd, buffer, size));
  });
  close(fd);
  return address;
}

std::string MediaShelf::copyFromPackage(const std::string& entry, const std::string& target) {
#ifdef GED2PAF_WITH_LIBZIP
  auto* archive = static_cast<zip_t*>(package_);
  if (archive == nullptr) return "";
  zip_int64_t index = zip_name_locate(archive, entry.c_str(), 0);
  // The entry's name is tried as written first, then with its percent codes decoded, so
  // "my%20cat.jpg" also finds an entry stored as "my cat.jpg".
  if (index < 0) index = zip_name_locate(archive, percentDecoded(entry).c_str(), 0);
  if (index < 0) return "";
  zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) return "";
  std::string address = copyPieces(target, [file](char* buffer, size_t size) {
    return static_cast<long>(zip_fread(file, buffer, size));
  });
  zip_fclose(file);
  return address;
#else
  (void)entry;
  (void)target;
  (void)percentDecoded;
  return "";
#endif
}

}  // namespace site
