// Comparing the model's reader of the charts with the PAF reader (see
// reader_comparison.h).
#include "support/reader_comparison.h"

#include <gtest/gtest.h>

#include "chart/chart.h"
#include "chart/run_context.h"
#include "import/gedcom_import.h"
#include "model/gedcom_model.h"
#include "support/e2e.h"

namespace testsupport {
namespace {

using family::NameOrder;

// Starts with one part, so an empty text gives one empty part, and a separator at either end or
// two in a row give empty parts too: "a,,b" split on ',' is "a", "", "b".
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
  // This stops only expectCutFrom; the caller goes on with its next comparison.
  ASSERT_LE(cut.size(), parts.size()) << paf << " | " << whole;
  // One index walks the whole parts and never goes back, which is what checks the order. For the
  // pieces "Ann", "Lee" and the parts "Ann", "Mary", "Lee", it stands at 1 after "Ann", passes
  // over "Mary" and finds "Lee" at 2.
  size_t at = 0;
  for (const std::string& piece : cut) {
    while (at < parts.size() && parts[at].rfind(piece, 0) != 0) ++at;
    EXPECT_LT(at, parts.size()) << "\"" << piece << "\" of " << paf << " is not in " << whole;
    // Steps past the part just matched, so that two pieces cannot both be found in the same one.
    // After a miss the index stays beyond the end and each later piece is reported as missing too.
    ++at;
  }
}

// The same text where it fits, else the model's whole and PAF's cut from it.
void expectSameText(const std::string& paf, const std::string& model, char separator,
                    const std::string& what) {
  if (paf == model) return;
  SCOPED_TRACE(what);
  // Differing texts are accepted only when the model's is longer in bytes: a text of the same
  // length with other letters is a failure and no cut.
  EXPECT_GT(model.size(), paf.size()) << paf << " | " << model;
  expectCutFrom(paf, model, separator);
}

}  // namespace

model::FamilyModel readModel(const std::string& path) {
  model::ModelReading reading = model::readGedcomModel(path, {});
  EXPECT_TRUE(reading.model.has_value()) << reading.failure;
  // A value-returning function cannot use ASSERT, so after the recorded failure the caller gets an
  // empty model and runs on with it.
  return reading.model ? std::move(*reading.model) : model::FamilyModel();
}

paf::PafWriter importFile(const std::string& path) {
  gedimport::StringSource source(readFile(path));
  paf::PafWriter writer;
  // Set before the import fills the writer, since where a piece is cut depends on the text form.
  writer.setTextForm(paf::TextForm::kUtf8);
  gedimport::GedcomImport result = gedimport::importGedcom(source, writer);
  // An empty refusal means that the import went through. The writer is returned in either case, so
  // a refused file shows as this failure and then as whatever the comparisons find.
  EXPECT_EQ(result.refusal, "") << path;
  return writer;
}

// The readers append to a string the caller owns; starting from an empty one gives just the name.
// dateOf and placeOf work alike.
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

void expectSameReadings(family::FamilyReader& paf, model::ModelFamilyReader& model,
                        uint32_t families, uint32_t notes, bool exact) {
  // Takes PAF's text first and the model's second. The order matters when exact is off, because
  // expectSameText lets only the second be the longer one.
  auto compare = [exact](const std::string& a, const std::string& b, char separator,
                         const std::string& what) {
    if (exact) {
      EXPECT_EQ(b, a) << what;
    } else {
      expectSameText(a, b, separator, what);
    }
  };
  // The loop below is bounded by PAF's highest RIN, so the comparison ends here if the model
  // counts differently.
  ASSERT_EQ(model.highestRin(), paf.highestRin());
  EXPECT_EQ(model.textForm(), paf.textForm());
  // Runs from 0 to one past the highest RIN, so the readers must also agree on numbers that name
  // nobody: with 14 people, 0 and 15 are read as well.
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
    // Dates must be equal even when exact is off, as only names and places are cut into pieces.
    EXPECT_EQ(dateOf(model, b.birthDate), dateOf(paf, a.birthDate));
    EXPECT_EQ(dateOf(model, b.deathDate), dateOf(paf, a.deathDate));
    compare(placeOf(paf, a.birthPlace), placeOf(model, b.birthPlace), ',', "birth");
    compare(placeOf(paf, a.deathPlace), placeOf(model, b.deathPlace), ',', "death");
  }
  // The number of families, like that of notes below, comes from the caller and bounds the loop
  // over both readers.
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
    // Copied into a string of its own before the model is read, so that the comparison does not
    // depend on how long a piece's text stays readable.
    std::string text(a.text);
    family::NotePiece b = model.note(number);
    EXPECT_EQ(b.next, a.next) << "note " << number;
    EXPECT_EQ(std::string(b.text), text) << "note " << number;
  }
}

