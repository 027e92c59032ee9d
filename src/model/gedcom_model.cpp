// Reading a GEDCOM file or GEDZIP package into the model: the importer's opening of
// the input and its steps up to the second pass (gedcom_import.h), then the model's
// own second pass over the same lines (gedcom_records.h).
#include "model/gedcom_model.h"

#include "import/charsets/charset.h"
#include "import/gedcom_import.h"
#include "import/input/byte_source.h"
#include "import/input/line_reader.h"
#include "model/gedcom_records.h"

namespace model {
namespace {

// The folder part of a path, found by its last slash: "in/a.ged" gives "in", a bare "a.ged" gives
// ".", and "/a.ged" gives "/" because cutting at position 0 would leave nothing.
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The pass that reads the records into the model.
// False when stopped before the end.
bool readRecords(gedimport::ByteSource& text, const gedimport::Survey& survey,
                 const gedimport::TextDecoder& decoder, FamilyModel& model,
                 const std::atomic<bool>* stop) {
  GedcomRecords records(model, decoder, survey.individuals, survey.families);
  gedimport::LineReader reader(text);
  gedimport::LineParser parser;
  gedimport::RawLine raw;
  gedimport::GedcomLine line;
  while (reader.next(raw)) {
    // Looked at before each line is parsed. Relaxed order is enough, since no other data is handed
    // over with the flag. Leaving here skips finish(), so the model still holds unresolved
    // pointers and the caller must drop it.
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return false;
    if (parser.parse(raw, line) == gedimport::LineResult::kLine) records.take(line);
  }
  // The last record has no level 0 line after it to end it, so without this call it would be lost
  // and no pointer would be resolved.
  records.finish();
  return true;
}

}  // namespace

ModelReading readGedcomModel(const std::string& path, const ModelReadOptions& options) {
  ModelReading reading;
  std::optional<gedimport::NamedCharset> named;
  // The name is looked up before the input is opened, so an unknown character set fails whatever
  // the path holds.
  if (!options.charset.empty()) {
    named = gedimport::namedCharset(options.charset);
    if (!named) {
      reading.failure = "the character set " + options.charset + " is not known";
      return reading;
    }
  }
  gedimport::InputOpening opening = gedimport::openInput(path);
  if (!opening.refusal.empty()) {
    reading.failure = path + " is refused: " + opening.refusal;
    return reading;
  }
  if (opening.source == nullptr) {
    reading.failure = "cannot read " + path + ": " + opening.cannotRead;
    return reading;
  }
  FamilyModel model;
  model.origin = {path, folderOf(path), opening.package};
  gedimport::ImportRequest request;
  // The request only borrows the address of named, which therefore has to outlive the readGedcom
  // call below.
  request.charset = named ? &*named : nullptr;
  request.parts.threads = options.threads;
  // Stays true when the pass never runs, so the importer's own failures are tested before it.
  bool whole = true;
  auto pass = [&model, &whole, &options](
                  gedimport::ByteSource& text, const gedimport::Survey& survey,
                  const gedimport::TextDecoder& decoder, gedimport::GedcomImport&) {
    whole = readRecords(text, survey, decoder, model, options.stop);
  };
  gedimport::GedcomImport result =
      gedimport::readGedcom(*opening.source, paf::TextForm::kUtf8, request, pass);
  if (!result.readFailure.empty()) {
    reading.failure = opening.package ? path + " is refused: " + result.readFailure
                                      : "cannot read " + path + ": " + result.readFailure;
  } else if (!result.refusal.empty()) {
    reading.failure = path + " is refused: " + result.refusal;
  } else if (!whole) {
    reading.failure = "the reading of " + path + " was stopped";
  } else {
    reading.charsetWarning = result.warning;
    reading.malformedLines = result.malformed.count;
    // The only branch that hands the model over; after every failure reading.model is empty.
    reading.model = std::move(model);
  }
  return reading;
}

}  // namespace model
