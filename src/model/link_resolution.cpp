// Resolving the pointers of the model and joining its links (see link_resolution.h).
#include "model/link_resolution.h"

#include <algorithm>
#include <string>

#include "model/structure_reading.h"

namespace model {
namespace {

// kNone is ruled out before the mark bit is looked at, so "no record" is never taken for a
// pointer.
bool isPointer(Index index) {
  return index != kNone && (index & kPointer) != 0;
}

// Goes through the model once and replaces each marked pointer, in place, by the index of its
// record. Afterwards the family links hold plain indexes only, which joinLinks relies on when it
// uses them as subscripts.
class Resolver {
 public:
  explicit Resolver(RecordsContext& context) : context_(context), model_(context.model) {}

  void run() {
    for (size_t i = 0; i < model_.individuals.size(); ++i) individual(i);
    for (size_t i = 0; i < model_.families.size(); ++i) family(i);
    for (Source& source : model_.sources) {
      notes(source.notes, source.xref);
      media(source.media, source.xref);
    }
    for (Note& note : model_.notes) citations(note.citations, note.xref);
    repositories();
    nonBirthLinks();
  }

 private:
  // The record a pointer names, or kNone (with a warning).
  Index record(Index pointer, Target kind, std::string_view tag, std::string_view owner) {
    // A plain index, such as one stored while reading, passes unchanged, and so does kNone,
    // without a warning. This lets callers hand over any field without testing it first.
    if (!isPointer(pointer)) return pointer;
    // Without its mark bit, the pointer is the symbol under which define registered the xref for
    // this kind.
    Index found = context_.xrefs.find(kind, pointer & ~kPointer);
    if (found == kNone) {
      context_.warn(std::string(tag) + " of " + ownerName(owner) + " names no record of its kind");
    }
    return found;
  }

  static std::string ownerName(std::string_view owner) {
    return owner.empty() ? std::string("a record without an xref") : std::string(owner);
  }

  // Closes the gaps in the same list while reading it: kept never runs ahead of the element being
  // read, so nothing unread is overwritten. Of three pointers whose second names no record, the
  // first and third remain, in that order.
  void list(List<Index>& indexes, Target kind, std::string_view tag, std::string_view owner) {
    size_t kept = 0;
    for (Index index : indexes) {
      Index found = record(index, kind, tag, owner);
      if (found != kNone) indexes[kept++] = found;
    }
    indexes.resize(kept);
  }

  void notes(List<Index>& indexes, std::string_view owner) {
    list(indexes, Target::kNote, "a NOTE", owner);
  }

  void citations(List<Citation>& cited, std::string_view owner) {
    for (Citation& citation : cited) {
      // A citation whose source is not found stays in the list with kNone as its source, so its
      // other details and its notes survive.
      citation.source = record(citation.source, Target::kSource, "a SOUR", owner);
      notes(citation.notes, owner);
    }
  }

  void media(List<MediaRef>& refs, std::string_view owner) {
    bool pointers = false;
    // The mark is recognised by the address of the format text, not by its letters, so a format
    // read from the file cannot be mistaken for it by spelling. In a marked entry, file holds the
    // xref that is pointed to.
    for (const MediaRef& ref : refs) pointers = pointers || ref.format.data() == kMediaPointerMark;
    // A list without pointers is left as it is, which spares building a new one.
    if (!pointers) return;
    std::vector<MediaRef> files;
    for (const MediaRef& ref : refs) {
      if (ref.format.data() != kMediaPointerMark) {
        files.push_back(ref);
        continue;
      }
      uint32_t symbol = context_.xrefs.symbolSeen(Target::kMedia, ref.file);
      // The mark bit is added to the symbol so that record() treats it as a pointer and gives the
      // usual warning when nothing is found.
      Index found = record(kPointer | symbol, Target::kMedia, "an OBJE", owner);
      if (found == kNone) continue;
      // Each file is copied, since several places may point to the same record; a title given
      // beside the pointer replaces the title in this copy only. A list of one file and one
      // pointer to a record with two files becomes three entries, in that order.
      for (MediaRef file : context_.mediaRecords[found]) {
        if (!ref.title.empty()) file.title = ref.title;
        files.push_back(file);
      }
    }
    files.shrink_to_fit();
    refs = std::move(files);
  }

  void facts(List<Fact>& facts, std::string_view owner) {
    for (Fact& fact : facts) {
      citations(fact.citations, owner);
      if (FactDetails* details = fact.details()) {
        notes(details->notes, owner);
        media(details->media, owner);
      }
    }
  }

