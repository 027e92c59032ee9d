// Opening and closing the database pedsite reads (see family_database.h).
#include "site/people/family_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "paf/paf_file.h"
#include "paf/paf_records.h"
#include "site/failure/site_failure.h"

namespace site {
namespace {

void openPafFilesIn(const std::string& folder) {
  int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (here < 0 || chdir(folder.c_str()) != 0) {
    int error = errno;
    if (here >= 0) close(here);
    fail("cannot read the database in %s: %s", folder.c_str(), std::strerror(error));
  }
  paf::resetPafFiles();
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) paf::openPafFile(kind);
  paf::rin_max = paf::pafFileOfKind(paf::kIndividualFile)->rec_count;
  int error = fchdir(here) == 0 ? 0 : errno;
  close(here);
  if (error != 0) fail("cannot return to the folder pedsite started in: %s", std::strerror(error));
}

// The highest RIN whose record has bytes in the file, at most the header's count.
uint16_t lastStoredRin(const std::string& folder, const std::string& label) {
  struct stat status {};
  std::string path = folder + "/indiv2.dat";
  if (stat(path.c_str(), &status) != 0) return 0;
  auto length = static_cast<unsigned long long>(status.st_size);
  unsigned long long stored = length == 0 ? 0 : (length - 1) / paf::kIndividualRecordLength;
  if (stored >= paf::rin_max) return paf::rin_max;
  warn("%s: indiv2.dat counts %u individuals but holds only %llu; the others are left out",
       label.c_str(), static_cast<unsigned>(paf::rin_max), stored);
  return static_cast<uint16_t>(stored);
}

}  // namespace

OpenDatabase::OpenDatabase(const std::string& folder, const std::string& label) {
  openPafFilesIn(folder);
  lastRin_ = lastStoredRin(folder, label);
}

OpenDatabase::~OpenDatabase() {
  std::fflush(stdout);  // any read errors of the records before what pedsite says
  paf::resetPafFiles();
}

}  // namespace site
