// Reading the records of the file into the model (see gedcom_records.h).
#include "model/gedcom_records.h"

#include <string>

#include "import/fields/restrictions.h"
#include "import/records/parent_links.h"
#include "model/fact_tags.h"
#include "model/link_resolution.h"
#include "model/structure_reading.h"

namespace model {

using gedimport::GedcomNode;

namespace {

// Only the first letter after trimming counts, in either case: " male" gives 'M', "X" gives 0. The
// 0 means unknown, and in readIndividual it leaves the place open for a later SEX line.
char sexOf(std::string_view value) {
  value = gedimport::trimmed(value);
  if (value.empty()) return 0;
  char first = value.front();
  if (first == 'M' || first == 'm') return 'M';
  if (first == 'F' || first == 'f') return 'F';
  return 0;
}

// The index kept here may still carry the pointer mark, because the record it names can come later
// in the file. resolveLinks replaces it or drops it at the end.
void keepPointer(RecordsContext& context, const GedcomNode& line, Target kind, List<Index>& list) {
  Index pointer = context.pointer(line, kind);
  if (pointer != kNone) list.push_back(pointer);
}

// True when a line below a FAMC or CHIL says that the link is no birth link.
bool saysNotBirth(const GedcomNode& link) {
  for (const GedcomNode& part : link.children()) {
    if (gedimport::saysNotBirth(part.tag(), part.value())) return true;
  }
  return false;
}

// Keeps a child's link that is no birth link: of a FAMC (the child given, the family
// its pointer) or a CHIL (the family given, the child its pointer), the pointer to be
// resolved at the end.
void keepNonBirthLink(RecordsContext& context, const GedcomNode& line, Index child, Index family) {
  // The caller passes kNone for exactly one side, the one that the line's pointer names. The other
  // side is the position of the record being read, which is final already, so only one half of the
  // pair is left to resolve.
  if (!saysNotBirth(line)) return;
  if (child == kNone) {
    child = context.pointer(line, Target::kIndividual);
  } else {
    family = context.pointer(line, Target::kFamily);
  }
  if (child != kNone && family != kNone) context.model.nonBirthLinks.push_back({child, family});
}

// The first pointer of its kind in a family (HUSB, WIFE); another is warned of.
void keepSpouse(RecordsContext& context, const GedcomNode& line, Index& spouse,
                std::string_view family) {
  // Pointers are not compared, so a second line of the same tag is warned of even when it names
  // the same person.
  Index pointer = context.pointer(line, Target::kIndividual);
  if (pointer == kNone) return;
  if (spouse == kNone) {
    spouse = pointer;
  } else {
    context.warn("family " + std::string(family) + " names a second " + std::string(line.tag()) +
                 "; the first is kept");
  }
}

// A fact of the record's kind, when the line is one.
void readFactLine(RecordsContext& context, const GedcomNode& line, RecordKind kind,
                  List<Fact>& facts) {
  // A standard fact tag is enough by itself, but a custom tag counts only when carriesFact accepts
  // the line; any other line is dropped without a message.
  TagRole role = tagRole(line.tag(), kind);
  if (role == TagRole::kFact || (role == TagRole::kCustom && carriesFact(line))) {
    facts.push_back(readFact(context, line));
  }
}

// The records the model reads (the others are passed over unread).
bool isModelRecord(std::string_view tag) {
  // These tags have to match the branches of endRecord: a tag listed only here would be gathered
  // and then dropped, and one listed only there would never arrive.
  return tag == "INDI" || tag == "FAM" || tag == "SOUR" || tag == "NOTE" || tag == "SNOTE" ||
         tag == "OBJE" || tag == "REPO";
}

// The texts of a source record.
constexpr std::pair<std::string_view, Text Source::*> kSourceFields[] = {
    {"TITL", &Source::title},
    {"AUTH", &Source::author},
    {"PUBL", &Source::publication},
    {"ABBR", &Source::abbreviation},
    {"TEXT", &Source::text}};

}  // namespace

GedcomRecords::GedcomRecords(FamilyModel& model, const gedimport::TextDecoder& decoder,
                             uint64_t individuals, uint64_t families)
    : context_(model, decoder) {
  // Room for the two lists whose sizes the survey has counted. The counts only save regrowth; the
  // indexes come from the lists' actual sizes.
  model.individuals.reserve(individuals);
  model.families.reserve(families);
}

// A level 0 line closes the record before it and may open a new one. An empty tree stands for "no
// record wanted", so the lines below a passed-over record, or ahead of the first record, fall
// through without being stored.
void GedcomRecords::take(const gedimport::GedcomLine& line) {
  if (line.level == 0) {
    endRecord();
    // endRecord has just left the tree empty, and leaving it so is what makes the lines below this
    // record be ignored.
    if (!isModelRecord(line.tag)) return;
  }
  if (line.level == 0 || !tree_.empty()) tree_.add(line);
}

// The last record has to be read before the links are resolved, since earlier pointers may name
// it. Resolving changes the model in place, so this is called once, after the last take().
void GedcomRecords::finish() {
  endRecord();
  tree_.clear();
  resolveLinks(context_);
  context_.finishWarnings();
}

void GedcomRecords::endRecord() {
  // Nothing is gathered at the first level 0 line or after a passed-over record.
  if (tree_.empty()) return;
  tree_.finish();
  const GedcomNode& record = tree_.root();
  std::string_view tag = record.tag();
  if (tag == "INDI") {
    readIndividual(record);
  } else if (tag == "FAM") {
    readFamily(record);
  } else if (tag == "SOUR") {
    readSource(record);
  } else if (tag == "NOTE" || tag == "SNOTE") {
    readNoteRecord(record);
  } else if (tag == "OBJE") {
    readMediaRecord(record);
  } else if (tag == "REPO") {
    readRepository(record);
  }
  tree_.clear();
}

// Ties the xref to the position the record will have, so callers pass the index before or just as
// the place is taken. A record without an xref is still read, but no pointer can reach it. When an
// xref is used twice, the first record keeps the name; the second is kept too, with its xref text.
Text GedcomRecords::define(const GedcomNode& record, Target kind, Index index) {
  if (record.xref().empty()) return {};
  Text xref = context_.xref(record);
  uint32_t symbol = context_.xrefs.symbolOf(kind, record.xref());
  if (!context_.xrefs.define(kind, symbol, index)) {
    context_.warn("line " + std::to_string(record.lineNumber()) + ": " + std::string(xref) +
                  " names an earlier record of its kind already; pointers to it name that one");
  }
  return xref;
}

void GedcomRecords::readIndividual(const GedcomNode& record) {
  FamilyModel& model = context_.model;
  Individual person;
  // The person is appended only at the end of this method, so the present size is its index: with
  // 4 individuals read, this one is 4. Line order within the record does not matter to it.
  person.xref = define(record, Target::kIndividual, static_cast<Index>(model.individuals.size()));
  for (const GedcomNode& line : record.children()) {
    std::string_view tag = line.tag();
    if (readShared(context_, line, person.notes, person.citations, person.media)) continue;
    if (tag == "NAME") {
      person.names.push_back(readName(context_, line));
    } else if (tag == "SEX") {
      // The first SEX line with a known letter wins: "U" followed by "F" gives 'F', while "M"
      // followed by "F" stays 'M'.
      if (person.sex == 0) person.sex = sexOf(line.value());
    } else if (tag == "FAMC") {
      keepPointer(context_, line, Target::kFamily, person.parentFamilies);
      // The same line is read twice, once as a link to the parents and once for a remark below it
      // that the link is not one of birth. The size is still this person's own index.
      keepNonBirthLink(context_, line, static_cast<Index>(model.individuals.size()), kNone);
    } else if (tag == "FAMS") {
      keepPointer(context_, line, Target::kFamily, person.families);
    } else if (tag == "RESN") {
      // The first RESN line that has a value is kept.
      if (person.restriction.empty()) person.restriction = context_.value(line);
    } else {
      readFactLine(context_, line, RecordKind::kIndividual, person.facts);
    }
  }
  person.withheld = gedimport::isWithheld(record);
  // The lists stay in memory as long as the model does, so the spare room left by growing is given
  // back.
  person.names.shrink_to_fit();
  person.facts.shrink_to_fit();
  person.parentFamilies.shrink_to_fit();
  person.families.shrink_to_fit();
  shrinkShared(person);
  model.individuals.push_back(std::move(person));
}

void GedcomRecords::readFamily(const GedcomNode& record) {
  FamilyModel& model = context_.model;
  Family family;
  family.xref = define(record, Target::kFamily, static_cast<Index>(model.families.size()));
  for (const GedcomNode& line : record.children()) {
    std::string_view tag = line.tag();
    if (readShared(context_, line, family.notes, family.citations, family.media)) continue;
    if (tag == "HUSB") {
      keepSpouse(context_, line, family.husband, family.xref);
    } else if (tag == "WIFE") {
      keepSpouse(context_, line, family.wife, family.xref);
    } else if (tag == "CHIL") {
      keepPointer(context_, line, Target::kIndividual, family.children);
      // Here the family is known and the child is not, so kNone stands for the child and the
      // line's pointer supplies it.
      keepNonBirthLink(context_, line, kNone, static_cast<Index>(model.families.size()));
    } else if (tag == "RESN") {
      if (family.restriction.empty()) family.restriction = context_.value(line);
    } else {
      readFactLine(context_, line, RecordKind::kFamily, family.facts);
    }
  }
  family.withheld = gedimport::isWithheld(record);
  family.children.shrink_to_fit();
  family.facts.shrink_to_fit();
  shrinkShared(family);
  model.families.push_back(std::move(family));
}

void GedcomRecords::readSource(const GedcomNode& record) {
  FamilyModel& model = context_.model;
  auto index = static_cast<Index>(model.sources.size());
  Source source;
  source.xref = define(record, Target::kSource, index);
  // Citations below a source record have no place in the model. They are gathered in this list and
  // dropped with it, so that readShared can handle the line like any other.
  List<Citation> ignored;
  for (const GedcomNode& line : record.children()) {
    std::string_view tag = line.tag();
    if (readShared(context_, line, source.notes, ignored, source.media)) continue;
    if (readTextField(context_, line, kSourceFields, source)) continue;
    if (tag == "REPO") {
      if (const GedcomNode* call = line.child("CALN")) {
        // The first call number with a value is kept, whichever REPO line it stands under.
        if (source.callNumber.empty()) source.callNumber = context_.value(*call);
      }
      Index pointer = context_.pointer(line, Target::kRepository);
      if (pointer != kNone) {
        // The name may not be known yet, so an empty text holds its slot. With REPO @R1@ followed
        // by REPO Town Archive, slot 0 is empty and slot 1 is "Town Archive"; resolving fills slot
        // 0, and the order of the file is kept.
        context_.repositoryPointers.push_back(
            {index, static_cast<uint32_t>(source.repositories.size()), pointer});
        source.repositories.emplace_back();
      } else if (!line.isPointer()) {
        Text name = context_.joined(line);
        if (!name.empty()) source.repositories.push_back(name);
      }
    }
  }
  model.sources.push_back(std::move(source));
}

void GedcomRecords::readNoteRecord(const GedcomNode& record) {
  FamilyModel& model = context_.model;
  // Its place is taken first: the notes of its citations come after it.
  auto index = static_cast<Index>(model.notes.size());
  model.notes.emplace_back();
  // Built apart from the list and moved in by index at the end, because reading the citations can
  // append notes and so move the elements of model.notes.
  Note note;
  note.xref = define(record, Target::kNote, index);
  note.text = context_.joinedNote(record, index);
  note.withheld = gedimport::isWithheld(record);
  for (const GedcomNode& line : record.children()) {
    if (line.tag() == "SOUR") readCitation(context_, line, note.citations);
  }
  note.citations.shrink_to_fit();
  model.notes[index] = std::move(note);
}

void GedcomRecords::readMediaRecord(const GedcomNode& record) {
  auto index = static_cast<Index>(context_.mediaRecords.size());
  // The returned xref is not needed: media records have no list of their own in the model. They
  // wait in the context until the resolving copies their files to the places that point to them.
  define(record, Target::kMedia, index);
  List<MediaRef>& files = context_.mediaRecords.emplace_back();
  readMediaFiles(context_, record, files);
  files.shrink_to_fit();
}

void GedcomRecords::readRepository(const GedcomNode& record) {
  auto index = static_cast<Index>(context_.repositoryNames.size());
  define(record, Target::kRepository, index);
  const GedcomNode* name = record.child("NAME");
  // A repository without a NAME still adds an empty text, so that positions in this list keep
  // matching the indexes given to define.
  context_.repositoryNames.push_back(name != nullptr ? context_.joined(*name) : Text());
}

}  // namespace model
