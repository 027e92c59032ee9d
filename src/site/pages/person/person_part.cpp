// One person's part of a person page (see person_part.h).
#include "site/pages/person/person_part.h"

#include <algorithm>

#include "chart/notes_pages.h"
#include "format/paf_format.h"
#include "paf/paf_records.h"
#include "site/pages/html_text.h"

namespace site {
namespace {

// Blanks at both ends go (a date of a day below 10 begins with one).
std::string_view trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "DATE, PLACE" as the charts print them, UTF-8; empty when neither is recorded.
std::string eventText(const paf::PafDate& date, const paf::Place& place) {
  std::string text(trimmed(format::formatDate(date)));
  std::string where = format::formatPlace(place);
  if (!where.empty()) text += (text.empty() ? "" : ", ") + where;
  return utf8OfStored(text);
}

void startFact(std::string& out, const char* term) {
  out.append("<dt>").append(term).append("</dt><dd>");
}

void endFact(std::string& out) {
  out.append("</dd>\n");
}

void appendEvent(std::string& out, const char* term, const paf::PafDate& date,
                 const paf::Place& place) {
  std::string text = eventText(date, place);
  if (text.empty()) return;
  startFact(out, term);
  appendHtml(out, text);
  endFact(out);
}

const char* sexWord(char sex) {
  return sex == 'M' ? "male" : sex == 'F' ? "female" : "unknown";
}

class PartWriter {
 public:
  PartWriter(std::string& out, const PeopleOnPages& people, unsigned page)
      : out_(out), people_(people), relations_(*people.relations), page_(page) {}

  void write(const Person& person) {
    paf::IndividualRecord record = paf::readIndividual(person.rin);
    out_.append("<section class=\"person\" id=\"").append(person.id).append("\">\n<h2>");
    out_ += people_.names[person.rin];
    out_ += "</h2>\n<dl>\n";
    startFact(out_, "Sex");
    out_ += sexWord(record.sex);
    endFact(out_);
    appendEvent(out_, "Born", record.birthDate, record.birthPlace);
    appendEvent(out_, "Died", record.deathDate, record.deathPlace);
    family::Parents parents = relations_.parentsOf(person.rin);
    appendPeopleFact("Father", std::span<const uint16_t>(&parents.father, parents.father ? 1 : 0));
    appendPeopleFact("Mother", std::span<const uint16_t>(&parents.mother, parents.mother ? 1 : 0));
    appendPeopleFact("Brothers and sisters", relations_.siblingsOf(person.rin), true);
    appendChartPlaces(person.rin);
    out_ += "</dl>\n";
    for (uint16_t marriage : relations_.marriagesOf(person.rin)) {
      appendMarriage(person.rin, marriage);
    }
    if (people_.notes) appendNotes(record.firstNote);
    out_ += "</section>\n";
  }

 private:
  // The link to a person's part, its text his name as the pages show it.
  void appendLinkTo(uint16_t rin) {
    const Person* person = rin < people_.byRin.size() ? people_.byRin[rin] : nullptr;
    if (person == nullptr) return;
    out_ += "<a href=\"";
    if (personPageNumber(rin) != page_) appendPersonPageFile(out_, rin);
    out_ += '#';
    out_ += person->id;
    out_ += "\">";
    out_ += people_.names[rin];
    out_ += "</a>";
  }

  // A fact of links to people, nothing without them; as a list when asked for.
  void appendPeopleFact(const char* term, std::span<const uint16_t> rins, bool list = false) {
    if (rins.empty()) return;
    startFact(out_, term);
    if (list) out_ += "<ul>";
    for (uint16_t rin : rins) {
      if (list) out_ += "<li>";
      appendLinkTo(rin);
      if (list) out_ += "</li>";
    }
    if (list) out_ += "</ul>";
    endFact(out_);
  }

  void appendChartPlaces(uint16_t rin) {
    std::span<const ChartSpot> spots = people_.drawings->of(rin);
    if (spots.empty()) return;
    startFact(out_, "On the charts");
    for (const ChartSpot& spot : spots) {
      if (&spot != &spots.front()) out_ += ", ";
      out_ += "<a href=\"../";
      appendChartLink(out_, people_.chartPrefix, spot);
      out_.append("\">chart ").append(std::to_string(spot.chart)).append(", no. ");
      out_.append(std::to_string(spot.position)).append("</a>");
    }
    endFact(out_);
  }

