// The first pass over a large regular file, read in parts side by side: each part
// begins at a line of level 0 after an LF, past the header, and is read from its own
// offset on a thread of its own (platform/side_by_side.h) into its byte evidence, its
// malformed lines and a log of the lines that matter to the survey; these are then
// joined in the file's order (line numbers counted on, the logs given to the
// survey's records), so that the survey is the one a single reading makes. A file
// that is small, not a regular file, whose header is long, that has no LF, or one
// that cannot be read so (a read fails, a part's log grows large) is left to the
// single reading. (CountedSource: the bytes of a source counted as evidence.)
//   if (!surveyInParts(source, mark, survey)) ...read at once...
#pragma once

#include <cstddef>

#include "import/charsets/byte_evidence.h"
#include "import/charsets/charset.h"
#include "import/input/byte_source.h"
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

 private:
  ByteSource& source_;
  ByteEvidence& evidence_;
  size_t skipped_;
};

// True when the survey was made so; false, with the survey untouched, when the file
// is to be read at once.
bool surveyInParts(const ByteSource& source, Mark mark, Survey& survey);

}  // namespace gedimport
