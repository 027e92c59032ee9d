// Reading a date's parts (gedcom_date.h) into English words and Gregorian days.
#include "model/fact_dates.h"

#include <array>
#include <optional>

#include "import/fields/calendars.h"
#include "import/fields/gedcom_date.h"

namespace model {
namespace {

using gedimport::Calendar;
using gedimport::CivilDate;
using gedimport::DateKind;
using gedimport::DatePoint;

// Turns a date value into readable words and, separately, into a packed range of Gregorian days.
// The value is parsed once, and the parts go to english() for the words and to rangeOf() for the
// days. Either can fail alone: "11 June" has words but no range, and a point of an unknown
// calendar has neither and shows as written.
constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
// Indexed by month - 1, with thirteen entries as in lastMonth().
constexpr std::array<std::string_view, 13> kHebrewMonths = {
    "Tishrei", "Cheshvan", "Kislev", "Tevet",  "Shevat", "Adar I", "Adar II",
    "Nisan",   "Iyar",     "Sivan",  "Tammuz", "Av",     "Elul"};
constexpr std::array<std::string_view, 13> kFrenchMonths = {
    "Vendémiaire", "Brumaire",  "Frimaire",          "Nivôse",   "Pluviôse",
    "Ventôse",     "Germinal",  "Floréal",           "Prairial", "Messidor",
    "Thermidor",   "Fructidor", "complementary days"};

struct StatusWord {
  std::string_view word, shown;
};
// Compared whole and exactly, so DNS and DNS/CAN cannot be confused in either order; a status not
// listed shows as written.
constexpr std::array<StatusWord, 13> kStatusWords = {{{"SEENOTES", "see notes"},
                                                      {"SUBMITTED", "submitted"},
                                                      {"CLEARED", "cleared"},
                                                      {"UNCLEARED", "uncleared"},
                                                      {"COMPLETED", "completed"},
                                                      {"CANCELLED", "cancelled"},
                                                      {"CANCELED", "cancelled"},
                                                      {"STILLBORN", "stillborn"},
                                                      {"INFANT", "infant"},
                                                      {"DNS/CAN", "did not seal, cancelled"},
                                                      {"DNS", "did not seal"},
                                                      {"BIC", "born in the covenant"},
                                                      {"CHILD", "child"}}};

// The month must be 1 or more, as it is used as an index less one; appendPoint calls this only for
// a month that is given.
std::string_view monthName(const DatePoint& point) {
  int month = point.month;
  if (point.calendar == Calendar::kHebrew) return kHebrewMonths[month - 1];
  if (point.calendar == Calendar::kFrench) return kFrenchMonths[month - 1];
  return kMonths[month - 1];
}

// Each name brings its own leading blank; Gregorian and unnamed calendars add nothing.
std::string_view calendarName(Calendar calendar) {
  switch (calendar) {
    case Calendar::kJulian: return " (Julian)";
    case Calendar::kSwedish: return " (Swedish)";
    case Calendar::kHebrew: return " (Hebrew)";
    case Calendar::kFrench: return " (French Republican)";
    default: return "";
  }
}

void appendYear(std::string& out, const DatePoint& point) {
  out += std::to_string(point.year);
  if (point.addend != 0) {
    std::string second = std::to_string(point.year + point.addend);
    std::string first = std::to_string(point.year);
    // "1750/51", but "1799/1800": the last two digits when they alone differ.
    bool lastTwo = first.size() == second.size() && first.size() > 2 &&
                   first.compare(0, first.size() - 2, second, 0, second.size() - 2) == 0;
    out += '/';
    out += lastTwo ? second.substr(second.size() - 2) : second;
  }
  if (point.beforeCommonEra) out += " BCE";
}

// False for a point of a calendar whose words are not known here.
bool appendPoint(std::string& out, const DatePoint& point) {
  if (point.calendar == Calendar::kOther) return false;
  if (point.day != 0) out += std::to_string(point.day) + ' ';
  if (point.month != 0) out += monthName(point);
  if (point.year != 0) {
    // The blank depends on both parts, so "11 June" ends without one and a bare year starts
    // without one.
    if (point.month != 0) out += ' ';
    appendYear(out, point);
  }
  out += calendarName(point.calendar);
  return true;
}

std::string_view kindWord(DateKind kind) {
  switch (kind) {
    case DateKind::kAbout: return "about ";
    case DateKind::kEstimated: return "estimated ";
    case DateKind::kCalculated: return "calculated ";
    case DateKind::kBefore: return "before ";
    case DateKind::kAfter: return "after ";
    case DateKind::kBetween: return "between ";
    case DateKind::kFrom:
    case DateKind::kFromTo: return "from ";
    case DateKind::kTo: return "to ";
    default: return "";
  }
}

// No value means that the words cannot be made, and shownOf then falls back to the written text; a
// half-built string is dropped.
std::optional<std::string> english(const gedimport::DateParts& parts) {
  if (parts.kind == DateKind::kPhrase) return parts.phrase;
  if (parts.kind == DateKind::kStatus) {
    for (const StatusWord& status : kStatusWords) {
      if (status.word == parts.phrase) return std::string(status.shown);
    }
    return std::nullopt;
  }
  std::string out(kindWord(parts.kind));
  if (!appendPoint(out, parts.first)) return std::nullopt;
  if (parts.kind == DateKind::kBetween || parts.kind == DateKind::kFromTo) {
    out += parts.kind == DateKind::kBetween ? " and " : " to ";
    if (!appendPoint(out, parts.second)) return std::nullopt;
  }
  if (parts.kind == DateKind::kInterpreted && !parts.phrase.empty()) {
    out += " (" + parts.phrase + ")";
  }
  return out;
}

// 31 December 1850 becomes 1850 * 10000 + 12 * 100 + 31 = 18501231, so comparing the numbers
// compares the days.
int32_t packed(const CivilDate& day) {
  return day.year * 10000 + day.month * 100 + day.day;
}

// The Gregorian day of a day of the point's calendar (month and day given).
std::optional<CivilDate> gregorianDay(Calendar calendar, int year, int month, int day) {
  switch (calendar) {
    case Calendar::kJulian:
    case Calendar::kSwedish: return gedimport::julianToGregorian(year, month, day);
    case Calendar::kHebrew: return gedimport::hebrewToGregorian(year, month, day);
    case Calendar::kFrench: return gedimport::frenchToGregorian(year, month, day);
    // Gregorian and unnamed calendars come here and need no conversion, only a check: 29 February
    // 1851 gives no day.
    default:
      if (month < 1 || month > 12 || day < 1 ||
          day > gedimport::lastDayOfMonth(Calendar::kGregorian, year, month)) {
        return std::nullopt;
      }
      return CivilDate{year, month, day};
  }
}

// The last day of a month of the point's calendar.
int lastDay(Calendar calendar, int year, int month) {
  if (calendar == Calendar::kHebrew || calendar == Calendar::kFrench) {
    // The length of these months can vary with the year, so days are tried from 30 down until one
    // converts. Should none do so, the 1 returned is converted again by rangeOf, which then finds
    // no range.
    for (int day = 30; day > 1; --day) {
      if (gregorianDay(calendar, year, month, day)) return day;
    }
    return 1;
  }
  return gedimport::lastDayOfMonth(calendar == Calendar::kUnnamed ? Calendar::kGregorian : calendar,
                                   year, month);
}

int lastMonth(Calendar calendar) {
  return calendar == Calendar::kHebrew || calendar == Calendar::kFrench ? 13 : 12;
}

// Both zero means no range; a real day is at least 10101 (1 January of year 1), so 0 cannot be
// mistaken for one.
struct DayRange {
  int32_t earliest = 0, latest = 0;
};

// The days a point allows; none for what cannot be counted.
DayRange rangeOf(const DatePoint& point) {
  if (point.year < 1 || point.year > 9999 || point.beforeCommonEra ||
      point.calendar == Calendar::kOther) {
    return {};
  }
  // The second of two dual years counts: 12 February 1750/51 is taken as a day of 1751.
  int year = point.year + point.addend;
  // A Hebrew year begins with Tishrei (month 1), a French Republican one with
  // Vendemiaire: both are counted from their first month to their last.
  int firstMonth = point.month != 0 ? point.month : 1;
  // Missing parts widen the range: February 1852 runs from 18520201 to 18520229, and 1852 alone
  // from 18520101 to 18521231.
  int endMonth = point.month != 0 ? point.month : lastMonth(point.calendar);
  int firstDay = point.day != 0 ? point.day : 1;
  int endDay = point.day != 0 ? point.day : lastDay(point.calendar, year, endMonth);
  std::optional<CivilDate> first = gregorianDay(point.calendar, year, firstMonth, firstDay);
  std::optional<CivilDate> last = gregorianDay(point.calendar, year, endMonth, endDay);
  // Years are checked again after conversion, which can move a day over the limit: 31 December
  // 9999 Julian falls in the Gregorian year 10000.
  if (!first || !last || first->year < 1 || last->year > 9999) return {};
  return {packed(*first), packed(*last)};
}

DayRange rangeOf(const gedimport::DateParts& parts) {
  DayRange first = rangeOf(parts.first);
  switch (parts.kind) {
    // The range shrinks to the bound: before 1850 gives 18500101 twice, after 1850 gives 18501231
    // twice. An uncounted point stays 0 and 0.
    case DateKind::kBefore: return {first.earliest, first.earliest};
    case DateKind::kAfter: return {first.latest, first.latest};
    case DateKind::kBetween:
    case DateKind::kFromTo: {
      DayRange second = rangeOf(parts.second);
      // Both points must be countable, else the range would have a zero end. BET 1770 AND 1774
      // gives 17700101 to 17741231.
      if (first.earliest == 0 || second.earliest == 0) return {};
      return {first.earliest, second.latest};
    }
    case DateKind::kPhrase:
    case DateKind::kStatus: return {};
    // Open periods land here too: "from" or "to" with one date keeps just that date's own range.
    default: return first;
  }
}

// Covers both failures, a value that was not read and parts that have no English words.
std::string shownOf(const std::optional<gedimport::DateParts>& parts, std::string_view written) {
  std::optional<std::string> shown = parts ? english(*parts) : std::nullopt;
  return shown ? *shown : std::string(written);
}

}  // namespace

std::string englishDate(std::string_view written) {
  return shownOf(gedimport::readDateParts(written), written);
}

FactDate readFactDate(std::string_view written, std::string_view phrase, TextStore& texts) {
  FactDate date;
  // A phrase standing alone is kept as text and never parsed, so its days stay 0 even if it looks
  // like a date.
  if (written.empty()) {
    date.written = date.shown = texts.keep(phrase);
    return date;
  }
  date.written = texts.keep(written);
  std::optional<gedimport::DateParts> parts = gedimport::readDateParts(written);
  std::string text = shownOf(parts, written);
  if (!phrase.empty()) text += " (" + std::string(phrase) + ")";
  // When the words equal the written text, both fields share one stored copy.
  date.shown = text == written ? date.written : texts.keep(text);
  if (parts) {
    DayRange range = rangeOf(*parts);
    // A range that runs backwards is dropped: BET 1774 AND 1770 gives 17740101 to 17701231, so the
    // days stay 0 while the text is kept.
    if (range.earliest != 0 && range.latest >= range.earliest) {
      date.earliest = range.earliest;
      date.latest = range.latest;
    }
  }
  return date;
}

}  // namespace model
