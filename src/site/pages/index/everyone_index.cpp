// Writing the index of everyone (see everyone_index.h).
#include "site/pages/index/everyone_index.h"

#include <cassert>

#include "site/pages/html_text.h"
#include "site/pages/index/index_order.h"
#include "site/pages/index/index_script.h"
#include "site/pages/index/index_search_file.h"
#include "site/pages/model/model_view.h"
#include "site/pages/page_file.h"
#include "site/people/person_address.h"

namespace site {
namespace {

constexpr size_t kLinesPerList = 256;

// "1850–1920", "b. 1850", "d. 1920", or empty.
std::string yearsOf(const IndexEntry& entry) {
  std::string born = indexYear(entry.birth), died = indexYear(entry.death);
  if (!born.empty() && !died.empty()) return born + "\u2013" + died;
  if (!born.empty()) return "b. " + born;
  return died.empty() ? "" : "d. " + died;
}

// "Surname, Given Title", or the name as it is without a surname.
std::string indexName(const IndexEntry& entry) {
  const ShownName& name = entry.name;
  if (entry.surnameKey.empty()) return fullName(name);
  ShownName rest{name.given, "", name.title};
  std::string text(name.surname);
  if (!rest.given.empty() || !rest.title.empty()) text += ", " + fullName(rest);
  return text;
}

std::string letterId(char initial) {
  return initial == '#' ? "letter-other" : std::string("letter-") + initial;
}

// Whether each line is the first of its initial in the whole index (the digits' "#"
// stand before A, the other scripts' after Z: the first of them).
std::vector<bool> firstsOfInitials(std::span<const IndexLine> lines) {
  std::vector<bool> firsts(lines.size());
  std::string seen;
  for (size_t i = 0; i < lines.size(); ++i) {
    char initial = initialOfKey(lines[i].surnameKey);
    if (initial == 0 || seen.find(initial) != std::string::npos) continue;
    seen += initial;
    firsts[i] = true;
  }
  return firsts;
}

void appendLine(std::string& out, const IndexLine& line, bool first, const std::string& prefix) {
  out += "<li";
  if (first) out.append(" id=\"").append(letterId(initialOfKey(line.surnameKey))).append("\"");
  if (!line.otherNames.empty()) {
    out += " data-names=\"";
    appendHtml(out, line.otherNames);
    out += "\"";
  }
  out += "><a href=\"" + pageAddress(kPeopleFolder, line.id);
  out.append("#").append(line.id).append("\">");
  appendHtml(out, line.name);
  out += "</a>";
  if (!line.years.empty()) out.append(" <small>").append(line.years).append("</small>");
  if (line.chart != 0) {
    out += " <a href=\"";
    appendChartLink(out, prefix, ChartSpot{line.chart, 0, line.position, true});
    out += "\">chart ";
    out.append(std::to_string(line.chart)).append("</a>");
  }
  out += "</li>\n";
}

class IndexWriter {
 public:
  IndexWriter(std::span<const IndexLine> lines, const SiteNaming& site, IndexPages& pages)
      : lines_(lines), firsts_(firstsOfInitials(lines)), site_(site), pages_(pages) {}

  // The bar of initials; on a whole index its links stay on the page.
  void writeLetters(std::string& out, bool whole) const {
    out += "<nav class=\"letters\" aria-label=\"Surnames by their first letter\">";
    for (size_t i = 0; i < pages_.letters.size(); ++i) {
      const std::string& link = pages_.letterLinks[i];
      out += std::string(i > 0 ? " " : "") + "<a href=\"" +
             (whole ? link.substr(link.find('#')) : link) + "\">" + pages_.letters[i] + "</a>";
    }
    if (!noSurnamePage_.empty()) {
      out +=
          " <a href=\"" + (whole ? std::string() : noSurnamePage_) + "#no-surname\">no surname</a>";
    }
    out += "</nav>\n";
  }

  // The pages of the part's initial, when it has more than one.
  void writeInitialPages(std::string& out, const IndexPart& part) const {
    std::string links;
    size_t count = 0;
    for (const IndexPart& other : pages_.parts) {
      if (other.initial != part.initial) continue;
      ++count;
      links += links.empty() ? "" : " ";
      if (&other == &part) {
        links += "<strong>";
        appendHtml(links, other.label);
        links += "</strong>";
      } else {
        links += "<a href=\"" + other.page + "\">";
        appendHtml(links, other.label);
        links += "</a>";
      }
    }
    if (count < 2) return;
    out += "<nav class=\"parts\" aria-label=\"The pages of this letter\">" + links + "</nav>\n";
  }

  void findLetters() {
    for (const IndexPart& part : pages_.parts) {
      for (size_t i = part.begin; i < part.end; ++i) {
        if (lines_[i].surnameKey.empty()) {
          if (noSurnamePage_.empty()) noSurnamePage_ = part.page;
        } else if (firsts_[i]) {
          char initial = initialOfKey(lines_[i].surnameKey);
          pages_.letters += initial;
          pages_.letterLinks.push_back(part.page + "#" + letterId(initial));
        }
      }
    }
  }

