// Writing the pages of the sources and the shared notes (see source_pages.h).
#include "site/pages/sources/source_pages.h"

#include <algorithm>

#include "site/pages/html_text.h"
#include "site/pages/model/record_parts.h"
#include "site/pages/page_file.h"
#include "site/people/name_folding.h"
#include "site/people/person_address.h"
#include "site/process/ending_signals.h"

namespace site {
namespace {

using model::Index;

// Writes a page for each source, a list that links them, and a page for each note that has an id.
// A source's page takes its own fields first, then its notes and media, the facts that cite it,
// and at the end the citations gathered on the way. These gather in an object made anew for each
// page, so nothing carries over from one page to the next. Source and note pages lie below the top
// of the site and build their links with kRoot, while the list lies at the top and links without
// it.
constexpr std::string_view kRoot = kFromPageToTop;

// Writes neither term nor description when the text is empty or holds only spaces and newlines, so
// callers pass their fields without testing them.
void appendTerm(std::string& out, const char* term, std::string_view text) {
  if (text.find_first_not_of(" \n") == std::string_view::npos) return;
  out.append("<dt>").append(term).append("</dt><dd>");
  appendNoteText(out, text);
  out += "</dd>\n";
}

void appendCitedFor(std::string& out, const ModelView& view, const std::vector<Citing>& citings) {
  if (citings.empty()) {
    out += "<p>No published fact cites it.</p>\n";
    return;
  }
  out += "<h2>Cited for</h2>\n<ul class=\"cited\">\n";
  for (const Citing& citing : citings) {
    out += "<li>";
    appendFactLink(out, view, citing.where, kRoot);
    // Where no fact is found the line keeps its link and goes without a date. The citation itself
    // is read unchecked below, so it must be set.
    if (const model::Fact* fact = factAt(view, citing.where)) {
      if (!fact->date.shown.empty()) {
        out += ", ";
        appendHtml(out, fact->date.shown);
      }
    }
    if (!citing.citation->page.empty()) {
      out += " <small>(";
      appendHtml(out, citing.citation->page);
      out += ")</small>";
    }
    out += "</li>\n";
  }
  out += "</ul>\n";
}

// s indexes both the sources and their ids, so the two must run in step.
void writeSourcePage(const std::string& siteFolder, const ModelView& view, Index s,
                     const std::vector<Citing>& citings, MediaShelf& shelf, const SiteNaming& site,
                     const std::string& shownOutdir) {
  const model::Source& source = view.model.sources[s];
  std::string title = sourceTitleOf(view.model, s);
  PageFile page(siteFolder, view.sourcePage(s), shownOutdir);
  std::string& out = page.text();
  appendPageStart(out, site, title + " \u2013 " + site.title, kRoot, "");
  out.append("<section class=\"source\" id=\"").append(view.sourceIds[s]).append("\">\n<h1>");
  appendHtml(out, title);
  out += "</h1>\n<dl>\n";
  appendTerm(out, "Title", source.title);
  appendTerm(out, "Author", source.author);
  appendTerm(out, "Publication", source.publication);
  appendTerm(out, "Abbreviation", source.abbreviation);
  for (std::string_view repository : source.repositories) appendTerm(out, "Repository", repository);
  appendTerm(out, "Call number", source.callNumber);
  appendTerm(out, "Text", source.text);
  out += "</dl>\n";
  // Passed to appendNotes first and listed last: the list must come after whatever can add a
  // citation to the page.
  PageCitations citations;
  appendNotes(out, view, source.notes, citations, kRoot);
  appendMediaList(out, shelf, source.media, kRoot);
  appendCitedFor(out, view, citings);
  citations.appendList(out, view, kRoot);
  out += "</section>\n";
  appendPageEnd(out, "");
  page.close();
}

void writeSourceList(const std::string& siteFolder, const ModelView& view, const SiteNaming& site,
                     const std::string& shownOutdir) {
  std::vector<std::pair<std::string, Index>> order;
  for (Index s = 0; s < view.model.sources.size(); ++s) {
    std::string title = sourceTitleOf(view.model, s);
    // Sorts by folded title, then by the title as written, then by index, so equal titles keep the
    // model's order. The byte 1 sorts below a space, which puts a short title before a longer one
    // that starts with it: key "ab" comes before "ab c".
    order.emplace_back(foldedKey(title) + '\x01' + title, s);
  }
  std::sort(order.begin(), order.end());
  PageFile page(siteFolder, kSourcesPage, shownOutdir);
  std::string& out = page.text();
  appendPageStart(out, site, "Sources \u2013 " + site.title, "", "");
  out += "<h1>Sources</h1>\n<p class=\"count\">" + withThousands(order.size()) +
         (order.size() == 1 ? " source" : " sources") + "</p>\n<ul class=\"sources\">\n";
  for (const auto& [key, s] : order) {
    out.append("<li><a href=\"").append(view.sourcePage(s)).append("\">");
    // The title is fetched again because the sort key has the folded form in front of it.
    appendHtml(out, sourceTitleOf(view.model, s));
    out += "</a>";
    const model::Source& source = view.model.sources[s];
    if (!source.author.empty()) {
      out += " <small>";
      appendHtml(out, source.author);
      out += "</small>";
    }
    out += "</li>\n";
    page.flushIfFull();
  }
  out += "</ul>\n";
  appendPageEnd(out, "");
  page.close();
}

}  // namespace

// catalog.bySource is read at each source's index, so it must have an entry for every source, an
// empty one where nothing cites it. The count returned leaves out the list, which is written even
// when there are no sources.
size_t writeSourcePages(const std::string& siteFolder, const ModelView& view,
                        const FactCatalog& catalog, MediaShelf& shelf, const SiteNaming& site,
                        const std::string& shownOutdir) {
  for (Index s = 0; s < view.model.sources.size(); ++s) {
    checkInterrupted();
    writeSourcePage(siteFolder, view, s, catalog.bySource[s], shelf, site, shownOutdir);
  }
  writeSourceList(siteFolder, view, site, shownOutdir);
  return view.model.sources.size();
}

size_t writeNotePages(const std::string& siteFolder, const ModelView& view, const SiteNaming& site,
                      const std::string& shownOutdir) {
  size_t pages = 0;
  for (Index n = 0; n < view.noteIds.size(); ++n) {
    // An empty id marks a note without a page of its own, so the count can be lower than the
    // number of notes: ids "", "N2", "" give one page.
    if (view.noteIds[n].empty()) continue;
    checkInterrupted();
    const model::Note& note = view.model.notes[n];
    PageFile page(siteFolder, view.notePage(n), shownOutdir);
    std::string& out = page.text();
    appendPageStart(out, site, "A note \u2013 " + site.title, kRoot, "");
    out.append("<section class=\"note\" id=\"").append(view.noteIds[n]).append("\">\n");
    out += "<h1>A note</h1>\n";
    appendNoteText(out, note.text);
    PageCitations citations;
    // The marks go in before the list, which is drawn from the same object and would otherwise
    // lack them.
    citations.appendMarks(out, view, note.citations, kRoot);
    citations.appendList(out, view, kRoot);
    out += "</section>\n";
    appendPageEnd(out, "");
    page.close();
    ++pages;
  }
  return pages;
}

}  // namespace site
