// Reading gedcom.ged out of a GEDZIP package with libzip, from the package's bytes in
// memory.
#include "import/gedzip.h"

#ifdef GED2PAF_WITH_LIBZIP
#include <zip.h>  // libzip: the archive's directory and the inflating of its entry

#include <memory>
#endif

namespace gedimport {
namespace {

#ifdef GED2PAF_WITH_LIBZIP
constexpr const char* kGedcomEntry = "gedcom.ged";

struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }  // frees its source too
};
struct EntryClose {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// The entry's bytes into text; the result is empty, or why they cannot be read.
std::string readEntry(zip_t* archive, zip_uint64_t index, std::string& text) {
  zip_stat_t status;
  zip_stat_init(&status);
  if (zip_stat_index(archive, index, 0, &status) == 0) {
    if ((status.valid & ZIP_STAT_ENCRYPTION_METHOD) && status.encryption_method != ZIP_EM_NONE) {
      return "its gedcom.ged is encrypted";
    }
    if (status.valid & ZIP_STAT_SIZE) text.reserve(status.size);  // held once, never grown
  }
  std::unique_ptr<zip_file_t, EntryClose> entry(zip_fopen_index(archive, index, 0));
  if (entry == nullptr) {
    return std::string("its gedcom.ged cannot be read: ") + zip_strerror(archive);
  }
  char buffer[65536];
  zip_int64_t got = 0;
  while ((got = zip_fread(entry.get(), buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<size_t>(got));
  }
  if (got < 0)
    return std::string("its gedcom.ged cannot be read: ") + zip_file_strerror(entry.get());
  return "";
}
#endif

}  // namespace

bool isZipArchive(std::string_view bytes) {
  std::string_view signature = bytes.substr(0, 4);
  return signature == "PK\x03\x04" || signature == "PK\x05\x06" || signature == "PK\x07\x08";
}

#ifdef GED2PAF_WITH_LIBZIP
std::string unpackGedzip(std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  std::unique_ptr<zip_t, ArchiveDiscard> archive(
      source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error));
  if (archive == nullptr) {
    std::string problem =
        std::string("it is not a readable zip archive: ") + zip_error_strerror(&error);
    if (source != nullptr) zip_source_free(source);
    zip_error_fini(&error);
    return problem;
  }
  zip_error_fini(&error);
  std::string problem = "the GEDZIP package holds no gedcom.ged";
  std::string text;
  zip_int64_t index = zip_name_locate(archive.get(), kGedcomEntry, 0);
  if (index >= 0) problem = readEntry(archive.get(), static_cast<zip_uint64_t>(index), text);
  archive.reset();
  if (problem.empty()) bytes.swap(text);
  return problem;
}
#else
std::string unpackGedzip(std::string&) {
  return "it is a GEDZIP package (a zip archive), and this ged2paf was built without libzip, "
         "so it cannot read one; unzip it and convert its gedcom.ged";
}
#endif

}  // namespace gedimport
