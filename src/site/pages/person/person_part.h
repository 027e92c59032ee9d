// One person's part of a person page: an element <section class="person" id="ID">
// that holds his name in full, his sex, birth and death (dates and places as the
// charts print them), his parents, each marriage in the order of his chain (the
// spouse, the marriage date and place, the children: those with a birth year by it,
// then the undated, each group in RIN order), his brothers and sisters, his notes as
// the notes pages print their lines (unless notes are left out), and a link to each
// chart position where he
// stands (the one where he is drawn in full first). People are links to their parts.
// His facts are read through the record readers, so a living person (privacy) shows
// "Living" and his surname, no dates, places or notes, and a marriage with a living
// partner no date or place, as on the charts; his links stay.
//   PeopleOnPages people{...}; appendPersonPart(out, person, people, page);
#pragma once

#include <string>
#include <vector>

#include "family/family_relations.h"
#include "site/pages/chart_drawings.h"
#include "site/people/family_people.h"

namespace site {

// What the parts link to: everyone by RIN, where he is drawn, and the chart pages.
struct PeopleOnPages {
  std::vector<const Person*> byRin;  // index RIN; nullptr where none
  std::vector<std::string> names;    // index RIN: the name as the pages show it, as HTML
  const family::FamilyRelations* relations = nullptr;
  const ChartDrawings* drawings = nullptr;
  std::string chartPrefix;
  bool notes = true;  // false: no notes on the pages (--no-notes)
};

// The number of the person page that holds his part, from 1: 100 RINs a page.
constexpr unsigned kPeoplePerPage = 100;
constexpr const char* kPeopleFolder = "people";
unsigned personPageNumber(unsigned rin);
// "NNN.html" (NNN with at least three digits), in the people folder.
std::string personPageFile(unsigned rin);
void appendPersonPageFile(std::string& out, unsigned rin);
// "people/NNN.html", relative to the top of the site.
std::string personPagePath(unsigned rin);
// The link to his part from a page at the top of the site: "people/NNN.html#ID".
std::string personLinkFromTop(const Person& person);

// The names of everyone as the pages show them, as HTML, index RIN.
std::vector<std::string> shownNamesHtml(const std::vector<const Person*>& byRin);
// Appends his part; page is the number of the page it goes on.
void appendPersonPart(std::string& out, const Person& person, const PeopleOnPages& people,
                      unsigned page);

}  // namespace site
