// Keeping note lines: each line stored as a length (with its blank flag) and its
// wrapped pieces, separated by zero bytes (the encoded text has none: control
// codes are blanks).
#include "import/fields/note_store.h"

#include <algorithm>

#include "import/fields/note_wrap.h"
#include "import/input/gedcom_lines.h"

namespace gedimport {
namespace {

void putNumber(GrowingBytes& bytes, uint64_t number) {
  while (number >= 0x80) {
    bytes.push_back(static_cast<char>(0x80 | (number & 0x7F)));
    number >>= 7;
  }
  bytes.push_back(static_cast<char>(number));
}

uint64_t takeNumber(std::string_view bytes, size_t& at) {
  uint64_t number = 0;
  for (int shift = 0;; shift += 7) {
    auto byte = static_cast<unsigned char>(bytes[at++]);
    number |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return number;
  }
}

// The lines of the file a note line is known to be joined from; a replacement after
// the last of them is told at that line.
constexpr size_t kMostLineStarts = 4096;

size_t charactersOf(std::string_view text, TextForm form) {
  return form == TextForm::kCp437 ? text.size() : utf8Length(text);
}

}  // namespace

uint64_t NoteLineStarts::lineAt(size_t at) const {
  auto after = std::upper_bound(
      starts.begin(), starts.end(), at,
      [](size_t offset, const std::pair<size_t, uint64_t>& start) { return offset < start.first; });
  return after == starts.begin() ? 0 : std::prev(after)->second;
}

void NoteStore::addLine(std::string_view line, bool plain, TextForm form, TextEncoder& encoder,
                        NoteUnit& unit, const NoteLineStarts& lines) {
  unit.characters += (plain ? line.size() : charactersOf(line, form)) + 1;
  if (closed_ || unit.characters > kMostNoteText) return;  // more than any database holds
  bool blank = trimmed(line).empty();
  std::string encodedText;
  std::string_view encoded = line;
  if (!plain) {
    uint32_t before = encoder.replacedCount();
    encodedText = encoder.encode(line);
    encoded = encodedText;
    if (encoder.replacedCount() != before && unit.replaced == 0) {
      // the unit's first: it is the one being filled
      Cp437Encoder::Spot spot = encoder.firstReplaced();
      replacements_.emplace_back(units_.size(), replacementAt(lines.lineAt(spot.input), encodedText,
                                                              spot.output, encoder.form()));
    }
    unit.replaced += encoder.replacedCount() - before;
  }
  if (encoded.size() <= kNoteLineWidth) {  // as it is: one line
    if (!blank) unit.storedBytes += std::max<size_t>(encoded.size(), 2) + 1;
    putNumber(bytes_, 2 * encoded.size() + (blank ? 1 : 0));
    bytes_.append(encoded);
    unit.end = bytes_.size();
    return;
  }
  std::vector<std::string> pieces;
  appendWrappedLine(encoded, pieces, kNoteLineWidth, encoder.form());
  size_t length = pieces.size() - 1;
  for (const std::string& piece : pieces) {
    length += piece.size();
    if (!blank) unit.storedBytes += std::max<size_t>(piece.size(), 2) + 1;
  }
  putNumber(bytes_, 2 * length + (blank ? 1 : 0));
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) bytes_.push_back('\0');
    bytes_.append(pieces[i]);
  }
  unit.end = bytes_.size();
}

uint32_t NoteStore::keep(const NoteUnit& unit) {
  units_.push_back(unit);
  return static_cast<uint32_t>(units_.size() - 1);
}

void NoteStore::joinLast() {
  NoteUnit last = units_.back();
  units_.pop_back();
  NoteUnit& before = units_.back();
  if (!replacements_.empty() && replacements_.back().first == units_.size()) {
    bool beforeHasOne =
        replacements_.size() > 1 && replacements_.end()[-2].first + 1 == units_.size();
    if (beforeHasOne) {
      replacements_.pop_back();
    } else {
      --replacements_.back().first;
    }
  }
  before.end = last.end;
  before.characters += last.characters;
  before.storedBytes += last.storedBytes;
  before.replaced += last.replaced;
}

