// The family model: everything a family file says that a visitor of the site may
// want, with no limit of PAF's (whole names, every event and attribute, notes,
// sources, citations and media; 32-bit numbers throughout). The site's person,
// source and place pages are made from it. Texts are UTF-8 and live in the model's
// own store (TextStore): every std::string_view here points into it and stays
// valid while the model lives. Nothing is masked here: privacy is decided by its
// users. Individual k (from 0) is the k-th individual record the file holds, the
// one the PAF database made from the same file gives RIN k + 1.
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
#include <vector>

namespace model {

// An index into one of the model's tables; kNone for none.
using Index = uint32_t;
constexpr Index kNone = UINT32_MAX;

// Holds the model's texts in blocks that never move.
class TextStore {
 public:
  // A copy of the text that lives as long as the store.
  std::string_view keep(std::string_view text);

 private:
  std::deque<std::string> blocks_;
  size_t used_ = 0;  // of the last block
};

// A date as the file writes it, read.
struct FactDate {
  std::string_view written;  // as the file writes it ("BET 1770 AND 1774"); empty: none
  std::string_view shown;    // in readable English ("between 1770 and 1774"); the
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
  Index source = kNone;      // into FamilyModel::sources
  std::string_view text;     // the value of a SOUR that points to no record; its TEXT
  std::string_view page;     // PAGE: where in the source
  std::string_view quote;    // DATA.TEXT (GEDCOM 5.5.1) or TEXT: what it says
  std::string_view quality;  // QUAY, 0 to 3
  std::vector<Index> notes;  // into FamilyModel::notes
};

// A multimedia reference: an OBJE of a record or fact, inline or a record.
struct MediaRef {
  std::string_view file;    // FILE as written: a web address, a path, a package entry
  std::string_view format;  // FORM (or MIME type in GEDCOM 7)
  std::string_view title;   // TITL
};

// An event or attribute of an individual or a family.
struct Fact {
  std::string_view tag;    // "BIRT", "OCCU", "EVEN", "_MILT", ...
  std::string_view label;  // what it is in English ("Birth", "Occupation"); for EVEN
                           // and FACT the TYPE, for a custom tag the tag itself
  std::string_view value;  // the line's value (an occupation, "Y")
  std::string_view type;   // TYPE, as written
  FactDate date;
  std::string_view place;    // PLAC in full
  std::string_view age;      // AGE
  std::string_view cause;    // CAUS
  std::string_view address;  // ADDR in full, its lines joined by ", "
  std::vector<Index> notes;
  std::vector<Citation> citations;
  std::vector<MediaRef> media;
  bool withheld = false;  // a RESN below it says confidential or privacy
};

// One NAME of a person.
struct PersonName {
  std::string_view written;        // the NAME's value as the file writes it, slashes kept
  std::string_view full;           // the name as written, the slashes taken out
  std::string_view given;          // GIVN, or the part before the surname
  std::string_view surname;        // SURN, or the part between slashes
  std::string_view prefix;         // NPFX
  std::string_view surnamePrefix;  // SPFX
  std::string_view suffix;         // NSFX
  std::string_view nickname;       // NICK
  std::string_view type;           // TYPE ("married", "aka", "birth", ...), as written
  std::vector<Index> notes;
  std::vector<Citation> citations;
  // GEDCOM 7 TRAN of the name: other writings of it, with their LANG.
  struct Translation {
    std::string_view full, given, surname, language;
  };
  std::vector<Translation> translations;
};

struct Individual {
  std::string_view xref;              // "@I1@"; empty when the record has none
  char sex = 0;                       // 'M', 'F' or 0
  std::vector<PersonName> names;      // the first is his name
  std::vector<Fact> facts;            // in file order; pages order them by date
  std::vector<Index> parentFamilies;  // FAMC, into families
  std::vector<Index> families;        // FAMS, in file order
  std::vector<Index> notes;
  std::vector<Citation> citations;
  std::vector<MediaRef> media;
  std::string_view restriction;  // RESN as written
  bool withheld = false;         // a RESN of the record says confidential or privacy: what
                                 // it says of him is not to be shown (his links stay)
  // A PAF record that holds no individual (sex 'D'): kept in its place so that
  // individual k stays RIN k + 1, with nothing else; never from a GEDCOM file.
  bool deleted = false;
};

struct Family {
  std::string_view xref;
  Index husband = kNone;  // into individuals
  Index wife = kNone;
  std::vector<Index> children;  // in file order
  std::vector<Fact> facts;      // MARR, DIV, ENGA, ...
  std::vector<Index> notes;
  std::vector<Citation> citations;
  std::vector<MediaRef> media;
  std::string_view restriction;  // RESN as written
  bool withheld = false;         // a RESN of the record withholds its events and notes
  // Whether the husband and the wife are those the record's HUSB and WIFE name (not
  // filled in from an individual's FAMS).
  bool husbandNamed = false, wifeNamed = false;
};

struct Source {
  std::string_view xref;
  std::string_view title;
  std::string_view author;
  std::string_view publication;
  std::string_view abbreviation;
  std::string_view text;
  std::vector<std::string_view> repositories;  // the names of its repositories (or
                                               // the text of a REPO that names none)
  std::string_view callNumber;
  std::vector<Index> notes;
  std::vector<MediaRef> media;
};

// A note: a NOTE record or a note written where it is used (CONT and CONC joined).
struct Note {
  std::string_view xref;  // empty for a note written in place
  std::string_view text;
  // The blanks and line ends the file writes before and after the text (the charts'
  // notes keep them as the file has them).
  std::string_view leading, trailing;
  std::vector<Citation> citations;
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
  // Warnings a reader collected (a pointer to no record, say); none is fatal.
  std::vector<std::string> warnings;
};

}  // namespace model
