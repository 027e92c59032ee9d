// What the tags of GEDCOM 5.5.1 and 7 under an individual or a family record are to
// the model: a fact (an event or an attribute) with its English label ("BURI":
// "Burial"), or one of the lines the record's own fields hold (names, links, notes,
// citations, media, the restriction), or the record's bookkeeping (its numbers,
// changes and submitters, and the custom _UID and _UPD that programs write for the
// same), which the model leaves out. Any other tag is a custom fact when it carries
// a value, a date or a place, labelled by the tag itself (a value that is only a
// pointer, such as _PHOTO @M1@, is a link the model cannot follow, not a value).
//   TagRole role = tagRole(tag, RecordKind::kIndividual);  factLabel(tag); standardFactTag(tag)
#pragma once

#include <string_view>

namespace model {

enum class RecordKind { kIndividual, kFamily };

enum class TagRole {
  kFact,         // a standard event or attribute of the kind of record
  kField,        // read into the record's own fields
  kBookkeeping,  // left out: RIN, CHAN, REFN, UID, SUBM, ...
  kCustom,       // any other tag: a fact when it carries a value, a date or a place
};

TagRole tagRole(std::string_view tag, RecordKind kind);

// The English label of a standard fact tag ("Birth"); empty for any other tag.
std::string_view factLabel(std::string_view tag);
// The table's own text of a standard fact tag (which lives as long as the program);
// empty for any other tag.
std::string_view standardFactTag(std::string_view tag);

// True for the events (as against attributes, whose value is what they say): an
// event's value "Y" only says that it happened.
bool isEventTag(std::string_view tag);

}  // namespace model
