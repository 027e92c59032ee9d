// The texts of GEDCOM lines as the database holds them: code page 437 bytes or
// UTF-8 (text_encoder.h; the characters written as "?" counted, the first few with
// their lines), name and place pieces fitted to 17 bytes (the cut texts counted), the
// date and place of an event (a date that is not held whole is counted and listed
// with its line number), and an individual's death, which stays recorded when it has
// neither date nor place (as the place "Deceased", counted). Values come in the
// file's bytes and are decoded here (text_decoders.h).
//   FieldReader fields(decoder, form); fields.text(node);
//   fields.eventDate(firstEvent(r, TagId::kBirt));
//   FieldReader::Death death = fields.death(record);
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/charsets/replacements.h"
#include "import/charsets/text_decoders.h"
#include "import/charsets/text_encoder.h"
#include "import/fields/gedcom_date.h"
#include "import/input/record_tree.h"
#include "paf/paf_records.h"
#include "platform/text/text_index.h"

namespace gedimport {

// The first event of the tag that has a date (or a date's PHRASE) or a place, or
// nullptr. With deathWords, a date that is only the word DECEASED or DEAD is none
// (told from the file's bytes: every set a file is read in writes ASCII as ASCII and
// nothing else as ASCII, so the bytes say the word whenever the decoded text does).
const GedcomNode* firstEvent(const GedcomNode& record, TagId tag, bool deathWords = false);

// The death place of a death recorded with neither a date nor a place, as PAF users
// wrote it.
constexpr const char* kDeceasedPlace = "Deceased";

// A name or place piece before it is fitted to 17 bytes: no blank at either end;
// with singleBlanks (names), one blank between words.
std::string tidiedPiece(std::string_view text, bool singleBlanks = true);
// A tidied piece as PAF holds it: at most 17 bytes (cut where a character of its own
// begins, paf::pieceLength), no blank at its end.
std::string cutPiece(std::string piece, paf::TextForm form);

// A date that is not held whole: its line, why, and its text (as stored).
struct DateReport {
  uint64_t lineNumber = 0;
  DateProblem problem = DateProblem::kNone;
  std::string text;
};

class FieldReader {
 public:
  // The texts in the database's form.
  FieldReader(const TextDecoder& decoder, paf::TextForm form)
      : decoder_(decoder), encoder_(decoder.form(), form) {}
  // The value in the database's form; empty for no node.
  std::string text(const GedcomNode* node);
  // The same without a copy where the value is held as it is (printable ASCII): the
  // node's value itself, else store, which the text is put in.
  std::string_view textIn(const GedcomNode* node, std::string& store);
  // A piece as the database holds it: at most 17 bytes (cut where a character of its
  // own begins, paf::pieceLength) and no blank at either end; with singleBlanks
  // (names), one blank between words.
  std::string fitPiece(const std::string& text, bool singleBlanks = true);
  // The event's DATE packed, or no date. A DATE without a value reads its PHRASE.
  paf::PafDate eventDate(const GedcomNode* event);
  // The event's PLAC in four fitted pieces.
  std::array<std::string, 4> eventPlace(const GedcomNode* event);
  // The same pieces, held by the reader until it reads the next place, and the
  // place's serial: the same for each PLAC of the same value while the place is
  // kept, never that of another place; 0 for none and for a value too long to keep.
  const std::array<std::string, 4>& eventPlacePieces(const GedcomNode* event, uint32_t& serial);

  struct Death {
    paf::PafDate date;
    std::array<std::string, 4> place;
    bool placeBlank = true;    // no piece at all
    uint32_t placeSerial = 0;  // as eventPlacePieces gives it
  };
  // An individual's death: the date and place of his first DEAT that has either, else
  // of his first such BURI, else CREM (a date that is only the word DECEASED or DEAD
  // is none); a DEAT whose value or date is only that word is a death without date or
  // place, for which no BURI or CREM stands in. When he has one of those events but
  // the database would hold neither a
  // date nor a place of it (DEAT Y, a DEAT with only a note, the word DECEASED, a date
  // not read), the place is "Deceased" and the death counted.
  Death death(const GedcomNode& record);

  uint32_t replacedCount() const { return encoder_.replacedCount() + placesReplaced_; }
  uint32_t cutCount() const { return static_cast<uint32_t>(cutTexts_.size()); }
  // The deaths given the place "Deceased".
  uint32_t deceasedCount() const { return deceased_; }
  // The dates not held whole, in the order they were read.
  const std::vector<DateReport>& dateReports() const { return dateReports_; }
  // The first texts with a character written as "?".
  const FirstReplacements& replacements() const { return replacements_; }
  paf::TextForm form() const { return encoder_.form(); }

 private:
  // Places, which files repeat, by their value, each with the characters it replaced.
  struct Place {
    std::array<std::string, 4> pieces;
    uint32_t replaced = 0;
    bool blank = true;
    uint32_t serial = 0;  // from 1 while kept: eventPlacePieces
  };
  // The place of a PLAC line: read once and kept (number, from 1, in places_), or,
  // for a value too long to be kept, read each time (number 0).
  const Place& readPlace(const GedcomNode& place, uint32_t& number);
  uint32_t placeSerials_ = 0;  // the places kept so far

  platform::TextIndex placeNumbers_;  // value to place in places_, from 1
  std::vector<Place> places_;
  Place longPlace_;
  uint32_t placesReplaced_ = 0;

  const TextDecoder& decoder_;
  TextEncoder encoder_;
  FirstReplacements replacements_;
  std::set<std::string> cutTexts_;  // short texts as they are, long ones by a digest
  std::vector<DateReport> dateReports_;
  uint32_t deceased_ = 0;
};

}  // namespace gedimport
