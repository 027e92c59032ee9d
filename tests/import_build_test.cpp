// The record builder on small GEDCOM texts: individuals and their events (deaths
// without date or place kept recorded), titles, sex from the family role, marriage
// chains in FAMS order, parents (the birth family, else the first FAMC), notes with
// CONT, CONC and note records, restricted records kept private, dangling
// references, cut pieces, damaged files and the record limits.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "import_convert.h"
#include "paf/paf_writer.h"

namespace {

using importtest::bytesOf;
using importtest::convert;
using importtest::Converted;
using importtest::DatabaseView;
using namespace importtest::offsets;

TEST(ImportBuild, IndividualsWithNamesEventsAndTitles) {
  Converted c = convert(
      "0 HEAD\n1 CHAR ASCII\n"
      "0 @I2@ INDI\n1 NAME John  Paul George Ringo /Starr   Smith/\n2 NSFX Jr.\n1 TITL Sir\n"
      "1 SEX M\n1 BIRT\n1 BIRT\n2 DATE ABT 1850\n2 PLAC Hope, Hempstead, Arkansas, USA\n"
      "1 CHR\n2 DATE 1 JAN 1851\n1 BURI\n2 DATE 1920\n2 PLAC Churchyard\n"
      "0 @I1@ INDI\n1 NAME Mary /Jones/ the Elder\n1 TITL Lady\n1 SEX F\n"
      "1 CHR\n2 DATE 3 FEB 1860\n1 DEAT\n2 DATE 1930/31\n1 BURI\n2 PLAC Elsewhere\n"
      "0 @I3@ INDI\n1 NAME Maximilianus Fridericus /Vonderlindenbaumer Hohenheim/\n"
      "1 TITL Duke\n1 BIRT\n2 DATE sometime in spring\n2 PLAC Weissenburg im Nordgau     a, B\n"
      "0 TRLR\n");
  ASSERT_EQ(c.refusal, "");
  ASSERT_EQ(c.db.individualCount(), 3u);
  EXPECT_EQ(c.db.name(1), "John|Paul|George Ringo|Starr Smith|Jr.");
  EXPECT_EQ(c.db.sex(1), 'M');
  EXPECT_EQ(c.db.birthDate(1), bytesOf(paf::packDate(1850, 0, 0, 1)));
  EXPECT_EQ(c.db.birthPlace(1), "Hope|Hempstead|Arkansas|USA");
  EXPECT_EQ(c.db.deathDate(1), bytesOf(paf::packDate(1920)));
  EXPECT_EQ(c.db.deathPlace(1), "Churchyard|||");

  EXPECT_EQ(c.db.name(2), "Mary|||Jones|the Elder");
  EXPECT_EQ(c.db.birthDate(2), bytesOf(paf::packDate(1860, 2, 3)));
  EXPECT_EQ(c.db.deathDate(2), bytesOf(paf::packDate(1930, 0, 0, 2, 1)));
  EXPECT_EQ(c.db.deathPlace(2), "|||");

  // Cut to 17 bytes, without the blank the cut leaves at the end.
  EXPECT_EQ(c.db.name(3), "Maximilianus|Fridericus||Vonderlindenbaume|Duke");
  EXPECT_EQ(c.db.birthPlace(3), "Weissenburg im No|B||");
  EXPECT_EQ(c.db.birthDate(3), std::string(4, '\0'));
  EXPECT_EQ(c.db.sex(3), 'U');
  EXPECT_EQ(c.counts.unreadableDates, 1u);
  EXPECT_EQ(c.counts.cutPieces, 2u);
  EXPECT_EQ(c.counts.individuals, 3u);
}

// The death: DEAT, else BURI, else CREM, the first of its tag with a date or a
// place; one with neither that the database would hold (DEAT Y, only a note, the
// word DECEASED or DEAD, a date not read) is the place "Deceased", counted, so that
// the death stays recorded. The record kept while it is read holds every event the
// rule reads: after a DEAT whose date is only the word, the next with a date.
TEST(ImportBuild, DeathsWithNeitherDateNorPlaceStayRecorded) {
  struct DeathCase {
    const char* events;  // of an individual, after his NAME
    paf::PafDate date;
    const char* place;
  };
  const paf::PafDate none;
  const DeathCase cases[] = {
      {"1 DEAT Y\n", none, "Deceased|||"},
      {"1 DEAT\n2 NOTE Died young\n", none, "Deceased|||"},
      {"1 DEAT\n", none, "Deceased|||"},
      {"1 BURI Y\n", none, "Deceased|||"},
      {"1 CREM\n2 DATE 1950\n2 PLAC Leeds\n", paf::packDate(1950), "Leeds|||"},
      {"1 DEAT\n2 DATE DECEASED\n", none, "Deceased|||"},
      {"1 DEAT\n2 DATE dead.\n2 PLAC Berlin\n", none, "Berlin|||"},
      {"1 DEAT\n2 DATE\n3 PHRASE Deceased\n", none, "Deceased|||"},
      // A death that says only that he died is a death without date or place: the
      // burial's date or place is never his death's.
      {"1 DEAT\n2 DATE Deceased\n1 BURI\n2 DATE 1901\n", none, "Deceased|||"},
      {"1 DEAT DEAD\n1 BURI\n2 DATE 1902\n2 PLAC Churchyard\n", none, "Deceased|||"},
      {"1 DEAT deceased\n1 CREM\n2 PLAC Leeds\n", none, "Deceased|||"},
      {"1 DEAT\n2 DATE DEAD\n1 DEAT\n2 PLAC Hull\n1 BURI\n2 PLAC Leeds\n", none, "Hull|||"},
      {"1 DEAT Y\n1 BURI\n2 PLAC Churchyard\n", none, "Churchyard|||"},
      {"1 DEAT\n2 DATE 1076 or 1088\n", none, "Deceased|||"},  // not read, and reported
      {"1 DEAT\n2 PLAC ,\n", none, "Deceased|||"},
      {"1 DEAT\n2 DATE deceased in 1901\n", none, "Deceased|||"},  // not read, reported
      {"1 BIRT\n2 DATE Deceased\n", none, "|||"},        // a birth date not read, no death
      {"1 DEAT Y\n1 RESN confidential\n", none, "|||"},  // his details withheld
      // Events read after one whose date is only the word: the first with a date or
      // place of the tag is the death.
      {"1 DEAT\n2 DATE Deceased\n1 DEAT\n2 DATE 1901\n", paf::packDate(1901), "|||"},
      {"1 DEAT\n2 NOTE x\n1 DEAT\n2 DATE\n3 PHRASE Dead\n1 DEAT\n2 PLAC Hull\n", none, "Hull|||"},
      {"1 BURI\n2 DATE DEAD\n3 PHRASE 1900\n1 BURI\n2 DATE 1902\n", paf::packDate(1902), "|||"},
  };
  std::string gedcom = "0 HEAD\n1 CHAR ASCII\n";
  for (const DeathCase& death : cases)
    gedcom += std::string("0 INDI\n1 NAME A /B/\n") + death.events;
  Converted c = convert(gedcom + "0 TRLR\n");
  ASSERT_EQ(c.refusal, "");
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto rin = static_cast<uint16_t>(i + 1);
    EXPECT_EQ(c.db.deathDate(rin), bytesOf(cases[i].date)) << cases[i].events;
    EXPECT_EQ(c.db.deathPlace(rin), cases[i].place) << cases[i].events;
  }
  EXPECT_EQ(c.counts.deceasedDeaths, 12u);
  EXPECT_EQ(c.counts.unreadableDates, 3u);
}

