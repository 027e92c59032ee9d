// The dates of a generated GEDCOM file. dateText writes a packed PAF date as GEDCOM
// ("ABT 12 MAR 1750/51", a status word, or empty); dressedDate gives it, now and
// then, one of the forms a PAF date cannot hold, in the proportions of
// bench/README.md ("The facts"): BET .. AND, EST, CAL, a day and month without a
// year, INT with a phrase, a phrase alone, the Julian calendar before 1752; and
// periodDate the forms of a span of years (FROM .. TO, FROM, TO).
//   DateParts parts = dateParts(date); dateText(date); monthTag(3); dressedDate(date, random);
//   periodDate(year, random); laterDate(date, days, random);
#pragma once

#include <string>

#include "paf/paf_records.h"
#include "random_source.h"

namespace bench {

struct DateParts {
  int year = 0;   // 0: no date
  int month = 0;  // 1..12, 13..24 a status word, 0 none
  int day = 0;
  int qualifier = 2;  // 0 before, 1 about, 2 exact, 3 after
  int addend = 0;     // a dual year's second year less the first
};

DateParts dateParts(const paf::PafDate& date);
paf::PafDate packed(const DateParts& parts);
std::string dateText(const paf::PafDate& date);
// "JAN" for 1 ... "DEC" for 12.
const char* monthTag(int month);
std::string dressedDate(const paf::PafDate& date, RandomSource& random);
std::string periodDate(int year, RandomSource& random);
// A date `days` to `days + 4` days after the given one, as exact as it is (a
// christening after a birth, a burial after a death); an undated one stays undated.
paf::PafDate laterDate(const paf::PafDate& date, int days, RandomSource& random);

}  // namespace bench
