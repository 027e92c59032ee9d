// The second pass and the end of the build: the records read line by line in one
// reading (record_reading.h), the individuals given to the writer in RIN order, then sexes,
// marriages, their chains, parents and notes (notes_layout.h), in that order, and the
// counts.
#include "import/records/record_builder.h"

#include "import/input/line_reader.h"
#include "import/records/notes_layout.h"
#include "import/records/parent_links.h"
#include "import/records/person_builder.h"
#include "import/records/record_reading.h"

namespace gedimport {
namespace {

Refusal countRefusal(uint64_t count, const char* what) {
  return {"the file holds " + std::to_string(count) + " " + what +
              "; a PAF database holds at most 65,535",
          true};
}

class DatabaseEnd {
 public:
  DatabaseEnd(KeptRecords& kept, paf::PafWriter& writer, ImportCounts& counts)
      : kept_(kept), writer_(writer), counts_(counts) {}

  // Empty, or what the database has too few numbers for.
  std::string finish() {
    setSexes();
    for (const FamilyLinks& family : kept_.families) {
      writer_.addMarriage(family.husband, family.wife, family.date, family.place);
    }
    chainMarriages();
    linkParents();
    std::string refusal = storeNotes(kept_, writer_, counts_);
    if (!refusal.empty()) return refusal;
    if (writer_.pieceCount() >= kMaxPafRecords) {
      return "the names and places need more than 65,534 name pieces";
    }
    return "";
  }

 private:
  // A SEX line that says M or F, else the role in a family, else unknown.
  void setSexes() {
    for (size_t i = 0; i < kept_.explicitSex.size(); ++i) {
      char sex = kept_.explicitSex[i];
      char implied = kept_.impliedSex[i + 1];
      if (sex != 'M' && sex != 'F') sex = implied != 0 ? implied : 'U';
      writer_.individual(static_cast<uint16_t>(i + 1)).sex = sex;
    }
  }

  // Each spouse's marriages: his FAMS in their order, then the other families that
  // name him as husband or wife, in file order.
  void chainMarriages() {
    const std::vector<FamilyLinks>& families = kept_.families;
    size_t people = kept_.fams.size();
    // The links in that order, then grouped by spouse (keeping the order).
    std::vector<std::pair<uint16_t, uint16_t>> links;
    std::vector<uint32_t> begins(people + 2, 0);
    // A family has two spouses: one flag each says it is on his chain already.
    std::vector<bool> chained(2 * families.size());
    auto addTo = [&](uint16_t rin, uint16_t number) {
      const FamilyLinks& family = families[number - 1];
      if (rin == 0 || (family.husband != rin && family.wife != rin)) return;
      size_t flag = 2 * (number - 1) + (family.husband == rin ? 0 : 1);
      if (chained[flag]) return;
      chained[flag] = true;
      links.emplace_back(rin, number);
      ++begins[rin + 1];
    };
    for (size_t i = 0; i < people; ++i) {
      for (uint16_t number : kept_.fams[i]) {
        if (number <= families.size()) addTo(static_cast<uint16_t>(i + 1), number);
      }
    }
    for (size_t i = 0; i < families.size(); ++i) {
      addTo(families[i].husband, static_cast<uint16_t>(i + 1));
      addTo(families[i].wife, static_cast<uint16_t>(i + 1));
    }
    for (size_t rin = 1; rin < begins.size(); ++rin) begins[rin] += begins[rin - 1];
    std::vector<uint16_t> chains(links.size());
    std::vector<uint32_t> next(begins.begin(), begins.end() - 1);
    for (const auto& [rin, number] : links) chains[next[rin]++] = number;
    for (size_t n = 1; n <= families.size(); ++n) {
      paf::MarriageRecord& marriage = writer_.marriage(static_cast<uint16_t>(n));
      marriage.husbandNextMarriage = marriage.wifeNextMarriage = 0;
    }
    for (size_t rin = 1; rin <= people; ++rin) {
      linkChain(static_cast<uint16_t>(rin), chains.data() + begins[rin],
                begins[rin + 1] - begins[rin]);
    }
  }

  void linkChain(uint16_t rin, const uint16_t* chain, size_t length) {
    writer_.individual(rin).firstMarriage = length == 0 ? 0 : chain[0];
    for (size_t k = 0; k + 1 < length; ++k) {
      paf::MarriageRecord& marriage = writer_.marriage(chain[k]);
      (marriage.husband == rin ? marriage.husbandNextMarriage : marriage.wifeNextMarriage) =
          chain[k + 1];
    }
  }

  // Parents: the birth family among those that name him (see parent_links.h).
  void linkParents() {
    ParentChoice parents;
    for (const ParentLink& link : kept_.famc) {
      if (link.family <= kept_.families.size()) parents.offer(link.child, link.family, link.birth);
    }
    for (size_t i = 0; i < kept_.families.size(); ++i) {
      for (const ChildLink& child : kept_.families[i].children) {
        parents.offer(child.rin, static_cast<uint16_t>(i + 1), child.birth);
      }
    }
    for (const auto& [child, family] : parents.choose()) writer_.addChild(family, child);
  }

  KeptRecords& kept_;
  paf::PafWriter& writer_;
  ImportCounts& counts_;
};

void countDates(const FieldReader& fields, ImportCounts& counts) {
  counts.dateReports = fields.dateReports();
  for (const DateReport& report : counts.dateReports) {
    ++(report.problem == DateProblem::kNotRead     ? counts.unreadableDates
       : report.problem == DateProblem::kNoSuchDay ? counts.daysLeftOut
                                                   : counts.unheldDates);
  }
}

}  // namespace

Refusal surveyRefusal(const Survey& survey) {
  if (survey.individuals > kMaxPafRecords) return countRefusal(survey.individuals, "individuals");
  if (survey.families > kMaxPafRecords) return countRefusal(survey.families, "families");
  if (survey.individuals == 0) {
    return {"the file holds no individuals (INDI records), nothing to convert"};
  }
  return {};
}

Refusal buildDatabase(ByteSource& source, const Survey& survey, const TextDecoder& decoder,
                      paf::PafWriter& writer, ImportCounts& counts) {
  counts.malformedLines = survey.malformed.count;
  counts.textForm = writer.textForm();
  FieldReader fields(decoder, writer.textForm());
  RecordReading reading(survey, decoder, writer.textForm(), counts, fields);
  LineReader reader(source);
  LineParser parser;
  RawLine raw;
  GedcomLine line;
  while (reader.next(raw)) {
    if (parser.parse(raw, line) != LineResult::kLine) continue;
    reading.take(line);
    parser.passOverFrom(reading.firstLevelUnused());
  }
  KeptRecords& kept = reading.finish();
  if (reading.changed()) return {kChangedWhileRead};
  givePeople(kept.people, kept.pieces, writer);
  DatabaseEnd end(kept, writer, counts);
  std::string beyond = end.finish();
  if (!beyond.empty()) return {beyond, true};
  counts.individuals = writer.individualCount();
  counts.families = writer.marriageCount();
  counts.noteRecords = writer.noteCount();
  counts.pieces = writer.pieceCount();
  countDates(fields, counts);
  counts.cutPieces = fields.cutCount();
  counts.replacedCharacters += fields.replacedCount();
  counts.replacements.merge(fields.replacements());
  counts.deceasedDeaths = fields.deceasedCount();
  return {};
}

}  // namespace gedimport