TEST(ImportBuild, FamiliesChainsSexAndParents) {
  Converted c = convert(
      "0 HEAD\n"
      "0 @H@ INDI\n1 NAME Hal /Hus/\n1 FAMS @F2@\n1 FAMS @F1@\n"                 // 1, no SEX
      "0 @W1@ INDI\n1 NAME Wen /Wife/\n1 FAMS @F1@\n"                            // 2, no SEX
      "0 @W2@ INDI\n1 NAME Win /Wife/\n1 SEX M\n1 FAMS @F2@\n"                   // 3, recorded male
      "0 @K@ INDI\n1 NAME Kim /Hus/\n1 FAMC @NOPE@\n1 FAMC @F2@\n1 FAMC @F1@\n"  // 4
      "0 @L@ INDI\n1 NAME Lou /Hus/\n1 SEX D\n"  // 5, named by CHIL only
      "0 @F1@ FAM\n1 HUSB @H@\n1 WIFE @W1@\n1 MARR\n2 DATE 1 MAY 1800\n2 PLAC Bath, Somerset\n"
      "1 CHIL @K@\n1 CHIL @L@\n1 CHIL @GHOST@\n"
      "0 @F2@ FAM\n1 HUSB @H@\n1 WIFE @W2@\n1 CHIL @L@\n"
      "0 @F3@ FAM\n1 HUSB @L@\n1 WIFE @W1@\n1 HUSB @H@\n"
      "0 TRLR\n");
  ASSERT_EQ(c.refusal, "");
  const DatabaseView& db = c.db;
  ASSERT_EQ(db.marriageCount(), 3u);
  EXPECT_EQ(db.sex(1), 'M');
  EXPECT_EQ(db.sex(2), 'F');
  EXPECT_EQ(db.sex(3), 'M');
  EXPECT_EQ(db.sex(5), 'M');  // "D" would mean no individual: he is husband of F3
  // Hal's marriages in the order of his FAMS: F2, then F1.
  EXPECT_EQ(db.field(1, kFirstMarriage), 2);
  EXPECT_EQ(db.marriageField(2, kHusbandNext), 1);
  EXPECT_EQ(db.marriageField(1, kHusbandNext), 0);
  // Wen: her FAMS F1, then F3, which names her without a FAMS.
  EXPECT_EQ(db.field(2, kFirstMarriage), 1);
  EXPECT_EQ(db.marriageField(1, kWifeNext), 3);
  EXPECT_EQ(db.marriageField(3, kWifeNext), 0);
  EXPECT_EQ(db.marriageField(3, kHusband), 5);  // the first HUSB line counts
  EXPECT_EQ(db.marriageField(3, kWife), 2);
  EXPECT_EQ(db.marriage(1).substr(6, 4), bytesOf(paf::packDate(1800, 5, 1)));
  EXPECT_EQ(db.place(db.marriages, 1 * 28 + 10), "Bath|Somerset||");
  // Kim: the first FAMC that names a family; Lou: the first family naming him.
  EXPECT_EQ(db.field(4, kParentsMarriage), 2);
  EXPECT_EQ(db.field(5, kParentsMarriage), 1);
  EXPECT_EQ(db.field(1, kParentsMarriage), 0);
  EXPECT_EQ(c.counts.danglingReferences, 2u);  // FAMC @NOPE@ and CHIL @GHOST@
  EXPECT_EQ(c.counts.families, 3u);
}

