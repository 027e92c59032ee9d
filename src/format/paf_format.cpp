// Names, places and dates as they print (see paf_format.h). The name forms read
// the pieces in one order, given names 1 to 3, surname, title, so that the reads
// (and any read errors they report) come in the same order for both.
#include "format/paf_format.h"

#include <cstdio>

namespace format {
namespace {

constexpr const char* kNoSurname = "????";
// The given name of a person shown as living, who has no given names of his own.
constexpr const char* kLivingGivenNames = "Living ";

std::string pieceText(uint16_t piece) {
  return paf::readNameRecord(piece).text;
}

// Every given name present, each followed by one blank.
std::string givenNames(const paf::IndividualRecord& person) {
  if (person.living) return kLivingGivenNames;
  std::string text;
  for (uint16_t piece : person.givenPieces) {
    if (piece != 0) text += pieceText(piece) + " ";
  }
  return text;
}

std::string surname(const paf::IndividualRecord& person) {
  return person.surnamePiece != 0 ? pieceText(person.surnamePiece) : kNoSurname;
}

std::string titleSuffix(const paf::IndividualRecord& person) {
  return person.titlePiece != 0 ? std::string(" ").append(pieceText(person.titlePiece)) : "";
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

std::string formatName(const paf::IndividualRecord& person) {
  std::string text = givenNames(person);
  text += surname(person);
  return text + titleSuffix(person);
}

std::string formatNameSurnameFirst(const paf::IndividualRecord& person) {
  std::string given = givenNames(person);
  std::string text = surname(person) + " " + given;
  return text + titleSuffix(person);
}

std::string formatPlace(const paf::Place& place) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    if (place.pieces[i] != 0) text += pieceText(place.pieces[i]);
    if (i < 3) text += ',';
  }
  while (!text.empty() && text.back() == ',') text.pop_back();
  return text;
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

std::string formatDate(const paf::PafDate& date) {
  const uint8_t* b = date.bytes;
  if ((b[0] | b[1] | b[2] | b[3]) == 0) return "";
  auto [year, month, day, qualifier, addend] = dateFields(date);

  char text[40];
  int length = std::snprintf(text, sizeof text, "%s", kQualifierWords[qualifier]);
  char* end = text + length;
  size_t room = sizeof text - length;
  if (month == 0 && day == 0) {
    if (year != 0) length += std::snprintf(end, room, "%d", year);
  } else if (day == 0) {
    length += std::snprintf(end, room, "%s %d", monthWord(month), year);
  } else {
    length += std::snprintf(end, room, "%2d %s %d", day, monthWord(month), year);
  }
  if (addend != 0) {
    std::snprintf(text + length, sizeof text - length, "/%d", year + addend);
  }
  return text;
}

}  // namespace format
