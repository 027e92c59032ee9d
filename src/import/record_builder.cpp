// The second pass and the end of the build: the records read line by line
// (record_reading.h), then sexes, marriages, their chains, parents and notes, in
// that order, and the counts.
#include "import/record_builder.h"

#include "import/input/line_reader.h"
#include "import/parent_links.h"
#include "import/record_reading.h"

namespace gedimport {
namespace {

std::string countRefusal(uint64_t count, const char* what) {
  return "the file holds " + std::to_string(count) + " " + what +
         "; a PAF database holds at most 65,535";
}

class DatabaseEnd {
 public:
  DatabaseEnd(KeptRecords& kept, paf::PafWriter& writer, ImportCounts& counts)
      : kept_(kept), writer_(writer), counts_(counts) {}

  std::string finish() {
    setSexes();
    for (const FamilyLinks& family : kept_.families) {
      writer_.addMarriage(family.husband, family.wife, family.date, family.place);
    }
    chainMarriages();
    linkParents();
    std::string refusal = addNotes();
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
    std::vector<std::vector<uint16_t>> chains(kept_.fams.size() + 1);
    // A family has two spouses: one flag each says it is on his chain already.
    std::vector<bool> chained(2 * families.size());
    auto addTo = [&](uint16_t rin, uint16_t number) {
      const FamilyLinks& links = families[number - 1];
      if (rin == 0 || (links.husband != rin && links.wife != rin)) return;
      size_t flag = 2 * (number - 1) + (links.husband == rin ? 0 : 1);
      if (chained[flag]) return;
      chained[flag] = true;
      chains[rin].push_back(number);
    };
    for (size_t i = 0; i < kept_.fams.size(); ++i) {
      for (uint16_t number : kept_.fams[i]) {
        if (number <= families.size()) addTo(static_cast<uint16_t>(i + 1), number);
      }
    }
    for (size_t i = 0; i < families.size(); ++i) {
      addTo(families[i].husband, static_cast<uint16_t>(i + 1));
      addTo(families[i].wife, static_cast<uint16_t>(i + 1));
    }
    for (size_t n = 1; n <= families.size(); ++n) {
      paf::MarriageRecord& marriage = writer_.marriage(static_cast<uint16_t>(n));
      marriage.husbandNextMarriage = marriage.wifeNextMarriage = 0;
    }
    for (size_t i = 1; i < chains.size(); ++i) linkChain(static_cast<uint16_t>(i), chains[i]);
  }

  void linkChain(uint16_t rin, const std::vector<uint16_t>& chain) {
    writer_.individual(rin).firstMarriage = chain.empty() ? 0 : chain[0];
    for (size_t k = 0; k + 1 < chain.size(); ++k) {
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

  std::string addNotes() {
    const std::string refusal = "the notes need more than 65,535 note records";
    if (kept_.notesOverflow) return refusal;
    std::vector<uint32_t> units;
    for (size_t i = 0; i < kept_.noteItemsFrom.size(); ++i) {
      size_t end =
          i + 1 < kept_.noteItemsFrom.size() ? kept_.noteItemsFrom[i + 1] : kept_.noteItems.size();
      units.clear();
      uint64_t characters = 0, replaced = 0;
      for (size_t k = kept_.noteItemsFrom[i]; k < end; ++k) {
        uint32_t unit = unitOf(kept_.noteItems[k]);
        if (unit == kNoUnit) continue;
        units.push_back(unit);
        characters += kept_.notes.unit(unit).characters;
        replaced += kept_.notes.unit(unit).replaced;
      }
      if (characters > kMostNoteText) return refusal;
      if (units.empty()) continue;  // no notes
      if (!addNotesOf(static_cast<uint16_t>(i + 1), units)) return refusal;
      if (writer_.individual(static_cast<uint16_t>(i + 1)).firstNote != 0) {
        ++counts_.peopleWithNotes;
        counts_.replacedCharacters += replaced;
        if (replaced != 0) tellReplacements(units);
      }
    }
    return "";
  }

  static constexpr uint32_t kNoUnit = 0xFFFFFFFFu;

  void tellReplacements(const std::vector<uint32_t>& units) {
    for (uint32_t unit : units) {
      if (const Replacement* replacement = kept_.notes.replacementIn(unit)) {
        counts_.replacements.add(*replacement);
      }
    }
  }

  // The unit of a note item; kNoUnit for a note record that withholds its text (counted).
  uint32_t unitOf(uint32_t item) {
    if (item & kInlineNote) return item & ~kInlineNote;
    auto found = kept_.noteRecordUnits.find(item);
    if (found == kept_.noteRecordUnits.end()) return kNoUnit;
    if (kept_.notes.unit(found->second).withheld) {
      ++counts_.withheldNotes;
      return kNoUnit;
    }
    return found->second;
  }

  // False when the notes do not fit the database.
  bool addNotesOf(uint16_t rin, const std::vector<uint32_t>& units) {
    bool any = false;
    auto lines = [&](const std::function<void(std::string_view)>& add) {
      kept_.notes.linesOf(units, [&](std::string_view line) {
        any = true;
        add(line);
      });
    };
    writer_.setNotesFrom(rin, lines);
    return !any || writer_.individual(rin).firstNote != 0;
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

std::string surveyRefusal(const Survey& survey) {
  if (survey.individuals > kMaxPafRecords) return countRefusal(survey.individuals, "individuals");
  if (survey.families > kMaxPafRecords) return countRefusal(survey.families, "families");
  if (survey.individuals == 0) {
    return "the file holds no individuals (INDI records), nothing to convert";
  }
  return "";
}

std::string buildDatabase(ByteSource& source, const Survey& survey, const TextDecoder& decoder,
                          paf::PafWriter& writer, ImportCounts& counts) {
  counts.malformedLines = survey.malformed.count;
  counts.textForm = writer.textForm();
  FieldReader fields(decoder, writer.textForm());
  RecordReading reading(survey, decoder, writer, counts, fields);
  LineReader reader(source);
  LineParser parser;
  RawLine raw;
  GedcomLine line;
  while (reader.next(raw)) {
    if (parser.parse(raw, line) == LineResult::kLine) reading.take(line);
  }
  KeptRecords& kept = reading.finish();
  if (reading.changed()) return "it changed while it was read";
  DatabaseEnd end(kept, writer, counts);
  std::string refusal = end.finish();
  if (!refusal.empty()) return refusal;
  counts.individuals = writer.individualCount();
  counts.families = writer.marriageCount();
  counts.noteRecords = writer.noteCount();
  counts.pieces = writer.pieceCount();
  countDates(fields, counts);
  counts.cutPieces = fields.cutCount();
  counts.replacedCharacters += fields.replacedCount();
  counts.replacements.merge(fields.replacements());
  counts.deceasedDeaths = fields.deceasedCount();
  return "";
}

}  // namespace gedimport