// Each child in a family of his own, F1 and F2 the couples that may be his parents.
struct ParentsCase {
  const char* label;
  const char* person;  // his lines after "0 @C@ INDI"
  const char* f1;      // lines of F1 and F2 after their HUSB and WIFE
  const char* f2;
  uint16_t parents;  // the marriage chosen: 1, 2, or 0 for none
};

TEST(ImportBuild, ParentsAreTheBirthFamily) {
  const ParentsCase cases[] = {
      {"adopted first, birth second", "1 FAMC @F1@\n2 PEDI adopted\n1 FAMC @F2@\n", "", "", 2},
      {"birth by name", "1 FAMC @F1@\n2 PEDI foster\n1 FAMC @F2@\n2 PEDI BIRTH\n", "", "", 2},
      {"only a foster family", "1 FAMC @F1@\n2 PEDI Foster\n", "", "", 1},
      {"sealing", "1 FAMC @F1@\n2 PEDI sealing\n", "1 CHIL @C@\n", "1 CHIL @C@\n", 2},
      {"GEDCOM 7 OTHER", "1 FAMC @F1@\n2 PEDI OTHER\n3 PHRASE step\n1 FAMC @F2@\n", "", "", 2},
      {"unknown PEDI counts as birth", "1 FAMC @F1@\n2 PEDI step\n1 FAMC @F2@\n", "", "", 1},
      {"the family's CHIL says adopted", "1 FAMC @F1@\n1 FAMC @F2@\n",
       "1 CHIL @C@\n2 _FREL Adopted\n2 _MREL Natural\n", "1 CHIL @C@\n", 2},
      {"CHIL lines alone", "", "1 CHIL @C@\n2 _MREL Step\n", "1 CHIL @C@\n2 _FREL Natural\n", 2},
      {"natural and birth are birth", "", "1 CHIL @C@\n2 _FREL Natural\n2 _MREL birth\n",
       "1 CHIL @C@\n", 1},
      {"every link adopted: the first", "1 FAMC @F2@\n2 PEDI adopted\n",
       "1 CHIL @C@\n2 _FREL Adopted\n", "", 2},
      {"none", "", "", "", 0},
  };
  for (const ParentsCase& c : cases) {
    SCOPED_TRACE(c.label);
    Converted converted = convert(std::string("0 HEAD\n0 @H@ INDI\n0 @W@ INDI\n0 @C@ INDI\n") +
                                  c.person + "0 @F1@ FAM\n1 HUSB @H@\n1 WIFE @W@\n" + c.f1 +
                                  "0 @F2@ FAM\n1 HUSB @H@\n" + c.f2 + "0 TRLR\n");
    ASSERT_EQ(converted.refusal, "");
    EXPECT_EQ(converted.db.field(3, kParentsMarriage), c.parents);
    EXPECT_EQ(converted.counts.danglingReferences, 0u);
  }
}

