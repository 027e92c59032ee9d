// Reading pedsite's pages in tests (see site_pages.h).
#include "support/site_pages.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "support/e2e.h"

namespace testsupport {
namespace {

// The text between open and close after at, or empty; at moves past close.
std::string between(const std::string& text, const std::string& open, const std::string& close,
                    size_t& at) {
  size_t start = text.find(open, at);
  if (start == std::string::npos) return "";
  start += open.size();
  size_t end = text.find(close, start);
  if (end == std::string::npos) return "";
  at = end + close.size();
  return text.substr(start, end - start);
}

std::string firstBetween(const std::string& text, const std::string& open,
                         const std::string& close) {
  size_t at = 0;
  return between(text, open, close, at);
}

std::string withoutTags(const std::string& html) {
  std::string text;
  bool inTag = false;
  for (char c : html) {
    if (c == '<') inTag = true;
    if (!inTag) text.push_back(c);
    if (c == '>') inTag = false;
  }
  return text;
}

// The facts of a <dl>: term, value.
std::map<std::string, std::string> factsOf(const std::string& dl) {
  std::map<std::string, std::string> facts;
  size_t at = 0;
  for (;;) {
    std::string term = between(dl, "<dt>", "</dt>", at);
    if (term.empty()) break;
    facts[term] = between(dl, "<dd>", "</dd>", at);
  }
  return facts;
}

std::string onlyId(const std::string& html) {
  std::vector<std::string> ids = linkedIds(html);
  return ids.empty() ? "" : ids.front();
}

// The rows of the facts tables of an HTML text: what, and "date, place" (the parts
// that are there), by what; the first row of a kind wins.
void readFactRows(const std::string& html, std::map<std::string, std::string>& facts) {
  size_t at = 0;
  for (;;) {
    std::string row = between(html, "<tr id=\"", "</tr>", at);
    if (row.empty()) break;
    std::vector<std::string> cells;
    size_t cell = 0;
    while (row.find("<td>", cell) != std::string::npos) {
      cells.push_back(between(row, "<td>", "</td>", cell));
    }
    if (cells.size() < 3) continue;
    std::string what = withoutTags(cells[0].substr(0, cells[0].find(" <sup")));
    std::string value = cells[1];
    if (!cells[2].empty() && !value.empty()) value += ", ";
    value += cells[2];
    facts.emplace(what, value);
  }
}

void readMarriages(const std::string& section, PersonPart& part) {
  const std::string open = "<div class=\"family\"";
  for (size_t at = section.find(open); at != std::string::npos; at = section.find(open, at + 1)) {
    MarriagePart marriage;
    size_t end = section.find("</h2>", at);
    marriage.spouse = onlyId(section.substr(at, end - at));
    std::string body = section.substr(end, section.find("\n</div>\n", end) - end);
    std::map<std::string, std::string> rows;
    readFactRows(body, rows);
    marriage.facts = rows["Marriage"];
    marriage.children = linkedIds(factsOf(firstBetween(body, "<dl>", "</dl>"))["Children"]);
    part.marriages.push_back(marriage);
  }
}

// The text of the notes: each note's paragraphs, their line breaks as line ends.
std::string notesOf(const std::string& section) {
  std::string notes;
  size_t at = 0;
  for (std::string block;
       !(block = between(section, "<div class=\"notes\">\n", "</div>\n</div>", at)).empty();) {
    size_t from = 0;
    for (std::string text; !(text = between(block, "<p>", "</p>", from)).empty();) {
      if (!notes.empty()) notes += '\n';
      for (size_t piece = 0; piece <= text.size();) {
        size_t br = std::min(text.find("<br>", piece), text.size());
        notes.append(text, piece, br - piece);
        if (br < text.size()) notes += '\n';
        piece = br + 4;
      }
    }
  }
  return notes;
}

PersonPart partOf(const std::string& page, const std::string& section) {
  PersonPart part;
  part.page = page;
  part.html = section;
  part.name = firstBetween(section, "<h1>", "</h1>");
  part.facts = factsOf(firstBetween(section, "<dl>", "</dl>"));
  std::string ownFacts = section.substr(0, section.find("<div class=\"family\""));
  readFactRows(ownFacts, part.facts);
  part.father = onlyId(part.facts["Father"]);
  part.mother = onlyId(part.facts["Mother"]);
  part.siblings = linkedIds(part.facts["Brothers and sisters"]);
  size_t at = 0;
  const std::string& charts = part.facts["On the charts"];
  for (std::string href; !(href = between(charts, "href=\"", "\"", at)).empty();) {
    part.charts.push_back(href);
  }
  readMarriages(section, part);
  part.notes = notesOf(section.substr(section.find("<h2>Notes</h2>") == std::string::npos
                                          ? section.size()
                                          : section.find("<h2>Notes</h2>")));
  return part;
}

}  // namespace

std::vector<std::string> linkedIds(const std::string& html) {
  std::vector<std::string> ids;
  size_t at = 0;
  for (std::string href; !(href = between(html, "href=\"", "\"", at)).empty();) {
    size_t hash = href.find('#');
    ids.push_back(hash == std::string::npos ? "" : href.substr(hash + 1));
  }
  return ids;
}

std::map<std::string, PersonPart> personParts(const std::string& site) {
  std::map<std::string, PersonPart> parts;
  std::filesystem::path folder = std::filesystem::path(site) / "people";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".html") continue;
    std::string page = std::filesystem::relative(entry.path(), site).string();
    std::string text = readFile(entry.path().string());
    const std::string open = "<section class=\"person\" id=\"";
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
      size_t idEnd = text.find('"', at + open.size());
      std::string id = text.substr(at + open.size(), idEnd - at - open.size());
      size_t end = text.find("</section>", idEnd);
      if (parts.count(id) != 0) throw std::runtime_error("the ID " + id + " stands twice");
      parts[id] = partOf(page, text.substr(at, end - at));
    }
  }
  return parts;
}

