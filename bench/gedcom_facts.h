// What a generated GEDCOM file says of its people beyond what a PAF database holds,
// drawn in the proportions of real files (bench/README.md, "The facts"): names whole
// (more than three given names now and then, double surnames), places whose town
// passes 17 bytes, christenings and baptisms, occupations, residences, burials,
// divorces, notes on events, citations of source records with pages (and a few
// citations as text), and the source and repository records. Every draw comes from
// its own seeded source in the order the records are written, and the source and
// repository records from a source of their own each, so nothing is held but the
// people.
//   placeInUtf8(place);
//   GedcomFacts facts(people, size); facts.name(out, i); facts.events(out, i);
//   facts.familyEvents(out, family); facts.records(out);
#pragma once

#include <string>

#include "family_people.h"
#include "gedcom_lines.h"
#include "random_source.h"

namespace bench {

// The parts of a place (code page 437) as a GEDCOM PLAC value: "Town, County, State".
std::string placeInUtf8(const PlaceText& place);

class GedcomFacts {
 public:
  GedcomFacts(const FamilyPeople& people, int size);

  // NAME with GIVN, SURN and NSFX, and now and then a citation.
  void name(GedcomLines& out, int person);
  // BIRT, CHR or BAPM, OCCU, RESI, DEAT and BURI, those the person has.
  void events(GedcomLines& out, int person);
  // MARR and DIV.
  void familyEvents(GedcomLines& out, const FamilyMarriage& family);
  // The source records, then the repository records.
  void records(GedcomLines& out);

 private:
  std::string placeText(PlaceRef place) const;
  std::string surnameText(uint16_t surname) const;
  // An event with its date, place, note and citations; nothing when it has neither
  // date nor place.
  void event(GedcomLines& out, const char* tag, const std::string& value, const std::string& date,
             const std::string& place, int citedPercent);
  void citation(GedcomLines& out, int level);
  void source(GedcomLines& out, int number);
  void repository(GedcomLines& out, int number);
  // A place, surname or given name of the pools, drawn from the random source.
  PlaceRef anyPlaceRef(RandomSource& random) const;
  std::string anyPlace(RandomSource& random) const;
  uint16_t anySurname(RandomSource& random) const;
  static std::string anyGivenName(char sex, RandomSource& random);

  const FamilyPeople& people_;
  int sources_;
  int repositories_;
  RandomSource random_;
};

}  // namespace bench
