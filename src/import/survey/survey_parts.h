// The first pass over a large regular file, read in parts on threads: where the parts
// begin follows from the file and the policy (parts_policy.h): near each of even
// places, at a line of level 0 after an LF that reads so whatever came before it,
// past the header. Each part is read from its own offset (platform/on_threads.h) into
// its byte evidence, its malformed lines and a log of the lines that matter to the
// survey; these are then joined in the file's order (line numbers counted on, the
// logs given to the survey's records), so that the survey is the one of one reading;
// the rules the join rests on are checked there (survey_parts.cpp). A file that is
// small, not a regular file, that has no LF, that the policy reads in one reading, or
// one that cannot be read so (a read fails, a part's log grows large, memory cannot be
// had) is left to one reading. (CountedSource: the bytes of a source counted as
// evidence.)
//   if (!surveyInParts(source, mark, policy, survey)) ...read in one reading...
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "import/charsets/byte_evidence.h"
#include "import/charsets/charset.h"
#include "import/input/byte_source.h"
#include "import/survey/parts_policy.h"
#include "import/survey/survey.h"

namespace gedimport {

// A source whose bytes are also counted as evidence, but for its first skipped ones
// (a byte-order mark).
class CountedSource : public ByteSource {
 public:
  CountedSource(ByteSource& source, ByteEvidence& evidence, size_t skipped)
      : source_(source), evidence_(evidence), skipped_(skipped) {}
  size_t read(char* buffer, size_t size) override;
  bool rewind() override { return source_.rewind(); }
  // The bytes read through it.
  uint64_t bytesRead() const { return read_; }

 private:
  ByteSource& source_;
  ByteEvidence& evidence_;
  size_t skipped_;
  uint64_t read_ = 0;
};

// Where the parts of the file begin, the first at 0; none when the file is to be
// read in one reading. version7 tells what the header says.
std::vector<uint64_t> partBeginnings(const ByteSource& file, const PartsPolicy& policy,
                                     bool& version7);

// True when the survey was made so; false, with the survey untouched, when the file
// is to be read in one reading.
bool surveyInParts(const ByteSource& source, Mark mark, const PartsPolicy& policy, Survey& survey);

}  // namespace gedimport
