// Link checking over a run's pages (see link_check.h).
#include "support/link_check.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "support/e2e.h"

namespace testsupport {
namespace {

// Works byte by byte and keeps the length, so positions found in the lowered text hold in the
// original too. The cast is needed because tolower is undefined for negative char values.
std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool endsWith(const std::string& text, const std::string& tail) {
  // The size test comes first, as the subtraction would wrap around for a text shorter than the
  // tail.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The value of an attribute inside a tag: name, blanks, "=", blanks, quoted value.
bool attributeValue(const std::string& tag, const std::string& lowerTag, const std::string& name,
                    std::string& value) {
  for (size_t at = lowerTag.find(name); at != std::string::npos; at = lowerTag.find(name, at + 1)) {
    // The name must follow a blank, so "id" is not found inside "width". The search goes on after
    // a rejected place, and name must be given in lower case.
    if (at > 0 && !std::isspace(static_cast<unsigned char>(lowerTag[at - 1]))) continue;
    size_t i = at + name.size();
    while (i < tag.size() && tag[i] == ' ') ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && tag[i] == ' ') ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    // The value ends at the same kind of quote that opened it, so the other kind may occur inside.
    // It is cut from tag, not lowerTag, to keep its case.
    size_t close = tag.find(tag[i], i + 1);
    if (close == std::string::npos) continue;
    value = tag.substr(i + 1, close - i - 1);
    return true;
  }
  return false;
}

struct Tag {
  std::string text;
  size_t end;  // just after ">"
};

// Every tag of the page in order.
std::vector<Tag> tagsOf(const std::string& text) {
  std::vector<Tag> tags;
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    size_t close = text.find('>', at);
    // With no ">" left, no later "<" can be closed either, so the scan ends.
    if (close == std::string::npos) break;
    tags.push_back({text.substr(at, close - at + 1), close + 1});
  }
  return tags;
}

bool isAnchorTag(const std::string& lowerTag) {
  // The size test makes positions 1 and 2 valid; the blank after "a" keeps out tags such as
  // "<abbr>".
  return lowerTag.size() > 3 && lowerTag[1] == 'a' &&
         std::isspace(static_cast<unsigned char>(lowerTag[2]));
}

}  // namespace

std::vector<PageLink> linksOfPage(const std::string& page, const std::string& text) {
  std::vector<PageLink> links;
  std::string lowerText = lowered(text);
  for (const Tag& tag : tagsOf(text)) {
    std::string lowerTag = lowered(tag.text);
    std::string target;
    // An anchor that only has a name is no link and is passed over.
    if (!isAnchorTag(lowerTag) || !attributeValue(tag.text, lowerTag, "href", target)) continue;
    size_t close = lowerText.find("</a>", tag.end);
    // Markup between the tags is kept in the shown text; without a closing "</a>" the text is
    // empty.
    std::string shown = close == std::string::npos ? "" : text.substr(tag.end, close - tag.end);
    links.push_back({page, target, shown});
  }
  return links;
}

std::vector<std::string> anchorsOfPage(const std::string& text) {
  std::vector<std::string> anchors;
  for (const Tag& tag : tagsOf(text)) {
    std::string lowerTag = lowered(tag.text);
    std::string name;
    if (attributeValue(tag.text, lowerTag, "id", name)) anchors.push_back(name);
    // An id counts on any tag but a name only on an anchor; a tag with both adds two entries.
    if (isAnchorTag(lowerTag) && attributeValue(tag.text, lowerTag, "name", name)) {
      anchors.push_back(name);
    }
  }
  return anchors;
}

// The page a link leads to, as a path relative to the folder: the link's file part
// taken from the folder of the page it is on ("" for the page itself).
std::string linkedPage(const std::string& page, const std::string& file) {
  // A target such as "#p01n01" has no file part and stays on its own page.
  if (file.empty()) return page;
  // From "people/001.html", the link "../ped_002.html" becomes "ped_002.html", the same form
  // checkLinks uses for its page names.
  std::filesystem::path joined =
      (std::filesystem::path(page).parent_path() / file).lexically_normal();
  return joined.generic_string();
}

// Works in two passes: all pages are read first, because a link may lead to a page that the
// directory iteration reaches later.
LinkReport checkLinks(const std::string& folder) {
  LinkReport report;
  std::map<std::string, std::set<std::string>> anchorsByPage;
  std::vector<PageLink> links;
  std::set<std::string> otherFiles;  // a picture, a document: a link lands on the file
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::string name = std::filesystem::relative(entry.path(), folder).generic_string();
    if (!endsWith(name, ".html")) {
      if (entry.is_regular_file()) otherFiles.insert(name);
      continue;
    }
    std::string text = readFile(entry.path().string());
    ++report.pages;
    std::vector<std::string> anchors = anchorsOfPage(text);
    // Indexing creates the entry even for a page without anchors; the second pass takes a missing
    // entry to mean a missing page.
    anchorsByPage[name].insert(anchors.begin(), anchors.end());
    std::vector<PageLink> pageLinks = linksOfPage(name, text);
    links.insert(links.end(), pageLinks.begin(), pageLinks.end());
  }
  std::stable_sort(links.begin(), links.end(), [](const PageLink& a, const PageLink& b) {
    return a.page < b.page;  // a stable order of pages; links keep their page order
  });
  for (const PageLink& link : links) {
    ++report.links;
    if (link.target.find("://") != std::string::npos || link.target.rfind("mailto:", 0) == 0) {
      ++report.external;
      continue;
    }
    size_t hash = link.target.find('#');
    // Without "#", hash is npos and the whole target is the file; "ped_002.html#p01n01" splits
    // into "ped_002.html" and "p01n01".
    std::string file = linkedPage(link.page, link.target.substr(0, hash));
    auto page = anchorsByPage.find(file);
    if (page == anchorsByPage.end() && hash == std::string::npos && otherFiles.count(file) != 0) {
      continue;
    }
    if (page == anchorsByPage.end()) {
      (endsWith(link.text, " ->") ? report.unmadeContinuations : report.broken).push_back(link);
      continue;
    }
    if (hash != std::string::npos && page->second.count(link.target.substr(hash + 1)) == 0) {
      report.broken.push_back(link);
    }
  }
  return report;
}

}  // namespace testsupport
