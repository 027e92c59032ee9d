// Dates of the generated GEDCOM files (see gedcom_dates.h).
#include "gedcom_dates.h"

#include <vector>

#include "paf/paf_writer.h"

namespace bench {
namespace {

// Splits packed PAF dates into fields, writes them as GEDCOM text and derives later dates from
// them. dateParts unpacks, packed puts changed fields back, and dateText and dressedDate write
// through calendarText. A year of 0 means undated and a month past 12 a status word; both are
// dealt with before calendarText indexes kMonths. The varied forms draw on the caller's
// RandomSource, so the order of calls shapes the output.
constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// PAF's status words, in the order of their month numbers from 13 on.
constexpr const char* kStatusWords[12] = {"SEENOTES",  "SUBMITTED", "CLEARED",   "UNCLEARED",
                                          "COMPLETED", "CANCELLED", "STILLBORN", "INFANT",
                                          "DNS/CAN",   "DNS",       "BIC",       "CHILD"};
// Indexed by the two-bit qualifier. Each word brings its own trailing space, so an exact date,
// entry 2, gets nothing in front of it.
constexpr const char* kQualifiers[4] = {"BEF ", "ABT ", "", "AFT "};

const std::vector<std::string> kPhrases = {"in the great frost",
                                           "the winter after the flood",
                                           "before her brother",
                                           "about Michaelmas",
                                           "in his youth",
                                           "as the register has it",
                                           "at harvest time",
                                           "soon after the war",
                                           "shortly before the move west",
                                           "the year of the fire"};

// Day, month and year as GEDCOM writes them, without qualifier or second year.
std::string calendarText(const DateParts& parts) {
  std::string text;
  if (parts.day != 0) text += std::to_string(parts.day) + " ";
  if (parts.month != 0) text += std::string(kMonths[parts.month - 1]) + " ";
  return text + std::to_string(parts.year);
}

}  // namespace

const char* monthTag(int month) {
  return kMonths[month - 1];
}

// The bytes are read high byte first: 12 bits of year, 5 of month, 5 of day, 2 of qualifier, 8 of
// addend. 6D 61 B2 01 gives year 1750, month 3, day 12, qualifier 2, addend 1.
DateParts dateParts(const paf::PafDate& date) {
  uint32_t bits = 0;
  for (uint8_t byte : date.bytes) bits = (bits << 8) | byte;
  DateParts parts;
  parts.year = static_cast<int>(bits >> 20);
  parts.month = static_cast<int>((bits >> 15) & 0x1F);
  parts.day = static_cast<int>((bits >> 10) & 0x1F);
  parts.qualifier = static_cast<int>((bits >> 8) & 3);
  parts.addend = static_cast<int>(bits & 0xFF);
  return parts;
}

paf::PafDate packed(const DateParts& parts) {
  return paf::packDate(parts.year, parts.month, parts.day, parts.qualifier, parts.addend);
}

std::string dateText(const paf::PafDate& date) {
  DateParts parts = dateParts(date);
  if (parts.year == 0) return "";
  // Five bits of month reach 31, so the remainder keeps 25 to 31 inside the table: 13 and 25 both
  // give the first word.
  if (parts.month > 12) return kStatusWords[(parts.month - 13) % 12];
  std::string text = kQualifiers[parts.qualifier] + calendarText(parts);
  if (parts.addend != 0) {
    // Only two digits follow the slash: 1699 with addend 1 gives 1699/00.
    std::string second = std::to_string(parts.year + parts.addend);
    text += '/';
    text += second.substr(second.size() - 2);
  }
  return text;
}

std::string dressedDate(const paf::PafDate& date, RandomSource& random) {
  DateParts parts = dateParts(date);
  // Drawn before the test for undated dates, so they use up a number too. A draw whose extra
  // condition fails moves on to a later form: 11 without a day becomes INT, 20 in the year 1800
  // the plain dateText.
  int form = static_cast<int>(random.below(1000));
  if (parts.year == 0 || parts.month > 12) return dateText(date);
  std::string year = std::to_string(parts.year);
  if (form < 5) return "BET " + year + " AND " + std::to_string(parts.year + random.between(1, 5));
  if (form < 8) return "EST " + calendarText(parts);
  if (form < 11) return "CAL " + calendarText(parts);
  if (form < 13 && parts.day != 0 && parts.month != 0) {
    return std::to_string(parts.day) + " " + kMonths[parts.month - 1];
  }
  if (form < 15) return "INT " + calendarText(parts) + " (" + random.pick(kPhrases) + ")";
  if (form < 16) return "(" + random.pick(kPhrases) + ")";
  if (form < 31 && parts.year < 1752) {
    return kQualifiers[parts.qualifier] + std::string("@#DJULIAN@ ") + calendarText(parts);
  }
  return dateText(date);
}

std::string periodDate(int year, RandomSource& random) {
  int form = static_cast<int>(random.below(100));
  std::string from = std::to_string(year);
  if (form < 40) return "FROM " + from + " TO " + std::to_string(year + random.between(1, 20));
  if (form < 45) return "FROM " + from;
  if (form < 50) return "TO " + from;
  return from;
}

paf::PafDate laterDate(const paf::PafDate& date, int days, RandomSource& random) {
  DateParts parts = dateParts(date);
  if (parts.year == 0 || parts.month > 12) return {};
  parts.addend = 0;
  if (parts.day == 0) return packed(parts);
  parts.day += days + random.between(0, 4);
  // Every month counts as 28 days, which spares a table of month lengths: 27 DEC 1750 with days 1
  // and a draw of 3 makes 31, hence 3 JAN 1751. At most one month is carried, so days must stay
  // small.
  if (parts.day > 28) {
    parts.day -= 28;
    if (++parts.month > 12) parts.month = 1, ++parts.year;
  }
  return packed(parts);
}

}  // namespace bench