  void writeLines(PageFile& page, const IndexPart& part) const {
    std::string& out = page.text();
    bool inNoSurname = false;
    size_t inList = 0;
    for (size_t i = part.begin; i < part.end; ++i) {
      const IndexLine& line = lines_[i];
      if (line.surnameKey.empty() && !inNoSurname) {
        if (inList != 0) out += "</ul>\n";
        out += "<section class=\"no-surname\">\n<h2";
        if (i == 0 || !lines_[i - 1].surnameKey.empty()) out += " id=\"no-surname\"";
        out += ">Without a surname</h2>\n";
        inNoSurname = true;
        inList = 0;
      }
      if (inList == kLinesPerList) {
        out += "</ul>\n";
        inList = 0;
      }
      if (inList++ == 0) out += "<ul class=\"index\">\n";
      appendLine(out, line, firsts_[i], site_.prefix);
      page.flushIfFull();
    }
    if (inList != 0) out += "</ul>\n";
    if (inNoSurname) out += "</section>\n";
  }

 private:
  std::span<const IndexLine> lines_;
  std::vector<bool> firsts_;
  const SiteNaming& site_;
  IndexPages& pages_;
  std::string noSurnamePage_;
};

std::string countText(size_t people) {
  return withThousands(people) + (people == 1 ? " person" : " people");
}

}  // namespace

std::string searchFileName(const SiteNaming& site) {
  return site.prefix + "_ndx.js";
}

IndexPages writeIndexPages(const std::string& siteFolder, std::span<const IndexLine> lines,
                           const SiteNaming& site, const std::string& shownOutdir,
                           IndexBound bound) {
  assert(bound.page > bound.frame);
  std::vector<std::string_view> keys;
  std::vector<uint32_t> bytes;
  keys.reserve(lines.size());
  bytes.reserve(lines.size());
  std::string scratch;
  for (size_t i = 0; i < lines.size(); ++i) {
    scratch.clear();
    appendLine(scratch, lines[i], true, site.prefix);  // as long as it may be
    keys.push_back(lines[i].surnameKey);
    bytes.push_back(static_cast<uint32_t>(scratch.size()));
  }
  IndexPages pages;
  pages.parts = splitIndex(keys, bytes, site.prefix, bound.page - bound.frame);
  IndexWriter writer(lines, site, pages);
  writer.findLetters();
  bool whole = pages.parts.size() == 1;
  for (const IndexPart& part : pages.parts) {
    PageFile page(siteFolder, part.page, shownOutdir);
    std::string& out = page.text();
    std::string title = "Index of everyone \u2013 ";
    if (!whole) title += part.label + " \u2013 ";
    appendPageStart(out, site, title + site.title, "", "");
    out += "<h1>Index of everyone</h1>\n<p class=\"count\"";
    if (!whole) {
      out += " data-search=\"";
      appendHtml(out, searchFileName(site));
      out += "\" data-prefix=\"";
      appendHtml(out, site.prefix);
      out += "\"";
    }
    out.append(">").append(countText(lines.size())).append("</p>\n");
    writer.writeLetters(out, whole);
    if (!whole) writer.writeInitialPages(out, part);
    writer.writeLines(page, part);
    appendPageEnd(out, kIndexScript);
    page.close();
  }
  if (!whole) {
    writeSearchFile(siteFolder, searchFileName(site), lines, shownOutdir);
    pages.searchFile = true;
  }
  return pages;
}

IndexPages writeEveryoneIndex(const std::string& siteFolder, const std::vector<Person>& people,
                              const family::FamilyRelations& relations,
                              const ChartDrawings& drawings, const SiteNaming& site,
                              const std::string& shownOutdir,
                              const std::vector<std::string>& otherNames) {
  std::vector<IndexEntry> entries;
  entries.reserve(people.size());
  for (const Person& person : people) {
    const family::PersonFacts& facts = relations.person(person.rin);
    entries.push_back(indexEntryOf(person, facts.birthDate, facts.deathDate));
  }
  sortIndex(entries);
  std::vector<IndexLine> lines;
  lines.reserve(entries.size());
  for (const IndexEntry& entry : entries) {
    IndexLine line;
    line.surnameKey = entry.surnameKey;
    line.name = indexName(entry);
    line.years = yearsOf(entry);
    line.id = entry.person->id;
    line.otherNames = otherNames[entry.person->rin];
    if (const ChartSpot* spot = drawings.fullOf(entry.person->rin)) {
      line.chart = spot->chart;
      line.position = spot->position;
    }
    lines.push_back(std::move(line));
  }
  std::vector<IndexEntry>().swap(entries);  // the lines hold what the pages need
  return writeIndexPages(siteFolder, lines, site, shownOutdir);
}

}  // namespace site
