// The family model: everything a family file says that a visitor of the site may
// want, with no limit of PAF's (whole names, every event and attribute, notes,
// sources, citations and media; 32-bit numbers throughout). The site's person,
// source and place pages are made from it. Texts are UTF-8 and live in the model's
// own store (TextStore), or are the program's own (labels, tags): every Text here
// (model_text.h, a std::string_view in 8 bytes) stays valid while the model lives.
// Lists are model::List (model_list.h, a std::vector in 8 bytes), most of them
// empty; what few facts and names have is held out of line (out_of_line.h), read as
// their own fields. Nothing is masked here: privacy is decided by its users.
// Individual k (from 0) is the k-th individual record the file holds, the one the
// PAF database made from the same file gives RIN k + 1.
// Reading: gedcom_model.h (a GEDCOM file or GEDZIP package), paf_model.h (a PAF
// folder).
//   ModelReading reading = readGedcomModel(path, options);  FamilyModel& model = *reading.model;
//   for (const Individual& person : model.individuals) ... model.families[i] ...
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/model_list.h"
#include "model/model_text.h"
#include "model/out_of_line.h"

namespace model {

// An index into one of the model's tables; kNone for none.
using Index = uint32_t;
constexpr Index kNone = UINT32_MAX;

// Holds the model's texts in blocks that never move.
class TextStore {
 public:
  // A copy of the text that lives as long as the store.
  Text keep(std::string_view text);
  // The part as the piece of the whole it is, where it is one (a name's given names
  // and surname are pieces of the name); else a copy.
  Text keepPart(Text whole, std::string_view part);

