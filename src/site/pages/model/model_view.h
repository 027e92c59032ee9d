// The family model as the site's pages show it: the model, who of its individuals
// is kept private (living, decided as for the charts, by RIN: individual k is RIN
// k + 1), the IDs and page addresses of people, sources and shared notes, where the
// charts draw each person, and whether notes are shown. A living person shows as
// "Living" and his surname; his years, facts, notes, media and citations never
// reach a page, and a family with a living spouse shows none of its events, notes,
// citations or media (privateFamily). What the file itself withholds (RESN
// confidential or privacy) is kept back the same way: a person of such a record is
// private, a family of one shows none of its events, and such a fact or note record
// is on no page.
//   ModelView view{model, living, personIds, drawings, prefix, notes};
//   view.finish();  the IDs of sources and notes, the notes shared by several
//   appendPersonLink(out, view, person, root)  a link with his name and years
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/family_model.h"
#include "site/pages/chart_drawings.h"

namespace site {

struct ModelView {
  const model::FamilyModel& model;
  std::vector<bool> living;      // index individual
  std::vector<std::string> ids;  // index individual: the ID of his page
  const ChartDrawings* drawings = nullptr;
  std::string chartPrefix;
  bool notes = true;  // false: no notes anywhere (--no-notes)

  // Made by finish():
  std::vector<std::string> sourceIds;  // index source
  std::vector<std::string> noteIds;    // index note: the ID of its page when it is
                                       // used more than once where shown (a note
                                       // record, or the notes several people of a
                                       // PAF database begin with); empty: printed
                                       // where it is used

  void finish();

  bool isLiving(model::Index person) const { return person < living.size() && living[person]; }
  // Living, or withheld by a restriction of his record (shown as "Private").
  bool isPrivate(model::Index person) const {
    return isLiving(person) ||
           (person < model.individuals.size() && model.individuals[person].withheld);
  }
  bool privateFamily(const model::Family& family) const {
    return family.withheld || isPrivate(family.husband) || isPrivate(family.wife);
  }
  // "people/H/HH/ID.html", from the top of the site.
  std::string personPage(model::Index person) const;
  std::string sourcePage(model::Index source) const;
  std::string notePage(model::Index note) const;
};

// The page folders, under the top of the site.
constexpr const char* kPeopleFolder = "people";
constexpr const char* kSourcesFolder = "sources";
constexpr const char* kNotesFolder = "notes";

// His name as the pages show it: the first NAME in full, "Living" and the surname
// for the living, "Private" and the surname for one whose record's restriction
// withholds him (as the charts' database keeps him), "(no name)" for none.
std::string shownNameOf(const ModelView& view, model::Index person);
// The year of a date ("1850", "1770–1774", "abt 1850", "bef 1850", "aft 1850" as
// the index writes them), empty without one.
std::string yearOf(const model::FactDate& date);
// "b. 1850, d. 1920" from his birth (or christening) and death (or burial); empty
// for the living and the undated.
std::string lifeYearsOf(const ModelView& view, model::Index person);
// The fact that tells when he was born (BIRT, else CHR or BAPM) or died (DEAT, else
// BURI or CREM), or nullptr.
const model::Fact* birthFact(const model::Individual& person);
const model::Fact* deathFact(const model::Individual& person);
// <a href="ROOT+page#ID">NAME</a>, then " (years)" when withYears and known.
void appendPersonLink(std::string& out, const ModelView& view, model::Index person,
                      std::string_view root, bool withYears = true);
// The title of a source as its page and links show it.
std::string sourceTitleOf(const model::FamilyModel& model, model::Index source);

}  // namespace site
