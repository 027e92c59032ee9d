// GEDCOM dates, as the standards write them and as people type them, into PAF's
// packed date. Read, in any case and with or without a period after a word:
// - "[day] [month] year" and "month day[,] year", with English month names in full
//   or cut ("June", "Sept.", "jan"), a day such as "3rd", and a dual year
//   ("1750/51"); an era after the year: AD or CE is the plain year, BC or BCE a
//   date PAF cannot hold;
// - a calendar before a date, as an escape (@#DGREGORIAN@, @#DJULIAN@, @#DHEBREW@,
//   @#DFRENCH R@, ...) or by its GEDCOM 7 name (GREGORIAN, JULIAN, SWEDISH, HEBREW,
//   FRENCH_R): Gregorian, Julian and Swedish dates are kept as written, a Hebrew or
//   French Republican day is converted to its Gregorian day (a month or a year of
//   those calendars is no Gregorian month or year, so it is left out);
// - about (ABT, ABOUT, C, CA, CIRCA, APPROX, EST, ESTIMATED, CAL, CALCULATED),
//   before (BEF, BEFORE, and TO alone), after (AFT, AFTER); the ranges BET x AND y
//   (also BETWEEN and "&") and FROM x [TO y] keep their first date, plainly;
//   INT x (phrase) keeps the date;
// - PAF's status words (STILLBORN, SUBMITTED, DNS/CAN, ...) alone, into the month
//   field as PAF kept them.
// A day the month does not have keeps the month and year. The result says what was
// left out and why.
// The same reading also gives a date's parts as written, for a reader that shows
// dates rather than storing them (readDateParts): the kind of date, one or two
// dates in their own calendar, a phrase; there a day and month without a year read
// too ("11 JUN").
//   DateReading r = readGedcomDate("abt. 12 Sept. 1750/51"); r.date; r.problem;
//   isDeathWord("Deceased");  std::optional<DateParts> parts = readDateParts(text);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "import/fields/calendars.h"
#include "paf/paf_records.h"

namespace gedimport {

enum class DateProblem {
  kNone,
  kNoSuchDay,       // the date holds month and year; the day is not in that month
  kBeyondPaf,       // a year before 1 or after 4095: no date
  kNotConvertible,  // a calendar that cannot be turned into Gregorian days: no date
  kNotRead,         // not a date this reader knows: no date
};

struct DateReading {
  std::optional<paf::PafDate> date;
  DateProblem problem = DateProblem::kNone;
};

DateReading readGedcomDate(std::string_view text);

// What a date value says, told by its leading word.
enum class DateKind {
  kPlain,
  kAbout,        // ABT, ABOUT, C, CA, CIRCA, APPROX
  kEstimated,    // EST
  kCalculated,   // CAL
  kBefore,       // BEF
  kAfter,        // AFT
  kBetween,      // BET x AND y
  kFrom,         // FROM x
  kTo,           // TO x
  kFromTo,       // FROM x TO y
  kInterpreted,  // INT x (phrase)
  kPhrase,       // (phrase) alone
  kStatus,       // one of PAF's status words alone
};

// One date of a value, in its own calendar (kOther: a calendar not known here, of
// which nothing else is read). The month is the calendar's own (1 to 13 for the
// Hebrew and French Republican ones); 0 for none, as the day; year 0: none.
struct DatePoint {
  Calendar calendar = Calendar::kUnnamed;
  int day = 0, month = 0, year = 0;
  int addend = 0;  // a dual year's second year is year + addend
  bool beforeCommonEra = false;
};

struct DateParts {
  DateKind kind = DateKind::kPlain;
  DatePoint first, second;  // second: of kBetween and kFromTo
  std::string phrase;       // of kInterpreted and kPhrase, without its parentheses;
                            // of kStatus, the word in upper case
};

// Nothing for a text that reads as no date.
std::optional<DateParts> readDateParts(std::string_view text);

// True for a date that says no more than that the person died: the word DECEASED or
// DEAD, in any case, with or without a period after it. It is no date.
bool isDeathWord(std::string_view text);

}  // namespace gedimport
