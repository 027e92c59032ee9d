// The texts of GEDCOM lines as the database holds them: code page 437 bytes (the
// characters it lacks counted), name and place pieces fitted to 17 bytes (the cut
// texts counted), the date and place of an event (a date that is not held whole is
// counted and listed with its line number), and an individual's death, which stays
// recorded when it has neither date nor place (as the place "Deceased", counted).
//   FieldReader fields(file.form()); fields.text(node); fields.eventDate(firstEvent(r, "BIRT"));
//   FieldReader::Death death = fields.death(record);
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "import/cp437_encoder.h"
#include "import/gedcom_date.h"
#include "import/gedcom_lines.h"
#include "paf/paf_records.h"

namespace gedimport {

// The first event of the tag that has a date (or a date's PHRASE) or a place, or
// nullptr. With deathWords, a date that is only the word DECEASED or DEAD is none.
const GedcomNode* firstEvent(const GedcomNode& record, std::string_view tag,
                             bool deathWords = false);

// The death place of a death recorded with neither a date nor a place, as PAF users
// wrote it.
constexpr const char* kDeceasedPlace = "Deceased";

// A date that is not held whole: its line, why, and its text (code page 437).
struct DateReport {
  int lineNumber = 0;
  DateProblem problem = DateProblem::kNone;
  std::string text;
};

class FieldReader {
 public:
  explicit FieldReader(TextForm form = TextForm::kUtf8) : form_(form), encoder_(form) {}
  std::string encode(std::string_view text) { return encoder_.encode(text); }
  // The characters of a text in the file's form.
  size_t length(std::string_view text) const {
    return form_ == TextForm::kCp437 ? text.size() : utf8Length(text);
  }
  // The value in code page 437; empty for no node.
  std::string text(const GedcomNode* node);
  // A piece as the database holds it: at most 17 bytes and no blank at either end;
  // with singleBlanks (names), one blank between words.
  std::string fitPiece(const std::string& text, bool singleBlanks = true);
  // The event's DATE packed, or no date. A DATE without a value reads its PHRASE.
  paf::PafDate eventDate(const GedcomNode* event);
  // The event's PLAC in four fitted pieces.
  std::array<std::string, 4> eventPlace(const GedcomNode* event);

  struct Death {
    paf::PafDate date;
    std::array<std::string, 4> place;
  };
  // An individual's death: the date and place of his first DEAT that has either, else
  // of his first such BURI, else CREM (a date that is only the word DECEASED or DEAD
  // is none). When he has one of those events but the database would hold neither a
  // date nor a place of it (DEAT Y, a DEAT with only a note, the word DECEASED, a date
  // not read), the place is "Deceased" and the death counted.
  Death death(const GedcomNode& record);

  uint32_t replacedCount() const { return encoder_.replacedCount(); }
  uint32_t cutCount() const { return static_cast<uint32_t>(cutTexts_.size()); }
  // The deaths given the place "Deceased".
  uint32_t deceasedCount() const { return deceased_; }
  // The dates not held whole, in the order they were read.
  const std::vector<DateReport>& dateReports() const { return dateReports_; }

 private:
  TextForm form_;
  Cp437Encoder encoder_;
  std::set<std::string> cutTexts_;
  std::vector<DateReport> dateReports_;
  uint32_t deceased_ = 0;
};

}  // namespace gedimport
