// Reading the structures records share (see structure_reading.h).
#include "model/structure_reading.h"

#include <string>

#include "import/fields/gedcom_date.h"
#include "import/fields/restrictions.h"
#include "import/input/gedcom_lines.h"
#include "model/fact_tags.h"

namespace model {

using gedimport::GedcomNode;

namespace {

bool isNoteTag(std::string_view tag) {
  return tag == "NOTE" || tag == "SNOTE";
}

// The text with a blank for its slashes ("John/Smith/" is "John Smith"), single
// blanks between words and none at either end.
std::string withoutSlashes(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == '/' || c == ' ' || c == '\t') {
      // A blank is only remembered here and written before the next other character. Leading
      // blanks vanish because out is still empty, and trailing ones because nothing follows them.
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// The parts of a name's value: before the first slash, and between the first two.
struct SlashedName {
  std::string full, given, surname;
};

SlashedName slashedName(std::string_view value) {
  SlashedName name{withoutSlashes(value), {}, {}};
  size_t slash = value.find('/');
  if (slash == std::string_view::npos) {
    // Without a slash nothing tells the surname apart, so the whole value counts as given names
    // and the surname stays empty.
    name.given = name.full;
    return name;
  }
  name.given = withoutSlashes(value.substr(0, slash));
  size_t end = value.find('/', slash + 1);
  // When the second slash is missing, npos makes substr run to the end, so "Ann /Lee" still has
  // the surname "Lee". Text after the second slash reaches full alone: "Ann /Lee/ Jr" gives "Ann",
  // "Lee" and "Ann Lee Jr".
  name.surname = withoutSlashes(value.substr(slash + 1, end == value.npos ? end : end - slash - 1));
  return name;
}

// The address of an ADDR: its lines joined by ", ", else its parts.
Text addressOf(RecordsContext& context, const GedcomNode& address) {
  std::string text = context.joinedText(address);
  // The search resumes at the replaced spot. That ends, since the ", " put there holds no line
  // end.
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
    text.replace(at, 1, ", ");
  }
  // The parts are a fallback: once the ADDR has text of its own they are ignored, so an address
  // written both ways is not doubled. They are joined in the order of their lines, not in a postal
  // order.
  if (text.empty()) {
    for (const GedcomNode& part : address.children()) {
      std::string_view tag = part.tag();
      if (tag == "ADR1" || tag == "ADR2" || tag == "ADR3" || tag == "CITY" || tag == "STAE" ||
          tag == "POST" || tag == "CTRY") {
        std::string_view value = context.value(part);
        if (value.empty()) continue;
        if (!text.empty()) text += ", ";
        text += value;
      }
    }
  }
  return context.texts.keep(text);
}

// The ages of a family's event: "husband 32, wife 28".
void addSpouseAge(RecordsContext& context, const GedcomNode& spouse, std::string& ages) {
  const GedcomNode* age = spouse.child("AGE");
  if (age == nullptr) return;
  std::string_view value = context.value(*age);
  if (value.empty()) return;
  if (!ages.empty()) ages += ", ";
  // The caller passes HUSB and WIFE lines alone, so whatever is not HUSB is the wife. The ages
  // stand in the order of the file's lines.
  ages += spouse.tag() == "HUSB" ? "husband " : "wife ";
  ages += value;
}

PersonName::Translation translationOf(RecordsContext& context, const GedcomNode& line) {
  SlashedName other = slashedName(context.text(line));
  PersonName::Translation translation;
  translation.full = context.texts.keep(other.full);
  translation.given = context.texts.keep(other.given);
  translation.surname = context.texts.keep(other.surname);
  using Translation = PersonName::Translation;
  // GEDCOM 5.5.1's romanized and phonetic writings (ROMN, FONE) say how in their TYPE.
  static constexpr std::pair<std::string_view, Text Translation::*> kParts[] = {
      {"GIVN", &Translation::given},
      {"SURN", &Translation::surname},
      {"LANG", &Translation::language},
      {"TYPE", &Translation::language}};
  // This runs after the split at the slashes, so a GIVN or SURN line replaces the part found
  // there, while full keeps the value's wording. LANG and TYPE fill the same field: with both
  // present, the later line wins.
  for (const GedcomNode& part : line.children()) readTextField(context, part, kParts, translation);
  return translation;
}

}  // namespace

void readNote(RecordsContext& context, const GedcomNode& line, List<Index>& notes) {
  if (line.isPointer()) {
    // The list mixes two kinds of entry until the pointers are resolved: a plain index for a note
    // written in place, and kPointer plus a symbol for a note record.
    Index pointer = context.pointer(line, Target::kNote);
    if (pointer != kNone) notes.push_back(pointer);
    return;
  }
  Note note;
  size_t ends = context.model.noteEnds.size();
  note.text = context.joinedNote(line, static_cast<Index>(context.model.notes.size()));
  // Its citations' notes come after it: their ends are theirs.
  for (const GedcomNode& part : line.children()) {
    if (part.tag() == "SOUR") readCitation(context, part, note.citations);
  }
  // A note without text is still kept for the sake of its citations; with neither, the caller's
  // list gets no entry.
  if (note.text.empty() && note.citations.empty()) {
    if (ends < context.model.noteEnds.size() &&
        context.model.noteEnds[ends].note == context.model.notes.size()) {
      context.model.noteEnds.erase(context.model.noteEnds.begin() + static_cast<long>(ends));
    }
    return;
  }
  note.citations.shrink_to_fit();
  notes.push_back(static_cast<Index>(context.model.notes.size()));
  context.model.notes.push_back(std::move(note));
}

void readCitation(RecordsContext& context, const GedcomNode& line, List<Citation>& citations) {
  Citation citation;
  if (line.isPointer()) {
    citation.source = context.pointer(line, Target::kSource);
  } else {
    citation.text = context.joined(line);
  }
  for (const GedcomNode& part : line.children()) {
    std::string_view tag = part.tag();
    if (tag == "PAGE") {
      citation.page = context.joined(part);
    } else if (tag == "QUAY") {
      citation.quality = context.value(part);
    } else if (tag == "TEXT" && citation.quote.empty()) {
      // A TEXT directly under the citation fills the quote only while it is empty, whereas one
      // under DATA overwrites it. So a DATA quote with text wins in whichever order the two lines
      // come.
      citation.quote = context.joined(part);
    } else if (tag == "DATA") {
      const GedcomNode* text = part.child("TEXT");
      if (text != nullptr) citation.quote = context.joined(*text);
    } else if (isNoteTag(tag)) {
      // readNote calls readCitation for a note's own sources, so the two recurse into each other,
      // as deep as the file nests its lines.
      readNote(context, part, citation.notes);
    }
  }
  // A quality or notes alone do not make a citation. One whose pointer is @VOID@ has no source,
  // yet it stays when it has a page or a quote.
  if (citation.source == kNone && citation.text.empty() && citation.page.empty() &&
      citation.quote.empty()) {
    return;
  }
  citation.notes.shrink_to_fit();
  citations.push_back(std::move(citation));
}

void readMediaFiles(RecordsContext& context, const GedcomNode& object, List<MediaRef>& media) {
  const GedcomNode* form = object.child("FORM");  // GEDCOM 5.5: beside the FILE
  const GedcomNode* title = object.child("TITL");
  for (const GedcomNode& file : object.children()) {
    if (file.tag() != "FILE") continue;
    MediaRef ref;
    ref.file = context.value(file);
    // A FORM or TITL under the FILE goes before the one beside it, which serves all files lacking
    // their own. With TITL "Farm" on the object and "Barn" under the second of two files, the
    // titles are "Farm" and "Barn".
    const GedcomNode* fileForm = file.child("FORM");
    if (fileForm == nullptr) fileForm = form;
    if (fileForm != nullptr) ref.format = context.value(*fileForm);
    const GedcomNode* fileTitle = file.child("TITL");
    if (fileTitle == nullptr) fileTitle = title;
    if (fileTitle != nullptr) ref.title = context.joined(*fileTitle);
    if (!ref.file.empty()) media.push_back(ref);
  }
}

void readMedia(RecordsContext& context, const GedcomNode& line, List<MediaRef>& media) {
  if (!line.isPointer()) return readMediaFiles(context, line, media);
  // The symbol is only tested, not stored: a MediaRef has text fields, so the xref itself is kept
  // in the file field below.
  if (context.pointer(line, Target::kMedia) == kNone) return;
  // Resolved at the end (link_resolution.h): the pointer's xref, and a title of its own.
  MediaRef ref;
  ref.file = context.texts.keep(gedimport::trimmed(line.value()));
  // The mark must be assigned as it is and never passed through the store's keep, which would copy
  // it to another address. Being told by address, it cannot be confused with a FORM whose text
  // happens to read the same.
  ref.format = kMediaPointerMark;
  if (const GedcomNode* title = line.child("TITL")) ref.title = context.joined(*title);
  media.push_back(ref);
}

bool readShared(RecordsContext& context, const GedcomNode& line, List<Index>& notes,
                List<Citation>& citations, List<MediaRef>& media) {
  std::string_view tag = line.tag();
  if (isNoteTag(tag)) {
    readNote(context, line, notes);
  } else if (tag == "SOUR") {
    readCitation(context, line, citations);
  } else if (tag == "OBJE") {
    readMedia(context, line, media);
  } else {
    return false;
  }
  return true;
}

bool carriesFact(const GedcomNode& line) {
  // The tests look at the raw values, so asking about a line that is then passed over decodes
  // nothing and leaves nothing in the store.
  if (!gedimport::trimmed(line.value()).empty() && !line.isPointer()) return true;
  for (const GedcomNode& part : line.children()) {
    if ((part.tag() == "DATE" || part.tag() == "PLAC") &&
        !gedimport::trimmed(part.value()).empty()) {
      return true;
    }
  }
  return false;
}

Fact readFact(RecordsContext& context, const GedcomNode& line) {
  Fact fact;
  std::string_view tag = line.tag();
  // A standard tag of the other kind of record (a MARR under an individual) is a
  // custom fact there, with its English label all the same.
  std::string_view standard = standardFactTag(tag);
  // A Text holds the address of its characters, not a copy (Text::pack). The custom tag is
  // therefore copied into the store, while a standard one is pointed at where standardFactTag has
  // it.
  fact.tag = !standard.empty() ? Text(standard) : context.texts.keep(tag);
  fact.label = !standard.empty() ? Text(factLabel(tag)) : fact.tag;
  fact.value = context.joined(line);
  // The value of a NO line is the tag of the event that did not happen, such as MARR; it is
  // replaced by that event's label. A value without a label stays as written.
  if (tag == "NO" && !factLabel(fact.value).empty()) fact.value = factLabel(fact.value);
  std::string ages;
  FactDetails details;
  static constexpr std::pair<std::string_view, Text FactDetails::*> kFields[] = {
      {"TYPE", &FactDetails::type}, {"AGE", &FactDetails::age}, {"CAUS", &FactDetails::cause}};
  for (const GedcomNode& part : line.children()) {
    std::string_view partTag = part.tag();
    // The order matters: a line taken by readShared or by the table of fields is not looked at
    // again. Repeated DATE or PLAC lines overwrite, so the last one counts.
    if (readShared(context, part, details.notes, fact.citations, details.media) ||
        readTextField(context, part, kFields, details)) {
      continue;
    }
    if (partTag == "DATE") {
      fact.date = context.date(part);
    } else if (partTag == "PLAC") {
      fact.place = context.place(part);
    } else if (partTag == "HUSB" || partTag == "WIFE") {
      addSpouseAge(context, part, ages);
    } else if (partTag == "ADDR") {
      details.address = addressOf(context, part);
    } else if (partTag == "RESN") {
      // One RESN that withholds is enough; a later one cannot lift it.
      fact.withheld = fact.withheld || gedimport::withholds(part.value());
    }
  }
  // This waits for the end of the loop because the fact's own AGE, which goes before the spouses'
  // ages, may come after the HUSB and WIFE lines.
  if (!ages.empty() && details.age.empty()) details.age = context.texts.keep(ages);
  // EVEN and FACT say nothing by themselves, so their TYPE becomes the label: an EVEN of TYPE
  // "Graduation" is labelled "Graduation" and its tag stays EVEN.
  if ((tag == "EVEN" || tag == "FACT") && !details.type.empty()) fact.label = details.type;
  shrinkShared(details);
  fact.citations.shrink_to_fit();
  // The details are moved away here, so whatever reads or changes them has to come before.
  fact.setDetails(std::move(details));
  // A death whose date is only the word DEAD or DECEASED is a death without a date.
  bool death = tag == "DEAT" || tag == "BURI" || tag == "CREM";
  // Under other tags the same word stays as the written date.
  if (death && gedimport::isDeathWord(fact.date.written)) fact.date = FactDate{};
  return fact;
}

std::string slashedWriting(std::string_view given, std::string_view surname) {
  std::string text(given);
  // The blank is added only after given names, but the slashes are written even around an empty
  // surname: "Ann" alone becomes "Ann //". A NAME of plain "Ann" thus differs from this form, and
  // readName keeps it as written.
  if (!text.empty()) text += ' ';
  text += '/';
  text += surname;
  text += '/';
  return text;
}

std::string writtenName(const PersonName& name) {
  std::string_view written = name.written;
  // readName compares the value with the same slashedWriting before leaving the written text out.
  // The form must stay the same in both places, or names would come back changed.
  return !written.empty() ? std::string(written) : slashedWriting(name.given, name.surname);
}

PersonName readName(RecordsContext& context, const GedcomNode& line) {
  PersonName name;
  std::string value = context.text(line);
  SlashedName parts = slashedName(value);
  name.full = context.texts.keep(parts.full);
  // The parts point into full instead of being copied: in "Ann Lee" the given names are 3 bytes at
  // 0 and the surname 3 bytes at 4. keepPart copies a part it does not find there.
  name.given = context.texts.keepPart(name.full, parts.given);
  name.surname = context.texts.keepPart(name.full, parts.surname);
  static constexpr std::pair<std::string_view, Text PersonName::*> kParts[] = {
      {"GIVN", &PersonName::given}, {"SURN", &PersonName::surname}};
  NameDetails details;
  static constexpr std::pair<std::string_view, Text NameDetails::*> kDetails[] = {
      {"NPFX", &NameDetails::prefix},
      {"SPFX", &NameDetails::surnamePrefix},
      {"NSFX", &NameDetails::suffix},
      {"NICK", &NameDetails::nickname},
      {"TYPE", &NameDetails::type}};
  for (const GedcomNode& part : line.children()) {
    std::string_view tag = part.tag();
    // GIVN and SURN lines replace the parts taken from the slashes; full still follows the value.
    // The comparison after the loop uses the replaced parts, so a GIVN that differs from the value
    // makes the written text be kept.
    if (readTextField(context, part, kParts, name) ||
        readTextField(context, part, kDetails, details)) {
      continue;
    }
    if (isNoteTag(tag)) {
      readNote(context, part, details.notes);
    } else if (tag == "SOUR") {
      readCitation(context, part, details.citations);
    } else if (tag == "TRAN" || tag == "ROMN" || tag == "FONE") {
      details.translations.push_back(translationOf(context, part));
    }
  }
  // Most names are their given names and surname in slashes: only another writing
  // is kept.
  if (value != slashedWriting(name.given, name.surname))
    details.written = context.texts.keep(value);
  details.notes.shrink_to_fit();
  details.citations.shrink_to_fit();
  details.translations.shrink_to_fit();
  // This comes last because it moves the details away, the written text and the shortened lists
  // included.
  name.setDetails(std::move(details));
  return name;
}

}  // namespace model
