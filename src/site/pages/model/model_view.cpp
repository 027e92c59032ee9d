// The model as the pages show it (see model_view.h).
#include "site/pages/model/model_view.h"

#include <cctype>
#include <unordered_set>

#include "site/pages/html_text.h"
#include "site/people/person_address.h"
#include "site/people/person_ids.h"

namespace site {
namespace {

using model::Index;

// IDs from the records' xrefs as people's IDs are made; LETTER, the number from 1
// and "-" for a record without a usable one (which no xref gives).
template <typename Record>
std::vector<std::string> recordIds(const std::vector<Record>& records, char letter) {
  std::vector<std::string> ids;
  std::unordered_set<std::string> taken;
  ids.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    std::string id = idOfXref(records[i].xref);
    // The first record with an id keeps it and a later one with the same id gets the fallback: a
    // second source with a repeated xref becomes "S2-". The number is the record's position, so it
    // does not depend on the other ids.
    if (id.empty() || !taken.insert(id).second) id = letter + std::to_string(i + 1) + "-";
    ids.push_back(std::move(id));
  }
  return ids;
}

// Counts the uses of each note where the pages show them.
class NoteUses {
 public:
  explicit NoteUses(const model::FamilyModel& model) : uses_(model.notes.size(), 0) {}

  // The overloads build on each other: facts count their own notes and then their citations, and
  // citations count theirs, so all end here. An index beyond the notes is ignored.
  void count(const model::List<Index>& notes) {
    for (Index note : notes) {
      if (note < uses_.size()) ++uses_[note];
    }
  }
  void count(const model::List<model::Citation>& citations) {
    for (const model::Citation& citation : citations) count(citation.notes);
  }
  void count(const model::List<model::Fact>& facts) {
    for (const model::Fact& fact : facts) {
      count(fact.notes);
      count(fact.citations);
    }
  }
  const std::vector<uint32_t>& uses() const { return uses_; }

 private:
  std::vector<uint32_t> uses_;
};

}  // namespace

// Fills sourceIds and noteIds, which sourcePage and notePage read, so it must run before either is
// called. A note gets an id when the pages would print it more than once; for the others the entry
// stays empty.
void ModelView::finish() {
  sourceIds = recordIds(model.sources, 'S');
  noteIds.assign(model.notes.size(), "");
  // With notes off, noteIds still has an entry per note, all empty, so it can be indexed either
  // way.
  if (!notes) return;
  NoteUses uses(model);
  for (Index k = 0; k < model.individuals.size(); ++k) {
    // Notes of private people and families are not counted, so a note used once in the open and
    // once by a private person stays without an id.
    if (isPrivate(k)) continue;
    const model::Individual& person = model.individuals[k];
    uses.count(person.notes);
    uses.count(person.citations);
    uses.count(person.facts);
    for (const model::PersonName& name : person.names) {
      uses.count(name.notes);
      uses.count(name.citations);
    }
  }
  for (const model::Family& family : model.families) {
    if (privateFamily(family)) continue;
    // Each spouse's page shows the family: a note of it is printed on both.
    for (int spouse = 0; spouse < 2; ++spouse) {
      uses.count(family.notes);
      uses.count(family.citations);
      uses.count(family.facts);
    }
  }
  for (const model::Source& source : model.sources) uses.count(source.notes);
  // Made for all notes before the choice, so a fallback id depends on the note's place in the
  // model and not on which notes are shared.
  std::vector<std::string> recordNoteIds = recordIds(model.notes, 'N');
  for (Index n = 0; n < model.notes.size(); ++n) {
    if (!model.notes[n].withheld && uses.uses()[n] > 1) noteIds[n] = recordNoteIds[n];
  }
}

std::string ModelView::personPage(Index person) const {
  return pageAddress(kPeopleFolder, ids[person]);
}

std::string ModelView::sourcePage(Index source) const {
  return pageAddress(kSourcesFolder, sourceIds[source]);
}

// The note must have an id from finish; an empty entry in noteIds means it has no page to address.
std::string ModelView::notePage(Index note) const {
  return pageAddress(kNotesFolder, noteIds[note]);
}

std::string shownNameOf(const ModelView& view, Index person) {
  const model::Individual& individual = view.model.individuals[person];
  // The first name of the record is the one shown; further names are not looked at here.
  const model::PersonName* name = individual.names.empty() ? nullptr : &individual.names.front();
  if (view.isPrivate(person)) {
    // A private person keeps the surname alone, as in "Living Smith" or "Private Smith", and
    // nothing of the given names gets out through this text.
    std::string text = view.isLiving(person) ? "Living" : "Private";
    if (name != nullptr && !name->surname.empty()) text.append(" ").append(name->surname);
    return text;
  }
  if (name == nullptr || name->full.find_first_not_of(' ') == std::string_view::npos) {
    return "(no name)";
  }
  return std::string(name->full);
}

