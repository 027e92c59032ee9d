// One INDI record as the writer takes it: the name in pieces (NAME with its GIVN,
// SURN, SPFX, NSFX and NPFX, the TITL), birth (else christening) and death (else
// burial) with date and place, and the lines of his notes (his NOTE lines in order,
// inline or from note records; empty lines at the end dropped; long lines wrapped
// to the width of the notes pages).
//   PersonData p = personOf(record, sex, fields); lines = personNotes(record, ...);
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "import/event_fields.h"
#include "import/gedcom_lines.h"
#include "paf/paf_writer.h"

namespace gedimport {

using NoteRecords = std::map<std::u32string, const GedcomNode*>;

paf::PersonData personOf(const GedcomNode& record, char sex, FieldReader& fields);
// A NOTE pointer that names no note record is skipped and counted in dangling.
// No result when the notes hold more text than a database's note records can.
std::optional<std::vector<std::string>> personNotes(const GedcomNode& record,
                                                    const NoteRecords& noteRecords,
                                                    FieldReader& fields, uint32_t& dangling);

}  // namespace gedimport
