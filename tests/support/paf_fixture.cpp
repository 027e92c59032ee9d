// Small PAF databases for tests (see paf_fixture.h).
#include "support/paf_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "paf/paf_file.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8_text.h"

namespace testsupport {

// Builds people and small families as writer data, converts UTF-8 texts for comparison with code
// page 437 output, compares records field by field, and opens a written database in this process.
// The conversions share one walk over the decoded characters and differ in what they emit for
// each. OpenedDatabase works on state shared by the whole process, the open files and rin_max, so
// it resets that state before each opening and again at its end.
std::array<std::string, 4> placeParts(const std::string& commaSeparated) {
  std::array<std::string, 4> parts;
  size_t start = 0;
  // After the last part start is size + 1, which ends the loop; a trailing comma still gives one
  // more, empty part. Blanks after a comma are kept, and a fifth part is dropped.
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
  // The index stops at 2, so "Ann Mary Jane Sue" becomes "Ann", "Mary" and "Jane Sue".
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

namespace {

// Each character of the text given to put(character, columns); an invalid byte is
// U+FFFD.
template <class Put>
void forEachCharacter(std::string_view text, Put put) {
  // The loop moves on only by the decoded length, so it relies on decodeUtf8 giving at least 1 for
  // an invalid byte too.
  for (size_t at = 0; at < text.size();) {
    platform::Utf8Character character = platform::decodeUtf8(text, at);
    put(text.substr(at, character.length), character.code);
    at += character.length;
  }
}

}  // namespace

std::string cp437Counterpart(std::string_view utf8) {
  std::string out;
  forEachCharacter(utf8, [&out](std::string_view, char32_t code) {
    int columns = platform::columnsOf(code);
    // Only characters one column wide are looked up; a negative result means that the code page
    // lacks the character.
    int byte = columns == 1 ? platform::unicodeToCp437(code) : -1;
    if (byte >= 0) {
      out.push_back(static_cast<char>(byte));
    } else {
      out.append(static_cast<size_t>(columns), '?');
    }
  });
  return out;
}

Person cp437CounterpartOf(const Person& utf8Person) {
  Person person = utf8Person;
  person.forEachText([](std::string& text) {
    // The cut must come before the conversion, because the limit counts UTF-8 bytes. With 17
    // bytes, nine "é" (18 bytes) keep eight; converted first they would be nine bytes, and all
    // would fit.
    text = cp437Counterpart(text.substr(0, paf::pieceLength(text, paf::TextForm::kUtf8)));
  });
  return person;
}

std::string columnPicture(std::string_view pageText) {
  std::string out;
  forEachCharacter(pageText, [&out](std::string_view bytes, char32_t code) {
    // ASCII passes unchanged, markup and line breaks included, so the layout of the page stays
    // comparable.
    if (code < 0x80) {
      out.append(bytes);
    } else {
      out.append(static_cast<size_t>(platform::columnsOf(code)), '?');
    }
  });
  return out;
}

std::string bytesOf(const paf::PafDate& date) {
  // The explicit length keeps zero bytes, at which a plain C string would end.
  return std::string(reinterpret_cast<const char*>(date.bytes), 4);
}

void expectSamePlace(const paf::Place& read, const paf::Place& written) {
  for (int i = 0; i < 4; ++i) EXPECT_EQ(read.pieces[i], written.pieces[i]) << "piece " << i;
}

void expectSameIndividual(const paf::IndividualRecord& read, const paf::IndividualRecord& written) {
  // The trace adds the RIN to each failure below, those inside expectSamePlace included.
  SCOPED_TRACE("RIN " + std::to_string(written.rin));
  EXPECT_EQ(read.surnamePiece, written.surnamePiece);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read.givenPieces[i], written.givenPieces[i]);
  EXPECT_EQ(read.titlePiece, written.titlePiece);
  EXPECT_EQ(read.sex, written.sex);
  EXPECT_EQ(bytesOf(read.birthDate), bytesOf(written.birthDate));
  expectSamePlace(read.birthPlace, written.birthPlace);
  EXPECT_EQ(bytesOf(read.deathDate), bytesOf(written.deathDate));
  expectSamePlace(read.deathPlace, written.deathPlace);
  EXPECT_EQ(read.firstMarriage, written.firstMarriage);
  EXPECT_EQ(read.parentsMarriage, written.parentsMarriage);
  EXPECT_EQ(read.firstNote, written.firstNote);
  EXPECT_EQ(read.rin, written.rin);
}

void expectSameMarriage(const paf::MarriageRecord& read, const paf::MarriageRecord& written) {
  SCOPED_TRACE("marriage " + std::to_string(written.marriageNumber));
  EXPECT_EQ(read.husband, written.husband);
  EXPECT_EQ(read.wife, written.wife);
  EXPECT_EQ(bytesOf(read.marriageDate), bytesOf(written.marriageDate));
  expectSamePlace(read.marriagePlace, written.marriagePlace);
  EXPECT_EQ(read.wifeNextMarriage, written.wifeNextMarriage);
  EXPECT_EQ(read.husbandNextMarriage, written.husbandNextMarriage);
  EXPECT_EQ(read.marriageNumber, written.marriageNumber);
}

void writeDatabase(const paf::PafWriter& writer, const ScratchDir& dir) {
  // ASSERT_TRUE returns from this function only, which is why it stands in a void function of its
  // own: a constructor cannot use it. The caller goes on after a failure, with the test marked as
  // failed.
  ASSERT_TRUE(writer.write(dir.path())) << "cannot write the database into " << dir.path();
}

// The member dir_ is built before this body runs, so the scratch folder is already the current
// directory when the files are opened.
OpenedDatabase::OpenedDatabase(const paf::PafWriter& writer) {
  writeDatabase(writer, dir_);
  reopen();
}

OpenedDatabase::~OpenedDatabase() {
  // This runs before dir_ is destroyed, so the files are let go while the scratch folder is still
  // the working directory.
  paf::resetPafFiles();
}

// The reset comes first so that nothing read from the earlier files stays in use. rin_max comes
// last, because it is taken from the record count of the opened individual file.
void OpenedDatabase::reopen() {
  paf::resetPafFiles();
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) paf::openPafFile(kind);
  paf::rin_max = paf::pafFileOfKind(paf::kIndividualFile)->rec_count;
}

paf::PafWriter twoChartFamily(int noteLines) {
  paf::PafWriter w;
  uint16_t child = w.addPerson(Person("John", "Lee", 'M'));
  std::vector<std::string> lines;
  for (int i = 0; i < noteLines; ++i) lines.push_back("John's note line " + std::to_string(i));
  w.setNotes(child, lines);
  // Each round adds a couple as parents of the last father, so the tree grows along the male line
  // only and the mothers have no parents: John and five couples, 11 people.
  for (int generation = 0; generation < 5; ++generation) {
    uint16_t father = w.addPerson(Person("Father" + std::to_string(generation), "Lee", 'M'));
    uint16_t mother = w.addPerson(Person("Mother" + std::to_string(generation), "Hill"));
    w.addChild(w.addMarriage(father, mother), child);
    child = father;
    // Only the oldest couple, Father4 and Mother4, gets the long notes: 120 lines of 60 letters,
    // 7200 letters each.
    if (generation == 4) {
      std::vector<std::string> longNotes(120, std::string(60, 'n'));
      w.setNotes(father, longNotes);
      w.setNotes(mother, longNotes);
    }
  }
  return w;
}

}  // namespace testsupport
