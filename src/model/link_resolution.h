// The end of a reading: every pointer kept as a symbol (xref_table.h) becomes the
// index of the record it names, or is left out with a warning when it names no
// record of its kind (GEDCOM 7's @VOID@ names none on purpose and was never kept);
// a pointer to a media record becomes that record's files. Then the links between
// individuals and families are made to agree both ways: a child a family lists
// has that family among his parents' families and the other way round, a spouse
// a family names has it among his families, and an individual's FAMS fills the
// family's free place of husband or wife (by his sex); each list keeps its order,
// links that only the other side names come after, and no link is listed twice. A
// family named by a FAMS of more spouses than two keeps the first two. Each family
// remembers which of its spouses its own HUSB and WIFE name, and the links that are
// no birth links are resolved too (those to no record left out, without a warning of
// their own).
//   resolveLinks(context);
#pragma once

#include "model/records_context.h"

namespace model {

void resolveLinks(RecordsContext& context);

}  // namespace model
