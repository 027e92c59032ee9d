// Names, places and dates as they print (see paf_format.h). The name forms read
// the pieces in one order, given names 1 to 3, surname, title, so that the reads
// (and any read errors they report) come in the same order for both.
#include "format/paf_format.h"

#include <algorithm>

#include "format/text_fields.h"

namespace format {
namespace {

constexpr const char* kNoSurname = "????";
// The given name of a person shown as living, who has no given names of his own.
constexpr const char* kLivingGivenNames = "Living ";

// The piece's text: up to 17 bytes, ending at its first NUL.
void appendPiece(std::string& out, uint16_t piece) {
  paf::NameRecord name = paf::readNameRecord(piece);
  out.append(name.text);
}

// Every given name present, each followed by one blank.
void appendGivenNames(std::string& out, const paf::IndividualRecord& person) {
  if (person.living) {
    out.append(kLivingGivenNames);
    return;
  }
  for (uint16_t piece : person.givenPieces) {
    if (piece == 0) continue;
    appendPiece(out, piece);
    out.push_back(' ');
  }
}

void appendSurname(std::string& out, const paf::IndividualRecord& person) {
  if (person.surnamePiece != 0) {
    appendPiece(out, person.surnamePiece);
  } else {
    out.append(kNoSurname);
  }
}

void appendTitle(std::string& out, const paf::IndividualRecord& person) {
  if (person.titlePiece == 0) return;
  out.push_back(' ');
  appendPiece(out, person.titlePiece);
}

const char* const kQualifierWords[4] = {"BEF ", "ABT ", "", "AFT "};

const char* const kMonthWords[25] = {"NOMONTH", "Jan",       "Feb",       "Mar",       "Apr",
                                     "May",     "Jun",       "Jul",       "Aug",       "Sep",
                                     "Oct",     "Nov",       "Dec",       "SEENOTES",  "SUBMITTED",
                                     "CLEARED", "UNCLEARED", "COMPLETED", "CANCELLED", "STILLBORN",
                                     "INFANT",  "DNS/CAN",   "DNS",       "BIC",       "CHILD"};

// Month values 25 to 31 have no word of their own and print as no month.
const char* monthWord(int month) {
  return month < 25 ? kMonthWords[month] : kMonthWords[0];
}

}  // namespace

void appendName(std::string& out, const paf::IndividualRecord& person) {
  appendGivenNames(out, person);
  appendSurname(out, person);
  appendTitle(out, person);
}

// The given names are read before the surname, as for the other form.
void appendNameSurnameFirst(std::string& out, const paf::IndividualRecord& person) {
  size_t start = out.size();
  appendGivenNames(out, person);
  size_t givenLength = out.size() - start;
  appendSurname(out, person);
  out.push_back(' ');
  // given + surname + " " becomes surname + " " + given
  std::rotate(out.begin() + static_cast<std::ptrdiff_t>(start),
              out.begin() + static_cast<std::ptrdiff_t>(start + givenLength), out.end());
  appendTitle(out, person);
}

void appendPlace(std::string& out, const paf::Place& place) {
  size_t start = out.size();
  for (int i = 0; i < 4; ++i) {
    if (place.pieces[i] != 0) appendPiece(out, place.pieces[i]);
    if (i < 3) out.push_back(',');
  }
  while (out.size() > start && out.back() == ',') out.pop_back();
}

DateFields dateFields(const paf::PafDate& date) {
  const uint8_t* b = date.bytes;
  DateFields fields;
  fields.year = b[0] * 16 + (b[1] >> 4);
  fields.month = (b[1] & 0x0F) * 2 + (b[2] >> 7);
  fields.day = (b[2] >> 2) & 0x1F;
  fields.qualifier = b[2] & 0x03;
  fields.addend = b[3];
  return fields;
}

void appendDate(std::string& out, const paf::PafDate& date) {
  const uint8_t* b = date.bytes;
  if ((b[0] | b[1] | b[2] | b[3]) == 0) return;
  auto [year, month, day, qualifier, addend] = dateFields(date);

  out.append(kQualifierWords[qualifier]);
  if (month == 0 && day == 0) {
    if (year != 0) appendNumber(out, year);
  } else {
    if (day != 0) {
      if (day < 10) out.push_back(' ');  // "%2d"
      appendNumber(out, day);
      out.push_back(' ');
    }
    out.append(monthWord(month));
    out.push_back(' ');
    appendNumber(out, year);
  }
  if (addend != 0) {
    out.push_back('/');
    appendNumber(out, year + addend);
  }
}

namespace {

// The text that append writes onto an empty text.
template <class Value>
std::string formatted(void (*append)(std::string&, const Value&), const Value& value) {
  std::string text;
  append(text, value);
  return text;
}

}  // namespace

std::string formatName(const paf::IndividualRecord& person) {
  return formatted(appendName, person);
}

std::string formatNameSurnameFirst(const paf::IndividualRecord& person) {
  return formatted(appendNameSurnameFirst, person);
}

std::string formatPlace(const paf::Place& place) {
  return formatted(appendPlace, place);
}

std::string formatDate(const paf::PafDate& date) {
  return formatted(appendDate, date);
}

}  // namespace format
