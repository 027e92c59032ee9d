// Fuzz target: the record readers and the name, place and date formatting on
// arbitrary bytes. The input is the five PAF files (parts 1 to 5); every individual
// up to a bound, his marriages and notes are read and formatted, and every packed
// date in the input is formatted. The texts must stay within their lengths.
#include <cstring>

#include "format/paf_format.h"
#include "fuzz_support.h"
#include "paf/paf_file.h"
#include "paf/paf_records.h"
#include "platform/fatal.h"

namespace {

// A full name is three given pieces, a surname and a title with their blanks.
constexpr size_t kLongestName = 5 * 17 + 4;
constexpr size_t kLongestPlace = 4 * 17 + 3;
constexpr size_t kLongestDate = 26;
constexpr uint32_t kIndividualsRead = 64;

void check(bool condition, const char* what) {
  if (!condition) fuzzsupport::finding(what);
}

void checkPlace(const paf::Place& place) {
  check(format::formatPlace(place).size() <= kLongestPlace, "place too long");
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
  check(format::formatName(person).size() <= kLongestName, "name too long");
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::ScratchFolder& scratch = fuzzsupport::scratchFolder();
  scratch.clear();
  int descriptors = fuzzsupport::openDescriptorCount();
  fuzzsupport::openPafParts(fuzzsupport::splitInput(data, size, 5));
  readAll();
  for (size_t at = 0; at + 4 <= size && at < 1024; ++at) {
    paf::PafDate date;
    std::memcpy(date.bytes, data + at, 4);
    checkDate(date);
  }
  paf::resetPafFiles();
  fuzzsupport::expectSameDescriptors(descriptors);
  return 0;
}
