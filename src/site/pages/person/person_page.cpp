// Writing the person pages (see person_page.h).
#include "site/pages/person/person_page.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/on_threads.h"
#include "site/failure/site_failure.h"
#include "site/pages/html_text.h"
#include "site/pages/model/fact_order.h"
#include "site/pages/model/record_parts.h"
#include "site/pages/page_file.h"
#include "site/people/person_address.h"
#include "site/process/ending_signals.h"

namespace site {
namespace {

using model::Index;
using model::kNone;

// Composes one HTML page for each person with a page ID and writes it, and lists the addresses the
// charts link to. writePersonPages gathers the people, makes the folders and the children counts,
// and only then starts the threads; each page is composed in its run's buffer by a
// PersonPageWriter of its own. isPerson is the one test of who has a page, used for the pages
// written, the charts' list and the relatives linked, so that these agree. A private person's own
// facts, notes, media and citations are left out, while his parents, spouses and children stay
// linked.
constexpr std::string_view kRoot = kFromPageToTop;

const char* sexWord(char sex) {
  return sex == 'M' ? "male" : sex == 'F' ? "female" : "unknown";
}

void startFact(std::string& out, const char* term) {
  out.append("<dt>").append(term).append("</dt><dd>");
}

void endFact(std::string& out) {
  out += "</dd>\n";
}

// False for an index past the end, a deleted record or a person without an ID, so callers may pass
// a family's husband or wife unchecked. The range test has to come first, as the other two index
// by person; view.ids needs an entry for each individual.
bool isPerson(const ModelView& view, Index person) {
  return person < view.model.individuals.size() && !view.model.individuals[person].deleted &&
         !view.ids[person].empty();
}

// Composes a single page. One is made for each person because citations_ numbers from 1 and may
// hold only this page's marks.
class PersonPageWriter {
 public:
  PersonPageWriter(std::string& out, const ModelView& view, MediaShelf& shelf,
                   const std::vector<size_t>& childrenCounts)
      : out_(out),
        view_(view),
        model_(view.model),
        shelf_(shelf),
        childrenCounts_(childrenCounts) {}

  void write(Index k) {
    const model::Individual& person = model_.individuals[k];
    bool hidden = view_.isPrivate(k);
    // This id is what links to a person end in after the "#": chartLinks writes the same
    // view.ids[k].
    out_.append("<section class=\"person\" id=\"").append(view_.ids[k]).append("\">\n<h1>");
    appendHtml(out_, shownNameOf(view_, k));
    out_ += "</h1>\n<dl>\n";
    if (!hidden) appendOtherNames(person);
    startFact(out_, "Sex");
    out_ += sexWord(person.sex);
    endFact(out_);
    if (!hidden) {
      std::string age = ageAtDeath(person);
      if (!age.empty()) {
        startFact(out_, "Age at death");
        out_ += age;
        endFact(out_);
      }
    }
    appendParents(k, person);
    appendChartPlaces(k);
    out_ += "</dl>\n";
    if (!hidden && !person.facts.empty()) {
      out_ += "<h2>Facts</h2>\n";
      appendFactsTable(out_, view_, person.facts, factOrder(person.facts), "f-", citations_, shelf_,
                       kRoot);
    }
    // Families stay on a private person's page: appendFamily itself withholds the events of a
    // private family and still links spouse and children.
    for (Index family : person.families) appendFamily(k, family);
    if (!hidden) {
      if (view_.notes && !person.notes.empty()) {
        out_ += "<h2>Notes</h2>\n";
        appendNotes(out_, view_, person.notes, citations_, kRoot);
      }
      if (!person.media.empty()) {
        out_ += "<h2>Media</h2>\n";
        appendMediaList(out_, shelf_, person.media, kRoot);
      }
      if (!person.citations.empty()) {
        out_ += "<p class=\"record-sources\">The record itself:";
        citations_.appendMarks(out_, view_, person.citations, kRoot);
        out_ += "</p>\n";
      }
      // Last, because the names, facts, families and notes above may all add marks, and one added
      // later would have no entry.
      citations_.appendList(out_, view_, kRoot);
    }
    out_ += "</section>\n";
  }

