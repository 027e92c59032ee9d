// One INDI record as the writer takes it: the name in pieces (NAME with its GIVN,
// SURN, SPFX, NSFX and NPFX, the TITL), birth (else christening) and death (else
// burial, else cremation; the place "Deceased" for one with neither date nor place)
// with date and place, and the lines of his notes (his NOTE and SNOTE lines in order,
// inline or from note records, NOTE or SNOTE alike; empty lines at the end dropped;
// long lines wrapped to the width of the notes pages). An individual whose record
// withholds his details (RESN confidential or privacy) is "Private" with his surname
// and sex, and no title, dates, places or notes; a note record that withholds its
// text is left out of every individual's notes.
//   PersonData p = personOf(record, sex, fields); lines = personNotes(record, ...);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/event_fields.h"
#include "import/gedcom_lines.h"
#include "paf/paf_writer.h"

namespace gedimport {

// The note records by cross-reference.
using NoteRecords = std::unordered_map<std::string_view, const GedcomNode*>;

paf::PersonData personOf(const GedcomNode& record, char sex, FieldReader& fields);
struct NoteCounts {
  uint32_t& dangling;  // pointers that name no note record (@VOID@ names none on purpose)
  uint32_t& withheld;  // pointers to note records that withhold their text
};

// No result when the notes hold more text than a database's note records can.
std::optional<std::vector<std::string>> personNotes(const GedcomNode& record,
                                                    const NoteRecords& noteRecords,
                                                    FieldReader& fields, NoteCounts& counts);

}  // namespace gedimport
