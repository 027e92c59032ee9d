// An individual's and a family's texts as the charts show them, read from the family
// model by the importer's own rules: the first name split into pieces (gedcom_name.h),
// the birth (else christening), the death (else burial, else cremation, else the place
// "Deceased") and the marriage chosen as the importer chooses them (event_fields.h),
// their dates read and packed (gedcom_date.h), their places split at the commas
// (gedcom_place.h). So they are what the PAF database that ged2paf -u makes of the
// same file holds, save that nothing is cut to PAF's 17-byte pieces: every text is
// whole (or, asked for, cut as the database cuts it). Texts are UTF-8 as the database holds them
// (text_encoder.h: control characters as blanks, what could not be decoded as "?"). An individual
// whose record withholds his details is "Private" with his surname and no title, dates or places;
// a withheld family has no marriage.
//   ChartTexts texts;  ChartName name = texts.name(person);
//   ChartEvent birth = texts.birth(person), death = texts.death(person);
//   ChartEvent marriage = texts.marriage(family);  appendPlaceText(out, birth.place);
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "import/charsets/text_encoder.h"
#include "model/family_model.h"
#include "paf/paf_records.h"

namespace model {

struct ChartName {
  std::array<std::string, 3> given;  // the third holds the given names after the second
  std::string surname;
  std::string title;
};

struct ChartEvent {
  paf::PafDate date;
  std::array<std::string, 4> place;  // in printing order; empty parts are none
};

// Whether the texts are whole (the charts' own) or cut to PAF's 17-byte pieces, as
// the database holds them.
enum class PieceWidth { kWhole, kPafPieces };

class ChartTexts {
 public:
  explicit ChartTexts(PieceWidth width = PieceWidth::kWhole) : width_(width) {}
  ChartName name(const Individual& person);
  ChartEvent birth(const Individual& person);
  ChartEvent death(const Individual& person);
  ChartEvent marriage(const Family& family);

 private:
  std::string stored(std::string_view text) { return encoder_.encode(text); }
  ChartEvent event(const Fact* fact);
  std::string piece(std::string_view text, bool singleBlanks = true);

  gedimport::TextEncoder encoder_{gedimport::TextForm::kUtf8, paf::TextForm::kUtf8};
  PieceWidth width_;
};

// The place's parts joined by commas, the commas after the last part left out (as
// the charts print a place).
void appendPlaceText(std::string& out, const std::array<std::string, 4>& place);

}  // namespace model