 private:
  void appendOtherNames(const model::Individual& person) {
    if (person.names.empty()) return;
    const model::PersonName& first = person.names.front();
    if (!first.nickname.empty()) {
      startFact(out_, "Nickname");
      appendHtml(out_, first.nickname);
      endFact(out_);
    }
    // The first name is already the heading; it is repeated here only to give its citations and
    // notes a place.
    if (!first.citations.empty() || !first.notes.empty()) {
      startFact(out_, "Name");
      appendHtml(out_, first.full);
      citations_.appendMarks(out_, view_, first.citations, kRoot);
      appendNotes(out_, view_, first.notes, citations_, kRoot);
      endFact(out_);
    }
    bool others = person.names.size() > 1 || !first.translations.empty();
    if (!others) return;
    startFact(out_, "Other names");
    out_ += "<ul>";
    for (const model::PersonName::Translation& translation : first.translations) {
      appendOtherName(translation.full, translation.language);
      out_ += "</li>";
    }
    for (size_t i = 1; i < person.names.size(); ++i) {
      const model::PersonName& name = person.names[i];
      appendOtherName(name.full, name.type);
      if (!name.citations.empty()) citations_.appendMarks(out_, view_, name.citations, kRoot);
      appendNotes(out_, view_, name.notes, citations_, kRoot);
      out_ += "</li>";
    }
    out_ += "</ul>";
    endFact(out_);
  }

  // Opens an <li> with the name and its kind; the caller closes it.
  void appendOtherName(std::string_view full, std::string_view kind) {
    out_ += "<li>";
    appendHtml(out_, full);
    if (!kind.empty()) {
      out_ += " <small>(";
      appendHtml(out_, kind);
      out_ += ")</small>";
    }
  }

  void appendPeopleFact(const char* term, const std::vector<Index>& people) {
    if (people.empty()) return;
    startFact(out_, term);
    out_ += "<ul>";
    for (Index person : people) {
      out_ += "<li>";
      appendPersonLink(out_, view_, person, kRoot);
      out_ += "</li>";
    }
    out_ += "</ul>";
    endFact(out_);
  }

  void appendOne(const char* term, Index person) {
    if (!isPerson(view_, person)) return;
    startFact(out_, term);
    appendPersonLink(out_, view_, person, kRoot);
    endFact(out_);
  }

  void appendParents(Index k, const model::Individual& person) {
    if (person.parentFamilies.empty()) return;
    // The first family is treated as the one he was born to and gives father, mother and siblings.
    // The others only name their parents.
    Index birth = person.parentFamilies.front();
    if (birth >= model_.families.size()) return;
    const model::Family& family = model_.families[birth];
    appendOne("Father", family.husband);
    appendOne("Mother", family.wife);
    for (size_t i = 1; i < person.parentFamilies.size(); ++i) {
      Index other = person.parentFamilies[i];
      if (other >= model_.families.size()) continue;
      std::vector<Index> parents;
      for (Index parent : {model_.families[other].husband, model_.families[other].wife}) {
        if (isPerson(view_, parent)) parents.push_back(parent);
      }
      appendPeopleFact("Also a child of", parents);
    }
    appendSiblings(k, birth, family);
  }

  void appendSiblings(Index k, Index birth, const model::Family& family) {
    // His brothers and sisters are the family's people but him: counted once for
    // the family, and gathered only when they are to be listed.
    bool among =
        std::find(family.children.begin(), family.children.end(), k) != family.children.end();
    // The count holds each person once and k has passed isPerson, so taking him off cannot go
    // below zero. With children {4, 7, 7, 9} and k = 4 the family's count is 3, and 2 siblings
    // remain.
    size_t count = childrenCount(birth) - (among ? 1 : 0);
    // Larger families get a count and a link: listing everyone on every child's page would take
    // about n × n links, 999,000 for 1,000 children.
    if (count <= kSiblingsListed) {
      std::vector<Index> siblings;
      for (Index child : family.children) {
        if (child != k && isPerson(view_, child)) siblings.push_back(child);
      }
      std::sort(siblings.begin(), siblings.end());
      // A child named twice in the record is listed once, as he was counted; unique only removes
      // neighbours, hence the sort.
      siblings.erase(std::unique(siblings.begin(), siblings.end()), siblings.end());
      appendPeopleFact("Brothers and sisters", siblings);
      return;
    }
    startFact(out_, "Brothers and sisters");
    Index parent = isPerson(view_, family.husband) ? family.husband : family.wife;
    if (isPerson(view_, parent)) {
      out_.append("<a href=\"").append(kRoot).append(view_.personPage(parent));
      // The same familyAnchor builds the id of the family's block in appendFamily, where the
      // children are listed.
      out_.append("#").append(familyAnchor(birth)).append("\">");
      out_ += withThousands(count) + " brothers and sisters</a>, listed with their parents";
    } else {
      out_ += withThousands(count) + " brothers and sisters, in the index of everyone";
    }
    endFact(out_);
  }