namespace {

// The short word of a date's qualifier as the index writes it ("abt "), or "".
const char* qualifierOf(std::string_view written) {
  auto startsWith = [written](std::string_view word) {
    if (written.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      if (std::toupper(static_cast<unsigned char>(written[i])) != word[i]) return false;
    }
    // The word must end there or be followed by a blank, so "ABT 1850" matches and "ABTX" does
    // not.
    return written.size() == word.size() || written[word.size()] == ' ';
  };
  if (startsWith("ABT") || startsWith("EST") || startsWith("CAL")) return "abt ";
  if (startsWith("BEF")) return "bef ";
  if (startsWith("AFT")) return "aft ";
  return "";
}

}  // namespace

std::string yearOf(const model::FactDate& date) {
  if (!date.hasYear()) return "";
  // Dates are yyyymmdd numbers, so dividing by 10000 leaves the year. 18500101 to 18551231 gives
  // both years with a dash between; a latest day in the same year, or a latest of 0, gives the
  // first year alone.
  int first = date.earliest / 10000, last = date.latest / 10000;
  std::string year = qualifierOf(date.written);
  if (last <= first) return year + std::to_string(first);
  return year + std::to_string(first) + "\u2013" + std::to_string(last);
}

namespace {

const model::Fact* firstFact(const model::Individual& person,
                             std::initializer_list<std::string_view> tags) {
  // The tags are the outer loop, so their order outranks the file's: a birth is found before a
  // christening that stands earlier in the record.
  for (std::string_view tag : tags) {
    for (const model::Fact& fact : person.facts) {
      if (fact.tag == tag && !fact.withheld) return &fact;
    }
  }
  return nullptr;
}

const model::Fact* datedFact(const model::Individual& person,
                             std::initializer_list<std::string_view> tags) {
  for (std::string_view tag : tags) {
    for (const model::Fact& fact : person.facts) {
      // Needing a year lets a later tag step in: with an undated birth and a christening of 1850,
      // the christening is returned, where firstFact would give the birth.
      if (fact.tag == tag && !fact.withheld && fact.date.hasYear()) return &fact;
    }
  }
  return nullptr;
}

}  // namespace

// The fact may be undated; lifeYearsOf therefore searches by itself with datedFact and can settle
// on another fact than this one.
const model::Fact* birthFact(const model::Individual& person) {
  return firstFact(person, {"BIRT", "CHR", "BAPM"});
}

const model::Fact* deathFact(const model::Individual& person) {
  return firstFact(person, {"DEAT", "BURI", "CREM"});
}

std::string lifeYearsOf(const ModelView& view, Index person) {
  if (view.isPrivate(person)) return "";
  const model::Individual& individual = view.model.individuals[person];
  const model::Fact* born = datedFact(individual, {"BIRT", "CHR", "BAPM"});
  const model::Fact* died = datedFact(individual, {"DEAT", "BURI", "CREM"});
  std::string years;
  // The christening's year is also written after "b." and the burial's after "d.". Both known give
  // "b. 1850, d. abt 1920"; a death alone gives "d. 1920".
  if (born != nullptr) years = "b. " + yearOf(born->date);
  if (died != nullptr) years += (years.empty() ? "d. " : ", d. ") + yearOf(died->date);
  return years;
}

void appendPersonLink(std::string& out, const ModelView& view, Index person, std::string_view root,
                      bool withYears) {
  // Nothing at all is written for an index outside the model or a person without an id, not even
  // the name, so the caller's text around the link must read well without it.
  if (person >= view.ids.size() || view.ids[person].empty()) return;
  out.append("<a href=\"").append(root).append(view.personPage(person));
  out.append("#").append(view.ids[person]).append("\">");
  appendHtml(out, shownNameOf(view, person));
  out += "</a>";
  if (!withYears) return;
  std::string years = lifeYearsOf(view, person);
  // The years are made of digits, fixed words and a dash, so they go in without appendHtml, unlike
  // the name. Private people have none, which leaves out the brackets too.
  if (!years.empty()) out.append(" <small>(").append(years).append(")</small>");
}

std::string sourceTitleOf(const model::FamilyModel& model, Index source) {
  const model::Source& record = model.sources[source];
  // The first of the three with more than blanks wins, so a source without a title is shown by its
  // abbreviation, and failing that by its whole text.
  for (std::string_view text : {record.title, record.abbreviation, record.text}) {
    if (text.find_first_not_of(' ') != std::string_view::npos) return std::string(text);
  }
  return "(untitled source)";
}

}  // namespace site
