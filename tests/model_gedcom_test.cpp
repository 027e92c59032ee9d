// The family model read from small GEDCOM files made here: every kind of fact with
// its date, place, age, cause, address, notes and citations; whole names; notes in
// place and as records; sources, citations and media; GEDCOM 7's forms; GEDZIP
// packages and a character set named by the caller; links made to agree both ways;
// and hostile files, which are read without a crash, a hang or a pointer followed
// to no record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/gedcom_model.h"
#include "support/e2e.h"
#include "support/zip_fixture.h"

namespace {

using model::FamilyModel;
using model::kNone;
using testsupport::ScratchDir;

// Most tests put their records straight after one of these two heads. kFacts is built from this
// one at start-up, so kHead has to stay above it: globals of one file are set up in the order they
// are written.
const std::string kHead = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
const std::string kHead7 = "0 HEAD\n1 GEDC\n2 VERS 7.0\n";

// The text goes through a real file, so the tests take the same way in as a caller with a path.
// The file's name matters where a failure is checked, because the message repeats it.
model::ModelReading readText(const std::string& text, const std::string& name = "family.ged",
                             const model::ModelReadOptions& options = {}) {
  ScratchDir dir;
  dir.write(name, text);
  return model::readGedcomModel(dir.file(name), options);
}

// A failed reading is reported here, but the function returns a value and so cannot use ASSERT. It
// gives back an empty model instead, and callers check a size or use at() before they rely on an
// entry.
FamilyModel readModel(const std::string& text) {
  model::ModelReading reading = readText(text);
  EXPECT_EQ(reading.failure, "");
  if (!reading.model) return FamilyModel();
  return std::move(*reading.model);
}

const model::Fact* factOf(const model::List<model::Fact>& facts, std::string_view tag,
                          size_t nth = 0) {
  for (const model::Fact& fact : facts) {
    // The count goes down only on a matching tag, because && stops before it otherwise. With nth 0
    // the first match is returned, with 1 the second. The pointer is into the caller's list and
    // lasts no longer than that; null means there is no such fact.
    if (fact.tag == tag && nth-- == 0) return &fact;
  }
  return nullptr;
}

// One individual with a fact of every kind.
const std::string kFacts =
    kHead +
    "0 @I1@ INDI\n"
    "1 NAME Sophia Theodora Wilhelmina Carolina Louisa /Kulikowa-Maslowskaja/\n"
    "1 SEX F\n"
    "1 BIRT\n2 DATE 11 JUN\n2 PLAC Dissen am Teutoburger Wald, Osnabrück\n"
    "1 CHR\n2 DATE BET 1770 AND 1774\n2 PLAC St. Marien, Dissen\n"
    "1 BAPM\n2 DATE ABT 1771\n"
    "1 OCCU Schmied und\n2 CONC  Hufschmied\n2 DATE FROM 1790 TO 1801\n"
    "1 RESI\n2 ADDR Am Markt 3\n3 CONT 49201 Dissen\n"
    "1 EDUC Volksschule\n"
    "1 RELI lutherisch\n"
    "1 EVEN\n2 TYPE Auswanderung geplant\n2 DATE 1802\n"
    "1 FACT blue\n2 TYPE Eye colour\n"
    "1 _MILT Landwehr\n2 DATE 1813\n"
    "1 _FLAG\n"
    "1 _SEEN\n2 PLAC Hamburg\n"
    "1 MARR\n2 DATE 1795\n"
    "1 DEAT\n2 DATE 3 MAR 1840\n2 PLAC Dissen\n2 AGE 69y\n2 CAUS Fieber\n"
    "1 BURI\n2 DATE 6 MAR 1840\n2 PLAC Friedhof Dissen\n"
    "1 CREM Y\n2 DATE Deceased\n"
    "1 RIN 77\n1 CHAN\n2 DATE 1 JAN 2000\n1 _UID 875BC0D5\n1 _UPD 20 APR 2013\n"
    "1 _PHOTO @M1@\n";

// One expected fact. An empty string means that the part must be empty, not that it goes
// unchecked.
struct FactCase {
  const char* tag;
  const char* label;
  const char* value;
  const char* date;  // shown
  const char* place;
};

// The cases stand in the order of the lines in kFacts, because facts keep the order of the file
// and are compared by position. A line added to kFacts that makes a fact needs its case at the
// same place here.
TEST(ModelFacts, EveryKindOfFactWithItsParts) {
  FamilyModel family = readModel(kFacts);
  ASSERT_EQ(family.individuals.size(), 1u);
  const model::Individual& person = family.individuals[0];
  const std::vector<FactCase> cases = {
      {"BIRT", "Birth", "", "11 June", "Dissen am Teutoburger Wald, Osnabrück"},
      {"CHR", "Christening", "", "between 1770 and 1774", "St. Marien, Dissen"},
      {"BAPM", "Baptism", "", "about 1771", ""},
      {"OCCU", "Occupation", "Schmied und Hufschmied", "from 1790 to 1801", ""},
      {"RESI", "Residence", "", "", ""},
      {"EDUC", "Education", "Volksschule", "", ""},
      {"RELI", "Religion", "lutherisch", "", ""},
      {"EVEN", "Auswanderung geplant", "", "1802", ""},
      {"FACT", "Eye colour", "blue", "", ""},
      {"_MILT", "_MILT", "Landwehr", "1813", ""},
      {"_SEEN", "_SEEN", "", "", "Hamburg"},
      {"MARR", "Marriage", "", "1795", ""},  // of a family, here custom
      {"DEAT", "Death", "", "3 March 1840", "Dissen"},
      {"BURI", "Burial", "", "6 March 1840", "Friedhof Dissen"},
      {"CREM", "Cremation", "Y", "", ""},
  };
  // _FLAG says nothing, _PHOTO only points; RIN, CHAN, _UID and _UPD are bookkeeping.
  ASSERT_EQ(person.facts.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const model::Fact& fact = person.facts[i];
    SCOPED_TRACE(cases[i].tag);
    EXPECT_EQ(fact.tag, cases[i].tag);
    // A known tag gets an English label. EVEN and FACT are labelled by their TYPE, so "1 FACT
    // blue" becomes "Eye colour" with the value "blue". A tag with an underscore keeps itself as
    // its label.
    EXPECT_EQ(fact.label, cases[i].label);
    EXPECT_EQ(fact.value, cases[i].value);
    EXPECT_EQ(fact.date.shown, cases[i].date);
    EXPECT_EQ(fact.place, cases[i].place);
  }
  const model::Fact* death = factOf(person.facts, "DEAT");
  EXPECT_EQ(death->age, "69y");
  EXPECT_EQ(death->cause, "Fieber");
  EXPECT_EQ(death->date.written, "3 MAR 1840");
  EXPECT_EQ(death->date.earliest, 18400303);
  // The lines of an address are joined with a comma and a blank, unlike those of a note, which
  // keep their line breaks.
  EXPECT_EQ(factOf(person.facts, "RESI")->address, "Am Markt 3, 49201 Dissen");
  // The TYPE stays in its own field although the label has taken it over.
  EXPECT_EQ(factOf(person.facts, "EVEN")->type, "Auswanderung geplant");
  // A date that only says he died is none.
  EXPECT_TRUE(factOf(person.facts, "CREM")->date.written.empty());
  // The places longer than PAF's pieces are whole, and kept once for all their uses.
  EXPECT_EQ(person.facts[0].place.size(), 38u);
}

// The events of a couple hang on the family and not on either spouse. MARR carries the parts worth
// checking: a place with a MAP below it, an age for each spouse and a note.
TEST(ModelFacts, FamilyEventsWithTheSpousesAges) {
  FamilyModel family =
      readModel(kHead +
                "0 @I1@ INDI\n1 NAME Jon /Eck/\n1 SEX M\n1 FAMS @F1@\n"
                "0 @I2@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 FAMS @F1@\n"
                "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
                "1 ENGA\n2 DATE 1801\n"
                "1 MARR\n2 DATE 2 FEB 1802\n2 PLAC Kirchspiel Sankt Nikolai zu Hamburg\n"
                "3 MAP\n4 LATI N53.5\n2 HUSB\n3 AGE 25\n2 WIFE\n3 AGE 21\n2 NOTE A quiet wedding.\n"
                "1 DIV\n2 DATE AFT 1820\n1 ANUL Y\n1 CENS\n2 DATE 1811\n1 MARB\n2 DATE JAN 1802\n");
  ASSERT_EQ(family.families.size(), 1u);
  const model::Family& couple = family.families[0];
  std::vector<std::string> labels;
  for (const model::Fact& fact : couple.facts) labels.emplace_back(fact.label);
  // Labels are compared as a whole list, so a lost, added or reordered event fails as well as a
  // wrong word.
  EXPECT_EQ(labels, (std::vector<std::string>{"Engagement", "Marriage", "Divorce", "Annulment",
                                              "Census", "Marriage banns"}));
  const model::Fact* marriage = factOf(couple.facts, "MARR");
  EXPECT_EQ(marriage->place, "Kirchspiel Sankt Nikolai zu Hamburg");
  // The two ages stand under HUSB and WIFE of the event, and the reader folds them into one text
  // that says whose each is.
  EXPECT_EQ(marriage->age, "husband 25, wife 21");
  ASSERT_EQ(marriage->notes.size(), 1u);
  // A fact holds the number of its note, not the text: a note written in place gets an entry in
  // the model's table like any other.
  EXPECT_EQ(family.notes[marriage->notes[0]].text, "A quiet wedding.");
  EXPECT_EQ(factOf(couple.facts, "DIV")->date.shown, "after 1820");
}

// The lines of one name and what must come of them. `full` is the NAME value without its slashes,
// while the parts may come from lines of their own.
struct NameCase {
  const char* lines;
  const char* full;
  const char* given;
  const char* surname;
};

// The surname is what stands between the slashes. GIVN and SURN replace the parts but leave the
// full name as written: "Ian /Munro/ Jr." with GIVN Iain stays "Ian Munro Jr." in full and has
// "Iain" as given name. Slashes without blanks around them still part the words, so
// "John/Smith/Jr." becomes "John Smith Jr.".
TEST(ModelNames, EveryNameWholeWithItsParts) {
  const std::vector<NameCase> cases = {
      {"1 NAME Sophia Theodora Wilhelmina Carolina Louisa /Fairbairn/\n",
       "Sophia Theodora Wilhelmina Carolina Louisa Fairbairn",
       "Sophia Theodora Wilhelmina Carolina Louisa", "Fairbairn"},
      {"1 NAME Anastasia /Kulikowa-Maslowskaja/\n", "Anastasia Kulikowa-Maslowskaja", "Anastasia",
       "Kulikowa-Maslowskaja"},
      {"1 NAME Анастасия Александровна /Куликова/\n", "Анастасия Александровна Куликова",
       "Анастасия Александровна", "Куликова"},
      {"1 NAME /Munro/ Ian\n", "Munro Ian", "", "Munro"},
      {"1 NAME Ian Munro\n", "Ian Munro", "Ian Munro", ""},
      {"1 NAME Ian /Munro/ Jr.\n2 GIVN Iain\n2 SURN Munro of Foulis\n", "Ian Munro Jr.", "Iain",
       "Munro of Foulis"},
      {"1 NAME John/Smith/Jr.\n", "John Smith Jr.", "John", "Smith"},
      {"1 NAME //\n", "", "", ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.lines);
    FamilyModel family = readModel(kHead + "0 @I1@ INDI\n" + c.lines);
    ASSERT_EQ(family.individuals.size(), 1u);
    // Even "//" makes one entry, with its texts empty.
    ASSERT_EQ(family.individuals[0].names.size(), 1u);
    const model::PersonName& name = family.individuals[0].names[0];
    EXPECT_EQ(name.full, c.full);
    EXPECT_EQ(name.given, c.given);
    EXPECT_EQ(name.surname, c.surname);
  }
}

// Parts below a NAME belong to that name alone: the citation and the note land on the name, not on
// the person. Both TRAN and ROMN become translations, split into their parts by the slashes as the
// main name is.
TEST(ModelNames, OtherNamesTheirPartsAndTranslations) {
  FamilyModel family = readModel(
      kHead7 +
      "0 @I1@ INDI\n"
      "1 NAME Dr. Jan /van der Berg/ III\n2 NPFX Dr.\n2 SPFX van der\n2 NSFX III\n"
      "2 NICK Jantje\n2 TYPE BIRTH\n2 SOUR @S1@\n3 PAGE p. 4\n2 NOTE Spelled so in the register.\n"
      "2 TRAN Ян /ван дер Берг/\n3 LANG ru\n"
      "1 NAME Johnny /Hill/\n2 TYPE AKA\n2 ROMN Dzhonni /Khill/\n3 TYPE romaji\n"
      "0 @S1@ SOUR\n1 TITL Register\n");
  // at() throws on an empty table, so a failed reading ends the test here and not in a read past
  // the end.
  const model::Individual& person = family.individuals.at(0);
  ASSERT_EQ(person.names.size(), 2u);
  const model::PersonName& name = person.names[0];
  EXPECT_EQ(name.full, "Dr. Jan van der Berg III");
  EXPECT_EQ(name.prefix, "Dr.");
  EXPECT_EQ(name.surnamePrefix, "van der");
  EXPECT_EQ(name.suffix, "III");
  EXPECT_EQ(name.nickname, "Jantje");
  EXPECT_EQ(name.type, "BIRTH");
  ASSERT_EQ(name.citations.size(), 1u);
  // Source 0 is the record @S1@, which comes after the person in the file, so a pointer may name a
  // record further down.
  EXPECT_EQ(name.citations[0].source, 0u);
  EXPECT_EQ(name.citations[0].page, "p. 4");
  ASSERT_EQ(name.notes.size(), 1u);
  ASSERT_EQ(name.translations.size(), 1u);
  EXPECT_EQ(name.translations[0].full, "Ян ван дер Берг");
  EXPECT_EQ(name.translations[0].surname, "ван дер Берг");
  EXPECT_EQ(name.translations[0].language, "ru");
  EXPECT_EQ(person.names[1].full, "Johnny Hill");
  EXPECT_EQ(person.names[1].type, "AKA");
  ASSERT_EQ(person.names[1].translations.size(), 1u);
  EXPECT_EQ(person.names[1].translations[0].full, "Dzhonni Khill");
  // For a ROMN the TYPE fills the place of the language, where a TRAN uses its LANG.
  EXPECT_EQ(person.names[1].translations[0].language, "romaji");
}

TEST(ModelNotes, InPlaceAndAsRecordsWithTheirLinesJoined) {
  FamilyModel family = readModel(kHead +
                                 "0 @I1@ INDI\n1 NAME A /B/\n"
                                 "1 NOTE First line\n2 CONT second li\n2 CONC ne\n2 CONT\n"
                                 "2 CONT after an empty line\n"
                                 "1 NOTE @N1@\n1 NOTE @N9@\n"
                                 "0 @N1@ NOTE A note record\n1 CONC  in two parts\n"
                                 "1 SOUR @S1@\n2 PAGE 12\n"
                                 "0 @S1@ SOUR\n1 TITL Parish book\n");
  const model::Individual& person = family.individuals.at(0);
  ASSERT_EQ(person.notes.size(), 2u);  // @N9@ names no record
  // CONT begins a new line and CONC adds to the current one with nothing between, so "second li"
  // and "ne" become "second line". A CONT without a value leaves an empty line.
  EXPECT_EQ(family.notes[person.notes[0]].text, "First line\nsecond line\n\nafter an empty line");
  // An empty xref marks a note written in place; a note record keeps the xref it was given.
  EXPECT_EQ(family.notes[person.notes[0]].xref, "");
  const model::Note& record = family.notes[person.notes[1]];
  EXPECT_EQ(record.xref, "@N1@");
  // The first blank after CONC only ends the tag. The second belongs to the value and keeps
  // "record" and "in" apart.
  EXPECT_EQ(record.text, "A note record in two parts");
  ASSERT_EQ(record.citations.size(), 1u);
  EXPECT_EQ(record.citations[0].page, "12");
  ASSERT_EQ(family.warnings.size(), 1u);
  EXPECT_EQ(family.warnings[0], "a NOTE of @I1@ names no record of its kind");
}

// SOUR has three forms here: a pointer to a record, a text written in place, and a pointer to no
// record. Each must become a citation, and what tells them apart is the source number and the
// text.
TEST(ModelSources, RecordsAndCitations) {
  FamilyModel family = readModel(
      kHead +
      "0 @I1@ INDI\n1 NAME A /B/\n"
      "1 BIRT\n2 DATE 1800\n2 SOUR @S1@\n3 PAGE fol. 12r\n3 QUAY 3\n3 DATA\n4 TEXT Born the\n"
      "5 CONT 3rd day\n3 NOTE Hard to read.\n"
      "2 SOUR Family bible of the Browns\n3 TEXT page torn\n"
      "1 SOUR @S2@\n2 PAGE p. 7\n"
      "1 SOUR @S404@\n2 PAGE p. 9\n"
      "0 @S1@ SOUR\n1 TITL Kirchenbuch Dissen\n2 CONC , Taufen 1770-1800\n1 AUTH Pfarramt\n"
      "1 PUBL Film 123\n1 ABBR KB\n1 REPO @R1@\n2 CALN K-12\n1 NOTE Filmed 1950.\n"
      "0 @S2@ SOUR\n1 TITL Census\n1 REPO Archive of Lower Saxony\n"
      "0 @R1@ REPO\n1 NAME Landeskirchliches Archiv\n");
  ASSERT_EQ(family.sources.size(), 2u);
  const model::Source& book = family.sources[0];
  EXPECT_EQ(book.xref, "@S1@");
  EXPECT_EQ(book.title, "Kirchenbuch Dissen, Taufen 1770-1800");
  EXPECT_EQ(book.author, "Pfarramt");
  EXPECT_EQ(book.publication, "Film 123");
  EXPECT_EQ(book.abbreviation, "KB");
  // The call number stands below the REPO line but is kept with the source.
  EXPECT_EQ(book.callNumber, "K-12");
  // A pointer to a repository is replaced by the name from its record; the second source writes
  // the name in place, and both end up as plain text.
  EXPECT_EQ(book.repositories, (std::vector<std::string_view>{"Landeskirchliches Archiv"}));
  ASSERT_EQ(book.notes.size(), 1u);
  EXPECT_EQ(family.notes[book.notes[0]].text, "Filmed 1950.");
  EXPECT_EQ(family.sources[1].repositories,
            (std::vector<std::string_view>{"Archive of Lower Saxony"}));

  const model::Individual& person = family.individuals.at(0);
  const model::List<model::Citation>& cited = person.facts.at(0).citations;
  ASSERT_EQ(cited.size(), 2u);
  EXPECT_EQ(cited[0].source, 0u);
  EXPECT_EQ(cited[0].page, "fol. 12r");
  EXPECT_EQ(cited[0].quality, "3");
  // The quotation stands under DATA here and directly under SOUR in the next citation. Both places
  // fill the same field.
  EXPECT_EQ(cited[0].quote, "Born the\n3rd day");
  ASSERT_EQ(cited[0].notes.size(), 1u);
  // A source described in place has no record to number, so it gets kNone and its words go into
  // `text`.
  EXPECT_EQ(cited[1].source, kNone);
  EXPECT_EQ(cited[1].text, "Family bible of the Browns");
  EXPECT_EQ(cited[1].quote, "page torn");
  // A citation of no record keeps what it says, without a source.
  ASSERT_EQ(person.citations.size(), 2u);
  EXPECT_EQ(person.citations[0].source, 1u);
  EXPECT_EQ(person.citations[1].source, kNone);
  EXPECT_EQ(person.citations[1].page, "p. 9");
  // One warning, for @S404@. The source described in place is no pointer and gives none.
  EXPECT_EQ(family.warnings,
            (std::vector<std::string>{"a SOUR of @I1@ names no record of its kind"}));
}

struct MediaCase {
  const char* head;
  const char* lines;
  // One inner list for each file expected, in the order the model gives them.
  std::vector<std::vector<std::string>> media;  // file, format, title
};

// The record @M1@ has two FILE lines, so a single pointer to it gives two entries, each with its
// own format and with the title they share. A title at the pointer replaces the record's for both.
// @M404@ adds nothing.
TEST(ModelMedia, InPlaceAndAsRecordsOfEachVersion) {
  const std::vector<MediaCase> cases = {
      {"5.5.1",
       "1 OBJE\n2 FILE photos/anna.jpg\n3 FORM jpg\n4 TYPE photo\n2 TITL Anna, 1890\n",
       {{"photos/anna.jpg", "jpg", "Anna, 1890"}}},
      {"5.5",
       "1 OBJE\n2 FORM gif\n2 TITL Old style\n2 FILE c:\\pics\\a.gif\n",
       {{"c:\\pics\\a.gif", "gif", "Old style"}}},
      {"5.5.1",
       "1 OBJE @M1@\n1 OBJE @M404@\n",
       {{"https://example.org/a.png", "png", "Portrait"}, {"scan.pdf", "pdf", "Portrait"}}},
      {"7.0",
       "1 OBJE @M1@\n2 TITL Own title\n",
       {{"https://example.org/a.png", "png", "Own title"}, {"scan.pdf", "pdf", "Own title"}}},
      {"7.0",
       "1 OBJE\n2 FILE media/letter.pdf\n3 FORM application/pdf\n3 TITL A letter\n",
       {{"media/letter.pdf", "application/pdf", "A letter"}}},
  };
  for (const MediaCase& c : cases) {
    SCOPED_TRACE(c.lines);
    // The head is put together here because the version changes from case to case. The same @M1@
    // record ends each file, and the cases that describe their media in place simply do not point
    // to it.
    FamilyModel family =
        readModel("0 HEAD\n1 GEDC\n2 VERS " + std::string(c.head) + "\n0 @I1@ INDI\n" + c.lines +
                  "0 @M1@ OBJE\n1 FILE https://example.org/a.png\n2 FORM png\n1 TITL Portrait\n"
                  "1 FILE scan.pdf\n2 FORM pdf\n");
    std::vector<std::vector<std::string>> media;
    // The entries are turned into lists of strings so that one comparison covers number, order and
    // parts.
    for (const model::MediaRef& ref : family.individuals.at(0).media) {
      media.push_back({std::string(ref.file), std::string(ref.format), std::string(ref.title)});
    }
    EXPECT_EQ(media, c.media);
  }
}

// SNOTE serves both as the pointer and as the record it names. @VOID@ says on purpose that there
// is no record, so it makes no link and, unlike a pointer that misses, no warning; the last check
// relies on that.
TEST(ModelGedcom7, SharedNotesVoidPointersPhrasesAndEscapes) {
  FamilyModel family = readModel(kHead7 +
                                 "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SNOTE @N1@\n"
                                 "1 FAMC @VOID@\n1 FAMS @F1@\n"
                                 "1 BIRT\n2 DATE\n3 PHRASE the year of the great flood\n"
                                 "1 DEAT\n2 DATE 1850\n3 PHRASE in the spring\n"
                                 "1 NOTE @@home, she said\n"
                                 "1 NO MARR\n"
                                 "0 @F1@ FAM\n1 WIFE @I1@\n1 HUSB @VOID@\n"
                                 "0 @N1@ SNOTE Shared\n1 CONT note\n");
  const model::Individual& person = family.individuals.at(0);
  ASSERT_EQ(person.notes.size(), 2u);
  EXPECT_EQ(family.notes[person.notes[0]].text, "Shared\nnote");
  // A doubled @ at the start of a value stands for one and keeps the line from being taken for a
  // pointer.
  EXPECT_EQ(family.notes[person.notes[1]].text, "@home, she said");
  EXPECT_TRUE(person.parentFamilies.empty());
  // The DATE line has no value, so the phrase is shown by itself, and nothing in it counts as a
  // day.
  EXPECT_EQ(person.facts.at(0).date.shown, "the year of the great flood");
  EXPECT_EQ(person.facts.at(0).date.earliest, 0);
  EXPECT_EQ(person.facts.at(1).date.shown, "1850 (in the spring)");
  EXPECT_EQ(person.facts.at(1).date.earliest, 18500101);
  // NO MARR becomes a fact of its own kind, with the event's English name as its value. It must
  // not read as a marriage.
  EXPECT_EQ(person.facts.at(2).label, "Did not happen");
  EXPECT_EQ(person.facts.at(2).value, "Marriage");
  EXPECT_EQ(family.families.at(0).wife, 0u);
  EXPECT_EQ(family.families.at(0).husband, kNone);
  EXPECT_TRUE(family.warnings.empty());
}

// Each link may be given on one side only or twice, and the model must end with both sides saying
// the same once. The numbers below are positions in the file: @I1@ is 0, @I4@ is 3, @F1@ is 0 and
// @F2@ is 1.
TEST(ModelLinks, BothSidesAgreeAndPointersToNoRecordAreWarned) {
  FamilyModel family = readModel(kHead +
                                 "0 @I1@ INDI\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F1@\n"
                                 "0 @I2@ INDI\n1 SEX F\n"  // named only by the family
                                 "0 @I3@ INDI\n1 FAMC @F1@\n"
                                 "0 @I4@ INDI\n1 FAMS @F2@\n1 FAMC @F9@\n"
                                 "0 @F1@ FAM\n1 WIFE @I2@\n1 CHIL @I4@\n1 CHIL @I8@\n"
                                 "0 @F2@ FAM\n");
  ASSERT_EQ(family.individuals.size(), 4u);
  const model::Family& first = family.families.at(0);
  EXPECT_EQ(first.husband, 0u);  // from his FAMS
  EXPECT_EQ(first.wife, 1u);
  // @I4@ comes first, from the family's own CHIL line. @I3@ follows, known only by his FAMC. @I8@
  // names no record and is left out.
  EXPECT_EQ(first.children, (std::vector<model::Index>{3, 2}));
  // The same FAMS stands twice in the file and gives one link.
  EXPECT_EQ(family.individuals[0].families, (std::vector<model::Index>{0}));
  EXPECT_EQ(family.individuals[1].families, (std::vector<model::Index>{0}));
  EXPECT_EQ(family.individuals[2].parentFamilies, (std::vector<model::Index>{0}));
  // This link comes from the CHIL line of @F1@; his own FAMC named @F9@, which does not exist.
  EXPECT_EQ(family.individuals[3].parentFamilies, (std::vector<model::Index>{0}));
  EXPECT_EQ(family.families.at(1).husband, 3u);  // no sex: the first free place
  // The order is part of the check: the person's warning stands before the family's, as their
  // records do in the file.
  EXPECT_EQ(family.warnings,
            (std::vector<std::string>{"a FAMC of @I4@ names no record of its kind",
                                      "a CHIL of @F1@ names no record of its kind"}));
}

// Looking up an xref without regard to its kind would give the wrong record here, or put the
// number of one table to use in another. HUSB @X1@ must find the person and FAMS @X1@ the family.
TEST(ModelLinks, APointerNamesARecordOfTheKindItsLineSays) {
  // One xref for an individual and a family: each pointer finds the one of its kind.
  FamilyModel family = readModel(kHead +
                                 "0 @X1@ INDI\n1 FAMS @X1@\n1 NOTE @X1@\n"
                                 "0 @X1@ FAM\n1 HUSB @X1@\n1 CHIL @X2@\n"
                                 "0 @X2@ NOTE A note, no child\n");
  ASSERT_EQ(family.individuals.size(), 1u);
  ASSERT_EQ(family.families.size(), 1u);
  EXPECT_EQ(family.individuals[0].families, (std::vector<model::Index>{0}));
  EXPECT_EQ(family.families[0].husband, 0u);
  // @X2@ does exist, but as a note, so the CHIL line counts as naming nothing.
  EXPECT_TRUE(family.families[0].children.empty());
  EXPECT_TRUE(family.individuals[0].notes.empty());
  EXPECT_EQ(family.warnings,
            (std::vector<std::string>{"a NOTE of @X1@ names no record of its kind",
                                      "a CHIL of @X1@ names no record of its kind"}));
}

TEST(ModelReading, PackagesCharsetsAndFailures) {
  ScratchDir dir;
#ifdef GED2PAF_WITH_LIBZIP
  std::string file = kHead + "0 @I1@ INDI\n1 NAME Jörg /Müller/\n";
  // The package holds a photo beside the GEDCOM file, so the reader has to pick the right entry.
  testsupport::writeZip(dir.file("family.gdz"), {{"gedcom.ged", file}, {"photo.jpg", "JPEG"}});
  model::ModelReading packaged = model::readGedcomModel(dir.file("family.gdz"), {});
  ASSERT_TRUE(packaged.model) << packaged.failure;
  EXPECT_TRUE(packaged.model->origin.package);
  // The folder is the one the package lies in, not a path within it.
  EXPECT_EQ(packaged.model->origin.folder, dir.path());
  EXPECT_EQ(packaged.model->individuals.at(0).names.at(0).full, "Jörg Müller");
#endif

  // Latin-1 bytes read in the set the caller names, whatever the header says.
  std::string latin1 = "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME J\xF6rg /M\xFCller/\n";
  // The braces fill the first of the reading options, here the character set. It has to win over
  // the ANSEL of the header, since \xF6 and \xFC are the ö and ü of Latin-1.
  model::ModelReading named = readText(latin1, "latin1.ged", {"ISO-8859-1"});
  ASSERT_TRUE(named.model) << named.failure;
  EXPECT_EQ(named.model->individuals.at(0).names.at(0).full, "Jörg Müller");

  // An unknown set is a failure, not a silent return to the header's.
  EXPECT_EQ(readText(latin1, "latin1.ged", {"NO-SUCH-SET"}).failure,
            "the character set NO-SUCH-SET is not known");
  model::ModelReading notGedcom = readText("hello\n", "notes.txt");
  EXPECT_FALSE(notGedcom.model);
  EXPECT_NE(notGedcom.failure.find("notes.txt is refused: "), std::string::npos);
  model::ModelReading missing = model::readGedcomModel(dir.file("missing.ged"), {});
  // The reason after the colon is the system's own text for the error.
  EXPECT_EQ(missing.failure,
            "cannot read " + dir.file("missing.ged") + ": No such file or directory");
  // A directory exists and yet cannot be read as a file, so it needs a message of its own.
  EXPECT_EQ(model::readGedcomModel(dir.path(), {}).failure,
            "cannot read " + dir.path() + ": Is a directory");
  EXPECT_NE(readText("", "empty.ged").failure.find("empty.ged is refused: the file is empty"),
            std::string::npos);
  // A file without individuals is a model without them: what to do is its reader's.
  model::ModelReading none = readText("0 HEAD\n0 TRLR\n");
  ASSERT_TRUE(none.model) << none.failure;
  EXPECT_TRUE(none.model->individuals.empty());
}

// A file declared MACINTOSH whose values are partly Latin-1: each value is read in the
// set its letters fit, by the importer's decoder, so that the model holds the letters
// ged2paf's database holds, and the warning says so.
TEST(ModelReading, AFileOfTwoSetsIsReadValueByValue) {
  // The choice is made for each value. \xE4 is ä in Latin-1, while \x8A is the ä of MacRoman and
  // \x9F its ü. When adding names, mind that a hex escape takes in any letters from a to f that
  // follow it; the letters after the escapes here are none of these.
  model::ModelReading reading = readText(
      "0 HEAD\n1 CHAR MACINTOSH\n"
      "0 @I1@ INDI\n1 NAME Hans /J\xE4ger/\n1 BIRT\n2 PLAC D\xFCsseldorf\n"
      "0 @I2@ INDI\n1 NAME Maria /Floren\xE7o/\n"
      "0 @I3@ INDI\n1 NAME Greta /G\xE4nsehals/\n1 NOTE \xD2Gretel\xD3\n"
      "0 INDI\n1 NAME Eva /M\x9Fller/\n1 BIRT\n2 PLAC K\x9Aln\n"
      "0 INDI\n1 NAME Jan /G\x8Artner/\n0 TRLR\n");
  ASSERT_TRUE(reading.model) << reading.failure;
  const FamilyModel& family = *reading.model;
  std::vector<std::string> names;
  for (const model::Individual& person : family.individuals) {
    names.emplace_back(person.names.at(0).full);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Hans Jäger", "Maria Florenço", "Greta Gänsehals",
                                             "Eva Müller", "Jan Gärtner"}));
  EXPECT_EQ(family.individuals[0].facts.at(0).place, "Düsseldorf");
  EXPECT_EQ(family.individuals[3].facts.at(0).place, "Köln");
  // Greta's name is read as Latin-1 but her note as MacRoman, where \xD2 and \xD3 are the curly
  // quotes. Windows-1252 would give Ò and Ó, so choosing one set for a whole record would spoil
  // one of the two.
  EXPECT_EQ(family.notes.at(family.individuals[2].notes.at(0)).text, "“Gretel”");
  // The four lines are Jäger, Düsseldorf, Florenço and Gänsehals.
  EXPECT_EQ(reading.charsetWarning,
            "declared MACINTOSH, but the letters of 4 lines are Latin-1 ones; read value by "
            "value: those as Windows-1252, the rest as MacRoman");
}

