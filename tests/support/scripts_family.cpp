// The family in many scripts as GEDCOM text (see scripts_family.h).
#include "support/scripts_family.h"

#include <sstream>

#include "paf/paf_writer.h"
#include "platform/text/cp437.h"
#include "support/paf_fixture.h"

namespace testsupport {
namespace {

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// One row makes one FAM record. The people are given by RIN, which is their place in
// scriptsFamily() counted from 1.
struct Marriage {
  unsigned husband, wife;
  std::string date, place;
  // The RIN of the one child, or 0 for none.
  unsigned child;
};

// A row's place counted from 1 is its family number. Through the child column the rows climb the
// ancestors: RIN 1 is the child of family 2, whose husband 3 is the child of family 3, and so on
// by 5 and 9 to 13, five generations in all.
const std::vector<Marriage>& marriages() {
  static const std::vector<Marriage> all = {
      {1, 2, "1915", "Kraków, Małopolska", 0},
      {3, 4, "1888", "Brno & <Okolí>", 1},
      {5, 6, "1858", "Αθήνα", 3},
      {7, 8, "1862", "Haifa", 4},
      {9, 10, "1828", "Kristiansandsbrø", 5},
      {11, 12, "1831", "Przybyszewskiłów", 6},
      {13, 14, "1797", "上海", 9},
  };
  return all;
}

// A piece as a UTF-8 database holds it: cut to 17 bytes where a letter begins.
std::string storedPiece(const std::string& text) {
  // "Кузнецова" has nine letters of two bytes, 18 in all, so it is cut to the eight letters
  // "Кузнецов" (16 bytes). The loop below then drops blanks that the cut left at the end.
  std::string piece = text.substr(0, paf::pieceLength(text, paf::TextForm::kUtf8));
  while (!piece.empty() && piece.back() == ' ') piece.pop_back();
  return piece;
}

// The stored piece as its code page 437 counterpart, in UTF-8 again for the file.
std::string counterpartPiece(const std::string& text) {
  // The cut must come before the change, because a '?' is one byte where the letter was two or
  // more: "Кузнецова" gives eight '?' this way and would give nine the other way round.
  return platform::cp437ToUtf8(cp437Counterpart(storedPiece(text)));
}

// Each word of the text (each a piece of its own) changed.
template <class Change>
std::string eachWord(const std::string& words, Change change) {
  // Reading by >> splits at any white space, so runs of blanks become one and an empty text stays
  // empty.
  std::istringstream in(words);
  std::string out;
  for (std::string word; in >> word;) {
    if (!out.empty()) out += ' ';
    out += change(word);
  }
  return out;
}

// Serves given names and surnames. No surname in the table holds a blank, so each is cut as one
// piece, as in scriptsFullName.
std::string counterpartWords(const std::string& words) {
  return eachWord(words, counterpartPiece);
}

std::string counterpartPlace(const std::string& place) {
  std::string out;
  // The bound is <= so that an empty part after a last comma is kept. When no comma is left, comma
  // becomes the size, start goes one past it and the loop ends.
  for (size_t start = 0; start <= place.size();) {
    size_t comma = std::min(place.find(',', start), place.size());
    std::string part = place.substr(start, comma - start);
    while (!part.empty() && part.front() == ' ') part.erase(0, 1);
    // Blanks after a comma were dropped above and one is put back here: "Kraków, Małopolska"
    // becomes "Kraków, Ma?opolska", as code page 437 has ó but no ł.
    out += (start == 0 ? "" : ", ") + counterpartPiece(part);
    start = comma + 1;
  }
  return out;
}

// Collects the file in one stream that is never emptied, so an object is good for a single
// write(); scriptsFamilyGedcom makes a new one for each call.
class GedcomWriter {
 public:
  explicit GedcomWriter(FamilyText text) : counterpart_(text == FamilyText::kCp437Counterpart) {}

  std::string write() {
    out_ << "0 HEAD\n1 CHAR UTF-8\n";
    const std::vector<ScriptsPerson>& people = scriptsFamily();
    for (unsigned rin = 1; rin <= people.size(); ++rin) person(rin, people[rin - 1]);
    for (size_t n = 0; n < marriages().size(); ++n) family(n + 1, marriages()[n]);
    out_ << "0 TRLR\n";
    return out_.str();
  }

 private:
  std::string words(const std::string& text) const {
    return counterpart_ ? counterpartWords(text) : text;
  }
  std::string place(const std::string& text) const {
    return counterpart_ ? counterpartPlace(text) : text;
  }
  // Note lines change their letters but are not cut to 17 bytes, as that limit belongs to the
  // pieces of names and places.
  std::string line(const std::string& text) const {
    return counterpart_ ? platform::cp437ToUtf8(cp437Counterpart(text)) : text;
  }

