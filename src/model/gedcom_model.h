// A GEDCOM file or GEDZIP package read into the family model (family_model.h), with
// the importer's own machinery: the same bytes (byte_source.h, gedzip.h), the same
// survey of the character set and its evidence, the same decoding of every value,
// the same line grammar (gedcom_lines.h). So the model holds the letters ged2paf's
// database holds, and its individual k is the one the database gives RIN k + 1:
// every INDI record counts, in file order, as ged2paf counts them. The file is read
// twice as a stream (the survey, then the records one at a time); only the record
// being read is held besides the model. Pointers to no record are warnings; nothing
// in the file can make the reading crash, hang or run over. A file that holds no
// individual is a model without any (ged2paf refuses it; what to do is the caller's);
// a file that is not GEDCOM, or cannot be read, is a failure with its message.
//   ModelReading reading = readGedcomModel(path, options);
//   if (!reading.model) fail(reading.failure); ... reading.model->individuals ...
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "model/family_model.h"

namespace model {

struct ModelReadOptions {
  std::string charset;   // the character set to read in, as ged2paf -c names it;
                         // empty: as the file says (and its bytes confirm)
  unsigned threads = 0;  // the most the first pass takes, as GED2PAF_THREADS says
  // Set by another thread to end the reading at the next line of the records' pass:
  // then no model is given (the failure says the reading was stopped).
  const std::atomic<bool>* stop = nullptr;
};

struct ModelReading {
  std::optional<FamilyModel> model;  // none when the file could not be read
  std::string failure;               // then why, as a message ("not a GEDCOM file")
  std::string charsetWarning;        // the choice of the character set, when it
                                     // overruled the file (as ged2paf warns)
  uint64_t malformedLines = 0;       // lines skipped, as ged2paf skips and reports them
};

ModelReading readGedcomModel(const std::string& path, const ModelReadOptions& options);

}  // namespace model
