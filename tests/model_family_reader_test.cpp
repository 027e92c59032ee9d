// The family model's reader of the charts against the PAF database the importer makes
// of the same file, read through the PAF reader (support/reader_comparison.h): on the
// example family, the real files of the shared data (each left out with a message
// when it is absent) and the fuzz seeds of GEDCOM files that the importer converts,
// every person, family and note piece the readers give is the same, and every text is,
// where it fits PAF's pieces (where it does not, the model gives it whole); the
// relations and the living are the same; and the cascades of the chart engine over the
// two readers, in one process, draw the same pages byte for byte.
#include "model/charts/model_family_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "family/paf_family_reader.h"
#include "import/gedcom_import.h"
#include "privacy/living_people.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"
#include "support/reader_comparison.h"

namespace {

using namespace testsupport;

std::vector<std::string> familyFiles() {
  return realGedcomFiles();
}

class ModelFamilyReaderFiles : public testing::TestWithParam<std::string> {};

TEST_P(ModelFamilyReaderFiles, GivesWhatThePafDatabaseGives) {
  model::FamilyModel model = readModel(GetParam());
  paf::PafWriter writer = importFile(GetParam());
  OpenedDatabase db(writer);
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
  paf.setLiving(living);
  reader.setLiving(living);
  expectSameReadings(paf, reader, writer.marriageCount(), writer.noteCount());
  model::ModelFamilyReader cut(model, model::PieceWidth::kPafPieces);
  cut.setLiving(living);
  expectSameReadings(paf, cut, writer.marriageCount(), writer.noteCount(), true);
  bool fit = textsFit(reader, paf);
  for (uint32_t subject : {1u, paf.highestRin()}) {
    SCOPED_TRACE("cascade from " + std::to_string(subject));
    std::vector<std::string> pages = cascadeOf(paf, subject);
    EXPECT_EQ(cascadeOf(cut, subject), pages);
    if (fit) {
      EXPECT_EQ(cascadeOf(reader, subject), pages);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ModelFamilyReaderFiles, testing::ValuesIn(familyFiles()));

// The fuzz seeds that the importer converts.
std::vector<std::string> seedFiles() {
  std::vector<std::string> seeds;
  for (const std::string& seed : gedcomSeedFiles()) {
    gedimport::StringSource source(readFile(seed));
    paf::PafWriter writer;
    if (gedimport::importGedcom(source, writer).refusal.empty()) seeds.push_back(seed);
  }
  return seeds;
}
INSTANTIATE_TEST_SUITE_P(Seeds, ModelFamilyReaderFiles, testing::ValuesIn(seedFiles()));

}  // namespace
