// One INDI record as the writer takes it: the name in pieces (NAME with its GIVN,
// SURN, SPFX, NSFX and NPFX, the TITL), and birth (else christening) and death (else
// burial, else cremation; the place "Deceased" for one with neither date nor place)
// with date and place. An individual whose record withholds his details (RESN
// confidential or privacy) is "Private" with his surname and sex, and no title,
// dates or places. (His notes are read as the lines come: record_builder.h.) A place
// the writer was given before goes to it as the numbers of its pieces.
//   uint16_t rin = addPersonOf(record, sex, fields, writer);
#pragma once

#include "import/fields/event_fields.h"
#include "import/input/record_tree.h"
#include "paf/paf_writer.h"

namespace gedimport {

// His RIN, or 0 when the writer holds no more individuals.
uint16_t addPersonOf(const GedcomNode& record, char sex, FieldReader& fields,
                     paf::PafWriter& writer);

}  // namespace gedimport
