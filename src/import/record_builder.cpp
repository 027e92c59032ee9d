// The record builder: an index of the records by cross-reference, then individuals,
// families, marriage chains and parents, in that order.
#include "import/record_builder.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/event_fields.h"
#include "import/parent_links.h"
#include "import/person_builder.h"
#include "import/restrictions.h"

namespace gedimport {
namespace {

// Record numbers (1 for the first) by cross-reference.
using RecordIndex = std::unordered_map<std::string_view, size_t>;

struct ChildLink {
  uint16_t rin;
  bool birth;  // what the CHIL line says of the link
};

struct FamilyLinks {
  uint16_t husband = 0;
  uint16_t wife = 0;
  std::vector<ChildLink> children;
};

class RecordBuilder {
 public:
  RecordBuilder(const GedcomFile& file, paf::PafWriter& writer, ImportCounts& counts)
      : writer_(writer), counts_(counts), fields_(file.form()) {
    indexRecords(file);
  }

  std::string build() {
    if (people_.size() > kMaxPafRecords) return refusal(people_.size(), "individuals");
    if (families_.size() > kMaxPafRecords) return refusal(families_.size(), "families");
    if (people_.empty()) return "the file holds no individuals (INDI records), nothing to convert";
    linkFamilies();
    for (size_t i = 0; i < people_.size(); ++i) {
      std::string problem = addPerson(*people_[i], static_cast<uint16_t>(i + 1));
      if (!problem.empty()) return problem;
    }
    for (size_t i = 0; i < families_.size(); ++i) addMarriage(*families_[i], links_[i]);
    chainMarriages();
    linkParents();
    if (writer_.pieceCount() >= kMaxPafRecords) {
      return "the names and places need more than 65,534 name pieces";
    }
    counts_.individuals = writer_.individualCount();
    counts_.families = writer_.marriageCount();
    counts_.noteRecords = writer_.noteCount();
    counts_.pieces = writer_.pieceCount();
    countDates();
    counts_.cutPieces = fields_.cutCount();
    counts_.replacedCharacters = fields_.replacedCount();
    counts_.deceasedDeaths = fields_.deceasedCount();
    return "";
  }

 private:
  static std::string refusal(size_t count, const char* what) {
    return "the file holds " + std::to_string(count) + " " + what +
           "; a PAF database holds at most 65,535";
  }

  void countDates() {
    counts_.dateReports = fields_.dateReports();
    for (const DateReport& report : counts_.dateReports) {
      ++(report.problem == DateProblem::kNotRead     ? counts_.unreadableDates
         : report.problem == DateProblem::kNoSuchDay ? counts_.daysLeftOut
                                                     : counts_.unheldDates);
    }
  }

  void indexRecords(const GedcomFile& file) {
    for (const GedcomNode& record : file.records()) {
      if (record.tag() == "INDI") {
        people_.push_back(&record);
        if (!record.xref().empty()) rins_.emplace(record.xref(), people_.size());
      } else if (record.tag() == "FAM") {
        families_.push_back(&record);
        if (!record.xref().empty()) familyNumbers_.emplace(record.xref(), families_.size());
      } else if ((record.tag() == "NOTE" || record.tag() == "SNOTE") && !record.xref().empty()) {
        noteRecords_.emplace(record.xref(), &record);
      }
    }
  }

  // The number a pointer names in the index (1 for the first), or 0, counted, when
  // it names no record of that kind (@VOID@ names none on purpose: not counted).
  uint16_t resolve(const RecordIndex& index, const GedcomNode& pointer) {
    if (pointer.isVoidPointer()) return 0;
    auto found = index.find(trimmed(pointer.value()));
    if (found != index.end() && found->second <= kMaxPafRecords) {
      return static_cast<uint16_t>(found->second);
    }
    ++counts_.danglingReferences;
    return 0;
  }

  void linkFamilies() {
    links_.resize(families_.size());
    impliedSex_.assign(people_.size() + 1, 0);
    for (size_t i = 0; i < families_.size(); ++i) {
      FamilyLinks& links = links_[i];
      for (const GedcomNode& line : families_[i]->children()) {
        if (line.tag() == "HUSB" || line.tag() == "WIFE") {
          uint16_t rin = resolve(rins_, line);
          uint16_t& role = line.tag() == "HUSB" ? links.husband : links.wife;
          if (role == 0) role = rin;
          if (rin != 0 && impliedSex_[rin] == 0)
            impliedSex_[rin] = line.tag() == "HUSB" ? 'M' : 'F';
        } else if (line.tag() == "CHIL") {
          uint16_t rin = resolve(rins_, line);
          if (rin != 0) links.children.push_back({rin, isBirthLink(line)});
        }
      }
    }
  }

