// Writing the index of places (see places_index.h).
#include "site/pages/places/places_index.h"

#include <algorithm>
#include <unordered_map>

#include "site/pages/html_text.h"
#include "site/pages/page_file.h"
#include "site/people/name_folding.h"

namespace site {
namespace {

// Gathers the facts that name a place into one entry for each distinct text, sorts the entries and
// their events, and writes them as HTML. An estimate of the size chooses between one page with
// everything and pages split by letter and size, which places.html then lists. Both ways walk the
// same sorted vector, and a place's position in it is the number in its section's id. Entries
// refer to the view's texts and the catalog's elements without owning them, so both must outlive
// the entries and stay unchanged.
struct Place {
  std::string_view name;
  std::string key;  // folded
  std::vector<const FactPlace*> events;
};

// Looks at the first byte of the folded key alone: "bern" gives 'B', while an empty key, a digit
// or a byte outside a to z gives '#'.
char letterOf(const Place& place) {
  char c = place.key.empty() ? '#' : place.key[0];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : '#';
}

// Places are told apart by their exact text, so "Bern" and "bern" stay two entries even when their
// keys are equal. For "Bern", "Paris", "Bern" the map gives 0, 1 and again 0, and the third fact
// joins the first entry's events.
std::vector<Place> placesOf(const ModelView& view, const FactCatalog& catalog) {
  std::unordered_map<std::string_view, size_t> at;
  std::vector<Place> places;
  for (const FactPlace& where : catalog.withPlace) {
    std::string_view name = factAt(view, where)->place;
    // The map holds positions, not pointers, because places may move in memory as it grows. The
    // size before push_back is the position the new entry will get.
    auto [it, added] = at.emplace(name, places.size());
    if (added) places.push_back({name, foldedKey(name), {}});
    places[it->second].events.push_back(&where);
  }
  // The sort moves the entries, so the positions in `at` no longer hold after it. The name breaks
  // ties between equal keys, which keeps the order, and with it the section numbers, the same from
  // run to run.
  std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.name < b.name;
  });
  for (Place& place : places) {
    // Dated events come first, by their earliest date: 1850, undated, 1790 becomes 1790, 1850,
    // undated. The sort is stable, so events that tie keep the catalog's order.
    std::stable_sort(place.events.begin(), place.events.end(),
                     [&view](const FactPlace* a, const FactPlace* b) {
                       const model::FactDate& x = factAt(view, *a)->date;
                       const model::FactDate& y = factAt(view, *b)->date;
                       if (x.hasYear() != y.hasYear()) return x.hasYear();
                       return x.earliest < y.earliest;
                     });
  }
  return places;
}

// The start of a place's section: its heading, "(continued)" on a later page.
std::string sectionStart(const Place& place, size_t number, bool continued) {
  std::string out = "<section class=\"place\"";
  // A continued section carries no id, so a link to the place leads to where it begins.
  if (!continued) out += " id=\"place-" + std::to_string(number) + "\"";
  out += ">\n<h2>";
  appendHtml(out, place.name);
  out += continued ? " <small>(continued)</small></h2>\n<ul>\n" : "</h2>\n<ul>\n";
  return out;
}

// Closes the list and the section that sectionStart opens; the two must change together.
constexpr const char* kSectionEnd = "</ul>\n</section>\n";

// One event's line, from the page at root: what and whose, linked, and when.
std::string eventLine(const ModelView& view, const FactPlace& where, std::string_view root) {
  std::string out = "<li>";
  appendFactLink(out, view, where, root);
  const model::Fact* fact = factAt(view, where);
  if (!fact->date.shown.empty()) {
    out += ", ";
    appendHtml(out, fact->date.shown);
  }
  return out + "</li>\n";
}

// One place's section whole, from the page at root.
std::string placeSection(const ModelView& view, const Place& place, size_t number,
                         std::string_view root) {
  std::string out = sectionStart(place, number, false);
  for (const FactPlace* where : place.events) out += eventLine(view, *where, root);
  return out + kSectionEnd;
}

void writeOnePage(const std::string& siteFolder, const ModelView& view,
                  const std::vector<Place>& places, const SiteNaming& site,
                  const std::string& shownOutdir) {
  PageFile page(siteFolder, kPlacesPage, shownOutdir);
  std::string& out = page.text();
  appendPageStart(out, site, "Places \u2013 " + site.title, "", "");
  out += "<h1>Places</h1>\n<p class=\"count\">" + withThousands(places.size()) +
         (places.size() == 1 ? " place" : " places") + "</p>\n";
  out += "<nav class=\"letters\" aria-label=\"Places by their first letter\">";
  char last = 0;
  // The link uses the place's position, the same number placeSection gets below. Keys "aarau",
  // "bern" and "biel" give A to place-0 and B to place-1; "biel" adds no link.
  for (size_t i = 0; i < places.size(); ++i) {
    char letter = letterOf(places[i]);
    if (letter == last) continue;
    last = letter;
    out.append(" <a href=\"#place-").append(std::to_string(i)).append("\">");
    out.push_back(letter);
    out += "</a>";
  }
  out += "</nav>\n";
  for (size_t i = 0; i < places.size(); ++i) {
    out += placeSection(view, places[i], i, "");
    page.flushIfFull();
  }
  appendPageEnd(out, "");
  page.close();
}

