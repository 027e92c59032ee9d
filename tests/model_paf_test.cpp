// The family model of a PAF database, read through the record readers: names from
// their pieces, sex, birth and death with their dates in English and their places,
// marriages with date and place, children, notes; a record that holds no individual
// keeps its place, so that individual k is RIN k + 1. The models of a GEDCOM file
// and of the database ged2paf makes of it name the same people.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/gedcom_model.h"
#include "model/paf_model.h"
#include "paf/paf_writer.h"
#include "site/people/family_database.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"

namespace {

using testsupport::Person;

// Notes that several records begin with (a crafted or damaged database) are read
// once and shared, so the pages print them once and link them.
TEST(ModelPaf, PeopleWhoseNotesBeginAtOneRecordShareOneNote) {
  paf::PafWriter writer;
  uint16_t first = writer.addPerson(Person("Ann", "Lee", 'F'));
  writer.setNotes(first, {"A note", "of two lines"});
  std::vector<uint16_t> others;
  for (int i = 0; i < 50; ++i) {
    others.push_back(writer.addPerson(Person("Tom", "Lee", 'M')));
    writer.individual(others.back()).firstNote = writer.individual(first).firstNote;
  }
  testsupport::OpenedDatabase database(writer);
  model::FamilyModel family = model::readPafModel(writer.individualCount(), "db");
  ASSERT_EQ(family.notes.size(), 1u);
  EXPECT_EQ(family.notes[0].text, "A note\nof two lines");
  for (uint16_t rin : others) {
    EXPECT_EQ(family.individuals[rin - 1u].notes, (std::vector<model::Index>{0}));
  }
}

TEST(ModelPaf, WhatTheDatabaseHolds) {
  paf::PafWriter writer;
  uint16_t father =
      writer.addPerson(Person("Johann Georg Friedrich", "Eck", 'M')
                           .born(paf::packDate(1750, 2, 12, 2, 1), "Dissen,,,Hannover")
                           .died(paf::packDate(1820, 0, 0, 1))
                           .withTitle("Jr."));
  uint16_t mother = writer.addPerson(Person("Ann", "Lee", 'F').born(paf::packDate(0, 19)));
  uint16_t gone = writer.addPerson(Person("Gone", "Away", 'M'));
  writer.individual(gone).sex = 'D';
  uint16_t child = writer.addPerson(Person("Karl", "Eck", 'M').died({}, "Deceased"));
  uint16_t marriage = writer.addMarriage(father, mother, paf::packDate(1775, 5, 0, 3),
                                         {"Osnabr\x81"
                                          "ck"});
  writer.addChild(marriage, child);
  writer.setNotes(child, {"First line", "", "Third line  "});
  testsupport::OpenedDatabase database(writer);

  model::FamilyModel family = model::readPafModel(writer.individualCount(), "db");
  EXPECT_EQ(family.origin.file, "db");
  ASSERT_EQ(family.individuals.size(), 4u);
  const model::Individual& johann = family.individuals[0];
  ASSERT_EQ(johann.names.size(), 1u);
  EXPECT_EQ(johann.names[0].full, "Johann Georg Friedrich Eck Jr.");
  EXPECT_EQ(johann.names[0].given, "Johann Georg Friedrich");
  EXPECT_EQ(johann.names[0].surname, "Eck");
  EXPECT_EQ(johann.names[0].suffix, "Jr.");
  EXPECT_EQ(johann.sex, 'M');
  ASSERT_EQ(johann.facts.size(), 2u);
  EXPECT_EQ(johann.facts[0].label, "Birth");
  EXPECT_EQ(johann.facts[0].date.shown, "12 February 1750/51");
  EXPECT_EQ(johann.facts[0].date.earliest, 17510212);
  EXPECT_EQ(johann.facts[0].place, "Dissen, Hannover");
  EXPECT_EQ(johann.facts[1].label, "Death");
  EXPECT_EQ(johann.facts[1].date.shown, "about 1820");
  EXPECT_EQ(johann.families, (std::vector<model::Index>{0}));

  EXPECT_EQ(family.individuals[1].facts.at(0).date.shown, "stillborn");
  EXPECT_TRUE(family.individuals[2].deleted);
  EXPECT_TRUE(family.individuals[2].names.empty());

  const model::Individual& karl = family.individuals[3];
  ASSERT_EQ(karl.facts.size(), 1u);  // a death without date or place
  EXPECT_EQ(karl.facts[0].tag, "DEAT");
  EXPECT_TRUE(karl.facts[0].place.empty());
  EXPECT_TRUE(karl.facts[0].date.written.empty());
  EXPECT_EQ(karl.parentFamilies, (std::vector<model::Index>{0}));
  ASSERT_EQ(karl.notes.size(), 1u);
  EXPECT_EQ(family.notes[karl.notes[0]].text, "First line\n\nThird line");

  ASSERT_EQ(family.families.size(), 1u);
  const model::Family& couple = family.families[0];
  EXPECT_EQ(couple.husband, 0u);
  EXPECT_EQ(couple.wife, 1u);
  EXPECT_EQ(couple.children, (std::vector<model::Index>{3}));
  ASSERT_EQ(couple.facts.size(), 1u);
  EXPECT_EQ(couple.facts[0].tag, "MARR");
  EXPECT_EQ(couple.facts[0].date.shown, "after May 1775");
  EXPECT_EQ(couple.facts[0].place, "Osnabrück");
}

#ifdef GED2PAF_BIN
TEST(ModelPaf, TheModelsOfAFileAndOfItsDatabaseNameTheSamePeople) {
  std::string file = std::string(EXAMPLES_DIR) + "/family.ged";
  testsupport::ScratchDir dir;
  ASSERT_EQ(testsupport::runGed2paf(dir, {"-u", file, dir.file("db")}).status, 0);
  model::ModelReading reading = model::readGedcomModel(file, {});
  ASSERT_TRUE(reading.model) << reading.failure;
  const model::FamilyModel& gedcom = *reading.model;
  site::OpenDatabase database(dir.file("db"), "db");
  model::FamilyModel paf = model::readPafModel(database.lastRin(), dir.file("db"));
  ASSERT_EQ(paf.individuals.size(), gedcom.individuals.size());
  for (size_t k = 0; k < paf.individuals.size(); ++k) {
    SCOPED_TRACE(k);
    const model::Individual& fromPaf = paf.individuals[k];
    const model::Individual& fromGedcom = gedcom.individuals[k];
    // The database also takes a sex from HUSB and WIFE; the model only what SEX says.
    EXPECT_TRUE(fromGedcom.sex == 0 || fromPaf.sex == fromGedcom.sex) << fromPaf.sex;
    ASSERT_EQ(fromPaf.names.size(), 1u);
    EXPECT_EQ(fromPaf.names[0].surname, fromGedcom.names.at(0).surname);
    // The database keeps the beginning of given names too long for it (the
    // example's five given names of Clémence), the whole of the others.
    std::string_view given = fromGedcom.names.at(0).given;
    EXPECT_EQ(given.substr(0, fromPaf.names[0].given.size()), fromPaf.names[0].given);
    EXPECT_EQ(fromPaf.names[0].given.empty(), given.empty());
    if (given.size() <= 17) {
      EXPECT_EQ(fromPaf.names[0].given, given);
    }
    EXPECT_EQ(fromPaf.families.size(), fromGedcom.families.size());
    EXPECT_EQ(fromPaf.parentFamilies.size(), fromGedcom.parentFamilies.size());
  }
  ASSERT_EQ(paf.families.size(), gedcom.families.size());
  for (size_t f = 0; f < paf.families.size(); ++f) {
    EXPECT_EQ(paf.families[f].husband, gedcom.families[f].husband);
    EXPECT_EQ(paf.families[f].wife, gedcom.families[f].wife);
    EXPECT_EQ(paf.families[f].children.size(), gedcom.families[f].children.size());
  }
}
#endif

}  // namespace
