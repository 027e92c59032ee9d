// The first pass: the bytes counted as they are read, the header's declarations,
// and the records' kinds, xrefs and note pointers as the lines go by (survey_records.h);
// a large regular file is read in parts on threads (survey_parts.h).
#include "import/survey/survey.h"

#include "import/input/line_reader.h"
#include "import/survey/survey_parts.h"
#include "import/survey/survey_records.h"

namespace gedimport {

bool surveyFile(ByteSource& source, Mark mark, const PartsPolicy& policy, Survey& survey) {
  if (surveyInParts(source, mark, policy, survey)) return true;
  CountedSource counted(source, survey.evidence, mark == Mark::kUtf8 ? 3 : 0);
  LineReader reader(counted);
  LineParser parser;
  // The survey reads lines of levels 0 and 1, and of these only some tags.
  parser.passOverFrom(2, kSurveyTagsAtLevel1);
  DeclarationReader declaration;
  SurveyRecords records(survey);
  bool inHeader = true;
  RawLine raw;
  GedcomLine line;
  while (reader.next(raw)) {
    if (inHeader && !raw.tooLong) {
      inHeader = declaration.take(std::string_view(raw.text, raw.size));
    }
    if (parser.parse(raw, line) == LineResult::kLine) records.take(line);
  }
  records.finish();
  survey.evidence.finish();
  survey.declaration = declaration.declaration();
  survey.malformed = parser.malformed();
  return source.failure().empty();
}

}  // namespace gedimport
