// Writes the seed corpus of the fuzz targets into fuzz/corpus/<target>/: small
// databases made with the PafWriter (a family of four generations with marriages and
// notes, damaged links and header counts), options, note texts and sort lines.
//   fuzz_make_seeds FUZZ_SOURCE_DIR
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "paf/paf_file.h"
#include "paf/paf_writer.h"

namespace {

// Set in main before the first seed call, since seed puts it in front of every path.
std::string seedRoot;

// Creates the target's folder when needed. Files already there under other names stay, so a
// renamed seed leaves its old file in the corpus.
void seed(const std::string& target, const std::string& name, const std::string& content) {
  std::filesystem::create_directories(seedRoot + "/" + target);
  fuzzsupport::writePart(seedRoot + "/" + target + "/" + name, content);
}

// Only the first given-name slot is filled, so "Mary Ann" goes into one slot as a whole. The death
// year is always 70 after the birth year: 1900 gives 1970.
paf::PersonData person(const std::string& given, const std::string& surname, char sex, int year) {
  paf::PersonData data;
  data.given[0] = given;
  data.surname = surname;
  data.sex = sex;
  data.birthDate = paf::packDate(year, 3, 12);
  data.birthPlace = {"Leeds", "Yorkshire", "", "England"};
  data.deathDate = paf::packDate(year + 70, 0, 0, 1);
  return data;
}

// Five generations above RIN 1, every couple married, notes on a few.
paf::PafWriter family() {
  paf::PafWriter w;
  std::vector<uint16_t> generation = {w.addPerson(person("John", "Lee", 'M', 1900))};
  int year = 1870;
  // Each round goes back 30 years. The parents of John, born 1900, are born 1870 and 1872 and
  // marry in 1890; the next round starts at 1840.
  for (int g = 0; g < 5; ++g, year -= 30) {
    std::vector<uint16_t> parents;
    // Both parents are added before their marriage, and the marriage before its child, because
    // each step needs the numbers returned by the one before.
    for (uint16_t child : generation) {
      uint16_t father = w.addPerson(person("Tom", "Lee", 'M', year));
      uint16_t mother = w.addPerson(person("Mary Ann", "Smith", 'F', year + 2));
      uint16_t marriage = w.addMarriage(father, mother, paf::packDate(year + 20, 6), {"York"});
      w.addChild(marriage, child);
      parents.push_back(father);
      parents.push_back(mother);
    }
    generation = parents;
    // Without this cap the generations would double on to 32. Rounds add 2, 4, 8, 16 and 16
    // people, so the family has 47 individuals and 23 marriages.
    if (generation.size() > 8) generation.resize(8);
  }
  w.setNotes(1, {"Born at home.", "", "Farmer & <miller>."});
  w.setNotes(2, {"Emigrated 1890."}, false);
  // The explicit length keeps the zero bytes; a plain literal would end after the "a".
  w.setRawNotes(3, {std::string("a\0b\0\0", 5), "second record"});
  return w;
}

// Starts with a separator so that it can follow the five joined PAF files: the text becomes part
// six and the mode part seven. The mode is one raw byte, so the default is a zero byte and not an
// empty part.
std::string options(const std::string& text, char tmpMode = 0) {
  return std::string(fuzzsupport::kPartSeparator) + text + fuzzsupport::kPartSeparator +
         std::string(1, tmpMode);
}

// The numbers of a full pedigree of 63 individuals for the cascade target: marriage k
// joins individuals 2k and 2k + 1, the parents of individual k; every eighth one
// has notes; the option flags as given (notes, RINs and a generation limit, or the
// whole family).
std::string pedigreeNumbers(unsigned flags) {
  const unsigned people = 63, marriages = 31;
  std::string bytes = {char(people - 1), char(marriages)};
  for (unsigned i = 1; i <= people; ++i) {
    bytes += {char(i % 8), char(i % 5), char(i % 2 == 0 ? 2 : 1), char(i), char(i % 13), char(i)};
  }
  // Marriage 31 joins 62 and 63, the last individuals, so no number here goes past the people
  // written above.
  for (unsigned k = 1; k <= marriages; ++k) bytes += {char(2 * k), char(2 * k + 1)};
  for (unsigned rin = 1; rin <= people; ++rin) {
    // Individuals 1 to 31 have the marriage of their own number as parents; 32 to 63 are the
    // oldest generation and get 0.
    bytes += char(rin <= marriages ? rin : 0);
    // The records differ in length: RINs 1, 9, 17 and so on to 57 take three bytes, the others
    // one. An added or dropped byte shifts everything after it.
    bytes += rin % 8 == 1 ? std::string{0, char(rin % 60), char(rin % 2)} : std::string{1};
  }
  bytes += {0, char(flags), 9};
  return bytes;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  // An absolute root keeps the seed paths independent of the current directory.
  seedRoot = std::filesystem::absolute(argv[1]).string() + "/corpus";
  paf::PafWriter w = family();
  std::string database = fuzzsupport::pafParts(w);

  paf::PafWriter looped = family();
  // RIN 5 is the mother of RIN 2, and RIN 1's parents are 2 and 3. Giving 5 the same parents makes
  // a walk from 2 go to 5 and back to 2 without end.
  looped.individual(5).parentsMarriage = looped.individual(1).parentsMarriage;  // own grandfather
  // The husband's chain of marriages now leads back to the same marriage, as the note chain below
  // leads back to its own note.
  looped.marriage(1).husbandNextMarriage = 1;
  looped.note(1).nextNote = 1;
  // Far above the 23 marriages that exist, so this link points past the end of the table.
  looped.individual(7).firstMarriage = 60000;
  looped.individual(9).parentsMarriage = 60000;
  looped.overrideHeaderCount(paf::kIndividualFile, " 200");
  std::string damaged = fuzzsupport::pafParts(looped);

  paf::PafWriter small;
  small.addPerson(person("Ann", "Lee", 'F', 1950));
  small.overrideHeaderCount(paf::kMarriageFile, "x");
  std::string tiny = fuzzsupport::pafParts(small);

  seed("records", "family", database);
  seed("records", "damaged", damaged);
  seed("records", "tiny", tiny);
  seed("records", "empty", "");
  paf::PafWriter letters;
  letters.setTextForm(paf::TextForm::kUtf8);
  uint16_t child =
      letters.addPerson(person("S\u00F8ren Zoe\u0308", "\u738B\u5C0F\u660E", 'M', 1900));
  // The surname holds bytes that are not valid UTF-8: a stray 0xF8, and at the end a three-byte
  // sequence that lacks its last byte.
  uint16_t father = letters.addPerson(person("\u0158eho\u0159", "Bj\xF8rg\xE2\x82", 'M', 1870));
  letters.addChild(letters.addMarriage(father, 0, paf::packDate(1899), {"\u05DB\u05D4\u05DF"}),
                   child);
  letters.setNotes(child, {"\u0391\u03B8\u03AE\u03BD\u03B1 \xFF", std::string(300, 'x')});
  seed("records", "utf8", fuzzsupport::pafParts(letters));

  seed("run", "family-notes", database + options("-r 1 -n 1 -R 1"));
  seed("run", "family-limited", database + options("-r 1 -m 6 -S 5 -C 9"));
  seed("run", "whole-family", database + options("-r 3 -n 1 -a 1 -w where.txt -t Lee&<x>"));
  seed("run", "damaged-whole-family", damaged + options("-a 1 -R 1 -w where.txt -C 32765"));
  seed("run", "damaged-notes", damaged + options("-n 1 -r 5", 1));
  seed("run", "tiny", tiny + options("-r 1 -s 1 -f x", 2));
  seed("run", "bad-option", tiny + options("-q"));
  seed("run", "no-rin-max", options("-r 0"));
  // The header text is an eighth part, after the mode byte. It mixes a very long line, both orders
  // of CR and LF, and a last line without an end.
  seed("run", "long-header",
       database + options("-r 1 -n 1") + fuzzsupport::kPartSeparator + std::string(300, 'h') +
           "\r\nline two\n\rthree");

  // Zero bytes belong to this input, so both pieces carry their lengths, which must change with
  // the text: 1 + 8 + 1 + 8 + 2 = 20.
  seed("notes", "lines",
       std::string("\0\0\x03\x01", 4) + std::string("\x01line one\0line two\0\0", 20));
  seed("notes", "heading-line", std::string("\0\0\x00\x02", 4) + std::string("first\0x\0\0", 9));
  seed("notes", "loop", std::string("\x01\0\x05\x07", 4) + std::string(300, 'n'));
  seed("notes", "long", std::string("\0\0\x0e\x01", 4) + std::string(254 * 6, 'w'));
  std::string many;
  // Each line is five letters and a zero byte, 480 bytes in all; the names repeat after 26 lines.
  for (int i = 0; i < 80; ++i) many += std::string("line") + char('a' + i % 26) + '\0';
  seed("notes", "many-lines", std::string("\0\0\x00\x01", 4) + many);

  // Holds a duplicate and an empty line, cases where a sort can lose or reorder lines.
  seed("sort", "lines", std::string("\x04\x10") + "pear\napple\nfig\napple\n\nzebra\n");
  seed("sort", "long-lines",
       std::string("\x01\x01") + std::string(300, 'b') + "\n" + std::string(120, 'a') + "\nc\r\nd");

  seed("gedcom", "family",
       "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Lee/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR "
       "1900\n2 PLAC Leeds, Yorkshire, England\n1 FAMC @F1@\n1 NOTE Born at home.\n2 CONT "
       "Farmer.\n0 @I2@ INDI\n1 NAME Tom /Lee/\n1 SEX M\n1 FAMS @F1@\n0 @I3@ INDI\n1 NAME "
       "Mary /Smith/\n1 SEX F\n1 DEAT\n2 DATE ABT 1950\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I2@\n1 "
       "WIFE @I3@\n1 CHIL @I1@\n1 MARR\n2 DATE 1899\n0 TRLR\n");
  // ANSEL puts an accent before its letter, so 0xE2 stands ahead of the "e". The literal is split
  // there because the "e" would otherwise be read as another hex digit of the escape.
  seed("gedcom", "ansel",
       "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ren\xe2"
       "e /M\xe8ller/\n0 TRLR\n");
  // survey: byte 0 the search window, byte 1 the threads, then the file.
  seed("survey", "family",
       "\x02\x00"
       "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n0 @N1@ NOTE a note\n"
       "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 NOTE @N1@\n1 NOTE @N2@\n0 @I2@ INDI\n"
       "1 RESN privacy\n1 NOTE @N1@\n0 @F1@ FAM\n1 HUSB @I1@\n0 @N2@ NOTE later\n0 TRLR\n");
  // The first two bytes give the smallest window, 16 bytes, and 2 + 5 % 8 = 7 threads. The file
  // then mixes line ends, a byte order mark, broken records, an overlong line and a zero byte
  // inside a tag, and stops without a line end.
  const char oddLines[] =
      "\x00\x05\xEF\xBB\xBF\n0 HEAD\r\n1 GEDC\r\n2 VERS 7.0\r\n0 @I1@ INDI\r1 NAME B\xC3\xA9"
      "a\n0\n0 @bad INDI\n3 DATE x\n0 @I2@ INDI\n1 SNOTE @@N1@\n"
      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n0 @N1@ SNOTE\n0 @I3@ IN\0DI\n"
      "0 @I4@ INDI";
  // The array's size less its terminator is used because the text begins with a zero byte and
  // would be empty as a plain C string.
  seed("survey", "odd-lines", std::string(oddLines, sizeof oddLines - 1));
  seed("cascade", "pedigree", pedigreeNumbers(1 | 2 | 4));
  seed("cascade", "whole-family", pedigreeNumbers(1 | 4 | 128));
  seed("cascade", "small", "\x20\x30");
  seed("cascade", "pedigree-utf8", pedigreeNumbers(1 | 2 | 4) + "\x01");  // the last number: UTF-8
  std::printf("seeds written under %s\n", seedRoot.c_str());
  return 0;
}