struct RestrictionCase {
  const char* resn;  // the RESN lines of I1 and F1
  bool withheld;
};

TEST(ImportBuild, RestrictedIndividualsAndFamiliesAreKeptPrivate) {
  const RestrictionCase cases[] = {
      {"1 RESN confidential\n", true},
      {"1 RESN privacy\n", true},
      {"1 RESN Privacy \n", true},
      {"1 RESN CONFIDENTIAL, LOCKED\n", true},
      {"1 RESN LOCKED,PRIVACY\n", true},
      {"1 RESN locked\n", false},
      {"1 RESN locked\n1 RESN privacy\n", true},
      {"1 RESN\n", false},
      {"1 RESN confidentially\n", false},
      {"", false},
  };
  for (const RestrictionCase& c : cases) {
    SCOPED_TRACE(c.resn);
    Converted converted = convert(
        std::string("0 HEAD\n0 @I1@ INDI\n") + c.resn +
        "1 NAME Maren Louise /Ashdown/ Jr.\n1 TITL Dr.\n1 SEX F\n1 BIRT\n2 DATE 3 MAR 1990\n"
        "2 PLAC Leeds\n1 DEAT\n2 DATE 2020\n2 PLAC York\n1 NOTE Her own note\n1 NOTE @N1@\n"
        "1 FAMS @F1@\n1 FAMC @F2@\n"
        "0 @I2@ INDI\n1 NAME Tom /Ashdown/\n1 FAMS @F1@\n1 NOTE @N1@\n"
        "0 @F1@ FAM\n" +
        c.resn +
        "1 WIFE @I1@\n1 HUSB @I2@\n1 MARR\n2 DATE 2010\n2 PLAC Hull\n"
        "0 @F2@ FAM\n1 CHIL @I1@\n0 @N1@ NOTE Shared\n" +
        c.resn + "0 TRLR\n");
    ASSERT_EQ(converted.refusal, "");
    const DatabaseView& db = converted.db;
    EXPECT_EQ(db.name(1), c.withheld ? "Private|||Ashdown|" : "Maren|Louise||Ashdown|Jr.");
    EXPECT_EQ(db.sex(1), 'F');
    EXPECT_EQ(db.birthDate(1),
              c.withheld ? std::string(4, '\0') : bytesOf(paf::packDate(1990, 3, 3)));
    EXPECT_EQ(db.birthPlace(1), c.withheld ? "|||" : "Leeds|||");
    EXPECT_EQ(db.deathDate(1), c.withheld ? std::string(4, '\0') : bytesOf(paf::packDate(2020)));
    EXPECT_EQ(db.deathPlace(1), c.withheld ? "|||" : "York|||");
    EXPECT_EQ(db.notes(1), c.withheld ? "" : "\n  Her own note\n  Shared\n  ");
    EXPECT_EQ(db.notes(2), c.withheld ? "" : "\n  Shared\n  ");  // the note record withholds it
    EXPECT_EQ(db.field(1, kFirstMarriage), 1);
    EXPECT_EQ(db.field(1, kParentsMarriage), 2);
    EXPECT_EQ(db.marriageField(1, kWife), 1);
    EXPECT_EQ(db.marriageField(1, kHusband), 2);
    EXPECT_EQ(db.marriage(1).substr(6, 4),
              c.withheld ? std::string(4, '\0') : bytesOf(paf::packDate(2010)));
    EXPECT_EQ(db.place(db.marriages, 1 * 28 + 10), c.withheld ? "|||" : "Hull|||");
    EXPECT_EQ(converted.counts.withheldIndividuals, c.withheld ? 1u : 0u);
    EXPECT_EQ(converted.counts.withheldFamilies, c.withheld ? 1u : 0u);
    EXPECT_EQ(converted.counts.withheldNotes, c.withheld ? 1u : 0u);  // I2's, not I1's
  }
}

