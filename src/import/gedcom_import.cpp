// The import's steps in their order, each ending it when it fails.
#include "import/gedcom_import.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "import/charsets/text_decoders.h"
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

// The decoder of the set named, or of the one the survey chooses (with its warning).
std::optional<TextDecoder> decoderFor(const Survey& survey, Mark mark, paf::TextForm form,
                                      const NamedCharset* named, GedcomImport& result) {
  if (named != nullptr) {
    result.charset = named->charset;
    result.charsetShown = named->shown;
    return TextDecoder::make(*named, form);
  }
  CharsetChoice choice = chooseCharset(mark, survey.declaration, survey.evidence);
  result.warning = choice.warning;
  result.charset = choice.charset;
  result.valuesAlso = choice.valuesAlso;
  result.charsetShown = charsetName(choice.charset);
  return TextDecoder::make(choice, form);
}

// The survey's and the second pass's part, once the text (of the file) is known to
// be GEDCOM. A file that changed while a pass read it is refused after that pass.
void importText(const ByteSource& file, ByteSource& text, Mark mark, paf::TextForm form,
                const ImportRequest& request, const SecondPass& pass, GedcomImport& result) {
  Survey survey;
  if (!surveyFile(text, mark, request.parts, survey)) return;
  if (file.changedSinceOpened()) {
    result.refusal = kChangedWhileRead;
    return;
  }
  if (!text.rewind()) return;
  std::optional<TextDecoder> decoder = decoderFor(survey, mark, form, request.charset, result);
  if (!decoder) {
    result.refusal = "the character set " + result.charsetShown +
                     " cannot be read: this system's iconv lacks it";
    result.warning.clear();
    return;
  }
  result.malformed = survey.malformed;
  pass(text, survey, *decoder, result);
  if (file.changedSinceOpened()) {
    result.refusal = kChangedWhileRead;
    result.beyondDatabase = false;
    result.xrefs.clear();
  }
}

// The mark that decides how the bytes are read: with a set named, only a UTF-8 mark
// (passed over) counts, and only for a set whose bytes are read as they come.
Mark markFor(std::string_view first, const NamedCharset* named) {
  Mark mark = markOf(first);
  if (named == nullptr) return mark;
  return mark == Mark::kUtf8 && !named->iconvStage ? Mark::kUtf8 : Mark::kNone;
}

// The stage that turns the bytes into text before the lines are split, or nullptr.
std::unique_ptr<ByteSource> textStage(ByteSource& bytes, Mark mark, const NamedCharset* named) {
  if (named != nullptr && named->iconvStage) {
    return std::make_unique<Utf8OfIconvSource>(bytes, named->iconvName);
  }
  if (mark == Mark::kUtf16Le || mark == Mark::kUtf16Be) {
    return std::make_unique<Utf16Source>(bytes, mark == Mark::kUtf16Le);
  }
  return nullptr;
}

}  // namespace

GedcomImport readGedcom(ByteSource& bytes, paf::TextForm form, const ImportRequest& request,
                        const SecondPass& pass) {
  GedcomImport result;
  std::string first;
  if (readFirstBytes(bytes, first)) {
    Mark mark = markFor(first, request.charset);
    std::unique_ptr<ByteSource> stage = textStage(bytes, mark, request.charset);
    ByteSource& text = stage ? *stage : bytes;
    Beginning beginning = readBeginning(text, mark);
    if (bytes.failure().empty() && text.rewind()) {
      if (request.checkBeginning) result.refusal = beginningRefusal(beginning);
      if (result.refusal.empty()) importText(bytes, text, mark, form, request, pass, result);
    }
  }
  result.readFailure = bytes.failure();
  return result;
}

GedcomImport importGedcom(ByteSource& bytes, paf::PafWriter& writer, const ImportRequest& request) {
  auto build = [&](ByteSource& text, const Survey& survey, const TextDecoder& decoder,
                   GedcomImport& result) {
    Refusal refusal = surveyRefusal(survey);
    if (refusal.reason.empty())
      refusal = buildDatabase(text, survey, decoder, writer, result.counts);
    result.refusal = refusal.reason;
    result.beyondDatabase = refusal.beyondDatabase;
    if (request.xrefs && result.refusal.empty()) {
      result.xrefs = xrefMapText(survey.personXrefs, decoder);
    }
  };
  return readGedcom(bytes, writer.textForm(), request, build);
}

}  // namespace gedimport
