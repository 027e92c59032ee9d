// The people, marriages and notes of a benchmark family file (see family_people.h).
#include "family_people.h"

#include <algorithm>

namespace bench {

FamilyPeople::FamilyPeople(const FamilyTree& tree, RandomSource& random)
    : tree_(tree),
      random_(random),
      texts_(random),
      people_(tree.people.size()),
      homes_(tree.couples.size()) {
  std::vector<int> byGeneration(tree_.people.size());
  for (size_t i = 0; i < byGeneration.size(); ++i) byGeneration[i] = static_cast<int>(i);
  std::stable_sort(byGeneration.begin(), byGeneration.end(), [this](int a, int b) {
    return tree_.people[a].generation > tree_.people[b].generation;
  });
  for (int person : byGeneration) namePerson(person);
}

void FamilyPeople::namePerson(int index) {
  const TreePerson& person = tree_.people[index];
  PersonNames& data = people_[index];
  data.sex = person.sex;
  const TreeCouple* parents = person.parents >= 0 ? &tree_.couples[person.parents] : nullptr;
  data.surname = parents ? people_[parents->husband].surname : texts_.surname();
  int names = random_.chance(35) ? 1 : random_.chance(75) ? 2 : 3;
  for (int n = 0; n < names; ++n) data.given[n] = texts_.givenName(person.sex) + 1;
  if (parents && random_.chance(25))
    data.given[0] = people_[person.sex == 'M' ? parents->husband : parents->wife].given[0];
  data.title = texts_.title();
  data.birthDate = texts_.date(person.birthYear);
  data.birthPlace = parents && random_.chance(85) ? home(person.parents) : texts_.place();
  int deathYear = lifeEnd(person.birthYear);
  if (deathYear != 0) {
    data.deathDate = texts_.date(deathYear);
    data.deathPlace = random_.chance(70) ? data.birthPlace : texts_.place();
  }
}

// The year of death, 0 for someone still living.
int FamilyPeople::lifeEnd(int birthYear) {
  if (birthYear > 1930 && random_.chance(75)) return 0;
  int age = random_.chance(12) ? random_.between(0, 4) : random_.between(15, 96);
  int year = birthYear + age;
  return year > 2025 ? 0 : year;
}

// Where a couple married and had their children: mostly the bride's birth place.
PlaceRef FamilyPeople::home(int couple) {
  if (!homes_[couple]) {
    const TreeCouple& c = tree_.couples[couple];
    int pick = random_.below(100);
    homes_[couple] = pick < 65   ? people_[c.wife].birthPlace
                     : pick < 90 ? people_[c.husband].birthPlace
                                 : texts_.place();
  }
  return *homes_[couple];
}

paf::PersonData FamilyPeople::person(int index) const {
  const PersonNames& names = people_[index];
  paf::PersonData data;
  for (size_t n = 0; n < names.given.size(); ++n) {
    if (names.given[n] != 0)
      data.given[n] = TextMaker::givenNameText(names.sex, names.given[n] - 1);
  }
  data.surname = texts_.surnameText(names.surname);
  data.title = TextMaker::titleText(names.title);
  data.sex = names.sex;
  data.birthDate = names.birthDate;
  data.birthPlace = texts_.placeText(names.birthPlace);
  data.deathDate = names.deathDate;
  data.deathPlace = texts_.placeText(names.deathPlace);
  return data;
}

std::vector<int> FamilyPeople::entryOrder() {
  std::vector<int> order(tree_.people.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  random_.shuffle(order);
  return order;
}

// In the order of the marriage years, so everyone's marriages are chained in the order
// they happened; children in order of birth.
std::vector<FamilyMarriage> FamilyPeople::marriages() {
  std::vector<int> order(tree_.couples.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return tree_.couples[a].year < tree_.couples[b].year; });
  std::vector<FamilyMarriage> marriages;
  for (int index : order) {
    const TreeCouple& couple = tree_.couples[index];
    FamilyMarriage marriage;
    marriage.husband = couple.husband;
    marriage.wife = couple.wife;
    marriage.date = random_.chance(80) ? texts_.date(couple.year) : paf::PafDate{};
    marriage.place = random_.chance(85) ? home(index) : PlaceRef{};
    marriage.children = couple.children;
    std::stable_sort(marriage.children.begin(), marriage.children.end(), [this](int a, int b) {
      return tree_.people[a].birthYear < tree_.people[b].birthYear;
    });
    marriages.push_back(std::move(marriage));
  }
  return marriages;
}

std::optional<std::vector<std::string>> FamilyPeople::notesFor(int index, RandomSource* drawnFrom) {
  if (!random_.chance(33)) return std::nullopt;
  if (drawnFrom != nullptr) *drawnFrom = random_;
  return texts_.notes(factsOf(index));
}

std::vector<std::string> FamilyPeople::notesAgain(int index, RandomSource drawnFrom) const {
  return texts_.notes(factsOf(index), drawnFrom);
}

std::vector<std::string> FamilyPeople::fullNoteRecords(int index, int records) {
  NoteFacts facts = factsOf(index);
  size_t length = static_cast<size_t>(records) * paf::kNoteTextLength;
  std::string text = "\1";
  while (text.size() < length) {
    for (const std::string& line : texts_.notes(facts)) text += line + '\0';
  }
  text.resize(length - 3);
  text.append(3, '\0');
  std::vector<std::string> result;
  for (size_t at = 0; at < length; at += paf::kNoteTextLength) {
    result.push_back(text.substr(at, paf::kNoteTextLength));
  }
  return result;
}

NoteFacts FamilyPeople::factsOf(int index) const {
  const PersonNames& names = people_[index];
  return NoteFacts{TextMaker::givenNameText(names.sex, names.given[0] - 1) + " " +
                       texts_.surnameText(names.surname),
                   tree_.people[index].birthYear, texts_.placeText(names.birthPlace), names.sex};
}

}  // namespace bench