// The first part has no number: 'A' gives places/A.html, then places/A-2.html. The list of pages
// cuts its labels out of this form, so a new folder or ending must be matched there.
std::string letterPage(char letter, unsigned part) {
  std::string name = "places/";
  if (letter == '#') {
    name += "other";
  } else {
    name += letter;
  }
  if (part > 1) name.append("-").append(std::to_string(part));
  return name.append(".html");
}

void writeLetterPages(const std::string& siteFolder, const ModelView& view,
                      const std::vector<Place>& places, const SiteNaming& site,
                      const std::string& shownOutdir, size_t pageBytes) {
  std::vector<std::string> made;  // the pages, in order
  std::string body;
  char letter = 0;
  unsigned part = 0;
  // Names the page by the current letter and part, so both may change only after the call. An
  // empty body writes nothing, which covers the first call, made before a letter is set.
  auto flush = [&]() {
    if (body.empty()) return;
    std::string name = letterPage(letter, part);
    std::string page;
    std::string heading = std::string(letter == '#' ? "Other places" : "Places: ") +
                          (letter == '#' ? "" : std::string(1, letter));
    if (part > 1) heading += " (" + std::to_string(part) + ")";
    appendPageStart(page, site, heading + " \u2013 " + site.title, "../", "");
    page += "<h1>" + heading + "</h1>\n<p><a href=\"../" + std::string(kPlacesPage) +
            "\">All the places' letters</a></p>\n" + body;
    appendPageEnd(page, "");
    writePage(siteFolder, name, page, shownOutdir);
    made.push_back(name);
    body.clear();
  };
  // A page ends where the next line would take it past pageBytes; a place whose
  // events pass it goes on on the next page, "(continued)".
  for (size_t i = 0; i < places.size(); ++i) {
    std::string start = sectionStart(places[i], i, false);
    if (letterOf(places[i]) != letter) {
      flush();
      letter = letterOf(places[i]);
      part = 1;
    } else if (!body.empty() && body.size() + start.size() > pageBytes) {
      flush();
      ++part;
    }
    body += start;
    bool lineOnPage = false;
    for (const FactPlace* where : places[i].events) {
      std::string line = eventLine(view, *where, "../");
      // The first event goes on without this test, so a heading is not left without a line, even
      // where one line alone passes the limit. The closing tags take 17 bytes, which the 20
      // covers.
      if (lineOnPage && body.size() + line.size() + 20 > pageBytes) {
        // The section is closed before the page is written and opened again after it, so that both
        // pages hold whole elements.
        body += kSectionEnd;
        flush();
        ++part;
        body += sectionStart(places[i], i, true);
      }
      body += line;
      lineOnPage = true;
    }
    body += kSectionEnd;
  }
  // The last page is still in body here; it must be written before the list below, which reads
  // `made`.
  flush();
  PageFile page(siteFolder, kPlacesPage, shownOutdir);
  std::string& out = page.text();
  appendPageStart(out, site, "Places \u2013 " + site.title, "", "");
  out += "<h1>Places</h1>\n<p class=\"count\">" + withThousands(places.size()) +
         " places</p>\n<ul class=\"place-pages\">\n";
  for (const std::string& name : made) {
    // Drops "places/" (7) and ".html" (5): "places/A-2.html" has 15 characters, and the 3 from
    // position 7 are "A-2".
    out += "<li><a href=\"" + name + "\">" + name.substr(7, name.size() - 12) + "</a></li>\n";
  }
  out += "</ul>\n";
  appendPageEnd(out, "");
  page.close();
}

}  // namespace

size_t writePlacesIndex(const std::string& siteFolder, const ModelView& view,
                        const FactCatalog& catalog, const SiteNaming& site,
                        const std::string& shownOutdir, size_t pageBytes) {
  std::vector<Place> places = placesOf(view, catalog);
  size_t bytes = 0;
  // An estimate, made before any HTML is built: 5,000 places with names of 10 bytes and one event
  // each count 850,000, under the default limit of 921,600, and go on one page; 6,000 count
  // 1,020,000 and are split. With no places the sum is 0, so places.html is still written.
  for (const Place& place : places) bytes += place.name.size() + 160 * place.events.size();
  if (bytes <= pageBytes) {
    writeOnePage(siteFolder, view, places, site, shownOutdir);
  } else {
    writeLetterPages(siteFolder, view, places, site, shownOutdir, pageBytes);
  }
  return places.size();
}

}  // namespace site
