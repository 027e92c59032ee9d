// Reading the fields of events and names into database texts.
#include "import/event_fields.h"

#include "import/gedcom_name.h"
#include "import/gedcom_place.h"
#include "paf/paf_writer.h"

namespace gedimport {

namespace {

// Places kept to be given again, at most.
constexpr size_t kKeptPlaces = 65536;

// Texts longer than this count as cut by a digest of 128 bits, not their bytes.
constexpr size_t kLongestKeptCut = 256;

// The tags of the events that record a death, in the order they stand in for it.
constexpr std::array<std::string_view, 3> kDeathTags = {"DEAT", "BURI", "CREM"};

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
  const GedcomNode* date = event.child("DATE");
  if (date == nullptr) return {};
  if (!trimmed(date->value()).empty()) return trimmed(date->value());
  const GedcomNode* phrase = date->child("PHRASE");
  return phrase == nullptr ? std::string_view() : trimmed(phrase->value());
}

bool isHeldEmpty(const FieldReader::Death& death) {
  for (uint8_t byte : death.date.bytes) {
    if (byte != 0) return false;
  }
  for (const std::string& piece : death.place) {
    if (!piece.empty()) return false;
  }
  return true;
}

}  // namespace

const GedcomNode* firstEvent(const GedcomNode& record, std::string_view tag, bool deathWords) {
  for (const GedcomNode& event : record.children()) {
    if (event.tag() != tag) continue;
    std::string_view date = dateText(event);
    const GedcomNode* place = event.child("PLAC");
    if ((!date.empty() && !(deathWords && isDeathWord(date))) ||
        (place != nullptr && !trimmed(place->value()).empty())) {
      return &event;
    }
  }
  return nullptr;
}

std::string FieldReader::text(const GedcomNode* node) {
  if (node == nullptr) return std::string();
  uint32_t before = encoder_.replacedCount();
  std::string stored = encoder_.encode(decoder_.decode(node->value()));
  if (encoder_.replacedCount() != before) {
    replacements_.add(replacementAt(node->lineNumber(), stored, encoder_.firstReplaced().output,
                                    encoder_.form()));
  }
  return stored;
}

std::string FieldReader::fitPiece(const std::string& text, bool singleBlanks) {
  std::string piece;
  for (char c : trimmedText(text)) {
    // The trimmed text begins with a non-blank, so a blank always follows something.
    if (c != ' ' || !singleBlanks || piece.back() != ' ') piece.push_back(c);
  }
  if (piece.size() > paf::kPieceTextLength) {
    cutTexts_.insert(cutKey(piece));
    piece.resize(paf::pieceLength(piece, encoder_.form()));
    while (!piece.empty() && piece.back() == ' ') piece.pop_back();
  }
  return piece;
}

paf::PafDate FieldReader::eventDate(const GedcomNode* event) {
  const GedcomNode* date = event == nullptr ? nullptr : event->child("DATE");
  std::string value = trimmedText(text(date));
  if (value.empty() && date != nullptr) {
    date = date->child("PHRASE");  // a date known only in words
    value = trimmedText(text(date));
  }
  if (value.empty()) return {};
  DateReading reading = readGedcomDate(value);
  if (reading.problem != DateProblem::kNone) {
    dateReports_.push_back({date->lineNumber(), reading.problem, value});
  }
  return reading.date.value_or(paf::PafDate{});
}

std::array<std::string, 4> FieldReader::eventPlace(const GedcomNode* event) {
  const GedcomNode* place = event == nullptr ? nullptr : event->child("PLAC");
  if (place == nullptr) return {};
  // A place read before gives what it gave (its cut texts are counted already).
  if (uint32_t found = placeNumbers_.find(place->value())) {
    placesReplaced_ += places_[found - 1].replaced;
    return places_[found - 1].pieces;
  }
  uint32_t before = encoder_.replacedCount();
  std::array<std::string, 4> pieces = splitPlace(text(place));
  for (std::string& piece : pieces) piece = fitPiece(piece, false);
  if (places_.size() >= kKeptPlaces) {
    places_.clear();
    placeNumbers_.clear();
  }
  places_.push_back({pieces, encoder_.replacedCount() - before});
  placeNumbers_.add(place->value(), static_cast<uint32_t>(places_.size()));
  return pieces;
}

FieldReader::Death FieldReader::death(const GedcomNode& record) {
  Death death;
  bool recorded = false;
  for (std::string_view tag : kDeathTags) recorded = recorded || record.child(tag) != nullptr;
  if (!recorded) return death;
  for (std::string_view tag : kDeathTags) {
    if (const GedcomNode* event = firstEvent(record, tag, true)) {
      if (!isDeathWord(dateText(*event))) death.date = eventDate(event);
      death.place = eventPlace(event);
      break;
    }
  }
  if (isHeldEmpty(death)) {
    death.place[0] = kDeceasedPlace;
    ++deceased_;
  }
  return death;
}

}  // namespace gedimport