  void individual(size_t i) {
    Individual& person = model_.individuals[i];
    list(person.parentFamilies, Target::kFamily, "a FAMC", person.xref);
    list(person.families, Target::kFamily, "a FAMS", person.xref);
    notes(person.notes, person.xref);
    citations(person.citations, person.xref);
    media(person.media, person.xref);
    facts(person.facts, person.xref);
    for (PersonName& name : person.names) {
      if (NameDetails* details = name.details()) {
        notes(details->notes, person.xref);
        citations(details->citations, person.xref);
      }
    }
  }

  void family(size_t i) {
    Family& family = model_.families[i];
    // A HUSB or WIFE that names no record becomes kNone, which leaves the place free for someone
    // whose own FAMS names this family.
    family.husband = record(family.husband, Target::kIndividual, "the HUSB", family.xref);
    family.wife = record(family.wife, Target::kIndividual, "the WIFE", family.xref);
    list(family.children, Target::kIndividual, "a CHIL", family.xref);
    notes(family.notes, family.xref);
    citations(family.citations, family.xref);
    media(family.media, family.xref);
    facts(family.facts, family.xref);
  }

  void repositories() {
    for (const RecordsContext::RepositoryPointer& named : context_.repositoryPointers) {
      Source& source = model_.sources[named.source];
      Index found = record(named.pointer, Target::kRepository, "a REPO", source.xref);
      // The slot was reserved in readSource. A pointer to no record leaves it empty, to be removed
      // below.
      source.repositories[named.slot] = found == kNone ? Text() : context_.repositoryNames[found];
    }
    context_.repositoryPointers.clear();
    for (Source& source : model_.sources) {
      // Empty names go only after all slots are filled; removing them sooner would shift the
      // positions that later entries refer to.
      erase_if(source.repositories, [](std::string_view name) { return name.empty(); });
    }
  }

  // Their pointers resolved without a warning (the FAMC or CHIL itself warns); a
  // link to no record is left out.
  void nonBirthLinks() {
    std::vector<FamilyModel::ParentLink>& links = model_.nonBirthLinks;
    // Resolves one side of a link in place and tells whether it names a record. The side that was
    // the record being read is a plain index already and passes as it is.
    auto quiet = [&](Index& index, Target kind) {
      if (isPointer(index)) index = context_.xrefs.find(kind, index & ~kPointer);
      return index != kNone;
    };
    std::erase_if(links, [&](FamilyModel::ParentLink& link) {
      return !quiet(link.child, Target::kIndividual) || !quiet(link.family, Target::kFamily);
    });
    links.shrink_to_fit();
    // The notes' ends in the order of the notes (a note record's come after those of
    // its citations' notes).
    std::stable_sort(model_.noteEnds.begin(), model_.noteEnds.end(),
                     [](const auto& a, const auto& b) { return a.note < b.note; });
    model_.noteEnds.shrink_to_fit();
  }