std::vector<IndexLine> indexLines(const std::string& site, const std::string& prefix) {
  // An index cut into pages by letters: its first page, then the others by name.
  std::vector<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(site)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix + "_ndx_", 0) == 0) pages.push_back(name);
  }
  std::sort(pages.begin(), pages.end());
  pages.insert(pages.begin(), prefix + "_ndx.html");
  std::vector<IndexLine> lines;
  for (const std::string& page : pages) appendIndexLines(readFile(site + "/" + page), lines);
  return lines;
}

void appendIndexLines(const std::string& text, std::vector<IndexLine>& lines) {
  size_t noSurname = text.find("<h2 id=\"no-surname\">");
  // Each line of the list: "<li" at the start of a line, then a blank or ">".
  for (size_t found = text.find("\n<li"); found != std::string::npos;
       found = text.find("\n<li", found + 1)) {
    char after = found + 4 < text.size() ? text[found + 4] : '\0';
    if (after != ' ' && after != '>') continue;
    size_t at = found + 1;
    std::string line = text.substr(at, text.find("</li>", at) - at);
    IndexLine entry;
    entry.id = firstBetween(line, "<li id=\"", "\"");
    entry.name = withoutTags(firstBetween(line, "\">", "</a>"));
    std::vector<std::string> hrefs;
    size_t from = 0;
    for (std::string href; !(href = between(line, "href=\"", "\"", from)).empty();) {
      hrefs.push_back(href);
    }
    entry.part = hrefs.empty() ? "" : hrefs[0];
    entry.chart = hrefs.size() > 1 ? hrefs[1] : "";
    entry.years = firstBetween(line, "<small>", "</small>");
    entry.noSurname = noSurname != std::string::npos && at > noSurname;
    lines.push_back(entry);
  }
}

}  // namespace testsupport
