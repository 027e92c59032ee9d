// The first pass over a GEDCOM file: it reads every line once and keeps only what
// the second pass needs to convert the records as they come. That is the header's
// declarations, the evidence of the bytes for the character set (byte_evidence.h),
// the malformed lines, the number of individuals and families, the index of the
// first 65,535 of each by xref (and the xrefs of the individuals, for -x) and of the
// note records, and which note records an individual names after they came (the
// second pass sees the others named before it reaches them). A large regular file is
// read in parts on threads (survey_parts.h), to the survey of one reading.
//   Survey survey; surveyFile(source, mark, policy, survey);  survey.individuals ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/charsets/byte_evidence.h"
#include "import/charsets/charset.h"
#include "import/input/byte_source.h"
#include "import/input/gedcom_lines.h"
#include "import/survey/parts_policy.h"
#include "platform/text/text_index.h"

namespace gedimport {

// Most records of one kind a PAF database holds.
constexpr uint32_t kMaxPafRecords = 65535;

struct Survey {
  Declaration declaration;
  ByteEvidence evidence;
  MalformedLines malformed;
  uint64_t individuals = 0;
  uint64_t families = 0;
  uint32_t noteRecords = 0;           // note records with an xref, numbered 1, 2, ... in file order
  platform::TextIndex people;         // xref to RIN
  platform::TextIndex familyNumbers;  // xref to family number
  platform::TextIndex notes;          // xref to note record number
  std::vector<std::string> personXrefs;  // by RIN - 1, as the file writes them
  std::vector<bool> namedNotes;          // by note record number: named by an individual after it
};

// Reads the source from its start (a UTF-8 byte-order mark, which the mark tells, is
// passed over), in parts where the policy lets it. False when reading failed (see the
// source's failure()).
bool surveyFile(ByteSource& source, Mark mark, const PartsPolicy& policy, Survey& survey);

}  // namespace gedimport
