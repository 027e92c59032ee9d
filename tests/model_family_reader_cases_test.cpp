// The family model's reader of the charts on small files made for the purpose: the
// numbers and whole texts it gives where the importer's rules decide (long names and
// places, birth and adoptive families, spouses only a FAMS names, withheld records,
// shared notes), besides what the database of the same file gives; and a file of more
// people than a PAF database holds, read with 32-bit numbers and charted by the chart
// engine in this process.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "family/paf_family_reader.h"
#include "model/charts/model_family_reader.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"
#include "support/reader_comparison.h"

namespace {

using family::NameOrder;
using namespace testsupport;

// A small file, its records after the header, and what the model's reader gives of it
// (besides giving what the PAF database gives).
struct Case {
  const char* name;
  const char* records;
  uint32_t rin;            // whose name, birth place and parents are checked
  const char* givenFirst;  // his name, given names first
  const char* birthPlace;
  uint32_t parentsFamily;
  uint32_t husbandOfFamily1;
};

const Case kCases[] = {
    {"names and places whole", R"(0 @I1@ INDI
1 NAME Maximilianus Christophorus Johannes Fridericus /Vonderschulenburgmeister/ Jr.
1 BIRT
2 PLAC Sankt Johann im Pongau, Salzburger Land, Oesterreich-Ungarn, Europa, Erde
)",
     1, "Maximilianus Christophorus Johannes Fridericus Vonderschulenburgmeister Jr.",
     "Sankt Johann im Pongau,Salzburger Land,Oesterreich-Ungarn,Europa,Erde", 0, 0},
    {"the birth family before an adoptive one", R"(0 @I1@ INDI
1 NAME Ann /Lee/
1 FAMC @F1@
2 PEDI adopted
1 FAMC @F2@
0 @I2@ INDI
1 NAME Tom /Lee/
0 @F1@ FAM
1 HUSB @I2@
0 @F2@ FAM
1 CHIL @I1@
)",
     1, "Ann Lee", "", 2, 2},
    {"a CHIL that says foster", R"(0 @I1@ INDI
1 NAME Ann /Lee/
0 @F1@ FAM
1 CHIL @I1@
2 _FREL foster
0 @F2@ FAM
1 CHIL @I1@
)",
     1, "Ann Lee", "", 2, 0},
    {"a spouse only his FAMS names is no husband", R"(0 @I1@ INDI
1 NAME Bob /Ray/
1 SEX M
1 FAMS @F1@
0 @I2@ INDI
1 NAME Sue /Ray/
1 FAMS @F1@
0 @F1@ FAM
1 WIFE @I2@
)",
     2, "Sue Ray", "", 0, 0},
    {"withheld, a death only the word DECEASED", R"(0 @I1@ INDI
1 NAME Pat /Hid/
1 RESN confidential
1 BIRT
2 PLAC Here
0 @I2@ INDI
1 NAME Val /Gone/
1 BIRT
2 DATE 1900
2 PLAC  Over ,  There
1 DEAT DECEASED
)",
     1, "Private Hid", "", 0, 0},
    {"a shared note and notes written in place", R"(0 @I1@ INDI
1 NAME Al /Note/
1 NOTE @N1@
1 NOTE
2 CONT  second line
2 CONC , run on
0 @I2@ INDI
1 NAME Bo /Note/
1 NOTE @N1@
0 @N1@ NOTE shared
1 CONT text
)",
     2, "Bo Note", "", 0, 0},
};

class ModelFamilyReaderCases : public testing::TestWithParam<Case> {};

