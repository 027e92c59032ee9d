// make_gedzip GEDCOM SIZE PACKAGE: writes a GEDZIP package whose gedcom.ged is the
// GEDCOM file without its last line (the trailer), then a source record whose TEXT
// lines repeat until the entry holds SIZE bytes, then the trailer: a package that
// inflates to SIZE (a "zip bomb" of valid GEDCOM that converts to the file's own
// database). libzip deflates the entry as it reads it from a function, so nothing
// of SIZE is ever held or written uncompressed. With "-" for PACKAGE the entry's
// bytes go to standard output instead (the same bytes as a plain file).
#include <zip.h>  // libzip: the archive and the deflating of its entry

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kSourceHead = "0 @S999999@ SOUR\n1 TITL Lines read and not kept\n";
const std::string kText = "1 TEXT A line of a long transcript that ged2paf reads through.\n";
const std::string kTrailer = "0 TRLR\n";

struct Entry {
  std::string head;  // the file without its trailer, and the source record's head
  unsigned long long size = 0;
  unsigned long long texts = 0;  // repeated lines
  unsigned long long offset = 0;

  unsigned long long total() const { return head.size() + texts * kText.size() + kTrailer.size(); }
  size_t read(char* buffer, size_t length) {
    size_t done = 0;
    while (done < length && offset < total()) {
      std::string_view part;
      unsigned long long inPart = 0;
      if (offset < head.size()) {
        part = std::string_view(head).substr(offset);
      } else if (offset < head.size() + texts * kText.size()) {
        inPart = (offset - head.size()) % kText.size();
        part = std::string_view(kText).substr(inPart);
      } else {
        part = std::string_view(kTrailer).substr(offset - head.size() - texts * kText.size());
      }
      size_t n = std::min(part.size(), length - done);
      std::memcpy(buffer + done, part.data(), n);
      done += n;
      offset += n;
    }
    return done;
  }
};

zip_int64_t feed(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* entry = static_cast<Entry*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN: entry->offset = 0; return 0;
    case ZIP_SOURCE_READ:
      return static_cast<zip_int64_t>(entry->read(static_cast<char*>(data), length));
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* status = static_cast<zip_stat_t*>(data);
      zip_stat_init(status);
      status->size = entry->total();
      status->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_gedzip GEDCOM SIZE PACKAGE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Entry entry;
  entry.head = text.str();
  size_t trailer = entry.head.rfind("0 TRLR");
  if (!in || trailer == std::string::npos) {
    std::fprintf(stderr, "make_gedzip: %s is no GEDCOM file with a trailer\n", argv[1]);
    return 1;
  }
  entry.head.resize(trailer);
  entry.head += kSourceHead;
  entry.size = std::strtoull(argv[2], nullptr, 10);
  if (entry.size > entry.head.size()) entry.texts = (entry.size - entry.head.size()) / kText.size();
  if (std::strcmp(argv[3], "-") == 0) {
    char buffer[1 << 16];
    while (size_t got = entry.read(buffer, sizeof buffer)) std::fwrite(buffer, 1, got, stdout);
    return std::ferror(stdout) ? 1 : 0;
  }
  int error = 0;
  zip_t* archive = zip_open(argv[3], ZIP_CREATE | ZIP_TRUNCATE, &error);
  zip_source_t* source = archive == nullptr ? nullptr : zip_source_function(archive, feed, &entry);
  zip_int64_t index = source == nullptr ? -1 : zip_file_add(archive, "gedcom.ged", source, 0);
  if (index < 0 ||
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) != 0 ||
      zip_close(archive) != 0) {
    std::fprintf(stderr, "make_gedzip: cannot write %s\n", argv[3]);
    return 1;
  }
  std::printf("%llu bytes in gedcom.ged\n", entry.total());
  return 0;
}
