// The family model of whole files against what ged2paf makes of them: the model's
// individual k is the individual ged2paf gives RIN k + 1 (its map of RINs to xrefs,
// -x) on the example family, the real files of the shared data (each left out with a
// message when it is absent) and the fuzz seeds of GEDCOM files; and on the real
// files, every line of level 1 of an individual or family record that carries a
// date, a place or a value lands in the model, as one of its facts in file order or
// in the record's own fields. The only lines left out are those of the records'
// bookkeeping, listed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "import/input/byte_source.h"
#include "import/input/gedcom_lines.h"
#include "import/input/line_reader.h"
#include "model/gedcom_model.h"
#include "support/e2e.h"

#ifdef GED2PAF_BIN

namespace {

using testsupport::ScratchDir;

std::vector<std::string> realFiles() {
  return testsupport::realGedcomFiles();
}

std::vector<std::string> fuzzSeeds() {
  return testsupport::gedcomSeedFiles();
}

// The xrefs of ged2paf's map, by RIN - 1; false when ged2paf refuses the file.
bool ged2pafXrefs(const std::string& file, std::vector<std::string>& xrefs) {
  ScratchDir dir;
  testsupport::RunResult run =
      testsupport::runGed2paf(dir, {"-x", dir.file("map.txt"), file, dir.file("db")});
  if (run.status != 0) return false;
  for (const std::string& line : testsupport::linesOf(dir.read("map.txt"))) {
    size_t tab = line.find('\t');
    EXPECT_EQ(line.substr(0, tab), std::to_string(xrefs.size() + 1));
    xrefs.push_back(line.substr(tab + 1));
  }
  return true;
}

// True when ged2paf converted the file (else the model is only read).
bool expectRinsOfGed2paf(const std::string& file) {
  SCOPED_TRACE(file);
  model::ModelReading reading = model::readGedcomModel(file, {});
  std::vector<std::string> xrefs;
  if (!ged2pafXrefs(file, xrefs)) return false;
  EXPECT_TRUE(reading.model) << reading.failure;
  if (!reading.model) return true;
  EXPECT_EQ(reading.model->individuals.size(), xrefs.size());
  for (size_t k = 0; k < xrefs.size() && k < reading.model->individuals.size(); ++k) {
    EXPECT_EQ(reading.model->individuals[k].xref, xrefs[k]) << "individual " << k;
  }
  return true;
}

TEST(ModelRealFiles, IndividualKIsGed2pafsRinKPlusOne) {
  for (const std::string& file : realFiles()) EXPECT_TRUE(expectRinsOfGed2paf(file)) << file;
}

TEST(ModelRealFiles, FuzzSeedsKeepGed2pafsRins) {
  std::vector<std::string> seeds = fuzzSeeds();
  EXPECT_FALSE(seeds.empty());
  size_t converted = 0;
  for (const std::string& seed : seeds) converted += expectRinsOfGed2paf(seed);
  std::printf("%zu of %zu seeds converted by ged2paf and compared\n", converted, seeds.size());
  EXPECT_GT(converted, seeds.size() / 3);
}

// The lines of the records' bookkeeping, which the model leaves out: the standard
// ones and the custom ones programs write for the same.
constexpr std::array<std::string_view, 13> kBookkeeping = {"RIN",  "CHAN", "CREA", "UID",  "EXID",
                                                           "SUBM", "ANCI", "DESI", "ASSO", "ALIA",
                                                           "RFN",  "_UID", "_UPD"};

bool isBookkeeping(std::string_view tag) {
  for (std::string_view kept : kBookkeeping) {
    if (tag == kept) return true;
  }
  return false;
}

// A level-1 line of an individual or family record, with what it carries.
struct RecordLine {
  std::string tag;
  bool value = false, date = false, place = false, pointer = false;
  bool text = false;  // CONT or CONC lines with a value
};

struct FileRecord {
  bool family = false;
  std::vector<RecordLine> lines;
};

struct FileRecords {
  std::vector<FileRecord> records;
  std::set<std::string> xrefs;        // of every record
  std::vector<std::string> pointers;  // of the individuals' and families' links,
                                      // notes, citations and media, at any level
};

bool isLinkTag(std::string_view tag) {
  for (std::string_view link :
       {"FAMS", "FAMC", "HUSB", "WIFE", "CHIL", "NOTE", "SNOTE", "SOUR", "OBJE"}) {
    if (tag == link) return true;
  }
  return false;
}

// The individual and family records of the file, their lines of level 1 read by the
// importer's line grammar.
FileRecords recordsOf(const std::string& path) {
  FileRecords file;
  std::vector<FileRecord>& records = file.records;
  gedimport::StringSource source(testsupport::readFile(path));
  gedimport::LineReader reader(source);
  gedimport::LineParser parser;
  gedimport::RawLine raw;
  gedimport::GedcomLine line;
  bool inRecord = false;
  while (reader.next(raw)) {
    if (parser.parse(raw, line) != gedimport::LineResult::kLine) continue;
    if (inRecord && line.isPointer() && !line.isVoidPointer() && isLinkTag(line.tag)) {
      file.pointers.emplace_back(gedimport::trimmed(line.value));
    }
    if (line.level == 0) {
      file.xrefs.emplace(line.xref);
      inRecord = line.tag == "INDI" || line.tag == "FAM";
      if (inRecord) records.push_back({line.tag == "FAM", {}});
    } else if (inRecord && line.level == 1) {
      RecordLine kept;
      kept.tag = line.tag;
      kept.value = !gedimport::trimmed(line.value).empty();
      kept.pointer = line.isPointer();
      records.back().lines.push_back(kept);
    } else if (inRecord && line.level == 2 && !records.back().lines.empty()) {
      bool carries = !gedimport::trimmed(line.value).empty();
      if (line.tag == "DATE") records.back().lines.back().date |= carries;
      if (line.tag == "PLAC") records.back().lines.back().place |= carries;
      if (line.tag == "CONT" || line.tag == "CONC") records.back().lines.back().text |= carries;
    }
  }
  return file;
}

bool isOwnField(std::string_view tag) {
  for (std::string_view field : {"NAME", "SEX", "FAMC", "FAMS", "HUSB", "WIFE", "CHIL", "NOTE",
                                 "SNOTE", "SOUR", "OBJE", "RESN"}) {
    if (tag == field) return true;
  }
  return false;
}

// Checks the lines of one record against its entry in the model; counts the lines
// by what they became.
struct Landing {
  size_t facts = 0, fields = 0, bookkeeping = 0, customLinks = 0;
};

void expectLanded(const FileRecord& record, const model::List<model::Fact>& facts, size_t names,
                  size_t notes, size_t citations, Landing& landing) {
  size_t fact = 0, nameLines = 0, noteLines = 0, citationLines = 0;
  for (const RecordLine& line : record.lines) {
    bool carries = line.value || line.date || line.place;
    if (line.tag == "NAME") ++nameLines;
    if ((line.tag == "NOTE" || line.tag == "SNOTE") && (carries || line.text)) ++noteLines;
    if (line.tag == "SOUR" && carries) ++citationLines;
    if (isOwnField(line.tag)) {
      landing.fields += carries;
      continue;
    }
    if (isBookkeeping(line.tag)) {
      landing.bookkeeping += carries;
      continue;
    }
    // A custom tag that says nothing, or whose value is only a pointer (_PHOTO @M1@).
    bool custom = line.tag.front() == '_';
    if (custom && (!carries || (line.pointer && !line.date && !line.place))) {
      ++landing.customLinks;
      continue;
    }
    if (!carries && facts.size() == fact) continue;  // a standard tag that says nothing
    ASSERT_LT(fact, facts.size()) << line.tag;
    const model::Fact& landed = facts[fact++];
    ASSERT_EQ(landed.tag, line.tag);
    EXPECT_TRUE(!line.date || !landed.date.written.empty()) << line.tag;
    EXPECT_TRUE(!line.place || !landed.place.empty()) << line.tag;
    EXPECT_TRUE(!line.value || !landed.value.empty()) << line.tag;
    landing.facts += carries;
  }
  EXPECT_EQ(fact, facts.size());
  EXPECT_EQ(names, nameLines);
  EXPECT_EQ(notes, noteLines);
  EXPECT_EQ(citations, citationLines);
}

TEST(ModelRealFiles, EveryLineOfLevelOneThatSaysSomethingLands) {
  for (const std::string& file : realFiles()) {
    SCOPED_TRACE(file);
    model::ModelReading reading = model::readGedcomModel(file, {});
    ASSERT_TRUE(reading.model) << reading.failure;
    const model::FamilyModel& family = *reading.model;
    FileRecords scanned = recordsOf(file);
    const std::vector<FileRecord>& records = scanned.records;
    size_t person = 0, couple = 0;
    Landing landing;
    for (const FileRecord& record : records) {
      if (record.family) {
        ASSERT_LT(couple, family.families.size());
        const model::Family& f = family.families[couple++];
        expectLanded(record, f.facts, 0, f.notes.size(), f.citations.size(), landing);
      } else {
        ASSERT_LT(person, family.individuals.size());
        const model::Individual& i = family.individuals[person++];
        expectLanded(record, i.facts, i.names.size(), i.notes.size(), i.citations.size(), landing);
      }
    }
    EXPECT_EQ(person, family.individuals.size());
    EXPECT_EQ(couple, family.families.size());
    // Each pointer to no record is warned of (up to 100 word for word).
    size_t dangling = 0;
    for (const std::string& pointer : scanned.pointers) dangling += !scanned.xrefs.count(pointer);
    EXPECT_EQ(family.warnings.size(), std::min<size_t>(dangling, 100) + (dangling > 100));
    std::printf(
        "%s: %zu lines as facts, %zu in the records' fields, %zu of bookkeeping and "
        "%zu custom ones that say nothing or only point left out\n",
        file.c_str(), landing.facts, landing.fields, landing.bookkeeping, landing.customLinks);
  }
}

}  // namespace

#endif
