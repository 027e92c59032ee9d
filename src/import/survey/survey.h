// The first pass over a GEDCOM file: it reads every line once and keeps only what
// the second pass needs to convert the records as they come. That is the header's
// declarations, the evidence of the bytes for the character set (byte_evidence.h),
// the malformed lines, the number of individuals and families, the index of the
// first 65,535 of each by xref (and the xrefs of the individuals, for -x) and of the
// note records, and which note records an individual names (those he names before
// they come are looked up at the end; when there are too many such pointers to keep,
// only the ones before him are marked, and the second pass sees the others before
// it reaches them). A large regular file is read in parts side by side
// (survey_parts.h), to the same survey; the parts are kept for the second pass.
//   Survey survey; surveyFile(source, mark, survey);  survey.individuals ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/charsets/byte_evidence.h"
#include "import/charsets/charset.h"
#include "import/input/byte_source.h"
#include "import/input/gedcom_lines.h"
#include "platform/text/text_index.h"

namespace gedimport {

// Most records of one kind a PAF database holds.
constexpr uint32_t kMaxPafRecords = 65535;

// A part of a file read side by side: its bytes [begin, end), which begin with a
// record, and what the parts before it hold.
struct SurveyPart {
  uint64_t begin = 0, end = 0;
  uint64_t linesBefore = 0;
  uint64_t individualsBefore = 0, familiesBefore = 0;
  uint32_t noteRecordsBefore = 0;
};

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
  std::vector<bool> namedNotes;          // by note record number: named by an individual
  bool everyNamedNote = true;            // namedNotes marks those named before they come too
  std::vector<SurveyPart> parts;         // when the file was read in parts, in order
  bool version7 = false;                 // with parts: what the header says
};

// Reads the source from its start (a UTF-8 byte-order mark, which the mark tells, is
// passed over). False when reading failed (see the source's failure()).
bool surveyFile(ByteSource& source, Mark mark, Survey& survey);

}  // namespace gedimport
