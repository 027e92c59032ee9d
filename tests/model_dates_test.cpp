// Dates as the family model keeps them: the English form of every kind of GEDCOM
// date (and of the texts that read as no date), and the earliest and latest
// Gregorian days each allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/fact_dates.h"

namespace {

struct DateCase {
  const char* written;
  const char* shown;
  // Days are written as year, month and day in one number, so 18400303 is 3 March 1840, and 0
  // means that no day is counted. A range runs from the first day of its start to the last day of
  // its end: BET 1770 AND 1774 gives 17700101 to 17741231, while the same years reversed give 0
  // and 0.
  int32_t earliest, latest;
};

// A bound with BEF or AFT gives one day twice: BEF 1820 the first of its year, AFT 1722 the last.
// ABT does not widen the year. Julian days are shifted to Gregorian ones: the year 1700 runs from
// 11 January 1700 to 11 January 1701, since the gap grew from ten to eleven days within it.
TEST(ModelDates, EnglishFormsAndDays) {
  const std::vector<DateCase> cases = {
      // Plain dates, whole or in part.
      {"3 MAR 1840", "3 March 1840", 18400303, 18400303},
      {"MAR 1840", "March 1840", 18400301, 18400331},
      {"FEB 1900", "February 1900", 19000201, 19000228},
      {"1850", "1850", 18500101, 18501231},
      {"Sept. 3rd, 1750", "3 September 1750", 17500903, 17500903},
      {"june 5 1801", "5 June 1801", 18010605, 18010605},
      // No year: shown, but not counted.
      {"11 JUN", "11 June", 0, 0},
      {"JUN", "June", 0, 0},
      // Dual years count in their second year.
      {"12 FEB 1750/51", "12 February 1750/51", 17510212, 17510212},
      {"1799/1800", "1799/1800", 18000101, 18001231},
      // Approximations.
      {"ABT 1771", "about 1771", 17710101, 17711231},
      {"C. 1771", "about 1771", 17710101, 17711231},
      {"EST 1652", "estimated 1652", 16520101, 16521231},
      {"CAL 1700", "calculated 1700", 17000101, 17001231},
      // Bounds and ranges.
      {"BEF 1820", "before 1820", 18200101, 18200101},
      {"AFT 1722", "after 1722", 17221231, 17221231},
      {"BET 1770 AND 1774", "between 1770 and 1774", 17700101, 17741231},
      {"BET MAY 1770 & 3 JUN 1771", "between May 1770 and 3 June 1771", 17700501, 17710603},
      {"BET 1774 AND 1770", "between 1774 and 1770", 0, 0},
      // Periods.
      {"FROM 1790 TO 1801", "from 1790 to 1801", 17900101, 18011231},
      {"FROM 3 MAR 1801", "from 3 March 1801", 18010303, 18010303},
      {"TO 1805", "to 1805", 18050101, 18051231},
      // Interpreted dates and phrases.
      {"INT 1850 (in the year of the flood)", "1850 (in the year of the flood)", 18500101,
       18501231},
      {"(in the spring)", "in the spring", 0, 0},
      // Other calendars, converted to Gregorian days.
      {"@#DJULIAN@ 5 OCT 1582", "5 October 1582 (Julian)", 15821015, 15821015},
      {"JULIAN 29 FEB 1700", "29 February 1700 (Julian)", 17000311, 17000311},
      {"@#DHEBREW@ 1 TSH 5784", "1 Tishrei 5784 (Hebrew)", 20230916, 20230916},
      {"@#DFRENCH R@ 1 VEND 12", "1 Vendémiaire 12 (French Republican)", 18030924, 18030924},
      {"@#DGREGORIAN@ 1 JAN 1900", "1 January 1900", 19000101, 19000101},
      {"ABT @#DJULIAN@ 1700", "about 1700 (Julian)", 17000111, 17010111},
      {"@#DROMAN@ 753", "@#DROMAN@ 753", 0, 0},
      // Before the common era, status words, what reads as no date.
      {"44 BC", "44 BCE", 0, 0},
      {"STILLBORN", "stillborn", 0, 0},
      {"DNS/CAN", "did not seal, cancelled", 0, 0},
      {"1076 or 1088", "1076 or 1088", 0, 0},
      {"Deceased", "Deceased", 0, 0},
      {"31 FEB 1800", "31 February 1800", 0, 0},
      {"1 JAN 99999", "1 January 99999", 0, 0},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.written);
    // The store is declared before the date, so it outlives the texts the date takes from it.
    model::TextStore texts;
    model::FactDate date = model::readFactDate(c.written, "", texts);
    EXPECT_EQ(date.written, c.written);
    EXPECT_EQ(date.shown, c.shown);
    // Without a phrase, the direct conversion must give the same words as the full reading.
    EXPECT_EQ(model::englishDate(c.written), c.shown);
    EXPECT_EQ(date.earliest, c.earliest);
    EXPECT_EQ(date.latest, c.latest);
    // An earliest day of 0 doubles as the sign of no usable year, so "44 BC" has none although it
    // names one.
    EXPECT_EQ(date.hasYear(), c.earliest != 0);
  }
}

TEST(ModelDates, PhrasesOfGedcom7) {
  model::TextStore texts;
  // With no date value the phrase takes its place, both as written and as shown. Beside a date it
  // is put in brackets after the English form and leaves the days alone.
  model::FactDate alone = model::readFactDate("", "at harvest time", texts);
  EXPECT_EQ(alone.written, "at harvest time");
  EXPECT_EQ(alone.shown, "at harvest time");
  EXPECT_FALSE(alone.hasYear());
  model::FactDate beside = model::readFactDate("ABT 1850", "at harvest time", texts);
  EXPECT_EQ(beside.written, "ABT 1850");
  EXPECT_EQ(beside.shown, "about 1850 (at harvest time)");
  EXPECT_EQ(beside.earliest, 18500101);
  model::FactDate none = model::readFactDate("", "", texts);
  EXPECT_TRUE(none.written.empty());
  EXPECT_TRUE(none.shown.empty());
}

TEST(ModelTexts, KeptTextsStayWhereTheyAre) {
  model::TextStore texts;
  std::vector<std::string_view> kept;
  std::vector<std::string> expected;
  for (int i = 0; i < 30000; ++i) {
    // Every 97th text has 20000 letters added and the others at most 12, so long and short ones
    // are mixed in one store.
    std::string text = std::to_string(i) + std::string(i % 97 == 0 ? 20000 : i % 13, 'x');
    kept.push_back(texts.keep(text));
    expected.push_back(text);
  }
  // The views are compared after all 30000 texts are in. A store that moved earlier bytes while
  // growing would leave the first views pointing at freed memory.
  for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i], expected[i]);
  EXPECT_TRUE(texts.keep("").empty());
}

}  // namespace
