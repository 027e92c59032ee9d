// The import's steps in their order, each ending it when it fails.
#include "import/gedcom_import.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "import/survey.h"
#include "import/text_decoders.h"
#include "import/xref_map.h"

namespace gedimport {
namespace {

// The first bytes (up to four) from the start of the source, which is then back
// at its start; false on a read failure.
bool readFirstBytes(ByteSource& source, std::string& first) {
  char bytes[4];
  size_t got = 0, more = 0;
  while (got < sizeof bytes && (more = source.read(bytes + got, sizeof bytes - got)) > 0) {
    got += more;
  }
  first.assign(bytes, got);
  return source.failure().empty() && source.rewind();
}

// How the text begins, read only as far as it takes to tell (after a UTF-8 mark).
Beginning readBeginning(ByteSource& text, Mark mark) {
  BeginningCheck check;
  char piece[4096];
  size_t skipped = mark == Mark::kUtf8 ? 3 : 0;
  while (size_t got = text.read(piece, sizeof piece)) {
    size_t skip = std::min(skipped, got);
    skipped -= skip;
    Beginning beginning = check.take(std::string_view(piece + skip, got - skip));
    if (beginning != Beginning::kUndecided) return beginning;
  }
  return check.end();
}

// The survey's and the build's part, once the text is known to be GEDCOM.
void importText(ByteSource& text, Mark mark, paf::PafWriter& writer, bool wantXrefs,
                GedcomImport& result) {
  Survey survey;
  if (!surveyFile(text, mark, survey) || !text.rewind()) return;
  CharsetChoice choice = chooseCharset(mark, survey.declaration, survey.evidence);
  std::optional<TextDecoder> decoder = TextDecoder::make(choice.charset);
  if (!decoder) {
    result.refusal = std::string("the character set ") + charsetName(choice.charset) +
                     " cannot be read: this system's iconv lacks it";
    return;
  }
  result.warning = choice.warning;
  result.charset = choice.charset;
  result.malformed = survey.malformed;
  result.refusal = surveyRefusal(survey);
  if (!result.refusal.empty()) return;
  result.refusal = buildDatabase(text, survey, *decoder, writer, result.counts);
  if (wantXrefs && result.refusal.empty()) {
    result.xrefs = xrefMapText(survey.personXrefs, *decoder);
  }
}

}  // namespace

GedcomImport importGedcom(ByteSource& bytes, paf::PafWriter& writer, const ImportRequest& request) {
  GedcomImport result;
  std::string first;
  if (readFirstBytes(bytes, first)) {
    Mark mark = markOf(first);
    std::unique_ptr<Utf16Source> utf16;
    if (mark == Mark::kUtf16Le || mark == Mark::kUtf16Be) {
      utf16 = std::make_unique<Utf16Source>(bytes, mark == Mark::kUtf16Le);
    }
    ByteSource& text = utf16 ? *utf16 : bytes;
    Beginning beginning = readBeginning(text, mark);
    if (bytes.failure().empty() && text.rewind()) {
      if (request.checkBeginning) result.refusal = beginningRefusal(beginning);
      if (result.refusal.empty()) importText(text, mark, writer, request.xrefs, result);
    }
  }
  result.readFailure = bytes.failure();
  return result;
}

}  // namespace gedimport