  // The title is written unchanged in both forms, so it has to be plain ASCII, as "Jr." is.
  void person(unsigned rin, const ScriptsPerson& person) {
    out_ << "0 @I" << rin << "@ INDI\n1 NAME " << words(person.givenNames) << " /"
         << words(person.surname) << "/" << (person.title.empty() ? "" : " " + person.title)
         << "\n1 SEX " << person.sex << "\n";
    // The BIRT line is written only when a date or a place will follow it.
    if (!person.birth.empty() || !person.birthPlace.empty()) {
      out_ << "1 BIRT\n";
      if (!person.birth.empty()) out_ << "2 DATE " << person.birth << "\n";
      if (!person.birthPlace.empty()) out_ << "2 PLAC " << place(person.birthPlace) << "\n";
    }
    if (!person.deathPlace.empty()) out_ << "1 DEAT\n2 PLAC " << place(person.deathPlace) << "\n";
    for (size_t i = 0; i < person.notes.size(); ++i) {
      out_ << (i == 0 ? "1 NOTE " : "2 CONT ") << line(person.notes[i]) << "\n";
    }
    // The links are worked out from the same table that family() writes, so both ends of a link
    // agree. RIN 3, for example, gets FAMS @F2@ as husband and FAMC @F3@ as child.
    for (size_t n = 0; n < marriages().size(); ++n) {
      const Marriage& marriage = marriages()[n];
      if (marriage.husband == rin || marriage.wife == rin) out_ << "1 FAMS @F" << n + 1 << "@\n";
      if (marriage.child == rin) out_ << "1 FAMC @F" << n + 1 << "@\n";
    }
  }

  void family(size_t number, const Marriage& marriage) {
    out_ << "0 @F" << number << "@ FAM\n1 HUSB @I" << marriage.husband << "@\n1 WIFE @I"
         << marriage.wife << "@\n1 MARR\n2 DATE " << marriage.date << "\n2 PLAC "
         << place(marriage.place) << "\n";
    if (marriage.child != 0) out_ << "1 CHIL @I" << marriage.child << "@\n";
  }

  bool counterpart_;
  std::ostringstream out_;
};

}  // namespace

std::string longMarkedNoteLine() {
  // 1 + 5 * 70 bytes: with the note's first byte the 51st letter is cut by the end of
  // the first note record, inside its first mark.
  std::string line = "x";
  line += repeated("a\u0301\u0323", 70);
  return line;
}

// The order is part of the data: marriages() and kLongNoteRin refer to people by position, so a
// person put in before the end shifts every number after it.
const std::vector<ScriptsPerson>& scriptsFamily() {
  static const std::vector<ScriptsPerson> people = {
      {"Søren Åge",
       "Ødegård",
       "Jr.",
       'M',
       "4 MAR 1890",
       "Tromsø, Troms, Norge",
       "",
       {"Født i Tromsø – «Ødegård» på Ålgårds gård", repeated("Søndre Ålgårdsvegen ", 16),
        "Ελληνικά, русский, עברית, 中文", "Zoe\u0308 & <Łódź>"}},
      {"Małgorzata Łucja", "Żółkiewska", "", 'F', "1892", "Śląsk, Polska", "", {}},
      {"Řehoř", "Dvořák", "", 'M', "1860", "Český Krumlov, Jihočeský kraj", "Žluťoučký kůň", {}},
      {"Erzsébet Őrsi",
       "Kővári-Szűcsné",
       "",
       'F',
       "1865",
       "Győr, Győr-Moson-Sopron, Magyarország",
       "",
       {}},
      {"Αλέξανδρος", "Παπαδόπουλος", "", 'M', "1830", "Θεσσαλονίκη, Ελλάδα", "", {}},
      {"Ольга Николаевна", "Кузнецова", "", 'F', "1835", "Санкт-Петербург, Россия", "", {}},
      {"אברהם", "כהן", "", 'M', "1833", "ירושלים", "", {}},
      {"Rene\u0301e Zoe\u0308",
       "Lefe\u0300vre",
       "",
       'F',
       "1837",
       "Sa\u0303o Paulo, Brasil",
       "Sainte-Marie-Aube\u0301",
       {longMarkedNoteLine(), "fin"}},
      {"小明", "王", "", 'M', "1800", "北京市, 中国", "", {repeated("北京", 65), "末"}},
      {"Bjørg", "Holmenkollbakkenø", "", 'F', "1805", "København", "", {}},
      {"Kristiansandsbrø", "Wierzbicki-Łęcki", "", 'M', "1802", "", "", {}},
      {"花子", "山田", "", 'F', "1806", "東京都", "", {}},
      {"大明", "王", "", 'M', "1770", "", "", {}},
      {"梅", "李", "", 'F', "1775", "", "", {}},
  };
  return people;
}

std::string scriptsFamilyGedcom(FamilyText text) {
  return GedcomWriter(text).write();
}

// Needs a RIN from 1 to the number of people, with no check: 0 or a larger number would index
// outside the vector. The same holds for scriptsFullName.
std::string scriptsWholeName(unsigned rin) {
  const ScriptsPerson& person = scriptsFamily()[rin - 1];
  std::string name = person.givenNames + " " + person.surname;
  return person.title.empty() ? name : name + " " + person.title;
}

std::string scriptsFullName(unsigned rin) {
  const ScriptsPerson& person = scriptsFamily()[rin - 1];
  // Each given name is cut by itself and the surname as one piece, so RIN 6 reads "Ольга Николаев
  // Кузнецов". The title is added uncut.
  std::string name = eachWord(person.givenNames, storedPiece) + " " + storedPiece(person.surname);
  return person.title.empty() ? name : name + " " + person.title;
}

}  // namespace testsupport
