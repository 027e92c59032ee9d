// A page for each person, at his address (person_address.h: people/H/HH/ID.html),
// titled with his name. Its element <section class="person" id="ID"> holds his name
// in full and the other names he is known by (with their type), his sex, age at
// death, his parents, his brothers and sisters (listed when they are few; when they
// are many, a link to their family on the father's or mother's page, so that the
// site grows only in proportion to the family), where he stands on the charts (the
// drawing in full, and how many references), a table of his facts in date order
// (fact_order.h), each marriage (the spouse, the family's facts, notes, citations and
// media, the children in order: those with a birth year by it, then the undated,
// each group in the file's order), his notes and media, and the list of what the page
// cites. People named are links to their pages, with their birth and death years.
// A living person's page shows "Living" and his surname, his sex and his links only;
// a family with a living spouse shows its spouse and children only.
//   writePersonPages(siteFolder, view, shelf, site, shownOutdir, threads);  0: one a core
//   chartLinks(view)  before the charts: lines "RIN<TAB>people/H/HH/ID.html#ID"
#pragma once

#include <string>

#include "site/pages/frames/page_frame.h"
#include "site/pages/media/media_shelf.h"
#include "site/pages/model/model_view.h"

namespace site {

// The number of brothers and sisters a page lists; more are a link to their family.
constexpr size_t kSiblingsListed = 24;

// The count of pages written, on at most `threads` threads (0: one for each core, 1:
// on the calling thread alone).
size_t writePersonPages(const std::string& siteFolder, const ModelView& view, MediaShelf& shelf,
                        const SiteNaming& site, const std::string& shownOutdir,
                        unsigned threads = 1);
// The links the charts give every person's name: one line "RIN<TAB>ADDRESS" a person.
std::string chartLinks(const ModelView& view);
// The id of a family's part on a spouse's page.
std::string familyAnchor(model::Index family);

}  // namespace site