 private:
  std::deque<std::string> blocks_;
  size_t used_ = 0;  // of the last block
};

// A date as the file writes it, read.
struct FactDate {
  Text written;  // as the file writes it ("BET 1770 AND 1774"); empty: none
  Text shown;    // in readable English ("between 1770 and 1774"); the
                 // written text where it cannot be read
  // For ordering facts and computing ages: the earliest and latest Gregorian days
  // the date allows, as yyyymmdd (a missing day or month widens the range:
  // "1850" is 18500101 to 18501231; "before" and "after" a date are its bound alone,
  // see fact_dates.h); 0 when unknown (no year, or not read).
  int32_t earliest = 0;
  int32_t latest = 0;
  bool hasYear() const { return earliest != 0; }
};

// A citation of a source: a source record, or (source == kNone) a text naming one.
struct Citation {
  Index source = kNone;  // into FamilyModel::sources
  Text text;             // the value of a SOUR that points to no record; its TEXT
  Text page;             // PAGE: where in the source
  Text quote;            // DATA.TEXT (GEDCOM 5.5.1) or TEXT: what it says
  Text quality;          // QUAY, 0 to 3
  List<Index> notes;     // into FamilyModel::notes
  bool operator==(const Citation&) const = default;
};

// A multimedia reference: an OBJE of a record or fact, inline or a record.
struct MediaRef {
  Text file;    // FILE as written: a web address, a path, a package entry
  Text format;  // FORM (or MIME type in GEDCOM 7)
  Text title;   // TITL
  bool operator==(const MediaRef&) const = default;
};

// What few facts have, held out of line (out_of_line.h): read as Fact's own fields.
struct FactDetails {
  Text type;     // TYPE, as written
  Text age;      // AGE
  Text cause;    // CAUS
  Text address;  // ADDR in full, its lines joined by ", "
  List<Index> notes;
  List<MediaRef> media;
  bool operator==(const FactDetails&) const = default;
};

struct FactFields {
  using Details = FactDetails;
  union {
    OutOfLineText<FactDetails, &FactDetails::type> type{};      // TYPE, as written
    OutOfLineText<FactDetails, &FactDetails::age> age;          // AGE
    OutOfLineText<FactDetails, &FactDetails::cause> cause;      // CAUS
    OutOfLineText<FactDetails, &FactDetails::address> address;  // ADDR in full, its lines
                                                                // joined by ", "
    OutOfLineList<FactDetails, Index, &FactDetails::notes> notes;
    OutOfLineList<FactDetails, MediaRef, &FactDetails::media> media;
  };
  static constexpr auto kFirst = &FactFields::type;
};

// An event or attribute of an individual or a family. Its type, age, cause, address,
// notes and media are FactFields' (one pointer for all six: most facts have none).
struct Fact : OutOfLineOwner<FactFields> {
  Text tag;    // "BIRT", "OCCU", "EVEN", "_MILT", ...
  Text label;  // what it is in English ("Birth", "Occupation"); for EVEN
               // and FACT the TYPE, for a custom tag the tag itself
  Text value;  // the line's value (an occupation, "Y")
  FactDate date;
  Text place;  // PLAC in full
  List<Citation> citations;
  bool withheld = false;  // a RESN below it says confidential or privacy
};

// A GEDCOM 7 TRAN of a name: another writing of it, with its LANG.
struct NameTranslation {
  Text full, given, surname, language;
  bool operator==(const NameTranslation&) const = default;
};

// What few names have, held out of line (out_of_line.h): read as PersonName's own fields.
struct NameDetails {
  Text written;        // the NAME's value as written, when it is not its given names
                       // and surname in slashes (writtenName, structure_reading.h)
  Text prefix;         // NPFX
  Text surnamePrefix;  // SPFX
  Text suffix;         // NSFX
  Text nickname;       // NICK
  Text type;           // TYPE ("married", "aka", "birth", ...), as written
  List<Index> notes;
  List<Citation> citations;
  List<NameTranslation> translations;
  bool operator==(const NameDetails&) const = default;
};

struct NameFields {
  using Details = NameDetails;
  union {
    OutOfLineText<NameDetails, &NameDetails::written> written{};            // see above
    OutOfLineText<NameDetails, &NameDetails::prefix> prefix;                // NPFX
    OutOfLineText<NameDetails, &NameDetails::surnamePrefix> surnamePrefix;  // SPFX
    OutOfLineText<NameDetails, &NameDetails::suffix> suffix;                // NSFX
    OutOfLineText<NameDetails, &NameDetails::nickname> nickname;            // NICK
    OutOfLineText<NameDetails, &NameDetails::type> type;  // TYPE ("married", "aka", ...)
    OutOfLineList<NameDetails, Index, &NameDetails::notes> notes;
    OutOfLineList<NameDetails, Citation, &NameDetails::citations> citations;
    // Other writings of the name (GEDCOM 7 TRAN), with their LANG.
    OutOfLineList<NameDetails, NameTranslation, &NameDetails::translations> translations;
  };
  static constexpr auto kFirst = &NameFields::written;
};

// One NAME of a person. Its prefix, surname prefix, suffix, nickname, type, notes,
// citations and translations are NameFields' (one pointer for all: most names have
// none).
struct PersonName : OutOfLineOwner<NameFields> {
  using Translation = NameTranslation;
  Text full;     // the name as written, the slashes taken out
  Text given;    // GIVN, or the part before the surname
  Text surname;  // SURN, or the part between slashes
};

struct Individual {
  Text xref;                   // "@I1@"; empty when the record has none
  List<PersonName> names;      // the first is his name
  List<Fact> facts;            // in file order; pages order them by date
  List<Index> parentFamilies;  // FAMC, into families
  List<Index> families;        // FAMS, in file order
  List<Index> notes;
  List<Citation> citations;
  List<MediaRef> media;
  Text restriction;       // RESN as written
  char sex = 0;           // 'M', 'F' or 0
  bool withheld = false;  // a RESN of the record says confidential or privacy: what
                          // it says of him is not to be shown (his links stay)
  // A PAF record that holds no individual (sex 'D'): kept in its place so that
  // individual k stays RIN k + 1, with nothing else; never from a GEDCOM file.
  bool deleted = false;
};

struct Family {
  Text xref;
  Index husband = kNone;  // into individuals
  Index wife = kNone;
  List<Index> children;  // in file order
  List<Fact> facts;      // MARR, DIV, ENGA, ...
  List<Index> notes;
  List<Citation> citations;
  List<MediaRef> media;
  Text restriction;       // RESN as written
  bool withheld = false;  // a RESN of the record withholds its events and notes
  // Whether the husband and the wife are those the record's HUSB and WIFE name (not
  // filled in from an individual's FAMS).
  bool husbandNamed = false, wifeNamed = false;
};

struct Source {
  Text xref;
  Text title;
  Text author;
  Text publication;
  Text abbreviation;
  Text text;
  List<Text> repositories;  // the names of its repositories (or
                            // the text of a REPO that names none)
  Text callNumber;
  List<Index> notes;
  List<MediaRef> media;
};

// A note: a NOTE record or a note written where it is used (CONT and CONC joined).
struct Note {
  Text xref;  // empty for a note written in place
  Text text;
  List<Citation> citations;
  bool withheld = false;  // a note record whose RESN says confidential or privacy
};

// Where the model was read from, for the media its records name.
struct ModelOrigin {
  std::string file;      // the GEDCOM file or GEDZIP package, or the PAF folder
  std::string folder;    // the folder that holds the GEDCOM file (media paths are
                         // relative to it)
  bool package = false;  // a GEDZIP package: its entries are the media files
};

struct FamilyModel {
  std::unique_ptr<TextStore> texts = std::make_unique<TextStore>();
  ModelOrigin origin;
  std::vector<Individual> individuals;
  std::vector<Family> families;
  std::vector<Source> sources;
  std::vector<Note> notes;
  // The links of a child to a family that are no birth links: a FAMC whose PEDI says
  // adopted, foster, sealing or other, or a CHIL whose _FREL or _MREL says other than
  // natural or birth (as (individual, family); either side may say so).
  struct ParentLink {
    Index child = kNone, family = kNone;
  };
  std::vector<ParentLink> nonBirthLinks;
  // The blanks and line ends the file writes before and after the text of a note, of
  // the notes that have any (the charts' notes keep them), in the order of the notes.
  struct NoteEnds {
    Index note = kNone;
    Text leading, trailing;
  };
  std::vector<NoteEnds> noteEnds;
  // Warnings a reader collected (a pointer to no record, say); none is fatal.
  std::vector<std::string> warnings;
};

}  // namespace model