TEST(ImportBuild, DanglingReferencesAreSkippedAndCounted) {
  Converted c = convert(
      "0 HEAD\n0 @I1@ INDI\n1 FAMS @F9@\n1 FAMC @F9@\n1 NOTE @N9@\n1 FAMC @I1@\n"
      "0 @F1@ FAM\n1 HUSB @I9@\n1 WIFE @F1@\n1 CHIL @I1@\n1 CHIL\n1 HUSB\n0 TRLR\n");
  ASSERT_EQ(c.refusal, "");
  // FAMS, FAMC, NOTE, the FAMC naming an individual, HUSB, WIFE naming a family, and
  // the two empty pointers.
  EXPECT_EQ(c.counts.danglingReferences, 8u);
  EXPECT_EQ(c.db.marriageField(1, kHusband), 0);
  EXPECT_EQ(c.db.marriageField(1, kWife), 0);
  EXPECT_EQ(c.db.field(1, kParentsMarriage), 1);
  EXPECT_EQ(c.db.field(1, kFirstMarriage), 0);
}

TEST(ImportBuild, NotesInlineAndFromRecords) {
  Converted c = convert(
      "0 HEAD\n"
      "0 @I1@ INDI\n1 NOTE First line con\n2 CONC tinued\n2 CONT\n2 CONT x\n"
      "2 CONT mail: a@@b.org\n1 NOTE @N1@\n"
      "0 @I2@ INDI\n1 NOTE\n2 CONT\n"
      "0 @N1@ NOTE From the record\n1 CONT second\n1 CONT\n1 CONT  \n"
      "0 TRLR\n");
  ASSERT_EQ(c.refusal, "");
  EXPECT_EQ(
      c.db.notes(1),
      "\n  First line continued\n    \n  x \n  mail: a@b.org\n  From the record\n  second\n  ");
  EXPECT_EQ(c.db.field(2, 90), 0);  // only empty lines: no notes
  EXPECT_EQ(c.counts.peopleWithNotes, 1u);
  EXPECT_EQ(c.counts.noteRecords, 1u);
}

