// make_database SIZE FOLDER [--estimate] [--notes N]: writes a benchmark PAF database
// of SIZE individuals (at most 65535) into FOLDER with the project's PAF writer, from
// a fixed seed, so the same size always gives the same files. The youngest person,
// from whom the cascade starts, has his RIN printed and written to
// FOLDER/youngest.rin. --estimate also prints (on the error stream) the number of
// charts a cascade from him should make. --notes N gives every person instead a
// note of exactly N full note records (lines of the usual sentences run on from
// record to record), the note-heavy shape; SIZE times N must stay below 65,472.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "family_texts.h"
#include "family_tree.h"
#include "paf/paf_writer.h"

namespace {

using bench::PlaceText;

// Notes stop short of the last note numbers, so every chain is stored whole.
constexpr int kLastNoteToUse = 65535 - 64;

class DatabaseMaker {
 public:
  DatabaseMaker(const bench::FamilyTree& tree, bench::RandomSource& random, int noteRecords)
      : noteRecords_(noteRecords),
        tree_(tree),
        random_(random),
        texts_(random),
        people_(tree.people.size()),
        homes_(tree.couples.size()) {}

  // The youngest person's RIN, or 0 when the files cannot be written.
  uint16_t write(const std::string& folder) {
    nameEveryone();
    std::vector<int> order(tree_.people.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    random_.shuffle(order);  // RINs in order of entry, not of family
    std::vector<uint16_t> rin(tree_.people.size());
    for (int person : order) rin[person] = writer_.addPerson(people_[person]);
    addMarriages(rin);
    addNotes(order, rin);
    if (!writer_.write(folder)) return 0;
    return rin[tree_.youngest];
  }

 private:
  // Parents before children, so surnames, first names and birth places can follow
  // the family.
  void nameEveryone() {
    std::vector<int> byGeneration(tree_.people.size());
    for (size_t i = 0; i < byGeneration.size(); ++i) byGeneration[i] = static_cast<int>(i);
    std::stable_sort(byGeneration.begin(), byGeneration.end(), [this](int a, int b) {
      return tree_.people[a].generation > tree_.people[b].generation;
    });
    for (int person : byGeneration) namePerson(person);
  }

  void namePerson(int index) {
    const bench::TreePerson& person = tree_.people[index];
    paf::PersonData& data = people_[index];
    data.sex = person.sex;
    const bench::TreeCouple* parents =
        person.parents >= 0 ? &tree_.couples[person.parents] : nullptr;
    data.surname = parents ? people_[parents->husband].surname : texts_.surname();
    int names = random_.chance(35) ? 1 : random_.chance(75) ? 2 : 3;
    for (int n = 0; n < names; ++n) data.given[n] = texts_.givenName(person.sex);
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
  int lifeEnd(int birthYear) {
    if (birthYear > 1930 && random_.chance(75)) return 0;
    int age = random_.chance(12) ? random_.between(0, 4) : random_.between(15, 96);
    int year = birthYear + age;
    return year > 2025 ? 0 : year;
  }

  // Where a couple married and had their children: mostly the bride's birth place.
  const PlaceText& home(int couple) {
    if (!homes_[couple]) {
      const bench::TreeCouple& c = tree_.couples[couple];
      int pick = random_.below(100);
      homes_[couple] = pick < 65   ? people_[c.wife].birthPlace
                       : pick < 90 ? people_[c.husband].birthPlace
                                   : texts_.place();
    }
    return *homes_[couple];
  }

  // In the order of the marriage years, so everyone's marriages are chained in the
  // order they happened; children in order of birth.
  void addMarriages(const std::vector<uint16_t>& rin) {
    std::vector<int> order(tree_.couples.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
      return tree_.couples[a].year < tree_.couples[b].year;
    });
    for (int index : order) {
      const bench::TreeCouple& couple = tree_.couples[index];
      paf::PafDate date = random_.chance(80) ? texts_.date(couple.year) : paf::PafDate{};
      PlaceText place = random_.chance(85) ? home(index) : PlaceText{};
      uint16_t marriage = writer_.addMarriage(rin[couple.husband], rin[couple.wife], date, place);
      std::vector<int> children = couple.children;
      std::stable_sort(children.begin(), children.end(), [this](int a, int b) {
        return tree_.people[a].birthYear < tree_.people[b].birthYear;
      });
      for (int child : children) writer_.addChild(marriage, rin[child]);
    }
  }

  // About a third of the people have notes, in order of entry; in the note-heavy
  // shape everyone has noteRecords_ full records.
  void addNotes(const std::vector<int>& order, const std::vector<uint16_t>& rin) {
    for (int person : order) {
      if (noteRecords_ == 0 && !random_.chance(33)) continue;
      const paf::PersonData& data = people_[person];
      bench::NoteFacts facts{data.given[0] + " " + data.surname, tree_.people[person].birthYear,
                             data.birthPlace, data.sex};
      if (writer_.noteCount() > kLastNoteToUse) break;
      if (noteRecords_ == 0) {
        writer_.setNotes(rin[person], texts_.notes(facts));
      } else {
        writer_.setRawNotes(rin[person], fullRecords(facts));
      }
    }
  }

  // The marker byte, then lines ended by zero bytes, running on across the records,
  // until noteRecords_ records are full; the last ends the text with three zeros.
  std::vector<std::string> fullRecords(const bench::NoteFacts& facts) {
    size_t length = static_cast<size_t>(noteRecords_) * paf::kNoteTextLength;
    std::string text = "\1";
    while (text.size() < length) {
      for (const std::string& line : texts_.notes(facts)) text += line + '\0';
    }
    text.resize(length - 3);
    text.append(3, '\0');
    std::vector<std::string> records;
    for (size_t at = 0; at < length; at += paf::kNoteTextLength) {
      records.push_back(text.substr(at, paf::kNoteTextLength));
    }
    return records;
  }

  int noteRecords_;
  const bench::FamilyTree& tree_;
  bench::RandomSource& random_;
  bench::TextMaker texts_;
  std::vector<paf::PersonData> people_;
  std::vector<std::optional<PlaceText>> homes_;
  paf::PafWriter writer_;
};

bool writeText(const std::string& path, const std::string& text) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return false;
  bool written = std::fputs(text.c_str(), file) >= 0;
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  bool estimate = false;
  int noteRecords = 0;
  bool good = argc >= 3 && std::atoi(argv[1]) >= 1 && std::atoi(argv[1]) <= 65535;
  for (int i = 3; good && i < argc; ++i) {
    if (std::strcmp(argv[i], "--estimate") == 0) {
      estimate = true;
    } else if (std::strcmp(argv[i], "--notes") == 0 && i + 1 < argc) {
      noteRecords = std::atoi(argv[++i]);
      good = noteRecords >= 1 && std::atoi(argv[1]) * noteRecords <= kLastNoteToUse;
    } else {
      good = false;
    }
  }
  if (!good) {
    std::fprintf(stderr,
                 "usage: make_database SIZE FOLDER [--estimate] [--notes N]  (SIZE 1..65535, "
                 "SIZE * N at most %d)\n",
                 kLastNoteToUse);
    return 2;
  }
  int size = std::atoi(argv[1]);
  std::string folder = argv[2];
  bench::RandomSource random(0x7065646368617274ull + static_cast<uint64_t>(size));
  bench::FamilyTree tree = bench::buildFamilyTree(size, random);
  if (estimate) std::fprintf(stderr, "estimated charts: %d\n", bench::estimateCharts(tree));
  uint16_t youngest = DatabaseMaker(tree, random, noteRecords).write(folder);
  if (youngest == 0 || !writeText(folder + "/youngest.rin", std::to_string(youngest) + "\n")) {
    std::fprintf(stderr, "make_database: cannot write the database into %s\n", folder.c_str());
    return 1;
  }
  std::printf("%u\n", youngest);
  return 0;
}
