// The charts' texts of the model's records, by the importer's rules (see chart_texts.h).
#include "model/charts/chart_texts.h"

#include "import/fields/event_fields.h"
#include "import/fields/gedcom_date.h"
#include "import/fields/gedcom_name.h"
#include "import/fields/gedcom_place.h"
#include "import/records/person_builder.h"
#include "model/structure_reading.h"

namespace model {
namespace {

// The tags of the events that record a death, in the order they stand in for it.
constexpr std::string_view kDeathTags[] = {"DEAT", "BURI", "CREM"};

// The first fact of the tag that has a date (or a date's phrase) or a place, as the
// importer's firstEvent chooses; the model holds no date of a death that is only the
// word DECEASED or DEAD.
template <class Facts>
const Fact* firstEvent(const Facts& facts, std::string_view tag) {
  for (const Fact& fact : facts) {
    if (std::string_view(fact.tag) == tag &&
        (!std::string_view(fact.date.written).empty() || !std::string_view(fact.place).empty())) {
      return &fact;
    }
  }
  return nullptr;
}

template <class Facts>
const Fact* firstFact(const Facts& facts, std::string_view tag) {
  for (const Fact& fact : facts) {
    if (std::string_view(fact.tag) == tag) return &fact;
  }
  return nullptr;
}

bool isEmpty(const paf::PafDate& date) {
  for (uint8_t byte : date.bytes) {
    if (byte != 0) return false;
  }
  return true;
}

bool isBlank(const std::array<std::string, 4>& place) {
  for (const std::string& part : place) {
    if (!part.empty()) return false;
  }
  return true;
}

}  // namespace

std::string ChartTexts::piece(std::string_view text, bool singleBlanks) {
  std::string tidied = gedimport::tidiedPiece(text, singleBlanks);
  if (width_ == PieceWidth::kWhole) return tidied;
  return gedimport::cutPiece(std::move(tidied), paf::TextForm::kUtf8);
}

ChartName ChartTexts::name(const Individual& person) {
  ChartName name;
  static const PersonName kNoName;
  const PersonName& first = person.names.empty() ? kNoName : person.names[0];
  const Fact* title = firstFact(person.facts, "TITL");
  std::string value = stored(writtenName(first)), given = stored(first.given),
              surname = stored(first.surname), surnamePrefix = stored(first.surnamePrefix),
              suffix = stored(first.suffix), prefix = stored(first.prefix),
              titl = stored(title != nullptr ? std::string_view(title->value) : std::string_view());
  gedimport::NameParts parts =
      gedimport::splitName({value, given, surname, surnamePrefix, suffix, prefix, titl});
  name.surname = piece(parts.surname);
  if (person.withheld) {
    name.given[0] = gedimport::kPrivateName;
    return name;
  }
  for (size_t i = 0; i < name.given.size(); ++i) {
    name.given[i] = piece(parts.given[i]);
  }
  name.title = piece(parts.title);
  return name;
}

ChartEvent ChartTexts::event(const Fact* fact) {
  ChartEvent event;
  if (fact == nullptr) return event;
  std::string date = gedimport::trimmedText(stored(fact->date.written));
  if (!date.empty()) event.date = gedimport::readGedcomDate(date).date.value_or(paf::PafDate{});
  if (!std::string_view(fact->place).empty()) {
    event.place = gedimport::splitPlace(stored(fact->place));
    for (std::string& part : event.place) part = piece(part, false);
  }
  return event;
}

ChartEvent ChartTexts::birth(const Individual& person) {
  if (person.withheld) return {};
  const Fact* birth = firstEvent(person.facts, "BIRT");
  return event(birth != nullptr ? birth : firstEvent(person.facts, "CHR"));
}

ChartEvent ChartTexts::death(const Individual& person) {
  if (person.withheld) return {};
  bool recorded = false;
  for (std::string_view tag : kDeathTags) recorded = recorded || firstFact(person.facts, tag);
  if (!recorded) return {};
  ChartEvent death;
  for (std::string_view tag : kDeathTags) {
    if (const Fact* fact = firstEvent(person.facts, tag)) {
      death = event(fact);
      break;
    }
    // A DEAT that says only that he died is a death without date or place: no burial
    // stands in for it.
    bool onlyDead = false;
    for (const Fact& fact : person.facts) {
      onlyDead =
          onlyDead || (std::string_view(fact.tag) == "DEAT" && gedimport::isDeathWord(fact.value));
    }
    if (tag == "DEAT" && onlyDead) break;
  }
  if (isEmpty(death.date) && isBlank(death.place)) death.place = {gedimport::kDeceasedPlace};
  return death;
}

ChartEvent ChartTexts::marriage(const Family& family) {
  if (family.withheld) return {};
  return event(firstEvent(family.facts, "MARR"));
}

void appendPlaceText(std::string& out, const std::array<std::string, 4>& place) {
  size_t start = out.size();
  for (size_t i = 0; i < place.size(); ++i) {
    out += place[i];
    if (i + 1 < place.size()) out.push_back(',');
  }
  while (out.size() > start && out.back() == ',') out.pop_back();
}

}  // namespace model
