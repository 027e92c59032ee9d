// The texts of a benchmark database: names, places, dates and notes of realistic
// lengths, in code page 437 bytes, drawn from a seeded random source. Surnames and
// places come from pools large enough to look like a real database, small enough
// to stay far below the 65535 name pieces.
//   TextMaker texts(random); texts.surname(); texts.givenName(sex); texts.place();
//   texts.date(year); texts.notes(facts);
#pragma once

#include <array>
#include <string>
#include <vector>

#include "paf/paf_records.h"
#include "random_source.h"

namespace bench {

using PlaceText = std::array<std::string, 4>;  // town, county, state, country

// What a person's notes may mention.
struct NoteFacts {
  std::string name;
  int birthYear = 0;
  PlaceText birthPlace;
  char sex = 'F';
};

class TextMaker {
 public:
  explicit TextMaker(RandomSource& random);

  std::string surname();
  std::string givenName(char sex);
  std::string title();  // mostly empty
  PlaceText place();    // one of the pool's places, often with parts left out
  // A date in the given year: often day, month and year, sometimes month and year,
  // the year alone, about, before or after, a dual year before 1752; rarely none.
  paf::PafDate date(int year);
  // Two to seven lines, some of them long.
  std::vector<std::string> notes(const NoteFacts& facts);

 private:
  std::string townName();
  std::string sentence(const NoteFacts& facts);

  RandomSource& random_;
  std::vector<std::string> surnames_;
  std::vector<PlaceText> places_;
};

}  // namespace bench
