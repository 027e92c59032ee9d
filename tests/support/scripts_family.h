// A GEDCOM family whose names, places and notes are in many scripts (Nordic, Polish,
// Czech, Hungarian, Greek, Cyrillic, Hebrew, combining accents, CJK, texts cut at 17
// bytes inside a letter, a note line of letters with marks that runs across two note
// records), for the tests of UTF-8 databases from end to end: the file as it is, and
// its code page 437 counterpart, in which every piece is what a UTF-8 database holds
// of it (cut where ged2paf -u cuts it) with each letter code page 437 lacks written as
// as many '?' as it takes columns, so that ged2paf without -u makes of it the code page
// 437 database with the picture of the UTF-8 one.
//   dir.write("scripts.ged", scriptsFamilyGedcom());
//   dir.write("counterpart.ged", scriptsFamilyGedcom(FamilyText::kCp437Counterpart));
#pragma once

#include <string>
#include <vector>

namespace testsupport {

enum class FamilyText { kAsWritten, kCp437Counterpart };

struct ScriptsPerson {
  std::string givenNames;  // at most three words, one blank between them
  std::string surname;
  std::string title;
  char sex;
  std::string birth;  // a DATE value, or empty
  std::string birthPlace;
  std::string deathPlace;
  std::vector<std::string> notes;  // lines
};

// The people in RIN order (RIN 1 first).
const std::vector<ScriptsPerson>& scriptsFamily();
// The family as a GEDCOM file (UTF-8): RIN 1 and his ancestors over five
// generations, so that his cascade makes a continuation chart.
std::string scriptsFamilyGedcom(FamilyText text = FamilyText::kAsWritten);
// The full name of RIN rin as pedsite's person pages show it: given names, surname
// and title as the UTF-8 database holds them (each piece cut to 17 bytes).
std::string scriptsFullName(unsigned rin);
// The same name as the file writes it, whole: the person pages from the family model.
std::string scriptsWholeName(unsigned rin);
// The RIN whose note line of letters with marks runs across two note records, and
// that line.
constexpr unsigned kLongNoteRin = 8;
std::string longMarkedNoteLine();

}  // namespace testsupport
