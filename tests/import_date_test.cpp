// GEDCOM dates into the packed date: plain, qualified, ranges, dual years, calendar
// escapes, and texts that do not read.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "import/gedcom_date.h"
#include "paf/paf_writer.h"

namespace {

constexpr int kBefore = 0, kAbout = 1, kPlain = 2, kAfter = 3;

struct DateCase {
  const char* text;
  int year, month, day, qualifier, addend;
};

std::string bytesOf(const paf::PafDate& date) {
  return std::string(reinterpret_cast<const char*>(date.bytes), 4);
}

TEST(ImportDate, ReadableForms) {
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
      {"TO 1905", 1905, 0, 0, kPlain, 0},
      {"1750/51", 1750, 0, 0, kPlain, 1},
      {"6 MAR 1605/06", 1605, 3, 6, kPlain, 1},
      {"1699/00", 1699, 0, 0, kPlain, 1},
      {"1103/1105", 1103, 0, 0, kPlain, 2},
      {"935/950", 935, 0, 0, kPlain, 15},
      {"@#DGREGORIAN@ 1 JAN 1900", 1900, 1, 1, kPlain, 0},
      {"@#DJULIAN@ 1700", 1700, 0, 0, kPlain, 0},
      {"4095", 4095, 0, 0, kPlain, 0},
      {"INT 4 JUL 1776 (Independence Day)", 1776, 7, 4, kPlain, 0},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<paf::PafDate> date = gedimport::readGedcomDate(c.text);
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(bytesOf(*date),
              bytesOf(paf::packDate(c.year, c.month, c.day, c.qualifier, c.addend)));
  }
}

TEST(ImportDate, UnreadableTextsGiveNoDate) {
  for (const char* text : {"",
                           "   ",
                           "4004BC",
                           "44 BC",
                           "1076 or 1088",
                           "1322?",
                           "10+",
                           "(unknown)",
                           "Ginnungagap",
                           "abt. 1532",
                           "32 JAN 1850",
                           "0 JAN 1850",
                           "12 XYZ 1850",
                           "12 MAR",
                           "MAR",
                           "0",
                           "4096",
                           "12345",
                           "1 2 3 4",
                           "BET 1330",
                           "BET 1330 AND",
                           "BET 1330 AND soon",
                           "FROM 1901 TO x",
                           "1750/1750",
                           "1750/1749",
                           "1000/1300",
                           "@#DHEBREW@ 5000",
                           "@#DFRENCH R@ 11",
                           "ABT",
                           "AFT BEF 1850",
                           "INT (no date)",
                           "18 Oct 1101 Tarsus",
                           "1750/5x"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(gedimport::readGedcomDate(text).has_value());
  }
}

}  // namespace
