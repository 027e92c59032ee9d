// Writing the index of everyone (see everyone_index.h).
#include "site/pages/index/everyone_index.h"

#include "site/pages/html_text.h"
#include "site/pages/index/index_order.h"
#include "site/pages/index/index_script.h"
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

class IndexWriter {
 public:
  IndexWriter(PageFile& page, const ChartDrawings& drawings, const SiteNaming& site,
              const std::vector<std::string>& otherNames)
      : page_(page), out_(page.text()), drawings_(drawings), site_(site), otherNames_(otherNames) {}

  void writeLetters(const std::vector<IndexEntry>& entries) {
    out_ += "<nav class=\"letters\" aria-label=\"Surnames by their first letter\">";
    std::string seen;
    for (const IndexEntry& entry : entries) {
      if (entry.surnameKey.empty()) {
        out_ += " <a href=\"#no-surname\">no surname</a>";
        break;
      }
      char initial = initialOf(entry);
      if (seen.find(initial) != std::string::npos) continue;
      seen += initial;
      out_ += std::string(seen.size() > 1 ? " " : "") + "<a href=\"#" + letterId(initial) + "\">" +
              initial + "</a>";
    }
    out_ += "</nav>\n";
  }

  void writeLines(const std::vector<IndexEntry>& entries) {
    bool inNoSurname = false;
    size_t inList = 0;
    for (const IndexEntry& entry : entries) {
      if (entry.surnameKey.empty() && !inNoSurname) {
        if (inList != 0) out_ += "</ul>\n";
        out_ += "<section class=\"no-surname\">\n<h2 id=\"no-surname\">Without a surname</h2>\n";
        inNoSurname = true;
        inList = 0;
      }
      if (inList == kLinesPerList) {
        out_ += "</ul>\n";
        inList = 0;
      }
      if (inList++ == 0) out_ += "<ul class=\"index\">\n";
      writeLine(entry);
      page_.flushIfFull();
    }
    if (inList != 0) out_ += "</ul>\n";
    if (inNoSurname) out_ += "</section>\n";
  }

 private:
  static std::string letterId(char initial) {
    return initial == '#' ? "letter-other" : std::string("letter-") + initial;
  }

  void writeLine(const IndexEntry& entry) {
    out_ += "<li";
    if (!entry.surnameKey.empty() && seen_.find(initialOf(entry)) == std::string::npos) {
      seen_ += initialOf(entry);
      out_.append(" id=\"").append(letterId(initialOf(entry))).append("\"");
    }
    const std::string& others = otherNames_[entry.person->rin];
    if (!others.empty()) {
      out_ += " data-names=\"";
      appendHtml(out_, others);
      out_ += "\"";
    }
    out_ += "><a href=\"" + pageAddress(kPeopleFolder, entry.person->id);
    out_.append("#").append(entry.person->id).append("\">");
    appendHtml(out_, indexName(entry));
    out_ += "</a>";
    std::string years = yearsOf(entry);
    if (!years.empty()) out_.append(" <small>").append(years).append("</small>");
    if (const ChartSpot* spot = drawings_.fullOf(entry.person->rin)) {
      out_ += " <a href=\"";
      appendChartLink(out_, site_.prefix, *spot);
      out_ += "\">chart ";
      out_.append(std::to_string(spot->chart)).append("</a>");
    }
    out_ += "</li>\n";
  }

  PageFile& page_;
  std::string& out_;
  const ChartDrawings& drawings_;
  const SiteNaming& site_;
  const std::vector<std::string>& otherNames_;
  std::string seen_;  // the initials that have their line
};

std::vector<IndexEntry> entriesOf(const std::vector<Person>& people,
                                  const family::FamilyRelations& relations) {
  std::vector<IndexEntry> entries;
  entries.reserve(people.size());
  for (const Person& person : people) {
    const family::PersonFacts& facts = relations.person(person.rin);
    entries.push_back(indexEntryOf(person, facts.birthDate, facts.deathDate));
  }
  sortIndex(entries);
  return entries;
}

}  // namespace

void writeEveryoneIndex(const std::string& siteFolder, const std::vector<Person>& people,
                        const family::FamilyRelations& relations, const ChartDrawings& drawings,
                        const SiteNaming& site, const std::string& shownOutdir,
                        const std::vector<std::string>& otherNames) {
  std::vector<IndexEntry> entries = entriesOf(people, relations);
  PageFile page(siteFolder, indexPageName(site), shownOutdir);
  std::string& out = page.text();
  appendPageStart(out, site, "Index of everyone \u2013 " + site.title, "", "");
  out += "<h1>Index of everyone</h1>\n<p class=\"count\">" + withThousands(entries.size()) +
         (entries.size() == 1 ? " person" : " people") + "</p>\n";
  IndexWriter writer(page, drawings, site, otherNames);
  writer.writeLetters(entries);
  writer.writeLines(entries);
  appendPageEnd(out, kIndexScript);
  page.close();
}

}  // namespace site
