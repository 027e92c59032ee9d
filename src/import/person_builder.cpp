// Building an individual's fields and notes from his INDI record.
#include "import/person_builder.h"

#include "import/gedcom_name.h"
#include "import/gedcom_notes.h"
#include "import/note_wrap.h"
#include "import/restrictions.h"

namespace gedimport {
namespace {

// The given name of an individual whose details are withheld.
constexpr const char* kPrivateName = "Private";

// The text that 65,535 note records hold, each line with its end.
constexpr size_t kMostNoteText = 65535 * paf::kNoteTextLength;

const GedcomNode* eitherEvent(const GedcomNode& record, std::string_view tag,
                              std::string_view otherwise) {
  const GedcomNode* event = firstEvent(record, tag);
  return event != nullptr ? event : firstEvent(record, otherwise);
}

}  // namespace

paf::PersonData personOf(const GedcomNode& record, char sex, FieldReader& fields) {
  paf::PersonData person;
  const GedcomNode* name = record.child("NAME");
  auto part = [&](const char* tag) { return fields.text(name ? name->child(tag) : nullptr); };
  std::string value = fields.text(name), givn = part("GIVN"), surn = part("SURN"),
              spfx = part("SPFX"), nsfx = part("NSFX"), npfx = part("NPFX"),
              titl = fields.text(record.child("TITL"));
  NameParts parts = splitName({value, givn, surn, spfx, nsfx, npfx, titl});
  person.surname = fields.fitPiece(parts.surname);
  person.sex = sex;
  if (isWithheld(record)) {
    person.given[0] = kPrivateName;
    return person;
  }
  for (int i = 0; i < 3; ++i) person.given[i] = fields.fitPiece(parts.given[i]);
  person.title = fields.fitPiece(parts.title);
  const GedcomNode* birth = eitherEvent(record, "BIRT", "CHR");
  person.birthDate = fields.eventDate(birth);
  person.birthPlace = fields.eventPlace(birth);
  FieldReader::Death death = fields.death(record);
  person.deathDate = death.date;
  person.deathPlace = death.place;
  return person;
}

std::optional<std::vector<std::string>> personNotes(const GedcomNode& record,
                                                    const NoteRecords& noteRecords,
                                                    FieldReader& fields, NoteCounts& counts) {
  std::vector<std::string> lines;
  if (isWithheld(record)) return lines;
  size_t characters = 0;  // a note record can be named many times: the text is counted
  for (const GedcomNode& note : record.children()) {
    if (characters > kMostNoteText) return std::nullopt;
    if (note.tag() != "NOTE" && note.tag() != "SNOTE") continue;
    size_t known = lines.size();
    if (!note.isPointer()) {
      appendNoteLines(note, lines);
    } else if (auto found = noteRecords.find(trimmed(note.value())); found != noteRecords.end()) {
      if (isWithheld(*found->second)) {
        ++counts.withheld;
      } else {
        appendNoteLines(*found->second, lines);
      }
    } else if (!note.isVoidPointer()) {
      ++counts.dangling;
    }
    for (size_t k = known; k < lines.size(); ++k) characters += fields.length(lines[k]) + 1;
  }
  if (characters > kMostNoteText) return std::nullopt;
  while (!lines.empty() && trimmed(lines.back()).empty()) lines.pop_back();
  std::vector<std::string> encoded;
  for (const std::string& line : lines) appendWrappedLine(fields.encode(line), encoded);
  return encoded;
}

}  // namespace gedimport
