// Names, places and dates as they print. Every call reads the pieces it needs from
// "name2.dat" again (nothing is cached): given pieces 1 to 3, then the surname, then
// the title. Results are raw code page 437 bytes; pages escape and convert them.
// Each form comes as a new text and as an append onto the end of a text the caller
// reuses (no allocation once it is large enough).
//   formatName / appendName, formatNameSurnameFirst / appendNameSurnameFirst,
//   formatPlace / appendPlace, formatDate / appendDate; dateFields
#pragma once

#include <string>

#include "paf/paf_records.h"

namespace format {

// Given names first: "A B S T"; a missing surname prints as "????". A person shown
// as living has the given name "Living".
std::string formatName(const paf::IndividualRecord& person);
// Surname first: "S A B " and "  T" for a title.
std::string formatNameSurnameFirst(const paf::IndividualRecord& person);
// Parts joined by commas, trailing commas removed.
std::string formatPlace(const paf::Place& place);
// Qualifier word, day, month word and year, dual year; at most 26 characters.
std::string formatDate(const paf::PafDate& date);

void appendName(std::string& out, const paf::IndividualRecord& person);
void appendNameSurnameFirst(std::string& out, const paf::IndividualRecord& person);
void appendPlace(std::string& out, const paf::Place& place);
void appendDate(std::string& out, const paf::PafDate& date);

// The fields packed into a date.
enum DateQualifier : int { kBefore = 0, kAbout = 1, kPlain = 2, kAfter = 3 };
struct DateFields {
  int year = 0;   // 0: no year
  int month = 0;  // 1 to 12 months, 13 to 24 status words, 0 none
  int day = 0;
  int qualifier = kPlain;
  int addend = 0;  // a dual year's second year is year + addend
};
DateFields dateFields(const paf::PafDate& date);

}  // namespace format
