// Writing zip archives for tests (see zip_fixture.h).
#include "support/zip_fixture.h"

#ifdef GED2PAF_WITH_LIBZIP
#include <gtest/gtest.h>
#include <zip.h>
#endif

namespace testsupport {

#ifdef GED2PAF_WITH_LIBZIP
// A failed ASSERT returns from this function alone, so the calling test runs on.
void writeZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, content] : entries) {
    // The final 0 leaves the bytes with entries: libzip reads them in zip_close, so they must live
    // until then.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}
#endif

}  // namespace testsupport