void NoteStore::giveBack(uint32_t number) {
  if (number >= units_.size()) return;
  if (!closed_) bytes_.shrink(units_[number].begin);
  units_.resize(number);
  while (!replacements_.empty() && replacements_.back().first >= number) replacements_.pop_back();
}

std::vector<NoteStore::Entry>::const_iterator NoteStore::entryOf(uint32_t number) const {
  auto found = std::lower_bound(replacements_.begin(), replacements_.end(), number,
                                [](const Entry& entry, uint32_t n) { return entry.first < n; });
  return found != replacements_.end() && found->first == number ? found : replacements_.end();
}

// A withheld note is never stored: its replacements are not told.
void NoteStore::withhold(uint32_t number) {
  units_[number].withheld = true;
  auto found = entryOf(number);
  if (found != replacements_.end()) replacements_.erase(found);
}

const Replacement* NoteStore::replacementIn(uint32_t number) const {
  auto found = entryOf(number);
  return found != replacements_.end() ? &found->second : nullptr;
}

void NoteStore::clear() {
  std::vector<Entry>().swap(replacements_);
  bytes_.release();
  for (NoteUnit& unit : units_) unit.begin = unit.end = 0;
  closed_ = true;
}

void NoteStore::linesOf(const std::vector<uint32_t>& units,
                        const std::function<void(std::string_view)>& emit) const {
  // The last line that is not blank: its unit (in the list) and where it ends.
  size_t lastUnit = units.size(), lastEnd = 0;
  for (size_t u = 0; u < units.size(); ++u) {
    const NoteUnit& unit = units_[units[u]];
    for (size_t at = unit.begin; at < unit.end;) {
      uint64_t header = takeNumber(bytes_.view(), at);
      at += header / 2;
      if ((header & 1) == 0) lastUnit = u, lastEnd = at;
    }
  }
  for (size_t u = 0; u < units.size() && u <= lastUnit && lastUnit < units.size(); ++u) {
    const NoteUnit& unit = units_[units[u]];
    size_t end = u == lastUnit ? lastEnd : unit.end;
    for (size_t at = unit.begin; at < end;) {
      uint64_t length = takeNumber(bytes_.view(), at) / 2;
      std::string_view line = bytes_.view().substr(at, length);
      at += length;
      for (size_t start = 0;;) {
        size_t stop = std::min(line.find('\0', start), line.size());
        emit(line.substr(start, stop - start));
        if (stop == line.size()) break;
        start = stop + 1;
      }
    }
  }
}

void NoteText::begin(std::string_view value, uint64_t lineNumber) {
  unit_ = NoteUnit{};
  unit_.begin = unit_.end = store_.bytesSize();
  open_ = true;
  line_.clear();
  plain_ = true;
  lineStarts_.starts.assign(1, {0, lineNumber});
  append(value);
}

void NoteText::cont(std::string_view value, uint64_t lineNumber) {
  endLine();
  lineStarts_.starts.assign(1, {0, lineNumber});
  append(value);
}

void NoteText::conc(std::string_view value, uint64_t lineNumber) {
  // A line that runs on beyond what any database holds is not joined further.
  if (unit_.characters + line_.size() / 4 > kMostNoteText) return;
  if (lineStarts_.starts.size() < kMostLineStarts) {
    lineStarts_.starts.emplace_back(line_.size(), lineNumber);
  }
  append(value);
}

void NoteText::append(std::string_view value) {
  if (isPrintableAscii(value)) {
    line_ += value;  // read as it is in every set
  } else {
    line_ += decoder_.decode(value);
    plain_ = false;
  }
}

void NoteText::endLine() {
  store_.addLine(line_, plain_, decoder_.form(), encoder_, unit_, lineStarts_);
  line_.clear();
  plain_ = true;
}

uint32_t NoteText::end() {
  endLine();
  open_ = false;
  return store_.keep(unit_);
}

}  // namespace gedimport
