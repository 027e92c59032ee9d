// Small PAF databases for tests: a Person that reads like a line of a family tree,
// writing a PafWriter into a scratch folder, and a database opened in this process
// the way a run opens it (current directory, the five files, rin_max).
//   paf::PafWriter w; uint16_t rin = w.addPerson(Person("Ann Mary", "Lee").born(...));
//   writeDatabase(w, dir);            // for runs of the built program
//   OpenedDatabase db(w);             // for calling the readers in this process
//   expectSameIndividual(paf::readIndividual(rin), w.individual(rin));
// For databases of UTF-8 texts: the code page 437 counterpart of a text and of a
// person, and the column picture of a page, to compare the charts of the two.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "paf/paf_writer.h"
#include "support/e2e.h"
#include "support/in_process.h"

namespace testsupport {

// "A,B,,D" as the four pieces of a place; missing parts are empty.
std::array<std::string, 4> placeParts(const std::string& commaSeparated);

// Given names are split at blanks into at most three pieces; the words after the
// second all go into the third, as the importer does.
struct Person : paf::PersonData {
  Person(const std::string& givenNames, const std::string& surnameText, char sexCode = 'F');
  Person& born(paf::PafDate date, const std::string& place = "");
  Person& died(paf::PafDate date, const std::string& place = "");
  Person& withTitle(const std::string& text);
};

// A UTF-8 text as code page 437 bytes: each letter that code page has as its byte,
// each other character as many '?' as it takes columns (a wide letter "??", a
// combining mark none), each byte that begins no valid sequence '?'.
std::string cp437Counterpart(std::string_view utf8);
// The person of a UTF-8 database with each piece cut as the UTF-8 writer cuts it
// and turned into its counterpart: the same person in a code page 437 database.
Person cp437CounterpartOf(const Person& utf8Person);
// UTF-8 page text with every character above ASCII as many '?' as it takes columns
// (each invalid byte '?'): the picture of the page, whatever its letters.
std::string columnPicture(std::string_view pageText);

// Field-by-field comparisons of records (read, then expected), as test failures.
std::string bytesOf(const paf::PafDate& date);
void expectSamePlace(const paf::Place& read, const paf::Place& written);
void expectSameIndividual(const paf::IndividualRecord& read, const paf::IndividualRecord& written);
void expectSameMarriage(const paf::MarriageRecord& read, const paf::MarriageRecord& written);

// Writes the five files into the folder; a failed write fails the test.
void writeDatabase(const paf::PafWriter& writer, const ScratchDir& dir);

// John (1) with his parents and grandparents and his great-grandfather, whose father
// goes on: chart 1 and a continuation chart 2, on which the great-grandfather's
// parents have long notes. John has notes of noteLines lines.
paf::PafWriter twoChartFamily(int noteLines = 3);

// The database in a fresh scratch folder that is the current directory while the
// object lives, with the files opened and rin_max set as a run does; the files are
// closed and rin_max reset when it goes.
class OpenedDatabase {
 public:
  explicit OpenedDatabase(const paf::PafWriter& writer);
  ~OpenedDatabase();
  const WorkingScratchDir& dir() const { return dir_; }
  // Opens the files again (after a test changed them in the folder).
  void reopen();

 private:
  WorkingScratchDir dir_;
};

}  // namespace testsupport
