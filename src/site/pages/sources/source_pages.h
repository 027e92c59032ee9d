// The pages of the sources and of the shared notes. Each source record has a page
// (sources/H/HH/ID.html, person_address.h): its title, author, publication,
// abbreviation, repositories, call number, text, notes and media, and every fact of
// every person that cites it (fact_catalog.h: nothing of the living), each a link to
// the fact's row on its person's page, with the page cited and the date. The list of
// sources, sources.html at the top of the site, links them all, in the order of
// their titles folded as the index of everyone folds names. A note record shown in
// several places (model_view.h) has a page of its own under notes/.
//   writeSourcePages(siteFolder, view, catalog, shelf, site, shownOutdir);
//   writeNotePages(siteFolder, view, site, shownOutdir);
#pragma once

#include <string>

#include "site/pages/frames/page_frame.h"
#include "site/pages/media/media_shelf.h"
#include "site/pages/model/fact_catalog.h"

namespace site {

// The count of source pages written.
size_t writeSourcePages(const std::string& siteFolder, const ModelView& view,
                        const FactCatalog& catalog, MediaShelf& shelf, const SiteNaming& site,
                        const std::string& shownOutdir);
size_t writeNotePages(const std::string& siteFolder, const ModelView& view, const SiteNaming& site,
                      const std::string& shownOutdir);

}  // namespace site
