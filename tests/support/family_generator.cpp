// Seeded family databases for the tests (see family_generator.h).
#include "support/family_generator.h"

#include <algorithm>
#include <random>
#include <string>

namespace testsupport {
namespace {

// Pieces of at most 17 bytes, in code page 437: 0x81 is "ü", 0x87 "ç", 0x94 "ö".
const char* const kSurnames[] = {"Smith",    "Jones",       "M\x81ller",   "O'Hara & Co",
                                 "<Brown>",  "Fran\x87ois", "Sch\x94n",    "Lee",
                                 "Carter",   "Walker",      "Nu\xF1\x65z", "Black & White",
                                 "Anderson", "Young",       "Ibsen",       "Hall"};
const char* const kMaleNames[] = {"John",   "William", "J\x81rgen",       "Thomas & Tim",
                                  "<Ed>",   "George",  "Henry",           "Fran\x87ois",
                                  "Samuel", "Peter",   "Christopher-Jame"};
const char* const kFemaleNames[] = {"Mary",  "Anne & Bea", "Zo\x89",         "<i>Eve</i>",
                                    "Sarah", "Elizabeth",  "Margaret",       "J\x94rdis",
                                    "Ruth",  "Hannah",     "Alexandrina-Mar"};
const char* const kTitles[] = {"Jr.", "Sr.", "Dr.", "<Rev>"};
const std::array<std::string, 4> kPlaces[] = {
    {"Boston", "Suffolk", "Massachusetts", "USA"}, {"K\x94ln", "", "Nordrhein-Westfa", "Germany"},
    {"Smith & Sons Farm", "York", "", "England"},  {"<Unknown>", "", "", ""},
    {"Z\x81rich", "", "", "Switzerland"},          {"", "", "Ohio", "USA"},
    {"Bergen", "Hordaland", "", "Norway"},
};

struct Person {
  uint16_t rin;
  bool male;
  uint16_t parentsMarriage;  // 0: none
  int birthYear;
  int marriages = 0;
};

class FamilyMaker {
 public:
  FamilyMaker(const FamilyOptions& options, GeneratedFamilies& out)
      : options_(options), out_(out), random_(options.seed) {}

  void make() {
    std::vector<uint16_t> marriages;
    std::vector<Person> generation;
    for (int i = 0; i < options_.founderCouples; ++i) {
      generation.push_back(addPerson(true, 0, 1600));
      generation.push_back(addPerson(false, 0, 1600));
    }
    out_.generations = 1;
    for (;;) {
      marriages = marryWithin(generation);
      addDeleted(static_cast<int>(generation.size()));
      if (peopleMade_ >= options_.people) break;
      generation = childrenOf(marriages, generation.front().birthYear + 27);
      ++out_.generations;
      if (generation.empty()) break;
    }
    chooseYoungest(generation);
  }