  RecordsContext& context_;
  FamilyModel& model_;
};

// Each list without a second mention of an index (lists of count lists, of indexes
// below targets).
template <class ListOf>
void dropRepeats(size_t count, size_t targets, ListOf listOf) {
  // Remembers for each target the last owner that listed it, so nothing has to be cleared between
  // owners. The list 4, 7, 4 becomes 4, 7: at the second 4 the stamp already equals the owner.
  // Every index must be below targets, hence pointers have to be resolved first.
  std::vector<Index> stamp(targets, kNone);
  for (size_t owner = 0; owner < count; ++owner) {
    List<Index>& list = listOf(owner);
    size_t kept = 0;
    for (Index target : list) {
      if (stamp[target] == owner) continue;
      stamp[target] = static_cast<Index>(owner);
      list[kept++] = target;
    }
    list.resize(kept);
  }
}

// For each target, the owners whose lists name it, in the owners' order (as offsets
// into one array).
struct Namings {
  // The owners naming target t stand in owners from from[t] up to, but not including, from[t + 1];
  // equal bounds mean that nobody names it.
  std::vector<size_t> from;
  std::vector<Index> owners;
};

template <class ListOf>
Namings namingsOf(size_t count, size_t targets, ListOf listOf) {
  Namings namings;
  namings.from.assign(targets + 1, 0);
  for (size_t owner = 0; owner < count; ++owner) {
    // Counted one place further on, so that the sums below turn counts into starting offsets. For
    // three targets named 2, 0 and 1 times, from goes from 0, 2, 0, 1 to 0, 2, 2, 3.
    for (Index target : listOf(owner)) ++namings.from[target + 1];
  }
  for (size_t t = 0; t < targets; ++t) namings.from[t + 1] += namings.from[t];
  namings.owners.resize(namings.from[targets]);
  // A moving copy of the starts, so that from itself stays intact while the owners are filled in.
  // As owners are visited in rising order, each target's share comes out sorted.
  std::vector<size_t> next(namings.from.begin(), namings.from.end() - 1);
  for (size_t owner = 0; owner < count; ++owner) {
    for (Index target : listOf(owner)) namings.owners[next[target]++] = static_cast<Index>(owner);
  }
  return namings;
}

// Appends to each list what only the other side's lists name.
template <class ListOf>
void addNamings(size_t count, size_t targets, ListOf listOf, const Namings& namings) {
  std::vector<Index> stamp(targets, kNone);
  for (size_t owner = 0; owner < count; ++owner) {
    List<Index>& list = listOf(owner);
    // The list's own entries are stamped first, so the loop below adds only names it lacks. Own
    // entries keep their order and the added ones follow in the file order of the other side.
    for (Index target : list) stamp[target] = static_cast<Index>(owner);
    for (size_t k = namings.from[owner]; k < namings.from[owner + 1]; ++k) {
      Index target = namings.owners[k];
      if (stamp[target] == owner) continue;
      stamp[target] = static_cast<Index>(owner);
      list.push_back(target);
    }
  }
}

// Makes two sides' lists agree: a names b exactly when b names a.
template <class ListOfA, class ListOfB>
void joinBothWays(size_t countA, size_t countB, ListOfA listOfA, ListOfB listOfB) {
  // Repeats are removed first, as addNamings never removes any. If a family lists child 2 and
  // person 5 names that family in a FAMC, its children become 2, 5; in turn person 2 gains the
  // family when no FAMC of theirs named it.
  dropRepeats(countA, countB, listOfA);
  dropRepeats(countB, countA, listOfB);
  // Both tables are made before either side is extended, so each holds only what the records
  // themselves said.
  Namings namingA = namingsOf(countB, countA, listOfB);  // by a, the b's naming it
  Namings namingB = namingsOf(countA, countB, listOfA);
  addNamings(countA, countB, listOfA, namingA);
  addNamings(countB, countA, listOfB, namingB);
}

// Husband and wife from the family's spouses after the join: those it named keep
// their places, the others fill the free ones by their sex; a spouse beyond two
// loses the family.
void placeSpouses(FamilyModel& model, size_t f, List<Index>& spouses, RecordsContext& context) {
  Family& family = model.families[f];
  for (Index spouse : spouses) {
    if (spouse == family.husband || spouse == family.wife) continue;
    char sex = model.individuals[spouse].sex;
    // Only 'F' tries the wife's place first; 'M' and an unknown sex try the husband's. If that
    // place is taken, the other one is used, so a second 'M' beside a husband is put in the wife's
    // place.
    Index& first = sex == 'F' ? family.wife : family.husband;
    Index& second = sex == 'F' ? family.husband : family.wife;
    Index& place = first == kNone ? first : second;
    // When both places are taken, place refers to an occupied one, and the code below runs
    // instead.
    if (place == kNone) {
      place = spouse;
      continue;
    }
    // The join has put this family in the person's list, so it is taken out again; otherwise the
    // person would name a family that does not name them.
    erase(model.individuals[spouse].families, static_cast<Index>(f));
    context.warn("the FAMS of " + std::string(model.individuals[spouse].xref) + " names " +
                 std::string(family.xref) + ", which has two spouses already");
  }
}

void joinLinks(RecordsContext& context) {
  FamilyModel& model = context.model;
  size_t people = model.individuals.size(), families = model.families.size();
  joinBothWays(
      people, families,
      [&](size_t i) -> List<Index>& { return model.individuals[i].parentFamilies; },
      [&](size_t f) -> List<Index>& { return model.families[f].children; });
  // A family holds its spouses in two fields, so these working lists give the join something to
  // extend. They may grow beyond two, which placeSpouses then settles.
  std::vector<List<Index>> spouses(families);
  for (size_t f = 0; f < families; ++f) {
    // Noted before placeSpouses fills free places, since afterwards a spouse named by HUSB or WIFE
    // could not be told from one known only through a FAMS.
    model.families[f].husbandNamed = model.families[f].husband != kNone;
    model.families[f].wifeNamed = model.families[f].wife != kNone;
    for (Index spouse : {model.families[f].husband, model.families[f].wife}) {
      if (spouse != kNone) spouses[f].push_back(spouse);
    }
  }
  joinBothWays(
      people, families, [&](size_t i) -> List<Index>& { return model.individuals[i].families; },
      [&](size_t f) -> List<Index>& { return spouses[f]; });
  // Runs after the join is complete, because it removes entries from the individuals' lists that
  // the join would otherwise have used.
  for (size_t f = 0; f < families; ++f) placeSpouses(model, f, spouses[f], context);
}

}  // namespace

// The order is fixed: joining uses the links as subscripts, and a pointer still marked would not
// be a position in any list.
void resolveLinks(RecordsContext& context) {
  Resolver(context).run();
  joinLinks(context);
}

}  // namespace model
