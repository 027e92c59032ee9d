// The calendars a GEDCOM date may name, and the arithmetic that turns a date of the
// Hebrew or the French Republican calendar into its Gregorian day. Gregorian, Julian
// and Swedish dates are kept as written; only their month lengths are known here.
//   int last = lastDayOfMonth(Calendar::kJulian, 1700, 2);        // 29
//   std::optional<CivilDate> g = hebrewToGregorian(5784, 7, 1);   // 16 Sep 2023
//   julianToGregorian(1582, 10, 5);                                // 15 Oct 1582
#pragma once

#include <optional>

namespace gedimport {

// kUnnamed: no calendar given, so Gregorian by the standard, but often Julian in
// practice. kOther: a calendar this program cannot convert (ROMAN, UNKNOWN, an
// extension calendar).
enum class Calendar { kUnnamed, kGregorian, kJulian, kSwedish, kHebrew, kFrench, kOther };

struct CivilDate {
  int year = 0, month = 0, day = 0;
};

// Days in the month (1 to 12) of a Gregorian, Julian, Swedish or unnamed calendar
// year. An unnamed calendar gives February 29 days in every fourth year, as the
// Julian calendar does: a file that names no calendar often holds Julian dates.
int lastDayOfMonth(Calendar calendar, int year, int month);

// Hebrew months are numbered as GEDCOM lists them: 1 Tishrei, 2 Cheshvan, 3 Kislev,
// 4 Tevet, 5 Shevat, 6 Adar I (Adar in a common year), 7 Adar II (Adar in a common
// year), 8 Nisan, ... 13 Elul. Nothing for a day the month does not have or a year
// below 1. The Gregorian year is counted astronomically: 0 is 1 BCE, -1 is 2 BCE.
std::optional<CivilDate> hebrewToGregorian(int year, int month, int day);

// The Gregorian day of a Julian date (month 1 to 12); nothing for a day the month
// does not have. Years are counted astronomically, as above.
std::optional<CivilDate> julianToGregorian(int year, int month, int day);

// French Republican months 1 (Vendemiaire) to 12 (Fructidor) of 30 days, and 13
// (the complementary days, 5, or 6 in years III, VII and XI). Years I to XIV, the
// years the calendar was in use; nothing for any other year or a day out of range.
std::optional<CivilDate> frenchToGregorian(int year, int month, int day);

}  // namespace gedimport
