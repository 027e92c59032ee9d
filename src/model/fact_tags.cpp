// The table of the standard tags of an individual's and a family's record.
#include "model/fact_tags.h"

#include <array>
#include <unordered_map>

namespace model {
namespace {

// Sorts record tags into roles and gives the standard ones their labels, all from one constant
// table. The holders are bits, so kBoth (3) matches an individual (1) as well as a couple (2).
// Every public function looks its tag up through factTagOf, whose index is built on first use;
// tagRole alone goes on to the two smaller lists when the table has no such tag. Tags are matched
// exactly, case included.
enum Holder : unsigned char { kPerson = 1, kCouple = 2, kBoth = 3 };

// The views point at string literals, so tags and labels handed out stay valid for the whole run.
struct FactTag {
  std::string_view tag;
  std::string_view label;
  Holder holder;
  bool event;
};

// The size must equal the number of rows: too small does not compile, and too large leaves rows
// with an empty tag, which would make the empty tag a known fact. Other spellings are rows of
// their own, so OCC has the label of OCCU but keeps OCC as its tag.
constexpr std::array<FactTag, 60> kFactTags = {{
    // Events of an individual.
    {"BIRT", "Birth", kPerson, true},
    {"CHR", "Christening", kPerson, true},
    {"BAPM", "Baptism", kPerson, true},
    {"BLES", "Blessing", kPerson, true},
    {"ADOP", "Adoption", kPerson, true},
    {"BARM", "Bar Mitzvah", kPerson, true},
    {"BASM", "Bat Mitzvah", kPerson, true},
    {"CHRA", "Adult christening", kPerson, true},
    {"CONF", "Confirmation", kPerson, true},
    {"FCOM", "First communion", kPerson, true},
    {"ORDN", "Ordination", kPerson, true},
    {"NATU", "Naturalization", kPerson, true},
    {"EMIG", "Emigration", kPerson, true},
    {"IMMI", "Immigration", kPerson, true},
    {"GRAD", "Graduation", kPerson, true},
    {"RETI", "Retirement", kPerson, true},
    {"PROB", "Probate", kPerson, true},
    {"WILL", "Will", kPerson, true},
    {"DEAT", "Death", kPerson, true},
    {"BURI", "Burial", kPerson, true},
    {"CREM", "Cremation", kPerson, true},
    // Latter-day Saint ordinances.
    {"BAPL", "Baptism (LDS)", kPerson, true},
    {"CONL", "Confirmation (LDS)", kPerson, true},
    {"ENDL", "Endowment (LDS)", kPerson, true},
    {"INIL", "Initiatory (LDS)", kPerson, true},
    {"SLGC", "Sealing to parents (LDS)", kPerson, true},
    {"SLGS", "Sealing to spouse (LDS)", kCouple, true},
    // Attributes of an individual.
    {"CAST", "Caste", kPerson, false},
    {"DSCR", "Physical description", kPerson, false},
    {"EDUC", "Education", kPerson, false},
    {"IDNO", "Identification number", kPerson, false},
    {"NATI", "Nationality", kPerson, false},
    {"NMR", "Number of marriages", kPerson, false},
    {"OCCU", "Occupation", kPerson, false},
    {"PROP", "Property", kPerson, false},
    {"RELI", "Religion", kPerson, false},
    {"SSN", "Social security number", kPerson, false},
    {"TITL", "Title", kPerson, false},
    {"AFN", "Ancestral File number", kPerson, false},
    // Events of a family.
    {"ANUL", "Annulment", kCouple, true},
    {"DIV", "Divorce", kCouple, true},
    {"DIVF", "Divorce filed", kCouple, true},
    {"ENGA", "Engagement", kCouple, true},
    {"MARB", "Marriage banns", kCouple, true},
    {"MARC", "Marriage contract", kCouple, true},
    {"MARL", "Marriage licence", kCouple, true},
    {"MARR", "Marriage", kCouple, true},
    {"MARS", "Marriage settlement", kCouple, true},
    // Of either.
    {"CENS", "Census", kBoth, true},
    {"EVEN", "Event", kBoth, true},
    {"FACT", "Fact", kBoth, false},
    {"RESI", "Residence", kBoth, false},
    {"NCHI", "Number of children", kBoth, false},
    {"REFN", "Reference number", kBoth, false},
    // GEDCOM 7: an event that did not happen ("NO MARR").
    {"NO", "Did not happen", kBoth, false},
    // GEDCOM 5.5's and some programs' spellings.
    {"BAPT", "Baptism", kPerson, true},
    {"CHRI", "Christening", kPerson, true},
    {"EDU", "Education", kPerson, false},
    {"OCC", "Occupation", kPerson, false},
    {"RES", "Residence", kBoth, false},
}};

// Lines the records' own fields hold.
constexpr std::array<std::string_view, 13> kFieldTags = {"NAME", "SEX",  "FAMC", "FAMS",  "HUSB",
                                                         "WIFE", "CHIL", "NOTE", "SNOTE", "SOUR",
                                                         "OBJE", "RESN", "CONT"};

// The record's bookkeeping, with the custom tags programs write for the same
// (_UID for UID, _UPD for CHAN).
constexpr std::array<std::string_view, 14> kBookkeepingTags = {
    "RIN",  "CHAN", "CREA", "UID", "EXID", "SUBM", "ANCI",
    "DESI", "ASSO", "ALIA", "RFN", "CONC", "_UID", "_UPD"};

// Every fact line of a file looks its tag up: by a table made once.
const FactTag* factTagOf(std::string_view tag) {
  // A local static is initialised once, even when threads make the first call together. The
  // pointers stay valid because kFactTags is never moved or changed. Should a tag stand in two
  // rows, emplace keeps the first.
  static const std::unordered_map<std::string_view, const FactTag*> byTag = [] {
    std::unordered_map<std::string_view, const FactTag*> table;
    for (const FactTag& fact : kFactTags) table.emplace(fact.tag, &fact);
    return table;
  }();
  auto found = byTag.find(tag);
  return found != byTag.end() ? found->second : nullptr;
}

// A plain scan is enough for lists this short, and only tags missing from the fact table get here.
template <size_t N>
bool isIn(std::string_view tag, const std::array<std::string_view, N>& tags) {
  for (std::string_view t : tags) {
    if (t == tag) return true;
  }
  return false;
}

}  // namespace

// The fact table is asked first, so a tag listed there is never a field or bookkeeping. A standard
// tag under the wrong kind of record is custom: MARR under an individual tests 2 & 1 = 0, while
// CENS tests 3 & 1 = 1 and is a fact.
TagRole tagRole(std::string_view tag, RecordKind kind) {
  if (const FactTag* fact = factTagOf(tag)) {
    Holder wanted = kind == RecordKind::kIndividual ? kPerson : kCouple;
    return (fact->holder & wanted) != 0 ? TagRole::kFact : TagRole::kCustom;
  }
  // The kind of record plays no part from here on: HUSB is a field tag even under an individual.
  if (isIn(tag, kFieldTags)) return TagRole::kField;
  if (isIn(tag, kBookkeepingTags)) return TagRole::kBookkeeping;
  return TagRole::kCustom;
}

// The label does not depend on the kind of record, so MARR gives "Marriage" even where tagRole
// calls it custom.
std::string_view factLabel(std::string_view tag) {
  const FactTag* fact = factTagOf(tag);
  return fact != nullptr ? fact->label : std::string_view();
}

// Returns the table's view and not the argument, so the result may outlive the buffer the tag was
// read from.
std::string_view standardFactTag(std::string_view tag) {
  const FactTag* fact = factTagOf(tag);
  return fact != nullptr ? fact->tag : std::string_view();
}

// False means an attribute or a tag not in the table; a caller that must tell them apart can test
// factLabel for empty.
bool isEventTag(std::string_view tag) {
  const FactTag* fact = factTagOf(tag);
  return fact != nullptr && fact->event;
}

}  // namespace model
