// Calendar arithmetic: days counted from a fixed day one (1 January of year 1 in the
// Gregorian calendar), the Gregorian day of such a count, the Hebrew new year by the
// molad and its postponements, and the French Republican years by their first days.
#include "import/fields/calendars.h"

#include <cstdint>

namespace gedimport {
namespace {

using DayCount = int64_t;

int64_t floorDiv(int64_t a, int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

bool isGregorianLeapYear(int64_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The day count of a Gregorian date (1 January 1 is day 1; year 0 is 1 BCE).
DayCount dayOfGregorian(int64_t year, int month, int day) {
  static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  int64_t before = year - 1;
  DayCount days =
      365 * before + floorDiv(before, 4) - floorDiv(before, 100) + floorDiv(before, 400);
  days += kDaysBefore[month - 1] + (month > 2 && isGregorianLeapYear(year) ? 1 : 0);
  return days + day;
}

// The Gregorian date of a day count.
CivilDate gregorianOfDay(DayCount days) {
  int64_t year = floorDiv((days - 1) * 400, 146097) + 1;  // at most one off
  while (dayOfGregorian(year, 1, 1) > days) --year;
  while (dayOfGregorian(year + 1, 1, 1) <= days) ++year;
  int month = 12;
  while (dayOfGregorian(year, month, 1) > days) --month;
  return {static_cast<int>(year), month,
          static_cast<int>(days - dayOfGregorian(year, month, 1)) + 1};
}

// --- Hebrew ------------------------------------------------------------------
// Months counted from Nisan as the arithmetic does: 1 Nisan ... 6 Elul, 7 Tishrei,
// 8 Cheshvan, 9 Kislev, 10 Tevet, 11 Shevat, 12 Adar (Adar I in a leap year),
// 13 Adar II.
constexpr DayCount kHebrewEpoch = -1373427;  // 1 Tishrei 1, counted from Gregorian 1 Jan 1
constexpr int kNisan = 1, kTishrei = 7, kCheshvan = 8, kKislev = 9, kAdar = 12, kAdarII = 13;

bool isHebrewLeapYear(int64_t year) {
  return (7 * year + 1) % 19 < 7;
}

// Days from the epoch to the molad of Tishrei of the year, put off by a day when it
// falls on a Sunday, Wednesday or Friday.
DayCount hebrewElapsedDays(int64_t year) {
  int64_t months = floorDiv(235 * year - 234, 19);
  int64_t parts = 12084 + 13753 * months;
  DayCount days = 29 * months + parts / 25920;
  return (3 * (days + 1)) % 7 < 3 ? days + 1 : days;
}

DayCount hebrewNewYear(int64_t year) {
  DayCount before = hebrewElapsedDays(year - 1);
  DayCount start = hebrewElapsedDays(year);
  DayCount after = hebrewElapsedDays(year + 1);
  // The further postponements that keep every year between 353 and 385 days long.
  int delay = after - start == 356 ? 2 : start - before == 382 ? 1 : 0;
  return kHebrewEpoch + start + delay;
}

int hebrewMonthLength(int month, int64_t year) {
  DayCount yearLength = hebrewNewYear(year + 1) - hebrewNewYear(year);
  bool longCheshvan = yearLength % 10 == 5;  // 355 or 385 days
  bool shortKislev = yearLength % 10 == 3;   // 353 or 383 days
  bool shortMonth = month == 2 || month == 4 || month == 6 || month == 10 || month == kAdarII ||
                    (month == kAdar && !isHebrewLeapYear(year)) ||
                    (month == kCheshvan && !longCheshvan) || (month == kKislev && shortKislev);
  return shortMonth ? 29 : 30;
}

// GEDCOM's order (Tishrei first, Adar I before Adar II) into the order counted from
// Nisan; in a common year both Adar months name the one Adar.
int hebrewMonthFromNisan(int gedcomMonth, int64_t year) {
  static constexpr int kFromNisan[14] = {0, 7, 8, 9, 10, 11, 12, 13, 1, 2, 3, 4, 5, 6};
  int month = kFromNisan[gedcomMonth];
  return month == kAdarII && !isHebrewLeapYear(year) ? kAdar : month;
}

// --- French Republican -----------------------------------------------------------
constexpr int kLastFrenchYear = 14;
// The Gregorian day of 1 Vendemiaire of the years I to XIV, as the calendar was kept.
constexpr int kFrenchNewYearDay[kLastFrenchYear] = {22, 22, 22, 23, 22, 22, 22,
                                                    23, 23, 23, 23, 24, 23, 23};

bool isSextileYear(int year) {
  return year == 3 || year == 7 || year == 11;
}

}  // namespace

int lastDayOfMonth(Calendar calendar, int year, int month) {
  static constexpr int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kLength[month - 1];
  if (calendar == Calendar::kSwedish && year == 1700) return 28;  // its leap day left out
  if (calendar == Calendar::kSwedish && year == 1712) return 30;  // and given back
  if (calendar == Calendar::kGregorian) return isGregorianLeapYear(year) ? 29 : 28;
  return year % 4 == 0 ? 29 : 28;
}

std::optional<CivilDate> hebrewToGregorian(int year, int month, int day) {
  if (year < 1 || month < 1 || month > 13) return {};
  int fromNisan = hebrewMonthFromNisan(month, year);
  if (day < 1 || day > hebrewMonthLength(fromNisan, year)) return {};
  DayCount days = hebrewNewYear(year) + day - 1;
  int lastMonth = isHebrewLeapYear(year) ? kAdarII : kAdar;
  if (fromNisan < kTishrei) {
    for (int m = kTishrei; m <= lastMonth; ++m) days += hebrewMonthLength(m, year);
    for (int m = kNisan; m < fromNisan; ++m) days += hebrewMonthLength(m, year);
  } else {
    for (int m = kTishrei; m < fromNisan; ++m) days += hebrewMonthLength(m, year);
  }
  return gregorianOfDay(days);
}

std::optional<CivilDate> julianToGregorian(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > lastDayOfMonth(Calendar::kJulian, year, month)) {
    return {};
  }
  static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  int64_t before = int64_t{year} - 1;
  // 1 January 1 of the Julian calendar is 30 December 1 BCE of the Gregorian: day -1.
  DayCount days = 365 * before + floorDiv(before, 4) + kDaysBefore[month - 1] +
                  (month > 2 && year % 4 == 0 ? 1 : 0) + day - 2;
  return gregorianOfDay(days);
}

std::optional<CivilDate> frenchToGregorian(int year, int month, int day) {
  if (year < 1 || year > kLastFrenchYear || month < 1 || month > 13 || day < 1) return {};
  int monthLength = month < 13 ? 30 : isSextileYear(year) ? 6 : 5;
  if (day > monthLength) return {};
  DayCount newYear = dayOfGregorian(1791 + year, 9, kFrenchNewYearDay[year - 1]);
  return gregorianOfDay(newYear + 30 * (month - 1) + day - 1);
}

}  // namespace gedimport
