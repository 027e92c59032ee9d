// GEDCOM dates into the packed date: the standard forms and the typed ones (words in
// any case, periods, month names, ranges in words), status words, calendars and
// their conversion, days that do not exist, and what is left out and why.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "import/fields/calendars.h"
#include "import/fields/gedcom_date.h"
#include "paf/paf_writer.h"

namespace {

using gedimport::DateProblem;

constexpr int kBefore = 0, kAbout = 1, kPlain = 2, kAfter = 3;

struct DateCase {
  const char* text;
  int year, month, day, qualifier, addend;
};

std::string bytesOf(const paf::PafDate& date) {
  return std::string(reinterpret_cast<const char*>(date.bytes), 4);
}

void expectDates(const DateCase* cases, size_t count, DateProblem problem) {
  for (size_t i = 0; i < count; ++i) {
    const DateCase& c = cases[i];
    SCOPED_TRACE(c.text);
    gedimport::DateReading reading = gedimport::readGedcomDate(c.text);
    ASSERT_TRUE(reading.date.has_value());
    EXPECT_EQ(bytesOf(*reading.date),
              bytesOf(paf::packDate(c.year, c.month, c.day, c.qualifier, c.addend)));
    EXPECT_EQ(reading.problem, problem);
  }
}

TEST(ImportDate, StandardForms) {
  const DateCase cases[] = {
      {"1850", 1850, 0, 0, kPlain, 0},
      {"        1840", 1840, 0, 0, kPlain, 0},
      {"MAR 1850", 1850, 3, 0, kPlain, 0},
      {"12 MAR 1850", 1850, 3, 12, kPlain, 0},
      {" 5 mar 1850 ", 1850, 3, 5, kPlain, 0},
      {"31 Dec 999", 999, 12, 31, kPlain, 0},
      {"ABT 1750", 1750, 0, 0, kAbout, 0},
      {"EST 1750", 1750, 0, 0, kAbout, 0},
      {"CAL JUN 1750", 1750, 6, 0, kAbout, 0},
      {"abt    1103/1104", 1103, 0, 0, kAbout, 1},
      {"BEF 2 DEC 1135", 1135, 12, 2, kBefore, 0},
      {"AFT APR 1921", 1921, 4, 0, kAfter, 0},
      {"BET 1330 AND 1350", 1330, 0, 0, kPlain, 0},
      {"BET 3 MAY 1330 AND 1350", 1330, 5, 3, kPlain, 0},
      {"FROM 1901 TO 1905", 1901, 0, 0, kPlain, 0},
      {"FROM 1901", 1901, 0, 0, kPlain, 0},
      {"TO 1905", 1905, 0, 0, kBefore, 0},
      {"TO 30 NOV 1997", 1997, 11, 30, kBefore, 0},
      {"1750/51", 1750, 0, 0, kPlain, 1},
      {"6 MAR 1605/06", 1605, 3, 6, kPlain, 1},
      {"29 FEB 1699/00", 1699, 2, 29, kPlain, 1},
      {"1699/00", 1699, 0, 0, kPlain, 1},
      {"1103/1105", 1103, 0, 0, kPlain, 2},
      {"935/950", 935, 0, 0, kPlain, 15},
      {"4095", 4095, 0, 0, kPlain, 0},
      {"INT 4 JUL 1776 (Independence Day)", 1776, 7, 4, kPlain, 0},
      {"INT 1888", 1888, 0, 0, kPlain, 0},
  };
  expectDates(cases, std::size(cases), DateProblem::kNone);
}

TEST(ImportDate, FormsPeopleType) {
  const DateCase cases[] = {
      {"ABT. 1956", 1956, 0, 0, kAbout, 0},
      {"Abt 1906", 1906, 0, 0, kAbout, 0},
      {"abt. 3 jan 1724", 1724, 1, 3, kAbout, 0},
      {"Bef. 4 OCT 1853", 1853, 10, 4, kBefore, 0},
      {"AFT. 1939", 1939, 0, 0, kAfter, 0},
      {"ca. 1801", 1801, 0, 0, kAbout, 0},
      {"c. 1802", 1802, 0, 0, kAbout, 0},
      {"c 1803", 1803, 0, 0, kAbout, 0},
      {"Circa 1804", 1804, 0, 0, kAbout, 0},
      {"about May 1805", 1805, 5, 0, kAbout, 0},
      {"approx. 1806", 1806, 0, 0, kAbout, 0},
      {"Est. 1807", 1807, 0, 0, kAbout, 0},
      {"calculated 1808", 1808, 0, 0, kAbout, 0},
      {"before 1809", 1809, 0, 0, kBefore, 0},
      {"After 2 Jan 1810", 1810, 1, 2, kAfter, 0},
      {"Between 1729 and 1822", 1729, 0, 0, kPlain, 0},
      {"bet 1730 & 1823", 1730, 0, 0, kPlain, 0},
      {"between 1014 &1020", 1014, 0, 0, kPlain, 0},
      {"from 1700 to 1800", 1700, 0, 0, kPlain, 0},
      {"From Sept. 1701", 1701, 9, 0, kPlain, 0},
      {"to 5 june 1702", 1702, 6, 5, kBefore, 0},
      {"int 1995 (from estimated age)", 1995, 0, 0, kPlain, 0},
      {"June 1950", 1950, 6, 0, kPlain, 0},
      {"12 September 1951", 1951, 9, 12, kPlain, 0},
      {"Sept. 1952", 1952, 9, 0, kPlain, 0},
      {"jan 1953", 1953, 1, 0, kPlain, 0},
      {"DECEMBER 1954", 1954, 12, 0, kPlain, 0},
      {"June 1, 1955", 1955, 6, 1, kPlain, 0},
      {"july 4th 1956", 1956, 7, 4, kPlain, 0},
      {"1st Aug. 1957", 1957, 8, 1, kPlain, 0},
      {"12. Nov 1958", 1958, 11, 12, kPlain, 0},
      {"abt. 50 AD", 50, 0, 0, kAbout, 0},
      {"A.D. 1066", 1066, 0, 0, kPlain, 0},
      {"27 CE", 27, 0, 0, kPlain, 0},
      {"\t14\tFeb\t1900\t", 1900, 2, 14, kPlain, 0},
  };
  expectDates(cases, std::size(cases), DateProblem::kNone);
}

TEST(ImportDate, StatusWordsGoIntoTheMonthField) {
  const DateCase cases[] = {
      {"SEENOTES", 0, 13, 0, kPlain, 0},  {"SUBMITTED", 0, 14, 0, kPlain, 0},
      {"cleared", 0, 15, 0, kPlain, 0},   {"UNCLEARED", 0, 16, 0, kPlain, 0},
      {"Completed", 0, 17, 0, kPlain, 0}, {"CANCELLED", 0, 18, 0, kPlain, 0},
      {"CANCELED", 0, 18, 0, kPlain, 0},  {"STILLBORN", 0, 19, 0, kPlain, 0},
      {" Infant ", 0, 20, 0, kPlain, 0},  {"DNS/CAN", 0, 21, 0, kPlain, 0},
      {"dns", 0, 22, 0, kPlain, 0},       {"BIC", 0, 23, 0, kPlain, 0},
      {"CHILD", 0, 24, 0, kPlain, 0},
  };
  expectDates(cases, std::size(cases), DateProblem::kNone);
}

TEST(ImportDate, CalendarsKeptOrConverted) {
  const DateCase cases[] = {
      {"@#DGREGORIAN@ 1 JAN 1900", 1900, 1, 1, kPlain, 0},
      {"@#DJULIAN@ 1700", 1700, 0, 0, kPlain, 0},
      {"@#DJULIAN@ 29 FEB 1700", 1700, 2, 29, kPlain, 0},
      {"@#djulian@ 11 feb 1731/32", 1731, 2, 11, kPlain, 1},
      {"ABT @#DJULIAN@ 1650", 1650, 0, 0, kAbout, 0},
      {"@#DJULIAN@ BEF 1651", 1651, 0, 0, kBefore, 0},
      {"JULIAN 24 OCT 1582", 1582, 10, 24, kPlain, 0},
      {"GREGORIAN 3 MAR 2001", 2001, 3, 3, kPlain, 0},
      {"SWEDISH 30 FEB 1712", 1712, 2, 30, kPlain, 0},
      {"BET JULIAN 1700 AND GREGORIAN 1701", 1700, 0, 0, kPlain, 0},
      // Hebrew: 1 Tishrei 5784 was a Saturday, 16 Sep 2023; Passover 15 Nisan 5784
      // fell on 23 Apr 2024; Purim, 14 Adar II in the leap year 5784 and 14 Adar in
      // the common year 5783 (written either way).
      {"@#DHEBREW@ 1 TSH 5784", 2023, 9, 16, kPlain, 0},
      {"HEBREW 15 NSN 5784", 2024, 4, 23, kPlain, 0},
      {"@#DHEBREW@ 14 ADS 5784", 2024, 3, 24, kPlain, 0},
      {"@#DHEBREW@ 14 ADR 5783", 2023, 3, 7, kPlain, 0},
      {"@#DHEBREW@ 14 ADS 5783", 2023, 3, 7, kPlain, 0},
      {"ABT @#DHEBREW@ 10 TVT 5600", 1839, 12, 17, kAbout, 0},
      // French Republican: 9 Thermidor II, 18 Brumaire VIII, the sixth complementary
      // day of the sextile year XI, and 11 Nivose XIV, the day after its last day.
      {"@#DFRENCH R@ 9 THER 2", 1794, 7, 27, kPlain, 0},
      {"FRENCH_R 18 BRUM 8", 1799, 11, 9, kPlain, 0},
      {"@#DFRENCH R@ 6 COMP 11", 1803, 9, 23, kPlain, 0},
      {"@#DFRENCH R@ 11 NIVO 14", 1806, 1, 1, kPlain, 0},
      {"@#DFRENCH R@ 1 VEND 1", 1792, 9, 22, kPlain, 0},
  };
  expectDates(cases, std::size(cases), DateProblem::kNone);
}

// The day is left out; month, year and qualifier stay.
TEST(ImportDate, DaysThatDoNotExistKeepMonthAndYear) {
  const DateCase cases[] = {
      {"31 APR 1850", 1850, 4, 0, kPlain, 0},
      {"29 Feb 1818", 1818, 2, 0, kPlain, 0},
      {"ABT 30 FEB 1820", 1820, 2, 0, kAbout, 0},
      {"@#DGREGORIAN@ 29 FEB 1900", 1900, 2, 0, kPlain, 0},
      {"@#DJULIAN@ 29 FEB 1701", 1701, 2, 0, kPlain, 0},
      {"SWEDISH 29 FEB 1700", 1700, 2, 0, kPlain, 0},
      {"BET 31 JUN 1801 AND 1802", 1801, 6, 0, kPlain, 0},
      {"31 SEP 1750/51", 1750, 9, 0, kPlain, 1},
  };
  expectDates(cases, std::size(cases), DateProblem::kNoSuchDay);
  // No calendar named: February 29 of every fourth year stands, as Julian dates
  // are often written without saying so.
  gedimport::DateReading leap = gedimport::readGedcomDate("29 FEB 1500");
  ASSERT_TRUE(leap.date.has_value());
  EXPECT_EQ(bytesOf(*leap.date), bytesOf(paf::packDate(1500, 2, 29)));
  EXPECT_EQ(leap.problem, DateProblem::kNone);
}

struct LeftOutCase {
  const char* text;
  DateProblem problem;
};

TEST(ImportDate, LeftOutAndWhy) {
  const DateProblem notRead = DateProblem::kNotRead, beyond = DateProblem::kBeyondPaf,
                    calendar = DateProblem::kNotConvertible;
  const LeftOutCase cases[] = {
      {"", notRead},
      {"   ", notRead},
      {"4004BC", notRead},
      {"1076 or 1088", notRead},
      {"1322?", notRead},
      {"10+", notRead},
      {"(unknown)", notRead},
      {"Ginnungagap", notRead},
      {"abt. 1532 (or by '12?)", notRead},
      {"15 Nov 1037 (?)", notRead},
      {"32 JAN 1850", notRead},
      {"0 JAN 1850", notRead},
      {"12 XYZ 1850", notRead},
      {"12 MAR", notRead},
      {"20 JUL", notRead},
      {"MAR", notRead},
      {"0", notRead},
      {"1 2 3 4", notRead},
      {"BET 1330", notRead},
      {"BET 1330 AND", notRead},
      {"BET 1330 AND soon", notRead},
      {"FROM 1901 TO", notRead},
      {"FROM 1901 TO x", notRead},
      {"1750/1750", notRead},
      {"1750/1749", notRead},
      {"1000/1300", notRead},
      {"1750/5x", notRead},
      {"4 Mar 1486-1487", notRead},
      {"ABT", notRead},
      {"AFT BEF 1850", notRead},
      {"INT (no date)", notRead},
      {"18 Oct 1101 Tarsus", notRead},
      {"aftter 293", notRead},
      {"STILLBORN 1850", notRead},
      {"@#DHEBREW@ 1 JAN 5784", notRead},
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 1850", notRead},
      {"44 BC", beyond},
      {"ABT 990 B.C.", beyond},
      {"AFT 25 BCE", beyond},
      {"JULIAN 15 MAR 44 BCE", beyond},
      {"BET 5 BC AND 5 AD", beyond},
      {"4096", beyond},
      {"12345", beyond},
      {"@#DHEBREW@ 1 TSH 3000", beyond},
      {"@#DHEBREW@ 5000", calendar},
      {"@#DHEBREW@ NSN 5784", calendar},
      {"@#DHEBREW@ 30 IYR 5784", calendar},
      {"@#DFRENCH R@ 11", calendar},
      {"@#DFRENCH R@ VEND 3", calendar},
      {"@#DFRENCH R@ 6 COMP 12", calendar},
      {"@#DFRENCH R@ 1 VEND 15", calendar},
      {"@#DROMAN@ 5 MAR 753", calendar},
      {"@#DUNKNOWN@ 1850", calendar},
      {"_MAYAN 9 BAKTUN", calendar},
  };
  for (const LeftOutCase& c : cases) {
    SCOPED_TRACE(c.text);
    gedimport::DateReading reading = gedimport::readGedcomDate(c.text);
    EXPECT_FALSE(reading.date.has_value());
    EXPECT_EQ(reading.problem, c.problem);
  }
}

std::chrono::sys_days dayOf(const gedimport::CivilDate& date) {
  return std::chrono::year_month_day(std::chrono::year(date.year),
                                     std::chrono::month(static_cast<unsigned>(date.month)),
                                     std::chrono::day(static_cast<unsigned>(date.day)));
}

// Every day of four Hebrew years, a leap year among them, lands on the Gregorian day
// after the one before: no month too long or too short, no gap between years, and
// each year 353 to 355 days long, or 383 to 385 in a leap year.
TEST(ImportCalendars, HebrewDaysFollowEachOther) {
  std::chrono::sys_days expected = dayOf(*gedimport::hebrewToGregorian(5599, 1, 1));
  for (int year = 5599; year <= 5602; ++year) {
    bool leap = (7 * year + 1) % 19 < 7;
    std::chrono::sys_days newYear = expected;
    for (int month = 1; month <= 13; ++month) {
      if (month == 6 && !leap) continue;  // ADR and ADS name the one Adar: ADS is walked
      for (int day = 1; day <= 30; ++day) {
        std::optional<gedimport::CivilDate> date = gedimport::hebrewToGregorian(year, month, day);
        if (!date) {
          EXPECT_GE(day, 29) << year << " " << month;  // months have 29 or 30 days
          break;
        }
        ASSERT_EQ(dayOf(*date), expected) << year << " " << month << " " << day;
        expected += std::chrono::days(1);
      }
    }
    long length = (expected - newYear).count();
    EXPECT_GE(length, leap ? 383 : 353) << year;
    EXPECT_LE(length, leap ? 385 : 355) << year;
  }
  EXPECT_EQ(expected, dayOf(*gedimport::hebrewToGregorian(5603, 1, 1)));
}

// Dates in GEDCOM's own form are read straight from their text: every such date,
// held or not, reads as it does with its words apart (two blanks between them),
// which only the general reader takes.
TEST(ImportDate, PlainDatesReadAsTheGeneralReaderReadsThem) {
  const char* qualifiers[] = {"", "ABT ", "BEF ", "AFT "};
  const char* days[] = {"", "0 ", "1 ", "9 ", "03 ", "3RD ", "28 ", "29 ", "30 ", "31 ", "32 "};
  const char* months[] = {"",     "JAN ", "FEB ", "MAR ", "APR ", "MAY ", "JUN ",
                          "JUL ", "AUG ", "SEP ", "OCT ", "NOV ", "DEC ", "SEPT "};
  const char* years[] = {"0",    "1",    "99",   "1600", "1700",      "1752",      "1800",
                         "1900", "2000", "4095", "4096", "123456789", "1234567890"};
  const char* duals[] = {"", "/01", "/1", "/51", "/1751", "/99999", "/"};
  for (const char* qualifier : qualifiers) {
    for (const char* day : days) {
      for (const char* month : months) {
        for (const char* year : years) {
          for (const char* dual : duals) {
            std::string text = std::string(qualifier) + day + month + year + dual;
            std::string apart = text;
            for (size_t at = apart.find(' '); at != std::string::npos;
                 at = apart.find(' ', at + 2)) {
              apart.insert(at, " ");
            }
            gedimport::DateReading plain = gedimport::readGedcomDate(text);
            gedimport::DateReading general = gedimport::readGedcomDate(apart);
            ASSERT_EQ(plain.problem, general.problem) << text;
            ASSERT_EQ(plain.date.has_value(), general.date.has_value()) << text;
            if (plain.date) {
              ASSERT_EQ(bytesOf(*plain.date), bytesOf(*general.date)) << text;
            }
          }
        }
      }
    }
  }
}

// A date that is only the word DECEASED or DEAD: the words as dates are cut, so
// periods, commas and blanks around it do not matter, and any other word, a digit
// among them, makes it a date. Texts longer than the words held in place read alike.
TEST(ImportDate, DeathWordsAndTextsOfAnyLength) {
  for (const char* text : {"DEAD", "dead.", "Deceased,", " D.E.A.D. ", "\tdeceased", ". DEAD ...",
                           ",DEAD,", "DeCeAsEd"}) {
    EXPECT_TRUE(gedimport::isDeathWord(text)) << text;
  }
  for (const char* text : {"", "...", "DEAD 1901", "1901 DEAD", "DEAD1", "DE AD", "DEAD & X",
                           "(DEAD)", "DEAD (x)", "@#DDEAD@", "DEADLY", "DECEASED 2", "D-EAD"}) {
    EXPECT_FALSE(gedimport::isDeathWord(text)) << text;
  }
  EXPECT_TRUE(gedimport::isDeathWord(std::string(100, ' ') + "Dead." + std::string(100, ',')));
  EXPECT_FALSE(gedimport::isDeathWord(std::string(100, 'x') + " DEAD"));
  gedimport::DateReading padded = gedimport::readGedcomDate(
      std::string(70, ' ') + "abt. 12 Sept. 1750/51" + std::string(70, ','));
  ASSERT_TRUE(padded.date.has_value());
  EXPECT_EQ(bytesOf(*padded.date), bytesOf(paf::packDate(1750, 9, 12, kAbout, 1)));
}

// The first day of Passover, 15 Nisan, against Gauss's formula for it, which gives a
// day of March in the Julian calendar: an independent check of the new years.
TEST(ImportCalendars, PassoverAgreesWithGaussFormula) {
  for (int year = 1583; year <= 2500; ++year) {
    int hebrewYear = year + 3760;
    int a = (12 * hebrewYear + 17) % 19, b = hebrewYear % 4;
    double q = 32.0440933 + 1.5542418 * a + 0.25 * b - 0.003177794 * hebrewYear;
    int march = static_cast<int>(std::floor(q));
    double fraction = q - march;
    int c = (march + 3 * hebrewYear + 5 * b + 5) % 7;
    if (c == 2 || c == 4 || c == 6) {
      march += 1;
    } else if (c == 1 && a > 6 && fraction >= 0.63287037) {
      march += 2;
    } else if (c == 0 && a > 11 && fraction >= 0.89772376) {
      march += 1;
    }
    // The Julian day number of 1 March of the Julian year (the year counted from
    // 4801 BCE, which begins in March), then the Gregorian day.
    long y = year + 4800;
    long julianDay = 1 + 365 * y + y / 4 - 32083;
    std::chrono::sys_days passover{std::chrono::days(julianDay - 2440588 + march - 1)};
    std::optional<gedimport::CivilDate> date = gedimport::hebrewToGregorian(hebrewYear, 8, 15);
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(dayOf(*date), passover) << year;
  }
}

}  // namespace