  // The children of a marriage: those with a birth year (as the pages show it) by
  // it, then the undated, each group in RIN order.
  std::vector<uint16_t> childrenInOrder(uint16_t marriage) const {
    std::span<const uint16_t> children = relations_.childrenOf(marriage);
    std::vector<std::pair<int, uint16_t>> keyed;
    for (uint16_t child : children) {
      int year =
          paf::isLiving(child) ? 0 : format::dateFields(relations_.person(child).birthDate).year;
      keyed.emplace_back(year > 0 ? year : 1 << 20, child);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<uint16_t> ordered;
    for (const auto& [year, child] : keyed) ordered.push_back(child);
    return ordered;
  }

  void appendMarriage(uint16_t rin, uint16_t marriage) {
    uint16_t spouse = relations_.spouseIn(marriage, rin);
    if (spouse != 0) {
      out_ += "<h3>Marriage with ";
      appendLinkTo(spouse);
      out_ += "</h3>\n";
    } else {
      out_ += "<h3>Marriage, the spouse not recorded</h3>\n";
    }
    paf::MarriageRecord record = paf::readMarriage(marriage);
    std::string married = eventText(record.marriageDate, record.marriagePlace);
    std::vector<uint16_t> children = childrenInOrder(marriage);
    if (married.empty() && children.empty()) return;
    out_ += "<dl>\n";
    if (!married.empty()) {
      startFact(out_, "Married");
      appendHtml(out_, married);
      endFact(out_);
    }
    appendPeopleFact("Children", children, true);
    out_ += "</dl>\n";
  }

  void appendNotes(uint16_t firstNote);

  std::string& out_;
  const PeopleOnPages& people_;
  const family::FamilyRelations& relations_;
  unsigned page_;
};

// The lines of the notes as the notes pages print them, without their indent of two
// and the blanks at their ends; empty lines before and after them go.
std::vector<std::string_view> noteLines(const std::string& text) {
  std::vector<std::string_view> lines;
  std::string_view rest(text);
  for (bool first = true; first || !rest.empty(); first = false) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!first && line.substr(0, 2) == "  ") line.remove_prefix(2);
    size_t length = line.find_last_not_of(' ');
    line = line.substr(0, length == std::string_view::npos ? 0 : length + 1);
    if (!line.empty() || !lines.empty()) lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

void PartWriter::appendNotes(uint16_t firstNote) {
  if (firstNote == 0) return;
  std::string text;
  chart::appendNoteText(text, firstNote);
  std::vector<std::string_view> lines = noteLines(text);
  if (lines.empty()) return;
  out_ += "<h3>Notes</h3>\n<pre class=\"notes\">";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out_ += '\n';
    appendHtml(out_, utf8OfStored(lines[i]));
  }
  out_ += "</pre>\n";
}

}  // namespace

std::vector<std::string> shownNamesHtml(const std::vector<const Person*>& byRin) {
  std::vector<std::string> names(byRin.size());
  for (size_t rin = 0; rin < byRin.size(); ++rin) {
    if (byRin[rin] != nullptr) names[rin] = htmlOf(fullName(shownName(*byRin[rin])));
  }
  return names;
}

unsigned personPageNumber(unsigned rin) {
  return rin == 0 ? 0 : (rin - 1) / kPeoplePerPage + 1;
}

void appendPersonPageFile(std::string& out, unsigned rin) {
  unsigned number = personPageNumber(rin);
  if (number < 100) out += number < 10 ? "00" : "0";
  out += std::to_string(number);
  out += ".html";
}

std::string personPageFile(unsigned rin) {
  std::string name;
  appendPersonPageFile(name, rin);
  return name;
}

std::string personPagePath(unsigned rin) {
  return std::string(kPeopleFolder) + "/" + personPageFile(rin);
}

std::string personLinkFromTop(const Person& person) {
  return personPagePath(person.rin) + "#" + person.id;
}

void appendPersonPart(std::string& out, const Person& person, const PeopleOnPages& people,
                      unsigned page) {
  PartWriter(out, people, page).write(person);
}

}  // namespace site