  char sexOf(const GedcomNode& record, uint16_t rin) const {
    if (const GedcomNode* line = record.child("SEX")) {
      std::string_view value = trimmed(line->value());
      if (!value.empty() && (value[0] == 'M' || value[0] == 'm')) return 'M';
      if (!value.empty() && (value[0] == 'F' || value[0] == 'f')) return 'F';
    }
    return impliedSex_[rin] != 0 ? impliedSex_[rin] : 'U';
  }

  std::string addPerson(const GedcomNode& record, uint16_t rin) {
    writer_.addPerson(personOf(record, sexOf(record, rin), fields_));
    if (isWithheld(record)) ++counts_.withheldIndividuals;
    NoteCounts notes{counts_.danglingReferences, counts_.withheldNotes};
    std::optional<std::vector<std::string>> lines =
        personNotes(record, noteRecords_, fields_, notes);
    if (lines && lines->empty()) return "";
    if (lines) writer_.setNotes(rin, *lines);
    if (!lines || writer_.individual(rin).firstNote == 0) {
      return "the notes need more than 65,535 note records";
    }
    ++counts_.peopleWithNotes;
    return "";
  }

  // A family that withholds its details keeps only its links.
  void addMarriage(const GedcomNode& family, const FamilyLinks& links) {
    bool withheld = isWithheld(family);
    if (withheld) ++counts_.withheldFamilies;
    const GedcomNode* marriage = withheld ? nullptr : firstEvent(family, "MARR");
    writer_.addMarriage(links.husband, links.wife, fields_.eventDate(marriage),
                        fields_.eventPlace(marriage));
  }

  // Each spouse's marriages: his FAMS in their order, then the other families that
  // name him as husband or wife, in file order.
  void chainMarriages() {
    std::vector<std::vector<uint16_t>> chains(people_.size() + 1);
    // A family has two spouses: one flag each says it is on his chain already.
    std::vector<bool> chained(2 * links_.size());
    auto addTo = [&](uint16_t rin, uint16_t number) {
      const FamilyLinks& links = links_[number - 1];
      if (rin == 0 || (links.husband != rin && links.wife != rin)) return;
      size_t flag = 2 * (number - 1) + (links.husband == rin ? 0 : 1);
      if (chained[flag]) return;
      chained[flag] = true;
      chains[rin].push_back(number);
    };
    for (size_t i = 0; i < people_.size(); ++i) {
      for (const GedcomNode& line : people_[i]->children()) {
        if (line.tag() != "FAMS") continue;
        uint16_t number = resolve(familyNumbers_, line);
        if (number != 0) addTo(static_cast<uint16_t>(i + 1), number);
      }
    }
    for (size_t i = 0; i < links_.size(); ++i) {
      addTo(links_[i].husband, static_cast<uint16_t>(i + 1));
      addTo(links_[i].wife, static_cast<uint16_t>(i + 1));
    }
    for (size_t n = 1; n <= links_.size(); ++n) {
      paf::MarriageRecord& marriage = writer_.marriage(static_cast<uint16_t>(n));
      marriage.husbandNextMarriage = marriage.wifeNextMarriage = 0;
    }
    for (size_t i = 1; i < chains.size(); ++i) {
      auto rin = static_cast<uint16_t>(i);
      const std::vector<uint16_t>& chain = chains[i];
      writer_.individual(rin).firstMarriage = chain.empty() ? 0 : chain[0];
      for (size_t k = 0; k + 1 < chain.size(); ++k) {
        paf::MarriageRecord& marriage = writer_.marriage(chain[k]);
        (marriage.husband == rin ? marriage.husbandNextMarriage : marriage.wifeNextMarriage) =
            chain[k + 1];
      }
    }
  }

  // Parents: the birth family among those that name him (see parent_links.h).
  void linkParents() {
    ParentChoice parents;
    for (size_t i = 0; i < people_.size(); ++i) {
      for (const GedcomNode& line : people_[i]->children()) {
        if (line.tag() != "FAMC") continue;
        uint16_t number = resolve(familyNumbers_, line);
        parents.offer(static_cast<uint16_t>(i + 1), number, isBirthLink(line));
      }
    }
    for (size_t i = 0; i < links_.size(); ++i) {
      for (const ChildLink& child : links_[i].children) {
        parents.offer(child.rin, static_cast<uint16_t>(i + 1), child.birth);
      }
    }
    for (const auto& [child, family] : parents.choose()) writer_.addChild(family, child);
  }

  paf::PafWriter& writer_;
  ImportCounts& counts_;
  FieldReader fields_;
  std::vector<const GedcomNode*> people_;
  std::vector<const GedcomNode*> families_;
  RecordIndex rins_;
  RecordIndex familyNumbers_;
  NoteRecords noteRecords_;
  std::vector<FamilyLinks> links_;
  std::vector<char> impliedSex_;  // index RIN
};

}  // namespace

std::string buildDatabase(const GedcomFile& file, paf::PafWriter& writer, ImportCounts& counts) {
  counts.malformedLines = static_cast<uint32_t>(file.malformedCount());
  return RecordBuilder(file, writer, counts).build();
}

}  // namespace gedimport