 private:
  int pick(int n) { return n <= 0 ? 0 : static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  bool chance(int percent) { return pick(100) < percent; }
  template <typename T, size_t N>
  const T& anyOf(const T (&items)[N]) {
    return items[pick(static_cast<int>(N))];
  }

  paf::PafDate someDate(int year) {
    if (chance(10)) return {};
    int qualifier = chance(10) ? pick(4) : 2;
    return paf::packDate(year, chance(15) ? 0 : 1 + pick(12), chance(20) ? 0 : 1 + pick(28),
                         qualifier, chance(3) ? 1 : 0);
  }

  Person addPerson(bool male, uint16_t parentsMarriage, int birthYear) {
    paf::PersonData data;
    data.sex = male ? 'M' : 'F';
    int givenCount = 1 + pick(3);
    for (int i = 0; i < givenCount; ++i) {
      data.given[i] = male ? anyOf(kMaleNames) : anyOf(kFemaleNames);
    }
    if (!chance(4)) data.surname = anyOf(kSurnames);  // some surnames unknown
    if (chance(3)) data.title = anyOf(kTitles);
    data.birthDate = someDate(birthYear);
    if (!chance(20)) data.birthPlace = anyOf(kPlaces);
    if (!chance(25)) data.deathDate = someDate(birthYear + 30 + pick(60));
    if (!chance(40)) data.deathPlace = anyOf(kPlaces);
    Person person{out_.writer.addPerson(data), male, parentsMarriage, birthYear};
    ++peopleMade_;
    parentsOf_.resize(person.rin + 1, 0);
    parentsOf_[person.rin] = parentsMarriage;
    if (parentsMarriage != 0) out_.writer.addChild(parentsMarriage, person.rin);
    if (chance(options_.notesPercent)) addNotes(person.rin);
    return person;
  }

  void addDeleted(int generationSize) {
    int count = generationSize * options_.deletedPercent / 100;
    for (int i = 0; i < count; ++i) {
      paf::PersonData data;
      data.sex = 'D';
      data.surname = "Deleted";
      out_.deleted.push_back(out_.writer.addPerson(data));
      ++peopleMade_;
    }
  }

  std::string noteLine() {
    static const char* const kPieces[] = {
        "Baptised in the parish church", "Farmer & smith",
        "Wrote \"<b>\" on the door",     "Emigrated 1850 > 1852",
        "Stra\xE1\x65 und Pl\x84tze",    "See the family bible",
        "Lived at 4 High Street",        "Witness: J. & M. Carter"};
    return anyOf(kPieces);
  }

  // Every shape the notes pages tell apart: marker first or not, one-character and
  // empty lines, lines across records, enough lines for a second page, raw records
  // with one-character lines before more text and markers inside a record.
  void addNotes(uint16_t rin) {
    ++out_.withNotes;
    std::vector<std::string> lines;
    switch (pick(7)) {
      case 0:
        for (int i = 0, n = 1 + pick(3); i < n; ++i) lines.push_back(noteLine());
        out_.writer.setNotes(rin, lines);
        break;
      case 1:
        for (int i = 0, n = 1 + pick(3); i < n; ++i) lines.push_back(noteLine());
        out_.writer.setNotes(rin, lines, false);
        break;
      case 2: out_.writer.setNotes(rin, {noteLine(), "x", "", noteLine()}, chance(50)); break;
      case 3:
        out_.writer.setNotes(rin, {std::string(260 + pick(300), 'w') + "&end", noteLine()});
        break;
      case 4:
        for (int i = 0, n = 50 + pick(20); i < n; ++i) lines.push_back(noteLine());
        out_.writer.setNotes(rin, lines);
        break;
      case 5:
        out_.writer.setRawNotes(
            rin, {std::string("y\0", 2) + noteLine() + std::string("\0\x01", 2) + noteLine() +
                  std::string("\0\0", 2)});
        break;
      default:
        out_.writer.setRawNotes(
            rin, {std::string(254, 'r'),
                  noteLine() + std::string("\0", 1) + noteLine() + std::string("\0\0", 2)});
        break;
    }
  }

  bool areCousins(const Person& a, const Person& b) {
    for (uint16_t parentA : spousesOf(a.parentsMarriage)) {
      for (uint16_t parentB : spousesOf(b.parentsMarriage)) {
        uint16_t familyA = parentA < parentsOf_.size() ? parentsOf_[parentA] : 0;
        uint16_t familyB = parentB < parentsOf_.size() ? parentsOf_[parentB] : 0;
        if (familyA != 0 && familyA == familyB) return true;
      }
    }
    return false;
  }

  std::vector<uint16_t> spousesOf(uint16_t marriage) {
    std::vector<uint16_t> spouses;
    if (marriage == 0) return spouses;
    const paf::MarriageRecord& record = out_.writer.marriage(marriage);
    if (record.husband != 0) spouses.push_back(record.husband);
    if (record.wife != 0) spouses.push_back(record.wife);
    return spouses;
  }

  uint16_t marry(Person& husband, Person& wife) {
    ++husband.marriages;
    ++wife.marriages;
    return out_.writer.addMarriage(husband.rin, wife.rin, someDate(husband.birthYear + 22),
                                   chance(30) ? std::array<std::string, 4>{} : anyOf(kPlaces));
  }

  // The woman for a man: a cousin when one is free and the dice say so, else the
  // next free woman.
  Person* brideFor(const Person& man, std::vector<Person*>& women) {
    if (chance(options_.cousinMarriagePercent)) {
      for (Person* woman : women) {
        if (woman->marriages == 0 && areCousins(man, *woman)) {
          ++out_.cousinMarriages;
          return woman;
        }
      }
    }
    for (Person* woman : women) {
      if (woman->marriages == 0) return woman;
    }
    return nullptr;
  }

  std::vector<uint16_t> marryWithin(std::vector<Person>& generation) {
    std::vector<Person*> men, women;
    for (Person& person : generation) (person.male ? men : women).push_back(&person);
    std::shuffle(men.begin(), men.end(), random_);
    std::shuffle(women.begin(), women.end(), random_);
    std::vector<uint16_t> marriages;
    for (Person* man : men) {
      if (chance(8)) continue;  // stays unmarried
      if (chance(options_.unknownParentPercent)) {
        ++man->marriages;
        marriages.push_back(out_.writer.addMarriage(man->rin, 0));
        continue;
      }
      int wives = chance(options_.secondMarriagePercent) ? 2 : 1;
      for (int i = 0; i < wives; ++i) {
        Person* bride = brideFor(*man, women);
        if (bride != nullptr) marriages.push_back(marry(*man, *bride));
      }
    }
    for (Person* woman : women) {
      if (woman->marriages == 0 && chance(options_.unknownParentPercent)) {
        ++woman->marriages;
        marriages.push_back(out_.writer.addMarriage(0, woman->rin));
      }
    }
    return marriages;
  }

  std::vector<Person> childrenOf(const std::vector<uint16_t>& marriages, int birthYear) {
    std::vector<Person> children;
    if (marriages.empty()) return children;
    int perMarriage = std::max(1, options_.generationSize / static_cast<int>(marriages.size()));
    for (uint16_t marriage : marriages) {
      int count = pick(2 * perMarriage + 1);
      for (int i = 0; i < count && out_.writer.individualCount() < 65000; ++i) {
        children.push_back(addPerson(chance(50), marriage, birthYear + pick(12)));
      }
    }
    return children;
  }

  void chooseYoungest(const std::vector<Person>& generation) {
    for (const Person& person : generation) {
      if (person.parentsMarriage == 0) continue;
      const paf::MarriageRecord& parents = out_.writer.marriage(person.parentsMarriage);
      if (parents.husband != 0 && parents.wife != 0) {
        out_.youngest = person.rin;
        return;
      }
    }
  }

  const FamilyOptions& options_;
  GeneratedFamilies& out_;
  std::mt19937 random_;
  int peopleMade_ = 0;
  std::vector<uint16_t> parentsOf_;  // by RIN: the parents' marriage
};

}  // namespace

GeneratedFamilies generateFamilies(const FamilyOptions& options) {
  GeneratedFamilies families;
  FamilyMaker(options, families).make();
  return families;
}

}  // namespace testsupport
