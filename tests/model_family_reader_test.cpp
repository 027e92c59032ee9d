// The family model's reader of the charts against the PAF database the importer makes
// of the same file (in UTF-8, as ged2paf -u does), read through the PAF reader: on the
// example family, the real files of the shared data (each left out with a message
// when it is absent) and the fuzz seeds of GEDCOM files that the importer converts, every person,
// family and note piece the readers give is the same, and every text is, where it fits PAF's pieces
// (where it does not, the model gives it whole); the relations and the living are the same; and the
// cascades of the chart engine over the two readers, in one process, draw the same pages byte for
// byte.
#include "model/charts/model_family_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/run_context.h"
#include "family/family_relations.h"
#include "family/paf_family_reader.h"
#include "import/gedcom_import.h"
#include "model/gedcom_model.h"
#include "paf/paf_records.h"
#include "paf/paf_writer.h"
#include "privacy/living_people.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"

namespace {

using family::NameOrder;

std::vector<std::string> familyFiles() {
  return testsupport::realGedcomFiles();
}

model::FamilyModel readModel(const std::string& path) {
  model::ModelReading reading = model::readGedcomModel(path, {});
  EXPECT_TRUE(reading.model.has_value()) << reading.failure;
  return reading.model ? std::move(*reading.model) : model::FamilyModel();
}

paf::PafWriter importFile(const std::string& path) {
  gedimport::StringSource source(testsupport::readFile(path));
  paf::PafWriter writer;
  writer.setTextForm(paf::TextForm::kUtf8);
  gedimport::GedcomImport result = gedimport::importGedcom(source, writer);
  EXPECT_EQ(result.refusal, "") << path;
  return writer;
}

std::string nameOf(family::FamilyReader& reader, const family::Person& person, NameOrder order) {
  std::string text;
  reader.appendName(text, person, order);
  return text;
}

std::string dateOf(family::FamilyReader& reader, const family::TextKey& key) {
  std::string text;
  reader.appendDate(text, key);
  return text;
}

std::string placeOf(family::FamilyReader& reader, const family::TextKey& key) {
  std::string text;
  reader.appendPlace(text, key);
  return text;
}

std::vector<std::string> splitOn(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  return parts;
}

// The parts of a text as PAF keeps them (at most 17 bytes each) are those of the
// model's, each the start of the model's whole part, in the same order.
void expectCutFrom(const std::string& paf, const std::string& whole, char separator) {
  std::vector<std::string> cut = splitOn(paf, separator);
  std::vector<std::string> parts = splitOn(whole, separator);
  ASSERT_LE(cut.size(), parts.size()) << paf << " | " << whole;
  size_t at = 0;
  for (const std::string& piece : cut) {
    while (at < parts.size() && parts[at].rfind(piece, 0) != 0) ++at;
    EXPECT_LT(at, parts.size()) << "\"" << piece << "\" of " << paf << " is not in " << whole;
    ++at;
  }
}

// The same text where it fits, else the model's whole and PAF's cut from it.
void expectSameText(const std::string& paf, const std::string& model, char separator,
                    const std::string& what) {
  if (paf == model) return;
  SCOPED_TRACE(what);
  EXPECT_GT(model.size(), paf.size()) << paf << " | " << model;
  expectCutFrom(paf, model, separator);
}

// Every reading of the two readers compared, the texts as expectSameText says (or,
// exact, the same).
void expectSameReadings(family::FamilyReader& paf, model::ModelFamilyReader& model,
                        uint32_t families, uint32_t notes, bool exact = false) {
  auto compare = [exact](const std::string& a, const std::string& b, char separator,
                         const std::string& what) {
    if (exact) {
      EXPECT_EQ(b, a) << what;
    } else {
      expectSameText(a, b, separator, what);
    }
  };
  ASSERT_EQ(model.highestRin(), paf.highestRin());
  EXPECT_EQ(model.textForm(), paf.textForm());
  for (uint32_t rin = 0; rin <= paf.highestRin() + 1; ++rin) {
    SCOPED_TRACE("RIN " + std::to_string(rin));
    family::Person a = paf.person(rin), b = model.person(rin);
    EXPECT_EQ(b.rin, a.rin);
    EXPECT_EQ(b.sex, a.sex);
    EXPECT_EQ(b.living, a.living);
    EXPECT_EQ(b.parentsFamily, a.parentsFamily);
    EXPECT_EQ(b.firstFamily, a.firstFamily);
    EXPECT_EQ(b.firstNote, a.firstNote);
    for (NameOrder order : {NameOrder::kGivenFirst, NameOrder::kSurnameFirst}) {
      compare(nameOf(paf, a, order), nameOf(model, b, order), ' ', "name");
    }
    EXPECT_EQ(dateOf(model, b.birthDate), dateOf(paf, a.birthDate));
    EXPECT_EQ(dateOf(model, b.deathDate), dateOf(paf, a.deathDate));
    compare(placeOf(paf, a.birthPlace), placeOf(model, b.birthPlace), ',', "birth");
    compare(placeOf(paf, a.deathPlace), placeOf(model, b.deathPlace), ',', "death");
  }
  ASSERT_EQ(model.highestFamily(), families);
  for (uint32_t number = 1; number <= families; ++number) {
    SCOPED_TRACE("family " + std::to_string(number));
    family::Family a = paf.family(number), b = model.family(number);
    EXPECT_EQ(b.number, a.number);
    EXPECT_EQ(b.husband, a.husband);
    EXPECT_EQ(b.wife, a.wife);
    EXPECT_EQ(b.husbandNextFamily, a.husbandNextFamily);
    EXPECT_EQ(b.wifeNextFamily, a.wifeNextFamily);
    EXPECT_EQ(dateOf(model, b.date), dateOf(paf, a.date));
    compare(placeOf(paf, a.place), placeOf(model, b.place), ',', "marriage");
  }
  ASSERT_EQ(model.highestNote(), notes);
  for (uint32_t number = 1; number <= notes; ++number) {
    family::NotePiece a = paf.note(number);
    std::string text(a.text);
    family::NotePiece b = model.note(number);
    EXPECT_EQ(b.next, a.next) << "note " << number;
    EXPECT_EQ(std::string(b.text), text) << "note " << number;
  }
}

void expectSameRelations(const family::FamilyRelations& paf, const family::FamilyRelations& model) {
  ASSERT_EQ(model.highestRin(), paf.highestRin());
  ASSERT_EQ(model.highestMarriage(), paf.highestMarriage());
  auto same = [](auto a, auto b) {
    return std::vector(a.begin(), a.end()) == std::vector(b.begin(), b.end());
  };
  for (uint32_t rin = 1; rin <= paf.highestRin(); ++rin) {
    SCOPED_TRACE("RIN " + std::to_string(rin));
    ASSERT_EQ(model.isIndividual(rin), paf.isIndividual(rin));
    const family::PersonFacts &a = paf.person(rin), &b = model.person(rin);
    EXPECT_EQ(b.sex, a.sex);
    EXPECT_EQ(b.parentsMarriage, a.parentsMarriage);
    EXPECT_EQ(b.firstMarriage, a.firstMarriage);
    EXPECT_EQ(std::string(b.birthDate.bytes, b.birthDate.bytes + 4),
              std::string(a.birthDate.bytes, a.birthDate.bytes + 4));
    EXPECT_EQ(std::string(b.deathDate.bytes, b.deathDate.bytes + 4),
              std::string(a.deathDate.bytes, a.deathDate.bytes + 4));
    EXPECT_EQ(b.deathPlaceRecorded, a.deathPlaceRecorded);
    EXPECT_EQ(model.parentsOf(rin).father, paf.parentsOf(rin).father);
    EXPECT_EQ(model.parentsOf(rin).mother, paf.parentsOf(rin).mother);
    EXPECT_TRUE(same(model.marriagesOf(rin), paf.marriagesOf(rin)));
    EXPECT_EQ(model.siblingsOf(rin), paf.siblingsOf(rin));
  }
  for (uint32_t number = 1; number <= paf.highestMarriage(); ++number) {
    EXPECT_TRUE(same(model.childrenOf(number), paf.childrenOf(number))) << number;
  }
}

// The pages and progress lines of a cascade from a subject over a reader, the
// living masked, and its index work file.
std::vector<std::string> cascadeOf(family::FamilyReader& reader, uint16_t subject) {
  std::vector<std::string> made;
  chart::RunContext context(reader);
  context.options.showNotes = 1;
  context.options.filePrefix = "c";
  context.continuations.create();
  context.placements.create(static_cast<uint16_t>(reader.highestRin()));
  EXPECT_TRUE(context.indexFile.open("c_index", "w"));
  context.state = {1, 0, 1};
  for (int charts = 0;; ++charts) {
    uint16_t spouse = 0;
    if (charts > 0) {
      workfiles::ContinuationEntry entry;
      if (context.continuations.read(entry, charts - 1) == 0) break;
      context.state.currentChart = entry.chartNumber;
      context.state.currentGeneration = entry.generation;
      subject = static_cast<uint16_t>(entry.subjectRin);
      spouse = static_cast<uint16_t>(entry.spouseRin);
    }
    std::string pageName = "c_" + std::to_string(charts) + ".html";
    platform::OutFile page;
    EXPECT_TRUE(page.open(pageName, "w"));
    testing::internal::CaptureStdout();
    chart::buildChart(context, page, 4, subject, spouse);
    std::string progress = testing::internal::GetCapturedStdout();
    page.closeChecked();
    made.push_back(progress + testsupport::readFile(pageName));
  }
  context.indexFile.closeChecked();
  made.push_back(testsupport::readFile("c_index"));
  chart::removeNotesWorkFile(context.notes);
  return made;
}

// Whether every name and place of the file fits PAF's pieces (then pages compare).
bool textsFit(model::ModelFamilyReader& model, family::FamilyReader& paf) {
  for (uint32_t rin = 1; rin <= paf.highestRin(); ++rin) {
    family::Person a = paf.person(rin), b = model.person(rin);
    if (nameOf(paf, a, NameOrder::kGivenFirst) != nameOf(model, b, NameOrder::kGivenFirst) ||
        placeOf(paf, a.birthPlace) != placeOf(model, b.birthPlace) ||
        placeOf(paf, a.deathPlace) != placeOf(model, b.deathPlace)) {
      return false;
    }
  }
  return true;
}

class ModelFamilyReaderFiles : public testing::TestWithParam<std::string> {};

TEST_P(ModelFamilyReaderFiles, GivesWhatThePafDatabaseGives) {
  model::FamilyModel model = readModel(GetParam());
  paf::PafWriter writer = importFile(GetParam());
  testsupport::OpenedDatabase db(writer);
  family::PafFamilyReader paf;
  model::ModelFamilyReader reader(model);
  expectSameReadings(paf, reader, writer.marriageCount(), writer.noteCount());

  family::FamilyRelations pafRelations = family::readFamilyRelations();
  family::FamilyRelations modelRelations = reader.relations();
  expectSameRelations(pafRelations, modelRelations);
  for (int cutoff : {1900, 1950, 2027}) {
    std::vector<bool> living = privacy::findLivingPeople(pafRelations, cutoff);
    EXPECT_EQ(privacy::findLivingPeople(modelRelations, cutoff), living) << cutoff;
  }

  // The living masked alike, then the readings and the charts compared again: those
  // of the texts cut to PAF's pieces always, those of the whole texts when they fit.
  std::vector<bool> living = privacy::findLivingPeople(pafRelations, 1950);
  paf::setLivingPeople(living);
  reader.setLiving(living);
  expectSameReadings(paf, reader, writer.marriageCount(), writer.noteCount());
  model::ModelFamilyReader cut(model, model::PieceWidth::kPafPieces);
  cut.setLiving(living);
  expectSameReadings(paf, cut, writer.marriageCount(), writer.noteCount(), true);
  bool fit = textsFit(reader, paf);
  for (uint16_t subject : {uint16_t{1}, static_cast<uint16_t>(paf.highestRin())}) {
    SCOPED_TRACE("cascade from " + std::to_string(subject));
    std::vector<std::string> pages = cascadeOf(paf, subject);
    EXPECT_EQ(cascadeOf(cut, subject), pages);
    if (fit) {
      EXPECT_EQ(cascadeOf(reader, subject), pages);
    }
  }
  paf::setLivingPeople({});
}

INSTANTIATE_TEST_SUITE_P(Files, ModelFamilyReaderFiles, testing::ValuesIn(familyFiles()));

// The fuzz seeds that the importer converts.
std::vector<std::string> seedFiles() {
  std::vector<std::string> seeds;
  for (const std::string& seed : testsupport::gedcomSeedFiles()) {
    gedimport::StringSource source(testsupport::readFile(seed));
    paf::PafWriter writer;
    if (gedimport::importGedcom(source, writer).refusal.empty()) seeds.push_back(seed);
  }
  return seeds;
}
INSTANTIATE_TEST_SUITE_P(Seeds, ModelFamilyReaderFiles, testing::ValuesIn(seedFiles()));

// A small file, its records after the header, and what the model's reader gives of it
// (besides giving what the PAF database gives, as above).
struct Case {
  const char* name;
  const char* records;
  uint32_t rin;       // whose name, birth place and parents are checked
  const char* name_;  // given names first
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
  testsupport::ScratchDir dir;
  dir.write("f.ged", std::string("0 HEAD\n1 CHAR UTF-8\n") + c.records + "0 TRLR\n");
  model::FamilyModel model = readModel(dir.file("f.ged"));
  paf::PafWriter writer = importFile(dir.file("f.ged"));
  testsupport::OpenedDatabase db(writer);
  family::PafFamilyReader paf;
  model::ModelFamilyReader reader(model);
  expectSameReadings(paf, reader, writer.marriageCount(), writer.noteCount());
  expectSameRelations(family::readFamilyRelations(), reader.relations());
  family::Person person = reader.person(c.rin);
  EXPECT_EQ(nameOf(reader, person, NameOrder::kGivenFirst), c.name_);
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
  testsupport::ScratchDir dir;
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
}

}  // namespace
