// Comparing the family model's reader of the charts (model_family_reader.h) with the
// PAF reader over the database the importer makes of the same file (in UTF-8, as
// ged2paf -u does): every person, family, note piece and text the readers give, the
// relations, and the pages of a cascade of the chart engine over either reader.
//   model::FamilyModel model = readModel(path);  paf::PafWriter writer = importFile(path);
//   OpenedDatabase db(writer);  expectSameReadings(paf, reader, families, notes);
//   expectSameRelations(readFamilyRelations(), reader.relations());
//   EXPECT_EQ(cascadeOf(reader, 1), cascadeOf(paf, 1));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "family/family_reader.h"
#include "family/family_relations.h"
#include "model/charts/model_family_reader.h"
#include "model/family_model.h"
#include "paf/paf_writer.h"

namespace testsupport {

// The model of the file (a failure to read it fails the test).
model::FamilyModel readModel(const std::string& path);
// The database the importer makes of the file, in UTF-8 (a refusal fails the test).
paf::PafWriter importFile(const std::string& path);

std::string nameOf(family::FamilyReader& reader, const family::Person& person,
                   family::NameOrder order);
std::string dateOf(family::FamilyReader& reader, const family::TextKey& key);
std::string placeOf(family::FamilyReader& reader, const family::TextKey& key);

// Every reading of the two readers compared: numbers the same, texts the same where
// they fit PAF's pieces, else the model's whole and PAF's cut from it (exact: the same).
void expectSameReadings(family::FamilyReader& paf, model::ModelFamilyReader& model,
                        uint32_t families, uint32_t notes, bool exact = false);
void expectSameRelations(const family::FamilyRelations& paf, const family::FamilyRelations& model);

// The pages and progress lines of a cascade from a subject over a reader, with notes,
// and its index work file, made in the current folder.
std::vector<std::string> cascadeOf(family::FamilyReader& reader, uint32_t subject);

// Whether every name and place the model gives is the one PAF gives.
bool textsFit(model::ModelFamilyReader& model, family::FamilyReader& paf);

}  // namespace testsupport