// Damaged copies of a small file (bytes changed, cut out, or lines of links put in)
// convert without a crash (or are refused when no individual is left), and every
// link they leave names a record that exists.
TEST(ImportBuild, DamagedFilesConvertSafely) {
  const std::string original =
      "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ren\xE2"
      "e /Lee/\n1 SEX M\n1 FAMS @F1@\n"
      "1 BIRT\n2 DATE ABT 1750/51\n2 PLAC a, b, c, d, e\n1 NOTE x\n2 CONC y\n2 CONT z\n"
      "0 @I2@ INDI\n1 NAME Ann /Lee/\n1 FAMC @F1@\n1 NOTE @N1@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I2@\n1 MARR\n2 DATE BET 1 MAY 1800 AND 1801\n"
      "0 @N1@ NOTE n\n1 CONT m\n0 TRLR\n";
  const std::string insertions[] = {"@",
                                    "\n",
                                    "\r",
                                    "/",
                                    ",",
                                    "\xE8",
                                    std::string(1, '\0'),
                                    "\n1 FAMS @F1@",
                                    "\n1 HUSB @I2@",
                                    "\n2 CONC ",
                                    "\n9 X",
                                    "\n0 @F1@ FAM\n1 CHIL @I1@",
                                    "\n1 WIFE @I1@"};
  std::mt19937 random(20240601);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = original;
    for (int k = static_cast<int>(random() % 12); k >= 0 && !damaged.empty(); --k) {
      size_t at = random() % damaged.size();
      switch (random() % 3) {
        case 0: damaged[at] = static_cast<char>(random() % 256); break;
        case 1: damaged.erase(at, random() % 20); break;
        default: damaged.insert(at, insertions[random() % std::size(insertions)]);
      }
    }
    SCOPED_TRACE(round);
    Converted c = convert(damaged);
    // Damage that leaves no INDI line leaves nothing to convert.
    if (c.refusal == "the file holds no individuals (INDI records), nothing to convert") continue;
    ASSERT_EQ(c.refusal, "") << damaged;
    const DatabaseView& db = c.db;
    for (uint16_t rin = 1; rin <= db.individualCount(); ++rin) {
      EXPECT_LE(db.field(rin, kFirstMarriage), db.marriageCount());
      EXPECT_LE(db.field(rin, kParentsMarriage), db.marriageCount());
      EXPECT_NE(db.sex(rin), 'D');
    }
    for (uint16_t n = 1; n <= db.marriageCount(); ++n) {
      EXPECT_LE(db.marriageField(n, kHusband), db.individualCount());
      EXPECT_LE(db.marriageField(n, kWife), db.individualCount());
      EXPECT_LE(db.marriageField(n, kHusbandNext), db.marriageCount());
      EXPECT_LE(db.marriageField(n, kWifeNext), db.marriageCount());
    }
  }
}

TEST(ImportBuild, NamesNeedingTheLastPieceNumberAreRefused) {
  std::string people = "0 HEAD\n";
  for (int i = 0; i < 65534; ++i) people += "0 INDI\n1 NAME N" + std::to_string(i) + "\n";
  EXPECT_EQ(convert(people).refusal, "");
  Converted refused = convert(people + "0 INDI\n1 NAME Last\n");
  EXPECT_EQ(refused.refusal, "the names and places need more than 65,534 name pieces");
  EXPECT_TRUE(refused.beyondDatabase);
}

