// Fuzz target: the record readers and the name, place and date formatting on
// arbitrary bytes. The input is the five PAF files (parts 1 to 5); every individual
// up to a bound, his marriages and notes are read and formatted, and every packed
// date in the input is formatted. The texts must stay within their lengths, and as
// the charts show them be valid UTF-8, cut within their fields and as wide as
// counted. Each input is read twice: as it is, and with the mark of a UTF-8 database
// put into the name file.
#include <cstring>
#include <string_view>

#include "format/paf_format.h"
#include "format/stored_text.h"
#include "fuzz_support.h"
#include "paf/paf_file.h"
#include "paf/paf_records.h"
#include "platform/ending/fatal.h"
#include "platform/text/utf8_text.h"

namespace {

// A full name is three given pieces, a surname and a title with their blanks.
constexpr size_t kLongestName = 5 * 17 + 4;
constexpr size_t kLongestPlace = 4 * 17 + 3;
constexpr size_t kLongestDate = 26;
constexpr uint32_t kIndividualsRead = 64;

void check(bool condition, const char* what) {
  if (!condition) fuzzsupport::finding(what);
}

// A text as the charts show it, cut to a field: valid UTF-8, no wider than the field,
// and as wide once converted as counted on the stored text.
void checkShown(const std::string& stored, size_t field) {
  std::string shown = format::storedAsUtf8(stored);
  std::string valid;
  platform::appendValidUtf8(valid, shown);
  check(valid == shown, "converted text is not valid UTF-8");
  std::string_view cut = format::cutStoredToColumns(stored, field);
  size_t columns = format::storedColumns(cut);
  check(columns <= field, "a cut text is wider than its field");
  check(platform::utf8Columns(format::storedAsUtf8(cut)) == columns,
        "the columns counted differ from those shown");
}

void checkPlace(const paf::Place& place) {
  std::string text = format::formatPlace(place);
  check(text.size() <= kLongestPlace, "place too long");
  checkShown(text, 36);
}

void checkDate(const paf::PafDate& date) {
  check(format::formatDate(date).size() <= kLongestDate, "date too long");
}

void readMarriageChain(uint16_t first, bool isMan) {
  uint16_t number = first;
  for (int i = 0; i < 8 && number != 0; ++i) {
    paf::MarriageRecord marriage = paf::readMarriage(number);
    check(marriage.marriageNumber == number, "marriage number not kept");
    checkDate(marriage.marriageDate);
    checkPlace(marriage.marriagePlace);
    number = isMan ? marriage.husbandNextMarriage : marriage.wifeNextMarriage;
  }
}

void readIndividualAndLinks(uint16_t rin) {
  paf::IndividualRecord person = paf::readIndividual(rin);
  if (rin == 0 || rin > paf::rin_max) {
    check(person.rin == 0 && person.sex == 0 && person.firstNote == 0, "empty record not empty");
    return;
  }
  check(person.rin == rin, "RIN not kept");
  std::string name = format::formatName(person);
  check(name.size() <= kLongestName, "name too long");
  checkShown(name, 36);
  checkShown(name, 32);
  check(format::formatNameSurnameFirst(person).size() <= kLongestName + 1, "index name too long");
  checkDate(person.birthDate);
  checkDate(person.deathDate);
  checkPlace(person.birthPlace);
  checkPlace(person.deathPlace);
  readMarriageChain(person.firstMarriage, person.sex == 'M');
  if (person.parentsMarriage != 0) readMarriageChain(person.parentsMarriage, true);
  uint16_t note = person.firstNote;
  for (int i = 0; i < 4 && note != 0; ++i) note = paf::readNote(note).nextNote;
}

void readAll() {
  bool ended = false;
  try {
    uint32_t last = paf::rin_max < kIndividualsRead ? paf::rin_max : kIndividualsRead;
    for (uint32_t rin = 0; rin <= last + 1; ++rin)
      readIndividualAndLinks(static_cast<uint16_t>(rin));
    readIndividualAndLinks(paf::rin_max);
    readIndividualAndLinks(65535);
  } catch (const platform::FatalExit&) {
    ended = true;
  }
  check(ended == (paf::rin_max == 0), "the rin_max check did not end the run exactly when 0");
  for (uint16_t piece : {1, 2, 255, 65535}) {
    check(std::strlen(paf::readNameRecord(piece).text) <= 17, "piece text too long");
  }
  paf::readMarriage(65535);
  paf::readNote(65535);
}

// The name file as a UTF-8 database has it: the mark in record 0.
void markAsUtf8(std::string& nameFile) {
  size_t end = paf::kUtf8MarkOffset + sizeof paf::kUtf8Mark;
  if (nameFile.size() < end) nameFile.resize(end, '\0');
  nameFile.replace(paf::kUtf8MarkOffset, sizeof paf::kUtf8Mark,
                   reinterpret_cast<const char*>(paf::kUtf8Mark), sizeof paf::kUtf8Mark);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::ScratchFolder& scratch = fuzzsupport::scratchFolder();
  for (bool marked : {false, true}) {
    scratch.clear();
    int descriptors = fuzzsupport::openDescriptorCount();
    std::vector<std::string> parts = fuzzsupport::splitInput(data, size, 5);
    if (marked) markAsUtf8(parts[0]);
    fuzzsupport::openPafParts(parts);
    check(!marked || paf::databaseTextForm() == paf::TextForm::kUtf8, "the mark was not seen");
    readAll();
    for (size_t at = 0; at + 4 <= size && at < 1024; ++at) {
      paf::PafDate date;
      std::memcpy(date.bytes, data + at, 4);
      checkDate(date);
    }
    paf::resetPafFiles();
    fuzzsupport::expectSameDescriptors(descriptors);
  }
  return 0;
}
