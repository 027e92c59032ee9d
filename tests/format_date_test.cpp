// Packed dates as they print: qualifier words, day, month and status words, the
// year, and the second year of a dual date.
#include <gtest/gtest.h>

#include <string>

#include "format/paf_format.h"
#include "paf/paf_writer.h"

namespace {

using paf::packDate;

constexpr int kBefore = 0, kAbout = 1, kPlain = 2, kAfter = 3;

TEST(FormatDate, DatesAsTheyPrint) {
  struct Case {
    paf::PafDate date;
    std::string text;
  } cases[] = {
      {packDate(1850), "1850"},
      {packDate(1850, 0, 0, kAbout), "ABT 1850"},
      {packDate(1850, 3, 0, kBefore), "BEF Mar 1850"},
      {packDate(1850, 3, 12), "12 Mar 1850"},
      {packDate(1850, 3, 5), " 5 Mar 1850"},
      {packDate(1850, 0, 5, kAfter), "AFT  5 NOMONTH 1850"},
      {packDate(0, 14), "SUBMITTED 0"},
      {packDate(1750, 2, 0, kPlain, 1), "Feb 1750/1751"},
      {packDate(0, 0, 0, kAbout), "ABT "},
      {packDate(0, 0, 0, kPlain), ""},
      // The edge cases around them.
      {paf::PafDate(), ""},
      {packDate(0, 0, 0, kBefore), ""},  // all four bytes zero: no date
      {packDate(0, 0, 0, kAfter), "AFT "},
      {packDate(0, 3), "Mar 0"},
      {packDate(0, 3, 5), " 5 Mar 0"},
      {packDate(0, 0, 7), " 7 NOMONTH 0"},
      {packDate(0, 0, 0, kPlain, 5), "/5"},
      {packDate(0, 0, 0, kAbout, 5), "ABT /5"},
      {packDate(1699, 0, 0, kPlain, 1), "1699/1700"},
      {packDate(1899, 12, 31, kBefore, 200), "BEF 31 Dec 1899/2099"},
      {packDate(1900, 19, 2), " 2 STILLBORN 1900"},
      {packDate(1900, 25), "NOMONTH 1900"},
      {packDate(1900, 31, 3), " 3 NOMONTH 1900"},
      {packDate(4095, 16, 31, kAfter, 255), "AFT 31 UNCLEARED 4095/4350"},  // the longest
  };
  for (const auto& c : cases) EXPECT_EQ(format::formatDate(c.date), c.text);
}

TEST(FormatDate, FieldsAreTakenFromTheStoredBytes) {
  // 1850 is 0x73A; month 3 is split over b1 and b2; day 12, plain; addend 2.
  paf::PafDate date{{0x73, 0xA1, 0x80 | (12 << 2) | 2, 2}};
  EXPECT_EQ(format::formatDate(date), "12 Mar 1850/1852");
}

TEST(FormatDate, EveryMonthWord) {
  const char* words[] = {"Jan",       "Feb",       "Mar",     "Apr",       "May",       "Jun",
                         "Jul",       "Aug",       "Sep",     "Oct",       "Nov",       "Dec",
                         "SEENOTES",  "SUBMITTED", "CLEARED", "UNCLEARED", "COMPLETED", "CANCELLED",
                         "STILLBORN", "INFANT",    "DNS/CAN", "DNS",       "BIC",       "CHILD"};
  for (int month = 1; month <= 31; ++month) {
    std::string word = month <= 24 ? words[month - 1] : "NOMONTH";
    EXPECT_EQ(format::formatDate(packDate(1900, month)), word + " 1900") << month;
  }
}

}  // namespace
