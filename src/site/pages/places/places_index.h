// The index of places: every place the shown facts name (fact_catalog.h: none of a
// living person's, none of a family with a living spouse), written in full, in the
// order of the index of everyone (their letters folded: ä as a, case ignored, ties
// by the text as written), each with its events: what, when and whose, a link to
// the fact's row on its person's page, by date (the undated after the dated). The
// index is places.html at the top of the site; when it would pass about 900 KB its
// places go, by their first folded letter, into pages of at most that size under
// places/ ("places/A.html", "places/A-2.html", ...), which places.html lists.
//   size_t places = writePlacesIndex(siteFolder, view, catalog, site, shownOutdir);
#pragma once

#include <cstddef>
#include <string>

#include "site/pages/frames/page_frame.h"
#include "site/pages/model/fact_catalog.h"

namespace site {

constexpr size_t kPlacesPageBytes = 900 * 1024;

// The count of places.
size_t writePlacesIndex(const std::string& siteFolder, const ModelView& view,
                        const FactCatalog& catalog, const SiteNaming& site,
                        const std::string& shownOutdir, size_t pageBytes = kPlacesPageBytes);

}  // namespace site
