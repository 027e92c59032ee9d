// A GEDCOM date value as the model keeps it (FactDate): as written, in readable
// English, and as the earliest and latest Gregorian days it allows, read by the
// importer's own date reader (gedcom_date.h). The English form spells the months
// out and says the kind of date in words: "about 1850", "between 1770 and 1774",
// "from 3 March 1801 to 1805", "12 February 1750/51", "11 June" (no year),
// "1 Nisan 5600 (Hebrew)", "stillborn". A text that reads as no date shows as
// written. The days: a plain, approximate or interpreted date its own range ("1850":
// 18500101 to 18501231); a range or period from the first day of its first date to
// the last of its second; "before" and "after" the bound itself (the first day of a
// "before" date, the last of an "after" one); a dual year in the second of its years;
// Julian, Hebrew and French Republican days converted; 0 and 0 for a date without a
// year, before the common era or after 9999, or not read.
//   FactDate date = readFactDate(written, phrase, texts);  date.shown; date.earliest
#pragma once

#include <string>
#include <string_view>

#include "model/family_model.h"

namespace model {

// written is the DATE's value, phrase its GEDCOM 7 PHRASE (empty when none): a
// phrase alone is the date as written; beside a date it follows its English form in
// parentheses. The texts are kept in the store.
FactDate readFactDate(std::string_view written, std::string_view phrase, TextStore& texts);

// The English form alone (the written text where it reads as no date).
std::string englishDate(std::string_view written);

}  // namespace model