void expectSameRelations(const family::FamilyRelations& paf, const family::FamilyRelations& model) {
  ASSERT_EQ(model.highestRin(), paf.highestRin());
  ASSERT_EQ(model.highestMarriage(), paf.highestMarriage());
  // Copies both ranges into vectors, so ranges of different types can be compared; the order of
  // the elements counts.
  auto same = [](auto a, auto b) {
    return std::vector(a.begin(), a.end()) == std::vector(b.begin(), b.end());
  };
  for (uint32_t rin = 1; rin <= paf.highestRin(); ++rin) {
    SCOPED_TRACE("RIN " + std::to_string(rin));
    // Ends the whole comparison at the first RIN that only one side takes for an individual,
    // before the facts of that RIN are read.
    ASSERT_EQ(model.isIndividual(rin), paf.isIndividual(rin));
    const family::PersonFacts &a = paf.person(rin), &b = model.person(rin);
    EXPECT_EQ(b.sex, a.sex);
    EXPECT_EQ(b.parentsMarriage, a.parentsMarriage);
    EXPECT_EQ(b.firstMarriage, a.firstMarriage);
    // The four bytes are taken as a range and not as a C string, so a zero byte within a date does
    // not end the comparison early.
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

// Draws the subject's chart, then one chart for each continuation entry until none is left. The
// pages come back as strings, so two cascades made in the same folder under the same file names
// can still be compared.
std::vector<std::string> cascadeOf(family::FamilyReader& reader, uint32_t subject) {
  std::vector<std::string> made;
  chart::RunContext context(reader);
  context.options.showNotes = 1;
  context.options.filePrefix = "c";
  // Both work files must exist before the first buildChart; their field widths come from the
  // context, which was made for this reader.
  context.continuations.create(context.workFileWidth(), context.rinWidth());
  context.placements.create(reader.highestRin(), context.workFileWidth());
  EXPECT_TRUE(context.indexFile.open("c_index", "w"));
  context.state = {1, 0, 1};
  for (int charts = 0;; ++charts) {
    uint32_t spouse = 0;
    if (charts > 0) {
      workfiles::ContinuationEntry entry;
      // Chart file n takes entry n - 1: c_0.html is the subject's own chart, c_1.html comes from
      // entry 0. A read that gives 0 means that no entry is left and ends the cascade.
      if (context.continuations.read(entry, charts - 1) == 0) break;
      context.state.currentChart = entry.chartNumber;
      context.state.currentGeneration = entry.generation;
      subject = context.continuations.rinOf(entry.subjectRin);
      spouse = context.continuations.rinOf(entry.spouseRin);
    }
    std::string pageName = "c_" + std::to_string(charts) + ".html";
    platform::OutFile page;
    EXPECT_TRUE(page.open(pageName, "w"));
    // Only buildChart runs under the capture, so its progress lines become part of the compared
    // text.
    testing::internal::CaptureStdout();
    chart::buildChart(context, page, 4, subject, spouse);
    std::string progress = testing::internal::GetCapturedStdout();
    // Closed before readFile below, so that everything written to the page is in the file when it
    // is read.
    page.closeChecked();
    made.push_back(progress + readFile(pageName));
  }
  context.indexFile.closeChecked();
  made.push_back(readFile("c_index"));
  // The work files go once the index has been read, so a second cascade in this folder starts
  // without them.
  context.continuations.remove();
  context.placements.remove();
  chart::removeNotesWorkFile(context.notes);
  return made;
}

// Answers by its result and records no test failure. It stops at the first RIN with a differing
// text.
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

}  // namespace testsupport