TEST_P(ModelFamilyReaderCases, GivesTheDatabasesNumbersAndWholeTexts) {
  const Case& c = GetParam();
  ScratchDir dir;
  dir.write("f.ged", std::string("0 HEAD\n1 CHAR UTF-8\n") + c.records + "0 TRLR\n");
  model::FamilyModel model = readModel(dir.file("f.ged"));
  paf::PafWriter writer = importFile(dir.file("f.ged"));
  OpenedDatabase db(writer);
  family::PafFamilyReader paf;
  model::ModelFamilyReader reader(model);
  expectSameReadings(paf, reader, writer.marriageCount(), writer.noteCount());
  expectSameRelations(family::readFamilyRelations(), reader.relations());
  family::Person person = reader.person(c.rin);
  EXPECT_EQ(nameOf(reader, person, NameOrder::kGivenFirst), c.givenFirst);
  EXPECT_EQ(placeOf(reader, person.birthPlace), c.birthPlace);
  EXPECT_EQ(person.parentsFamily, c.parentsFamily);
  EXPECT_EQ(reader.family(1).husband, c.husbandOfFamily1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelFamilyReaderCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (char c : std::string(info.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

// A file of more people and families than a PAF database holds: a line of fathers
// and sons, each family numbered and chained in 32 bits, the living masked past
// 65,535, a note past it too.
TEST(ModelFamilyReader, ReadsAFileBeyondPafsNumbers) {
  constexpr uint32_t kPeople = 70000;
  std::string text = "0 HEAD\n1 CHAR UTF-8\n";
  for (uint32_t i = 1; i <= kPeople; ++i) {
    std::string n = std::to_string(i);
    text += "0 @I" + n + "@ INDI\n1 NAME Son " + n + " /Line/\n1 SEX M\n";
    text += "1 BIRT\n2 DATE " + std::to_string(1000 + (i % 1000)) + "\n";
    if (i == kPeople) text += "1 NOTE the last\n";
  }
  for (uint32_t i = 1; i < kPeople; ++i) {
    std::string n = std::to_string(i);
    text += "0 @F" + n + "@ FAM\n1 HUSB @I" + std::to_string(i + 1) + "@\n1 CHIL @I" + n + "@\n";
  }
  text += "0 TRLR\n";
  ScratchDir dir;
  dir.write("wide.ged", text);
  model::FamilyModel model = readModel(dir.file("wide.ged"));
  model::ModelFamilyReader reader(model);
  ASSERT_EQ(reader.highestRin(), kPeople);
  ASSERT_EQ(reader.highestFamily(), kPeople - 1);
  family::Person last = reader.person(kPeople);
  EXPECT_EQ(last.rin, kPeople);
  EXPECT_EQ(last.firstFamily, kPeople - 1);
  EXPECT_EQ(last.firstNote, 1u);
  EXPECT_EQ(nameOf(reader, last, NameOrder::kSurnameFirst), "Line Son 70000 ");
  EXPECT_EQ(reader.person(66000).parentsFamily, 66000u);
  EXPECT_EQ(reader.family(66000).husband, 66001u);
  EXPECT_EQ(std::string(reader.note(1).text).substr(0, 10), std::string("\1the last\0", 10));

  // The relations in their own width (family_relations.h).
  family::FamilyRelations relations = reader.relations();
  ASSERT_EQ(relations.highestRin(), kPeople);
  using RelationsRin = decltype(relations.parentsOf(0).father);
  EXPECT_EQ(relations.parentsOf(66000).father, static_cast<RelationsRin>(66001));
  EXPECT_EQ(relations.parentsOf(60000).father, 60001u);
  std::vector<bool> living(kPeople + 1);
  living[kPeople] = true;
  reader.setLiving(living);
  family::Person masked = reader.person(kPeople);
  EXPECT_TRUE(masked.living);
  EXPECT_EQ(masked.firstNote, 0u);
  EXPECT_EQ(nameOf(reader, masked, NameOrder::kGivenFirst), "Living Line");
  EXPECT_EQ(dateOf(reader, masked.birthDate), "");
  EXPECT_EQ(dateOf(reader, reader.person(kPeople - 1).birthDate), "1999");

  // The cascade from a son near the top: his fathers up to the last, on charts that
  // continue one another, RINs past 65,535 in their links and the index.
  WorkingScratchDir here;
  std::vector<std::string> pages = cascadeOf(reader, kPeople - 8);
  ASSERT_EQ(pages.size(), 4u);  // three charts and the index work file
  EXPECT_NE(pages[0].find("Son 69992 Line"), std::string::npos);
  EXPECT_NE(pages[2].find("Living Line"), std::string::npos);
  EXPECT_EQ(pages[2].find("Son 70000"), std::string::npos);
  EXPECT_NE(pages[3].find("69992"), std::string::npos);
}

}  // namespace