// Two notes that each fit a database but not both: the second finds no note records
// left, and the file is refused for it.
TEST(ImportBuild, NotesBeyondTheNoteRecordsAreRefused) {
  const std::string line(240, 'n');
  std::string note = "1 NOTE " + line + "\n";
  for (int i = 0; i < 33000; ++i) note += "2 CONT " + line + "\n";
  Converted one = convert("0 HEAD\n0 INDI\n" + note);
  EXPECT_EQ(one.refusal, "");
  EXPECT_EQ(one.counts.noteRecords, 33001u);
  Converted two = convert("0 HEAD\n0 INDI\n" + note + "0 INDI\n" + note);
  EXPECT_EQ(two.refusal, "the notes need more than 65,535 note records");
  EXPECT_TRUE(two.beyondDatabase);
}

// The bytes of one text until the source has been read from its start a number of
// times, then those of another: a file that changes between the passes.
class ChangingSource : public gedimport::ByteSource {
 public:
  ChangingSource(std::string first, std::string then, int startsBeforeChange)
      : first_(std::move(first)), then_(std::move(then)), left_(startsBeforeChange) {}
  size_t read(char* buffer, size_t size) override {
    const std::string& text = left_ > 0 ? first_ : then_;
    size_t n = std::min(size, text.size() - std::min(at_, text.size()));
    std::memcpy(buffer, text.data() + at_, n);
    at_ += n;
    return n;
  }
  bool rewind() override {
    --left_;
    at_ = 0;
    return true;
  }

 private:
  std::string first_, then_;
  int left_;
  size_t at_ = 0;
};

// A file that holds other records when the second pass reads it than it did for the
// first is refused, whatever it became: more, fewer or other records.
TEST(ImportBuild, AFileThatChangesBetweenThePassesIsRefused) {
  const std::string before = "0 HEAD\n0 @I1@ INDI\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n0 TRLR\n";
  const std::string afters[] = {
      before + "0 @I2@ INDI\n0 @F2@ FAM\n0 @N1@ NOTE x\n",
      "0 HEAD\n0 TRLR\n",
      "0 HEAD\n0 @F1@ FAM\n1 HUSB @I1@\n0 @I1@ INDI\n0 @I2@ INDI\n",
  };
  for (const std::string& after : afters) {
    SCOPED_TRACE(after);
    // Read from the start for the mark, the beginning and the survey, then changed.
    ChangingSource source(before, after, 3);
    paf::PafWriter writer;
    gedimport::GedcomImport result = gedimport::importGedcom(source, writer);
    EXPECT_EQ(result.refusal, "it changed while it was read");
    EXPECT_FALSE(result.beyondDatabase);
  }
}

TEST(ImportBuild, MoreThan65535IndividualsOrFamiliesAreRefused) {
  std::string people = "0 HEAD\n";
  for (int i = 0; i < 65535; ++i) people += "0 INDI\n";
  EXPECT_EQ(convert(people).refusal, "");
  Converted individuals = convert(people + "0 INDI\n");
  EXPECT_EQ(individuals.refusal,
            "the file holds 65536 individuals; a PAF database holds at most 65,535");
  EXPECT_TRUE(individuals.beyondDatabase);
  std::string families = "0 HEAD\n";
  for (int i = 0; i < 65536; ++i) families += "0 FAM\n";
  Converted tooManyFamilies = convert(families);
  EXPECT_EQ(tooManyFamilies.refusal,
            "the file holds 65536 families; a PAF database holds at most 65,535");
  EXPECT_TRUE(tooManyFamilies.beyondDatabase);
  // No individual at all is no limit of the database.
  Converted nobody = convert("0 HEAD\n0 FAM\n");
  EXPECT_EQ(nobody.refusal, "the file holds no individuals (INDI records), nothing to convert");
  EXPECT_FALSE(nobody.beyondDatabase);
}

