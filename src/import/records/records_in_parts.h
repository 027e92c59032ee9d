// The second pass over a file that the survey read in parts (survey_parts.h): each
// part read on a thread of its own into what it keeps (its individuals read for the
// writer, their links and notes, its families, counts and reports), then, in the
// file's order, the individuals given to the writer and the rest joined into what
// one reading of the whole file keeps. When the file cannot be read so (the survey
// could not mark every note record named before it comes, a read fails, a part's
// records are not those the survey counted, its places pass what the parts may
// keep), nothing is given to the writer and the file is left to one reading.
//   std::optional<KeptRecords> kept =
//       readRecordsInParts(source, survey, decoder, writer, counts, fields);
#pragma once

#include <optional>

#include "import/records/record_reading.h"

namespace gedimport {

std::optional<KeptRecords> readRecordsInParts(const ByteSource& source, const Survey& survey,
                                              const TextDecoder& decoder, paf::PafWriter& writer,
                                              ImportCounts& counts, FieldReader& fields);

}  // namespace gedimport