  void appendChartPlaces(Index k) {
    uint32_t rin = k + 1;
    // The charts know people by RIN, so individual 0 is looked up as 1. view.drawings is used
    // unchecked and must be set.
    std::span<const ChartSpot> spots = view_.drawings->of(rin);
    if (spots.empty()) return;
    startFact(out_, "On the charts");
    const ChartSpot* full = view_.drawings->fullOf(rin);
    // The full place is counted among the spots: 3 spots with one give a link and "2 references",
    // 3 without give "3 references".
    size_t references = spots.size() - (full != nullptr ? 1 : 0);
    if (full != nullptr) {
      out_.append("<a href=\"").append(kRoot);
      appendChartLink(out_, view_.chartPrefix, *full);
      out_.append("\">chart ").append(std::to_string(full->chart)).append(", no. ");
      out_.append(std::to_string(full->position)).append("</a>");
    }
    if (references > 0) {
      out_ += full != nullptr ? ", and " : "";
      out_ += withThousands(references) + (references == 1 ? " reference" : " references");
      out_ += " to it on other charts";
    }
    endFact(out_);
  }

  std::vector<Index> childrenInOrder(const model::Family& family) const {
    std::vector<std::pair<int32_t, Index>> keyed;
    for (Index child : family.children) {
      if (!isPerson(view_, child)) continue;
      const model::Fact* birth = birthFact(model_.individuals[child]);
      // A private child's birth year is not used even for sorting, since his place among dated
      // siblings would hint at it; he goes with the undated, to the end.
      bool dated = !view_.isPrivate(child) && birth != nullptr && birth->date.hasYear();
      // Dividing drops the last four digits, so 18500312 gives 1850. Children of the same year
      // fall back on index order.
      keyed.emplace_back(dated ? birth->date.earliest / 10000 : INT32_MAX, child);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<Index> ordered;
    for (const auto& [year, child] : keyed) {
      // Repeats of one child have the same key and stand together after the sort, so comparing
      // with the last one is enough.
      if (ordered.empty() || ordered.back() != child) ordered.push_back(child);
    }
    return ordered;
  }

  void appendFamily(Index k, Index f) {
    if (f >= model_.families.size()) return;
    const model::Family& family = model_.families[f];
    Index spouse = family.husband == k ? family.wife : family.husband;
    out_.append("<div class=\"family\" id=\"").append(familyAnchor(f)).append("\">\n");
    if (isPerson(view_, spouse)) {
      out_ += "<h2>Marriage with ";
      appendPersonLink(out_, view_, spouse, kRoot);
      out_ += "</h2>\n";
    } else {
      out_ += "<h2>Marriage, the spouse not recorded</h2>\n";
    }
    if (!view_.privateFamily(family)) {
      // The family's index is in the anchor because one page can hold several families: the first
      // event of family 12 gets "m-12-0" and cannot clash with another family's.
      appendFactsTable(out_, view_, family.facts, factOrder(family.facts),
                       "m-" + std::to_string(f) + "-", citations_, shelf_, kRoot);
      appendNotes(out_, view_, family.notes, citations_, kRoot);
      appendMediaList(out_, shelf_, family.media, kRoot);
      if (!family.citations.empty()) {
        out_ += "<p class=\"record-sources\">The family's record:";
        citations_.appendMarks(out_, view_, family.citations, kRoot);
        out_ += "</p>\n";
      }
    }
    std::vector<Index> children = childrenInOrder(family);
    if (!children.empty()) {
      out_ += "<dl>\n";
      appendPeopleFact("Children", children);
      out_ += "</dl>\n";
    }
    out_ += "</div>\n";
  }

  size_t childrenCount(Index family) const { return childrenCounts_[family]; }

  std::string& out_;
  const ModelView& view_;
  const model::FamilyModel& model_;
  MediaShelf& shelf_;
  PageCitations citations_;
  const std::vector<size_t>& childrenCounts_;
};

// The people among each family's children, each once.
std::vector<size_t> childrenCounts(const ModelView& view) {
  const model::FamilyModel& model = view.model;
  std::vector<size_t> counts(model.families.size());
  std::vector<Index> children;
  for (Index f = 0; f < model.families.size(); ++f) {
    children.clear();
    for (Index child : model.families[f].children) {
      if (isPerson(view, child)) children.push_back(child);
    }
    std::sort(children.begin(), children.end());
    // For {7, 4, 7} the sort gives {4, 7, 7} and unique ends after two, so the count is 2. The
    // tail needs no erase, since the vector is cleared for the next family.
    counts[f] = std::unique(children.begin(), children.end()) - children.begin();
  }
  return counts;
}

// The people in a run of the pages that one thread writes at a time.
constexpr size_t kPagesInRun = 64;

}  // namespace

std::string familyAnchor(Index family) {
  return "fam-" + std::to_string(family);
}

// The pages are written on threads, a run of pages at a time (platform/on_threads.h).
// Invariants: each page is made and written by exactly one thread (the run that
// holds its person; counted, and the count checked once all have ended); what the
// threads share is read-only (the model, the view, the families' counts of children,
// made before), but for the media shelf, which guards its copies itself; a page's
// bytes depend on its person alone, never on the thread or the order, so the site
// is the same on any number of threads.
size_t writePersonPages(const std::string& siteFolder, const ModelView& view, MediaShelf& shelf,
                        const SiteNaming& site, const std::string& shownOutdir, unsigned threads) {
  std::vector<Index> people;
  std::vector<std::string> addresses;
  for (Index k = 0; k < view.model.individuals.size(); ++k) {
    if (!isPerson(view, k)) continue;
    people.push_back(k);
    // addresses[i] belongs to people[i]; the threads rely on the two staying in step.
    addresses.push_back(view.personPage(k));
  }
  makePageFolders(siteFolder, addresses, shownOutdir);
  const std::vector<size_t> counts = childrenCounts(view);
  // A byte for each page is a memory location of its own, which the packed bits of vector<bool>
  // are not, so threads can count without a lock.
  std::vector<uint8_t> writes(people.size(), 0);  // each element touched by one run only
  // Rounded up: 130 people give 193 / 64 = 3 runs, of 64, 64 and 2 pages, and no people give 0
  // runs.
  size_t runs = (people.size() + kPagesInRun - 1) / kPagesInRun;
  platform::runOnThreads(runs, threads, [&](size_t run) {
    std::string out;  // one buffer for the run's pages
    size_t end = std::min(people.size(), (run + 1) * kPagesInRun);
    for (size_t i = run * kPagesInRun; i < end; ++i) {
      checkInterrupted();
      Index k = people[i];
      out.clear();
      appendPageStart(out, site, shownNameOf(view, k) + " \u2013 " + site.title, kRoot, "");
      PersonPageWriter(out, view, shelf, counts).write(k);
      appendPageEnd(out, "");
      writeMadePage(siteFolder, addresses[i], out, shownOutdir);
      ++writes[i];
    }
  });
  for (uint8_t count : writes) {
    if (count != 1) throw std::logic_error("a person page was not written exactly once");
  }
  return people.size();
}

// Gives one line a person: RIN, tab, address, "#" and ID. For individual 4 the line starts with 5;
// people without a page are left out and the rest keep their numbers.
std::string chartLinks(const ModelView& view) {
  std::string links;
  for (Index k = 0; k < view.model.individuals.size(); ++k) {
    if (!isPerson(view, k)) continue;
    links += std::to_string(k + 1);
    links += '\t';
    links += view.personPage(k);
    links += '#';
    links += view.ids[k];
    links += '\n';
  }
  return links;
}

}  // namespace site
