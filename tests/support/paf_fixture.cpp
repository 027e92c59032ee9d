// Small PAF databases for tests (see paf_fixture.h).
#include "support/paf_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "paf/paf_file.h"

namespace testsupport {

std::array<std::string, 4> placeParts(const std::string& commaSeparated) {
  std::array<std::string, 4> parts;
  size_t start = 0;
  for (size_t i = 0; i < parts.size() && start <= commaSeparated.size(); ++i) {
    size_t comma = commaSeparated.find(',', start);
    if (comma == std::string::npos) comma = commaSeparated.size();
    parts[i] = commaSeparated.substr(start, comma - start);
    start = comma + 1;
  }
  return parts;
}

Person::Person(const std::string& givenNames, const std::string& surnameText, char sexCode) {
  std::istringstream words(givenNames);
  std::string word;
  for (int i = 0; words >> word;) {
    std::string& piece = given[i];
    piece += (piece.empty() ? "" : " ") + word;
    if (i < 2) ++i;
  }
  surname = surnameText;
  sex = sexCode;
}

Person& Person::born(paf::PafDate date, const std::string& place) {
  birthDate = date;
  birthPlace = placeParts(place);
  return *this;
}

Person& Person::died(paf::PafDate date, const std::string& place) {
  deathDate = date;
  deathPlace = placeParts(place);
  return *this;
}

Person& Person::withTitle(const std::string& text) {
  title = text;
  return *this;
}

void writeDatabase(const paf::PafWriter& writer, const ScratchDir& dir) {
  ASSERT_TRUE(writer.write(dir.path())) << "cannot write the database into " << dir.path();
}

OpenedDatabase::OpenedDatabase(const paf::PafWriter& writer) {
  writeDatabase(writer, dir_);
  reopen();
}

OpenedDatabase::~OpenedDatabase() {
  paf::resetPafFiles();
}

void OpenedDatabase::reopen() {
  paf::resetPafFiles();
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) paf::openPafFile(kind);
  paf::rin_max = paf::pafFileOfKind(paf::kIndividualFile)->rec_count;
}

}  // namespace testsupport
