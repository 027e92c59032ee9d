// The texts, pointers and warnings of the reading (see records_context.h).
#include "model/records_context.h"

#include "import/input/gedcom_lines.h"
#include "model/fact_dates.h"

namespace model {

using gedimport::GedcomNode;

// Takes the node's own value alone, without its CONT and CONC lines; joinedText is for values that
// continue on them.
std::string RecordsContext::text(const GedcomNode& node) {
  return decoder_.decode(gedimport::trimmed(node.value()));
}

std::string RecordsContext::joinedText(const GedcomNode& node) {
  std::string text = untrimmedText(node);
  // Blanks at either end of the whole are not part of the text; inside, they are.
  size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\n");
  return text.substr(first, last - first + 1);
}

// Cuts the blanks off both ends but keeps them in model.noteEnds under the note's index, so the
// whole can be put together again: "\n Born \n" gives "Born" with the ends "\n " and " \n". A note
// with nothing to cut gets no entry.
Text RecordsContext::joinedNote(const GedcomNode& node, Index note) {
  std::string text = untrimmedText(node);
  std::string_view whole = text;
  // In a text all of blanks, first and end both become its size: the blanks all go to the front
  // end and the note is empty.
  size_t first = std::min(whole.find_first_not_of(" \t\n"), whole.size());
  size_t last = whole.find_last_not_of(" \t\n");
  size_t end = last == std::string_view::npos ? first : last + 1;
  if (first != 0 || end != whole.size()) {
    model.noteEnds.push_back(
        {note, texts.keep(whole.substr(0, first)), texts.keep(whole.substr(end))});
  }
  return texts.keep(whole.substr(first, end - first));
}

std::string RecordsContext::untrimmedText(const GedcomNode& node) {
  std::string bytes(node.value());
  for (const GedcomNode& line : node.children()) {
    if (line.tag() == "CONT") {
      bytes += '\n';
      bytes += line.value();
    } else if (line.tag() == "CONC") {
      bytes += line.value();
    }
  }
  // Decoded only once joined, so that a character whose bytes a CONC line splits is still read
  // whole.
  return decoder_.decode(bytes);
}

Text RecordsContext::value(const GedcomNode& node) {
  return texts.keep(text(node));
}

Text RecordsContext::joined(const GedcomNode& node) {
  return texts.keep(joinedText(node));
}

Text RecordsContext::place(const GedcomNode& node) {
  std::string value = text(node);
  if (value.empty()) return {};
  auto found = places_.find(value);
  if (found != places_.end()) return found->second;
  Text kept = texts.keep(value);
  // The key is made from the kept text, not from the local value, which ends with this call.
  places_.emplace(kept, kept);
  return kept;
}

FactDate RecordsContext::date(const GedcomNode& node) {
  std::string written = text(node);
  std::string phrase;
  for (const GedcomNode& line : node.children()) {
    if (line.tag() == "PHRASE") phrase = text(line);
  }
  // Short dates ("1850", "ABT 1850", "JUN 1850") repeat; most longer ones do not,
  // and an entry for each would take more than their texts.
  if (!phrase.empty() || written.empty() || written.size() > kLongestSharedDate) {
    // The table's key has no phrase in it, so a date with one stays out, or later dates written
    // alike would take on its phrase.
    return readFactDate(written, phrase, texts);
  }
  auto found = dates_.find(written);
  if (found != dates_.end()) return found->second;
  FactDate date = readFactDate(written, phrase, texts);
  dates_.emplace(date.written, date);
  return date;
}

Text RecordsContext::xref(const GedcomNode& node) {
  return texts.keep(decoder_.decode(node.xref()));
}

// The result is a marked symbol, not yet a record's index, until resolveLinks replaces it.
Index RecordsContext::pointer(const GedcomNode& node, Target kind) {
  if (!node.isPointer() || node.isVoidPointer()) return kNone;
  uint32_t symbol = xrefs.symbolOf(kind, gedimport::trimmed(node.value()));
  return symbol == 0 ? kNone : kPointer | symbol;
}

void RecordsContext::warn(std::string text) {
  // Counts every warning, even those not kept, for finishWarnings to tell how many were left out.
  if (warnings_++ < kKeptWarnings) model.warnings.push_back(std::move(text));
}

void RecordsContext::finishWarnings() {
  if (warnings_ > kKeptWarnings) {
    // Pushed directly, since warn would drop it; a second call would add the line again.
    model.warnings.push_back("and " + std::to_string(warnings_ - kKeptWarnings) +
                             " more warnings like these");
  }
}

}  // namespace model
