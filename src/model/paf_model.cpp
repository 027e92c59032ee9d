// Reading an open PAF database into the model (see paf_model.h): each individual
// record through the record readers, his names' pieces, his birth and death, his
// notes as the notes pages take them; the marriages and children as the family
// relations link them (family_relations.h).
#include "model/paf_model.h"

#include <array>
#include <string>
#include <unordered_map>

#include "chart/notes_pages.h"
#include "family/family_relations.h"
#include "format/paf_format.h"
#include "format/stored_text.h"
#include "import/fields/event_fields.h"
#include "model/fact_dates.h"
#include "paf/paf_records.h"

namespace model {
namespace {

constexpr std::array<const char*, 4> kQualifiers = {"BEF ", "ABT ", "", "AFT "};
constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// PAF's status words, by their month numbers from 13 on.
constexpr std::array<const char*, 12> kStatusWords = {
    "SEENOTES",  "SUBMITTED", "CLEARED", "UNCLEARED", "COMPLETED", "CANCELLED",
    "STILLBORN", "INFANT",    "DNS/CAN", "DNS",       "BIC",       "CHILD"};

// A stored date as a GEDCOM date would write it ("ABT 12 SEP 1750/1751").
std::string gedcomDate(const paf::PafDate& date) {
  const uint8_t* b = date.bytes;
  if ((b[0] | b[1] | b[2] | b[3]) == 0) return {};
  format::DateFields fields = format::dateFields(date);
  if (fields.month > 12 && fields.month <= 24) return kStatusWords[fields.month - 13];
  std::string text = kQualifiers[fields.qualifier & 3];
  if (fields.month >= 1 && fields.month <= 12) {
    if (fields.day != 0) text += std::to_string(fields.day) + ' ';
    text += kMonths[fields.month - 1];
    text += ' ';
  }
  if (fields.year != 0) text += std::to_string(fields.year);
  if (fields.addend != 0) text += '/' + std::to_string(fields.year + fields.addend);
  return text;
}

// The part after the text, with the separator between them when both are there.
void appendPart(std::string& text, std::string_view part, std::string_view separator) {
  if (part.empty()) return;
  if (!text.empty()) text += separator;
  text += part;
}

class PafReading {
 public:
  explicit PafReading(FamilyModel& model) : model_(model), texts_(*model.texts) {}

  void read(uint16_t lastRin) {
    relations_ = family::readFamilyRelations();
    model_.individuals.reserve(lastRin);
    for (uint32_t rin = 1; rin <= lastRin; ++rin) readIndividual(static_cast<uint16_t>(rin));
    readFamilies(lastRin);
  }

 private:
  Text stored(std::string_view text) { return texts_.keep(format::storedAsUtf8(text)); }

  static std::string pieceText(uint16_t number) {
    if (number == 0) return {};
    return format::storedAsUtf8(paf::readNameRecord(number).text);
  }

  void addFact(List<Fact>& facts, std::string_view tag, std::string_view label,
               const paf::PafDate& date, const paf::Place& place) {
    Fact fact;
    fact.tag = tag;
    fact.label = label;
    fact.date = readFactDate(gedcomDate(date), {}, texts_);
    fact.place = placeOf(place);
    // The place a death without date or place is stored with says only that.
    bool deceased = fact.date.written.empty() && fact.place == gedimport::kDeceasedPlace;
    if (deceased) fact.place = Text();
    if (fact.date.written.empty() && fact.place.empty() && !deceased) return;
    facts.push_back(fact);
  }

  // The place's pieces that are there, joined by ", ".
  Text placeOf(const paf::Place& place) {
    std::string text;
    for (uint16_t number : place.pieces) appendPart(text, pieceText(number), ", ");
    return texts_.keep(text);
  }

  PersonName nameOf(const paf::IndividualRecord& record) {
    PersonName name;
    std::string given;
    for (uint16_t number : record.givenPieces) appendPart(given, pieceText(number), " ");
    std::string surname = pieceText(record.surnamePiece);
    std::string suffix = pieceText(record.titlePiece);
    std::string full;
    for (std::string_view part : {given, surname, suffix}) appendPart(full, part, " ");
    name.full = texts_.keep(full);
    name.given = texts_.keepPart(name.full, given);
    name.surname = texts_.keepPart(name.full, surname);
    name.suffix = texts_.keepPart(name.full, suffix);
    return name;
  }

