// The texts of a benchmark database: names, places, dates and notes of realistic
// lengths, in code page 437 bytes, drawn from a seeded random source. Surnames and
// places come from pools large enough to look like a real database, small enough
// to stay far below the 65535 name pieces. Names and places are drawn as numbers in
// their pools (a person holds a few bytes, not texts) and spelt out when written.
//   TextMaker texts(random); texts.surname(); texts.givenName(sex); texts.title();
//   texts.place(); texts.date(year); texts.notes(facts); texts.notes(facts, random);
//   texts.surnameText(n); texts.givenNameText(sex, n); texts.titleText(n);
//   texts.surnameCount(); TextMaker::givenNameCount(sex);
//   texts.placeText(place); texts.placeCount(); TextMaker::occupations();
//   TextMaker::churches();
#pragma once

#include <array>
#include <string>
#include <vector>

#include "paf/paf_records.h"
#include "random_source.h"

namespace bench {

using PlaceText = std::array<std::string, 4>;  // town, county, state, country

// A place of the pool with some of its parts left out, or no place.
struct PlaceRef {
  static constexpr uint16_t kNone = 0xFFFF;
  uint16_t index = kNone;  // in the pool
  uint8_t shape = 0;       // which parts are left out (kFull ... kTownOnly)
  bool empty() const { return index == kNone; }

  static constexpr uint8_t kFull = 0, kNoTown = 1, kStateAndCountry = 2, kTownOnly = 3;
};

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

  // Numbers in the pools: a surname, a given name (of the sex's list), a title (0 for
  // none, mostly) and one of the pool's places, often with parts left out.
  uint16_t surname();
  uint8_t givenName(char sex);
  uint8_t title();
  PlaceRef place();
  // A date in the given year: often day, month and year, sometimes month and year,
  // the year alone, about, before or after, a dual year before 1752; rarely none.
  paf::PafDate date(int year);
  // Two to seven lines, some of them long.
  std::vector<std::string> notes(const NoteFacts& facts) { return notes(facts, random_); }
  // The same from another source: the notes again from a copy of the source as it was.
  std::vector<std::string> notes(const NoteFacts& facts, RandomSource& random) const;

  const std::string& surnameText(uint16_t surname) const { return surnames_[surname]; }
  size_t surnameCount() const { return surnames_.size(); }
  static const std::string& givenNameText(char sex, uint8_t name);
  static size_t givenNameCount(char sex);
  static const std::string& titleText(uint8_t title);  // empty for 0
  PlaceText placeText(PlaceRef place) const;
  size_t placeCount() const { return places_.size(); }
  static const std::vector<std::string>& occupations();
  static const std::vector<std::string>& churches();

 private:
  std::string townName();
  uint16_t surname(RandomSource& random) const;
  std::string sentence(const NoteFacts& facts, RandomSource& random) const;

  RandomSource& random_;
  std::vector<std::string> surnames_;
  std::vector<PlaceText> places_;
};

}  // namespace bench
