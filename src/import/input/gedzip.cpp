// Reading gedcom.ged out of a GEDZIP package with libzip: the archive's directory is
// read from the file, and the entry inflated piece by piece.
#include "import/input/gedzip.h"

#ifdef GED2PAF_WITH_LIBZIP
#include <zip.h>  // libzip: the archive's directory and the inflating of its entry
#endif

namespace gedimport {
namespace {

#ifdef GED2PAF_WITH_LIBZIP
constexpr const char* kGedcomEntry = "gedcom.ged";

class GedzipSource : public ByteSource {
 public:
  GedzipSource(zip_t* archive, zip_uint64_t index, std::string path,
               std::optional<FileStamp> opened)
      : archive_(archive), index_(index), path_(std::move(path)), opened_(opened) {}
  ~GedzipSource() override {
    if (entry_ != nullptr) zip_fclose(entry_);
    zip_discard(archive_);
  }

  // Opens the entry; empty, or why it cannot be read.
  std::string openEntry() {
    if (entry_ != nullptr) zip_fclose(entry_);
    entry_ = zip_fopen_index(archive_, index_, 0);
    if (entry_ != nullptr) return "";
    return std::string("its gedcom.ged cannot be read: ") + zip_strerror(archive_);
  }
  size_t read(char* buffer, size_t size) override {
    if (!failure_.empty()) return 0;
    zip_int64_t got = zip_fread(entry_, buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    failure_ = std::string("its gedcom.ged cannot be read: ") + zip_file_strerror(entry_);
    return 0;
  }
  bool rewind() override {
    if (failure_.empty()) failure_ = openEntry();
    return failure_.empty();
  }
  // The package is read by its path (libzip opens it).
  bool changedSinceOpened() const override {
    std::optional<FileStamp> now = stampOf(path_);
    return !opened_ || !now || !(*now == *opened_);
  }

 private:
  zip_t* archive_;
  zip_uint64_t index_;
  std::string path_;
  std::optional<FileStamp> opened_;
  zip_file_t* entry_ = nullptr;
};

bool isEncrypted(zip_t* archive, zip_uint64_t index) {
  zip_stat_t status;
  zip_stat_init(&status);
  return zip_stat_index(archive, index, 0, &status) == 0 &&
         (status.valid & ZIP_STAT_ENCRYPTION_METHOD) && status.encryption_method != ZIP_EM_NONE;
}
#endif

}  // namespace

bool isZipArchive(std::string_view firstBytes) {
  std::string_view signature = firstBytes.substr(0, 4);
  return signature == "PK\x03\x04" || signature == "PK\x05\x06" || signature == "PK\x07\x08";
}

#ifdef GED2PAF_WITH_LIBZIP
std::string openGedzip(const std::string& path, std::unique_ptr<ByteSource>& source) {
  int code = 0;
  std::optional<FileStamp> opened = stampOf(path);
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string problem =
        std::string("it is not a readable zip archive: ") + zip_error_strerror(&error);
    zip_error_fini(&error);
    return problem;
  }
  zip_int64_t index = zip_name_locate(archive, kGedcomEntry, 0);
  if (index < 0 || isEncrypted(archive, static_cast<zip_uint64_t>(index))) {
    zip_discard(archive);
    return index < 0 ? "the GEDZIP package holds no gedcom.ged" : "its gedcom.ged is encrypted";
  }
  auto package =
      std::make_unique<GedzipSource>(archive, static_cast<zip_uint64_t>(index), path, opened);
  std::string problem = package->openEntry();
  if (problem.empty()) source = std::move(package);
  return problem;
}
#else
std::string openGedzip(const std::string&, std::unique_ptr<ByteSource>&) {
  return "it is a GEDZIP package (a zip archive), and this ged2paf was built without libzip, "
         "so it cannot read one; unzip it and convert its gedcom.ged";
}
#endif

}  // namespace gedimport
