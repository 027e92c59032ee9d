// make_database SIZE FOLDER [--estimate] [--notes N] [--utf8]: writes a benchmark PAF
// database of SIZE individuals (at most 65535) into FOLDER with the project's PAF
// writer, from a fixed seed, so the same size always gives the same files. The
// youngest person, from whom the cascade starts, has his RIN printed and written to
// FOLDER/youngest.rin. --estimate also prints (on the error stream) the number of
// charts a cascade from him should make. --notes N gives every person instead a
// note of exactly N full note records (lines of the usual sentences run on from
// record to record), the note-heavy shape; SIZE times N must stay below 65,472.
// --utf8 writes the same texts as a UTF-8 database (the mark set, every code page
// 437 letter as its UTF-8 character, pieces cut at 17 bytes where a letter begins).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "family_people.h"
#include "family_tree.h"
#include "paf/paf_writer.h"
#include "platform/text/cp437.h"

namespace {

// Notes stop short of the last note numbers, so every chain is stored whole.
constexpr int kLastNoteToUse = 65535 - 64;

// The texts of a person as UTF-8.
paf::PersonData inUtf8(paf::PersonData person) {
  person.forEachText([](std::string& text) { text = platform::cp437ToUtf8(text); });
  return person;
}

class DatabaseMaker {
 public:
  DatabaseMaker(const bench::FamilyTree& tree, bench::RandomSource& random, int noteRecords,
                bool utf8)
      : noteRecords_(noteRecords), utf8_(utf8), people_(tree, random) {
    if (utf8_) writer_.setTextForm(paf::TextForm::kUtf8);
  }

  // The youngest person's RIN, or 0 when the files cannot be written.
  uint16_t write(const std::string& folder, int youngest) {
    std::vector<int> order = people_.entryOrder();  // RINs in order of entry, not of family
    std::vector<uint16_t> rin(order.size());
    for (int person : order) rin[person] = writer_.addPerson(text(people_.person(person)));
    for (const bench::FamilyMarriage& family : people_.marriages()) {
      uint16_t marriage = writer_.addMarriage(rin[family.husband], rin[family.wife], family.date,
                                              text(people_.placeText(family.place)));
      for (int child : family.children) writer_.addChild(marriage, rin[child]);
    }
    // About a third of the people have notes, in order of entry; in the note-heavy
    // shape everyone has noteRecords_ full records.
    for (int person : order) {
      if (noteRecords_ > 0) {
        if (writer_.noteCount() > kLastNoteToUse) break;
        writer_.setRawNotes(rin[person], text(people_.fullNoteRecords(person, noteRecords_)));
        continue;
      }
      std::optional<std::vector<std::string>> notes = people_.notesFor(person);
      if (!notes) continue;
      if (writer_.noteCount() > kLastNoteToUse) break;
      writer_.setNotes(rin[person], text(*notes));
    }
    if (!writer_.write(folder)) return 0;
    return rin[youngest];
  }

 private:
  // Texts as the writer takes them: code page 437 as made, or UTF-8.
  paf::PersonData text(const paf::PersonData& person) const {
    return utf8_ ? inUtf8(person) : person;
  }
  template <class Texts>
  Texts text(Texts texts) const {
    if (utf8_) {
      for (std::string& line : texts) line = platform::cp437ToUtf8(line);
    }
    return texts;
  }

  int noteRecords_;
  bool utf8_;
  bench::FamilyPeople people_;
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
  bool utf8 = false;
  int noteRecords = 0;
  bool good = argc >= 3 && std::atoi(argv[1]) >= 1 && std::atoi(argv[1]) <= 65535;
  for (int i = 3; good && i < argc; ++i) {
    if (std::strcmp(argv[i], "--estimate") == 0) {
      estimate = true;
    } else if (std::strcmp(argv[i], "--utf8") == 0) {
      utf8 = true;
    } else if (std::strcmp(argv[i], "--notes") == 0 && i + 1 < argc) {
      noteRecords = std::atoi(argv[++i]);
      good = noteRecords >= 1 && std::atoi(argv[1]) * noteRecords <= kLastNoteToUse;
    } else {
      good = false;
    }
  }
  if (!good) {
    std::fprintf(
        stderr,
        "usage: make_database SIZE FOLDER [--estimate] [--notes N] [--utf8]  (SIZE 1..65535, "
        "SIZE * N at most %d)\n",
        kLastNoteToUse);
    return 2;
  }
  int size = std::atoi(argv[1]);
  std::string folder = argv[2];
  bench::RandomSource random(0x7065646368617274ull + static_cast<uint64_t>(size));
  bench::FamilyTree tree = bench::buildFamilyTree(size, random);
  if (estimate) std::fprintf(stderr, "estimated charts: %d\n", bench::estimateCharts(tree));
  uint16_t youngest = DatabaseMaker(tree, random, noteRecords, utf8).write(folder, tree.youngest);
  if (youngest == 0 || !writeText(folder + "/youngest.rin", std::to_string(youngest) + "\n")) {
    std::fprintf(stderr, "make_database: cannot write the database into %s\n", folder.c_str());
    return 1;
  }
  std::printf("%u\n", youngest);
  return 0;
}