// Lines the conversion does not read, put anywhere they leave every other line
// under the line it was under (changes, sources with their pages and notes, lines of
// no known tag, with lines under them that would be read elsewhere: CONT, DATE,
// PEDI, PLAC), change nothing in the database: whatever the reading passes over, it
// passes over only lines of no use to it.
TEST(ImportBuild, LinesThatAreNotReadChangeNothingWhereverTheyStand) {
  const std::vector<std::string> lines = {"0 HEAD",
                                          "0 @I1@ INDI",
                                          "1 NAME John /Smith/",
                                          "2 GIVN John",
                                          "1 SEX M",
                                          "1 BIRT",
                                          "2 DATE 1 JAN 1900",
                                          "2 PLAC Here, There",
                                          "1 DEAT",
                                          "2 DATE 1950",
                                          "1 FAMC @F1@",
                                          "2 PEDI birth",
                                          "1 FAMS @F2@",
                                          "1 NOTE First",
                                          "2 CONT second",
                                          "2 CONC  more",
                                          "0 @I2@ INDI",
                                          "1 NAME Mary /Jones/",
                                          "1 FAMS @F1@",
                                          "0 @I3@ INDI",
                                          "1 NAME Bob /Smith/",
                                          "1 FAMS @F1@",
                                          "0 @F1@ FAM",
                                          "1 HUSB @I3@",
                                          "1 WIFE @I2@",
                                          "1 CHIL @I1@",
                                          "2 _MREL Natural",
                                          "1 MARR",
                                          "2 DATE 1890",
                                          "2 PLAC Town",
                                          "0 @F2@ FAM",
                                          "1 HUSB @I1@",
                                          "0 @N1@ NOTE unread",
                                          "1 CONT record",
                                          "0 @S1@ SOUR",
                                          "1 TITL x",
                                          "0 TRLR"};
  struct Noise {
    int level;  // of its first line
    const char* lines;
  };
  const Noise noises[] = {
      {1, "1 CHAN\n2 CONT not a note\n2 DATE 1 JAN 2000\n3 TIME 12:00\n2 PEDI adopted\n"},
      {1, "1 OCCU Smith\n2 PLAC Elsewhere\n2 NOTE of the work\n3 CONT more\n"},
      {2, "2 SOUR @S1@\n3 PAGE 4\n3 NOTE read nowhere\n4 CONT c\n3 DATA\n4 DATE 1800\n"},
      {2, "2 _UID 1234\n3 PLAC x\n"},
      {3, "3 _X y\n4 CONC z\n4 PHRASE p\n"},
  };
  auto join = [&](size_t after, const Noise* noise) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
      text += lines[i] + "\n";
      if (noise != nullptr && i == after) text += noise->lines;
    }
    return text;
  };
  Converted plain = convert(join(0, nullptr));
  ASSERT_EQ(plain.refusal, "");
  ASSERT_EQ(plain.counts.malformedLines, 0u);
  // What is read is there: the name, places, note, links and marriage.
  EXPECT_EQ(plain.db.name(1), "John|||Smith|");
  EXPECT_EQ(plain.db.birthPlace(1), "Here|There||");
  EXPECT_EQ(plain.db.notes(1), "\n  First\n  second more\n  ");
  EXPECT_EQ(plain.db.field(1, kParentsMarriage), 1);
  EXPECT_EQ(plain.db.place(plain.db.marriages, 1 * 28 + 10), "Town|||");
  auto levelOf = [](const std::string& line) { return line[0] - '0'; };
  int tried = 0;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    for (const Noise& noise : noises) {
      // Only where it is under the line before and takes no line after from its own.
      if (noise.level > levelOf(lines[i]) + 1 || levelOf(lines[i + 1]) > noise.level) continue;
      SCOPED_TRACE(lines[i] + " then " + noise.lines);
      Converted noisy = convert(join(i, &noise));
      ++tried;
      ASSERT_EQ(noisy.refusal, "");
      EXPECT_EQ(noisy.counts.malformedLines, 0u);
      EXPECT_EQ(noisy.db.names, plain.db.names);
      EXPECT_EQ(noisy.db.individuals, plain.db.individuals);
      EXPECT_EQ(noisy.db.marriages, plain.db.marriages);
      EXPECT_EQ(noisy.db.notesFile, plain.db.notesFile);
    }
  }
  EXPECT_GT(tried, 60);
}

}  // namespace