// Files no program writes: each is read whole, without a crash or a hang, into a
// model whose every index names an entry of its table.
struct HostileCase {
  const char* name;
  std::string text;
  // How many individuals must be left: odd content may lose its links, but not the person.
  size_t individuals;
};

// An index is used to reach into a table without a further check, so one out of range would read
// past its end. Each list is held against the size of the table it points into.
void expectIndexesInRange(const FamilyModel& family) {
  size_t people = family.individuals.size(), families = family.families.size();
  auto within = [](const model::List<model::Index>& list, size_t size) {
    for (model::Index index : list) EXPECT_LT(index, size);
  };
  for (const model::Individual& person : family.individuals) {
    within(person.parentFamilies, families);
    within(person.families, families);
    within(person.notes, family.notes.size());
  }
  for (const model::Family& couple : family.families) {
    within(couple.children, people);
    for (model::Index spouse : {couple.husband, couple.wife}) {
      // kNone stands for an absent spouse and is no position, so it is let through before the
      // range check.
      if (spouse != kNone) {
        EXPECT_LT(spouse, people);
      }
    }
  }
}

// Every case must give a model, since a refusal would leave nothing to check. The name of the case
// goes into the trace, because the texts are too long to tell them apart by.
TEST(ModelHostile, ReadsEveryFileWithoutFollowingPointersToNothing) {
  std::string deep = kHead + "0 @I1@ INDI\n";
  // Each line lies one level below the last, down to 19999. A reader that called itself once for
  // each level could run out of stack here.
  for (int level = 1; level < 20000; ++level) deep += std::to_string(level) + " _DEEP x\n";
  std::string wide = kHead + "0 @I1@ INDI\n1 FAMS @F1@\n0 @F1@ FAM\n";
  // 40000 lines name the same person as child and husband of one family. Searching a list that
  // grew with each of them would take time by the square of their number, so repeats must not pile
  // up.
  for (int i = 0; i < 20000; ++i) wide += "1 CHIL @I1@\n1 HUSB @I1@\n";
  const std::vector<HostileCase> cases = {
      {"deep levels", deep, 1},
      {"a child his own father, many times over", wide, 1},
      {"a note that cites a source whose note is itself",
       kHead + "0 @I1@ INDI\n1 NOTE @N1@\n0 @N1@ NOTE x\n1 SOUR @S1@\n0 @S1@ SOUR\n1 NOTE @N1@\n",
       1},
      {"a huge value", kHead + "0 @I1@ INDI\n1 NAME " + std::string(900000, 'x') + "\n", 1},
      {"pointers to records of other kinds",
       kHead + "0 @I1@ INDI\n1 FAMS @I1@\n1 FAMC @N1@\n1 NOTE @F1@\n0 @F1@ FAM\n1 CHIL @F1@\n"
               "0 @N1@ NOTE n\n",
       1},
      {"two records of one xref",
       kHead + "0 @I1@ INDI\n1 FAMS @F1@\n0 @I1@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n", 2},
      {"records without xrefs and a pointer of at signs",
       kHead + "0 INDI\n1 FAMS @@\n1 FAMC @\n0 FAM\n1 CHIL\n", 1},
      {"malformed lines and bytes that are no text",
       kHead + "0 @I1@ INDI\n3 NAME too deep\nx y z\n1 NAME \xFF\xFE /\x80/\n1 DEAT\n2 DATE "
               "BET AND\n2 DATE @#DHEBREW@ 40 ADS 999999999\n",
       1},
      {"dates of every hostile shape",
       kHead +
           "0 @I1@ INDI\n1 BIRT\n2 DATE BET 1 JAN 2000 AND 1 JAN 1000\n1 DEAT\n2 DATE "
           "FROM @#DFRENCH R@ 1 COMP 3 TO @#DJULIAN@ 29 FEB 1700\n1 BURI\n2 DATE " +
           std::string(5000, '(') + "\n",
       1},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    model::ModelReading reading = readText(c.text);
    ASSERT_TRUE(reading.model) << reading.failure;
    // The count also shows that two records of one xref stay two people, and that a person without
    // an xref is kept.
    EXPECT_EQ(reading.model->individuals.size(), c.individuals);
    expectIndexesInRange(*reading.model);
  }
}

}  // namespace
