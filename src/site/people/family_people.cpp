// Reading the people of a database (see family_people.h). The PAF readers open their
// files by fixed names in the current folder, so the files are opened from inside
// the database's folder and pedsite returns to its own folder at once; the records
// are then read through the open files.
#include "site/people/family_people.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "format/paf_format.h"
#include "paf/paf_file.h"
#include "paf/paf_records.h"
#include "platform/cp437.h"
#include "site/site_failure.h"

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

Person personOf(const paf::IndividualRecord& record) {
  Person person;
  person.rin = record.rin;
  std::string name = format::formatName(record);
  person.name = platform::cp437ToUtf8(name);
  person.nameWidth = name.size();
  person.born = format::formatDate(record.birthDate);
  person.died = format::formatDate(record.deathDate);
  person.words = foldedWords(unicodeOfCp437(name));
  return person;
}

}  // namespace

std::vector<Person> readPeople(const std::string& folder, const std::string& label) {
  openPafFilesIn(folder);
  std::vector<Person> people;
  uint16_t last = lastStoredRin(folder, label);
  for (uint32_t rin = 1; rin <= last; ++rin) {
    paf::IndividualRecord record = paf::readIndividual(static_cast<uint16_t>(rin));
    if (record.sex != 'D') people.push_back(personOf(record));
  }
  std::fflush(stdout);  // any read errors of the records before what pedsite says
  paf::resetPafFiles();
  return people;
}

void attachXrefs(std::vector<Person>& people, const std::string& mapPath) {
  std::ifstream map(mapPath);
  if (!map) fail("cannot read the xref map %s", mapPath.c_str());
  std::unordered_map<uint32_t, std::string> xrefs;
  std::string line;
  while (std::getline(map, line)) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    xrefs[static_cast<uint32_t>(std::strtoul(line.c_str(), nullptr, 10))] = line.substr(tab + 1);
  }
  for (Person& person : people) {
    auto found = xrefs.find(person.rin);
    if (found != xrefs.end()) person.xref = found->second;
  }
}

size_t characterCount(const std::string& utf8) {
  size_t count = 0;
  for (char byte : utf8) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

}  // namespace site
