// The family model as the chart engine's family reader (see model_family_reader.h):
// the links numbered once, when the reader is made; names, dates and places read
// from the model when asked, those of the last people and families asked for kept
// (the engine asks for a person's texts one after the other); an individual's notes laid out when
// one of their records is asked for, the last individual's kept.
#include "model/charts/model_family_reader.h"

#include <algorithm>
#include <cstring>

#include "format/paf_format.h"

namespace model {
namespace {

// What a place key names: values[0] the event, values[1] the RIN or family number.
enum PlaceOf : uint32_t { kNoPlace = 0, kBirthPlace = 1, kDeathPlace = 2, kMarriagePlace = 3 };

family::TextKey dateKey(const paf::PafDate& date) {
  family::TextKey key;
  uint32_t packed = 0;
  std::memcpy(&packed, date.bytes, sizeof date.bytes);
  key.values[0] = packed;
  return key;
}

paf::PafDate dateOf(const family::TextKey& key) {
  paf::PafDate date;
  std::memcpy(date.bytes, &key.values[0], sizeof date.bytes);
  return date;
}

family::TextKey placeKey(PlaceOf event, uint32_t number) {
  family::TextKey key;
  key.values[0] = event;
  key.values[1] = number;
  return key;
}

uint32_t number(Index index) {
  return index == kNone ? 0 : index + 1;
}

// The name as the charts print it: given names first, "????" for no surname, a
// living person's given names "Living".
void appendGivenNames(std::string& out, const ChartName& name, bool living) {
  if (living) {
    out += "Living ";
    return;
  }
  for (const std::string& given : name.given) {
    if (given.empty()) continue;
    out += given;
    out.push_back(' ');
  }
}

void appendSurname(std::string& out, const ChartName& name) {
  out += name.surname.empty() ? std::string_view("????") : std::string_view(name.surname);
}

void appendTitle(std::string& out, const ChartName& name, bool living) {
  if (living || name.title.empty()) return;
  out.push_back(' ');
  out += name.title;
}

}  // namespace

ModelFamilyReader::ModelFamilyReader(const FamilyModel& model, PieceWidth width)
    : model_(model),
      texts_(width),
      people_(model.individuals.size() + 1),
      families_(model.families.size() + 1) {
  for (size_t f = 0; f < model.families.size(); ++f) {
    const Family& family = model.families[f];
    families_[f + 1].husband = family.husbandNamed ? number(family.husband) : 0;
    families_[f + 1].wife = family.wifeNamed ? number(family.wife) : 0;
  }
  setSexes();
  chainFamilies();
  chooseParents();
  numberNotes();
}

// A SEX that says M or F, else the first part he has in a family (HUSB or WIFE).
void ModelFamilyReader::setSexes() {
  std::vector<char> implied(people_.size(), 0);
  for (size_t f = 1; f < families_.size(); ++f) {
    if (implied[families_[f].husband] == 0) implied[families_[f].husband] = 'M';
    if (implied[families_[f].wife] == 0) implied[families_[f].wife] = 'F';
  }
  people_[0].sex = 0;
  for (size_t rin = 1; rin < people_.size(); ++rin) {
    const Individual& person = model_.individuals[rin - 1];
    char sex = person.sex;
    people_[rin].sex = person.deleted             ? 'D'
                       : sex == 'M' || sex == 'F' ? sex
                       : implied[rin] != 0        ? implied[rin]
                                                  : 'U';
  }
}

// His families that name him as husband or wife, in the model's order (his FAMS, then
// the families that name him, in file order), chained through the part he has.
void ModelFamilyReader::chainFamilies() {
  std::vector<uint32_t> chain;
  for (uint32_t rin = 1; rin < people_.size(); ++rin) {
    chain.clear();
    for (Index index : model_.individuals[rin - 1].families) {
      const FamilyLinks& family = families_[index + 1];
      if (family.husband == rin || family.wife == rin) chain.push_back(index + 1);
    }
    people_[rin].firstFamily = chain.empty() ? 0 : chain[0];
    for (size_t k = 0; k + 1 < chain.size(); ++k) {
      FamilyLinks& family = families_[chain[k]];
      (family.husband == rin ? family.husbandNextFamily : family.wifeNextFamily) = chain[k + 1];
    }
  }
}

// His parents' family: the first of those that name him (in the model's order: his
// FAMC, then the CHIL lines) that no link says is not his birth family, else the first.
void ModelFamilyReader::chooseParents() {
  std::vector<FamilyModel::ParentLink> notBirth = model_.nonBirthLinks;
  std::sort(notBirth.begin(), notBirth.end(), [](const auto& a, const auto& b) {
    return a.child != b.child ? a.child < b.child : a.family < b.family;
  });
  for (uint32_t rin = 1; rin < people_.size(); ++rin) {
    const auto& families = model_.individuals[rin - 1].parentFamilies;
    if (families.empty()) continue;
    auto isBirthFamily = [&](Index family) {
      return !std::binary_search(
          notBirth.begin(), notBirth.end(), FamilyModel::ParentLink{rin - 1, family},
          [](const auto& a, const auto& b) {
            return a.child != b.child ? a.child < b.child : a.family < b.family;
          });
    };
    Index chosen = families[0];
    for (Index family : families) {
      if (isBirthFamily(family)) {
        chosen = family;
        break;
      }
    }
    people_[rin].parentsFamily = chosen + 1;
  }
}

// Each individual's note records follow those of the one before him.
void ModelFamilyReader::numberNotes() {
  for (uint32_t rin = 1; rin < people_.size(); ++rin) {
    const Individual& person = model_.individuals[rin - 1];
    if (person.notes.empty()) continue;
    size_t records = modelNoteRecords(model_, person).size();
    if (records == 0) continue;
    people_[rin].firstNote = notes_ + 1;
    noteStarts_.emplace_back(notes_ + 1, rin);
    notes_ += static_cast<uint32_t>(records);
  }
}

uint32_t ModelFamilyReader::highestRin() const {
  return static_cast<uint32_t>(people_.size() - 1);
}

paf::TextForm ModelFamilyReader::textForm() const {
  return paf::TextForm::kUtf8;
}

void ModelFamilyReader::setLiving(std::vector<bool> living) {
  living_ = std::move(living);
}

family::Person ModelFamilyReader::person(uint32_t rin) {
  family::Person person;
  if (rin == 0 || rin >= people_.size()) return person;
  const PersonLinks& links = people_[rin];
  person.rin = rin;
  person.sex = links.sex;
  person.parentsFamily = links.parentsFamily;
  person.firstFamily = links.firstFamily;
  person.name.values[0] = rin;
  if (isLiving(rin)) {
    person.living = true;
    return person;
  }
  person.firstNote = links.firstNote;
  const PersonTexts& texts = textsOf(rin);
  person.birthDate = dateKey(texts.birth.date);
  person.deathDate = dateKey(texts.death.date);
  person.birthPlace = placeKey(kBirthPlace, rin);
  person.deathPlace = placeKey(kDeathPlace, rin);
  return person;
}

family::Family ModelFamilyReader::family(uint32_t number) {
  family::Family family;
  family.number = number;
  if (number == 0 || number >= families_.size()) return family;
  const FamilyLinks& links = families_[number];
  family.husband = links.husband;
  family.wife = links.wife;
  family.husbandNextFamily = links.husbandNextFamily;
  family.wifeNextFamily = links.wifeNextFamily;
  if (isLiving(links.husband) || isLiving(links.wife)) return family;
  family.date = dateKey(marriageOf(number).date);
  family.place = placeKey(kMarriagePlace, number);
  return family;
}

family::NotePiece ModelFamilyReader::note(uint32_t number) {
  auto after = std::upper_bound(noteStarts_.begin(), noteStarts_.end(),
                                std::pair<uint32_t, uint32_t>(number, UINT32_MAX));
  if (number == 0 || number > notes_ || after == noteStarts_.begin()) {
    return {0,
            std::string_view(reinterpret_cast<const char*>(emptyNote_.data()), emptyNote_.size())};
  }
  auto [first, rin] = *std::prev(after);
  if (rin != laidRin_) {
    laid_ = modelNoteRecords(model_, model_.individuals[rin - 1]);
    laidRin_ = rin;
  }
  size_t k = number - first;
  uint32_t next = k + 1 < laid_.size() ? number + 1 : 0;
  return {next, std::string_view(reinterpret_cast<const char*>(laid_[k].data()), laid_[k].size())};
}

void ModelFamilyReader::appendName(std::string& out, const family::Person& person,
                                   family::NameOrder order) {
  uint32_t rin = person.name.values[0];
  static const ChartName kNoName;
  const ChartName& name = rin != 0 && rin < people_.size() ? textsOf(rin).name : kNoName;
  if (order == family::NameOrder::kGivenFirst) {
    appendGivenNames(out, name, person.living);
    appendSurname(out, name);
  } else {
    appendSurname(out, name);
    out.push_back(' ');
    appendGivenNames(out, name, person.living);
  }
  appendTitle(out, name, person.living);
}

void ModelFamilyReader::appendDate(std::string& out, const family::TextKey& date) {
  format::appendDate(out, dateOf(date));
}

void ModelFamilyReader::appendPlace(std::string& out, const family::TextKey& place) {
  uint32_t number = place.values[1];
  if (place.values[0] == kMarriagePlace && number != 0 && number < families_.size()) {
    appendPlaceText(out, marriageOf(number).place);
  } else if (place.values[0] != kNoPlace && number != 0 && number < people_.size()) {
    const PersonTexts& texts = textsOf(number);
    appendPlaceText(out, place.values[0] == kBirthPlace ? texts.birth.place : texts.death.place);
  }
}

const ModelFamilyReader::PersonTexts& ModelFamilyReader::textsOf(uint32_t rin) {
  PersonTexts& slot = personTexts_[rin % personTexts_.size()];
  if (slot.rin != rin) {
    const Individual& individual = model_.individuals[rin - 1];
    slot.name = texts_.name(individual);
    slot.birth = texts_.birth(individual);
    slot.death = texts_.death(individual);
    slot.rin = rin;
  }
  return slot;
}

const ChartEvent& ModelFamilyReader::marriageOf(uint32_t number) {
  FamilyTexts& slot = familyTexts_[number % familyTexts_.size()];
  if (slot.number != number) {
    slot.marriage = texts_.marriage(model_.families[number - 1]);
    slot.number = number;
  }
  return slot.marriage;
}

ChartName ModelFamilyReader::chartName(uint32_t rin) {
  if (rin == 0 || rin >= people_.size()) return {};
  return textsOf(rin).name;
}

ChartEvent ModelFamilyReader::birth(uint32_t rin) {
  if (rin == 0 || rin >= people_.size()) return {};
  return textsOf(rin).birth;
}

ChartEvent ModelFamilyReader::death(uint32_t rin) {
  if (rin == 0 || rin >= people_.size()) return {};
  return textsOf(rin).death;
}

family::FamilyRelations ModelFamilyReader::relations() {
  std::vector<family::PersonFacts> people(people_.size());
  for (uint32_t rin = 1; rin < people_.size(); ++rin) {
    const Individual& individual = model_.individuals[rin - 1];
    family::PersonFacts& facts = people[rin];
    facts.present = !individual.deleted;
    facts.sex = people_[rin].sex;
    facts.parentsMarriage = people_[rin].parentsFamily;
    facts.firstMarriage = people_[rin].firstFamily;
    facts.birthDate = texts_.birth(individual).date;
    ChartEvent death = texts_.death(individual);
    facts.deathDate = death.date;
    for (const std::string& part : death.place) facts.deathPlaceRecorded |= !part.empty();
  }
  std::vector<family::MarriageFacts> marriages(families_.size());
  for (uint32_t number = 1; number < families_.size(); ++number) {
    const FamilyLinks& links = families_[number];
    family::MarriageFacts& facts = marriages[number];
    facts.present = true;
    facts.husband = links.husband;
    facts.wife = links.wife;
    facts.date = texts_.marriage(model_.families[number - 1]).date;
    facts.husbandNextMarriage = links.husbandNextFamily;
    facts.wifeNextMarriage = links.wifeNextFamily;
  }
  return family::FamilyRelations(std::move(people), std::move(marriages));
}

}  // namespace model