  // The chain's text: its lines without the notes pages' indent and the blanks at
  // their ends, without empty lines before and after them.
  void readNotes(uint16_t firstNote, List<Index>& notes) {
    if (firstNote == 0) return;
    // People whose notes begin at one record share that note: it is read once.
    auto [known, fresh] = notesByFirstRecord_.try_emplace(firstNote, kNone);
    if (!fresh) {
      if (known->second != kNone) notes.push_back(known->second);
      return;
    }
    std::string raw;
    chart::appendNoteText(raw, firstNote);
    std::string text;
    size_t from = 0;
    for (bool first = true; from <= raw.size(); first = false) {
      size_t end = raw.find('\n', from);
      if (end == std::string::npos) end = raw.size();
      std::string_view line(raw.data() + from, end - from);
      from = end + 1;
      if (!first && line.substr(0, 2) == "  ") line.remove_prefix(2);
      size_t last = line.find_last_not_of(' ');
      text.append(line.substr(0, last == std::string_view::npos ? 0 : last + 1));
      text += '\n';
    }
    size_t begin = text.find_first_not_of('\n');
    if (begin == std::string::npos) return;
    size_t end = text.find_last_not_of('\n');
    Note note;
    note.text = stored(std::string_view(text).substr(begin, end - begin + 1));
    known->second = static_cast<Index>(model_.notes.size());
    notes.push_back(known->second);
    model_.notes.push_back(std::move(note));
  }

  void readIndividual(uint16_t rin) {
    paf::IndividualRecord record = paf::readIndividual(rin);
    Individual& person = model_.individuals.emplace_back();
    if (record.sex == 'D' || !relations_.isIndividual(rin)) {
      person.deleted = true;
      return;
    }
    person.sex = record.sex == 'M' || record.sex == 'F' ? record.sex : 0;
    person.names.push_back(nameOf(record));
    addFact(person.facts, "BIRT", "Birth", record.birthDate, record.birthPlace);
    addFact(person.facts, "DEAT", "Death", record.deathDate, record.deathPlace);
    person.facts.shrink_to_fit();
    readNotes(record.firstNote, person.notes);
    uint16_t parents = relations_.parentsMarriageOf(rin);
    if (parents != 0) person.parentFamilies.push_back(parents - 1u);
    for (uint16_t marriage : relations_.marriagesOf(rin)) person.families.push_back(marriage - 1u);
    person.families.shrink_to_fit();
  }

  void readFamilies(uint16_t lastRin) {
    uint32_t count = relations_.highestMarriage();
    model_.families.resize(count);
    auto individual = [&](uint16_t rin) {
      return rin != 0 && rin <= lastRin && relations_.isIndividual(rin) ? Index{rin - 1u} : kNone;
    };
    for (uint32_t number = 1; number <= count; ++number) {
      if (!relations_.isMarriage(number)) continue;
      Family& family = model_.families[number - 1];
      paf::MarriageRecord record = paf::readMarriage(static_cast<uint16_t>(number));
      family.husband = individual(record.husband);
      family.wife = individual(record.wife);
      family.husbandNamed = family.husband != kNone;
      family.wifeNamed = family.wife != kNone;
      for (uint16_t child : relations_.childrenOf(number)) {
        if (individual(child) != kNone) family.children.push_back(child - 1u);
      }
      family.children.shrink_to_fit();
      addFact(family.facts, "MARR", "Marriage", record.marriageDate, record.marriagePlace);
    }
  }

  FamilyModel& model_;
  TextStore& texts_;
  family::FamilyRelations relations_;
  std::unordered_map<uint16_t, Index> notesByFirstRecord_;  // kNone: no text
};

}  // namespace

FamilyModel readPafModel(uint16_t lastRin, const std::string& folder) {
  FamilyModel model;
  model.origin.file = folder;
  model.origin.folder = folder;
  PafReading(model).read(lastRin);
  return model;
}

}  // namespace model
