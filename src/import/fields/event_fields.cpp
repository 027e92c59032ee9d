// Reading the fields of events and names into database texts.
#include "import/fields/event_fields.h"

#include "import/fields/gedcom_name.h"
#include "import/fields/gedcom_place.h"
#include "paf/paf_writer.h"

namespace gedimport {

namespace {

// Places kept to be given again, at most, and the longest value kept (a longer one,
// which no real place is, is read each time: the kept values stay within a few MB).
constexpr size_t kKeptPlaces = 65536;
constexpr size_t kLongestKeptPlace = 256;

// Texts longer than this count as cut by a digest of 128 bits, not their bytes.
constexpr size_t kLongestKeptCut = 256;

// The tags of the events that record a death, in the order they stand in for it.
constexpr std::array<TagId, 3> kDeathTags = {TagId::kDeat, TagId::kBuri, TagId::kCrem};

uint64_t digestHalf(std::string_view text, uint64_t seed) {
  uint64_t hash = seed;
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return hash;
}

std::string cutKey(const std::string& text) {
  if (text.size() <= kLongestKeptCut) return text;
  uint64_t halves[2] = {digestHalf(text, 0xcbf29ce484222325ull),
                        digestHalf(text, 0x84222325cbf29ce4ull ^ text.size())};
  return std::string(1, '\0') + std::string(reinterpret_cast<const char*>(halves), sizeof halves);
}

// The text of the event's DATE, or of its PHRASE when it has none (a date known only
// in words), as the file writes it.
std::string_view dateText(const GedcomNode& event) {
  const GedcomNode* date = event.child(TagId::kDate);
  if (date == nullptr) return {};
  if (!trimmed(date->value()).empty()) return trimmed(date->value());
  const GedcomNode* phrase = date->child(TagId::kPhrase);
  return phrase == nullptr ? std::string_view() : trimmed(phrase->value());
}

// True when a DEAT of the record says only that he died: its value, or its date, is
// only the word DECEASED or DEAD (and it has no place).
bool saysOnlyDead(const GedcomNode& record) {
  for (const GedcomNode& event : record.children()) {
    if (event.id() == TagId::kDeat &&
        (isDeathWord(trimmed(event.value())) || isDeathWord(dateText(event)))) {
      return true;
    }
  }
  return false;
}

bool isHeldEmpty(const FieldReader::Death& death) {
  for (uint8_t byte : death.date.bytes) {
    if (byte != 0) return false;
  }
  return death.placeBlank;
}

// The text without the spaces at either end (as trimmedText, without a copy).
std::string_view withoutOuterSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

const GedcomNode* firstEvent(const GedcomNode& record, TagId tag, bool deathWords) {
  for (const GedcomNode& event : record.children()) {
    if (event.id() != tag) continue;
    std::string_view date = dateText(event);
    const GedcomNode* place = event.child(TagId::kPlac);
    if ((!date.empty() && !(deathWords && isDeathWord(date))) ||
        (place != nullptr && !trimmed(place->value()).empty())) {
      return &event;
    }
  }
  return nullptr;
}

std::string FieldReader::text(const GedcomNode* node) {
  if (node == nullptr) return std::string();
  if (isPrintableAscii(node->value())) return std::string(node->value());  // read and held so
  uint32_t before = encoder_.replacedCount();
  std::string stored = encoder_.encode(decoder_.decode(node->value()));
  if (encoder_.replacedCount() != before) {
    replacements_.add(replacementAt(node->lineNumber(), stored, encoder_.firstReplaced().output,
                                    encoder_.form()));
  }
  return stored;
}

std::string_view FieldReader::textIn(const GedcomNode* node, std::string& store) {
  if (node == nullptr) return {};
  if (isPrintableAscii(node->value())) return node->value();
  store = text(node);
  return store;
}

std::string tidiedPiece(std::string_view text, bool singleBlanks) {
  std::string_view words = withoutOuterSpaces(text);
  std::string piece;
  if (!singleBlanks || words.find("  ") == std::string_view::npos) {
    piece.assign(words);  // most texts: nothing to take out
  } else {
    for (char c : words) {
      // The trimmed text begins with a non-blank, so a blank always follows something.
      if (c != ' ' || piece.back() != ' ') piece.push_back(c);
    }
  }
  return piece;
}

std::string cutPiece(std::string piece, paf::TextForm form) {
  if (piece.size() <= paf::kPieceTextLength) return piece;
  piece.resize(paf::pieceLength(piece, form));
  while (!piece.empty() && piece.back() == ' ') piece.pop_back();
  return piece;
}

std::string FieldReader::fitPiece(const std::string& text, bool singleBlanks) {
  std::string piece = tidiedPiece(text, singleBlanks);
  if (piece.size() > paf::kPieceTextLength) cutTexts_.insert(cutKey(piece));
  return cutPiece(std::move(piece), encoder_.form());
}

paf::PafDate FieldReader::eventDate(const GedcomNode* event) {
  const GedcomNode* date = event == nullptr ? nullptr : event->child(TagId::kDate);
  std::string stored;
  std::string_view value = withoutOuterSpaces(textIn(date, stored));
  if (value.empty() && date != nullptr) {
    date = date->child(TagId::kPhrase);  // a date known only in words
    value = withoutOuterSpaces(textIn(date, stored));
  }
  if (value.empty()) return {};
  DateReading reading = readGedcomDate(value);
  if (reading.problem != DateProblem::kNone) {
    dateReports_.push_back({date->lineNumber(), reading.problem, std::string(value)});
  }
  return reading.date.value_or(paf::PafDate{});
}

const FieldReader::Place& FieldReader::readPlace(const GedcomNode& place, uint32_t& number) {
  // A place read before gives what it gave (its cut texts are counted already).
  number = placeNumbers_.find(place.value());
  if (number != 0) {
    placesReplaced_ += places_[number - 1].replaced;
    return places_[number - 1];
  }
  uint32_t before = encoder_.replacedCount();
  Place read;
  read.pieces = splitPlace(text(&place));
  for (std::string& piece : read.pieces) {
    piece = fitPiece(piece, false);
    read.blank = read.blank && piece.empty();
  }
  read.replaced = encoder_.replacedCount() - before;
  if (place.value().size() > kLongestKeptPlace) {
    longPlace_ = std::move(read);
    return longPlace_;
  }
  if (places_.size() >= kKeptPlaces) {
    places_.clear();
    placeNumbers_.clear();
  }
  read.serial = ++placeSerials_;
  places_.push_back(std::move(read));
  number = static_cast<uint32_t>(places_.size());
  placeNumbers_.add(place.value(), number);
  return places_.back();
}

std::array<std::string, 4> FieldReader::eventPlace(const GedcomNode* event) {
  uint32_t serial = 0;
  return eventPlacePieces(event, serial);
}

const std::array<std::string, 4>& FieldReader::eventPlacePieces(const GedcomNode* event,
                                                                uint32_t& serial) {
  static const std::array<std::string, 4> kNone;
  serial = 0;
  const GedcomNode* place = event == nullptr ? nullptr : event->child(TagId::kPlac);
  if (place == nullptr) return kNone;
  uint32_t number = 0;
  const Place& read = readPlace(*place, number);
  serial = read.serial;
  return read.pieces;
}

FieldReader::Death FieldReader::death(const GedcomNode& record) {
  Death death;
  bool recorded = false;
  for (TagId tag : kDeathTags) recorded = recorded || record.child(tag) != nullptr;
  if (!recorded) return death;
  for (TagId tag : kDeathTags) {
    if (const GedcomNode* event = firstEvent(record, tag, true)) {
      if (!isDeathWord(dateText(*event))) death.date = eventDate(event);
      if (const GedcomNode* place = event->child(TagId::kPlac)) {
        uint32_t number = 0;
        const Place& read = readPlace(*place, number);
        death.place = read.pieces;
        death.placeBlank = read.blank;
        death.placeSerial = read.serial;
      }
      break;
    }
    // Such a death is one without date or place: no burial stands in for it.
    if (tag == TagId::kDeat && saysOnlyDead(record)) break;
  }
  if (isHeldEmpty(death)) {
    death.place = {kDeceasedPlace, "", "", ""};
    death.placeBlank = false;
    death.placeSerial = 0;
    ++deceased_;
  }
  return death;
}

}  // namespace gedimport
