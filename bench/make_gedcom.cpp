// make_gedcom SIZE FILE [--plain]: writes a benchmark GEDCOM 5.5.1 file (UTF-8) of SIZE
// individuals (any number up to 10,000,000), the same people, families and notes that
// make_database SIZE makes at the sizes it takes (one seed, bench/family_people.*), in
// the shape genealogy programs export them: every individual with NAME (GIVN, SURN,
// NSFX), SEX, his events with DATE and PLAC, FAMC and FAMS, notes inline (CONT per
// line, CONC for long lines) or as note records, and a CHAN date; every family with
// HUSB, WIFE, CHIL, MARR and now and then DIV; and the source and repository records
// the events cite (bench/gedcom_facts.*). --plain writes the shape of the files
// before those facts: names of at most three given names and pieces as the PAF
// database has them, only BIRT, DEAT and MARR, no sources. Memory grows with SIZE by
// the family's shape alone (about 120 bytes a person); the lines go out 1 MB at a
// time. It prints the file's size in bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "family_people.h"
#include "family_tree.h"
#include "gedcom_dates.h"
#include "gedcom_facts.h"
#include "gedcom_lines.h"
#include "platform/text/cp437.h"

namespace {

constexpr int kLargestSize = 10000000;
std::vector<std::string> inUtf8(std::vector<std::string> lines) {
  for (std::string& line : lines) line = platform::cp437ToUtf8(line);
  return lines;
}

// A person's families as a spouse, for everyone in one array (the families of person
// p are numbers [first[p], first[p + 1]) of it), in the order of the families.
struct SpouseFamilies {
  std::vector<uint32_t> first;
  std::vector<uint32_t> families;

  SpouseFamilies(const std::vector<bench::FamilyMarriage>& marriages, size_t people)
      : first(people + 1, 0), families(2 * marriages.size()) {
    for (const bench::FamilyMarriage& family : marriages) {
      ++first[family.husband + 1];
      ++first[family.wife + 1];
    }
    for (size_t p = 0; p < people; ++p) first[p + 1] += first[p];
    std::vector<uint32_t> next(first.begin(), first.end() - 1);
    for (size_t f = 0; f < marriages.size(); ++f) {
      families[next[marriages[f].husband]++] = static_cast<uint32_t>(f + 1);
      families[next[marriages[f].wife]++] = static_cast<uint32_t>(f + 1);
    }
  }
};

class GedcomMaker {
 public:
  GedcomMaker(const bench::FamilyTree& tree, bench::RandomSource& random, int size, bool plain,
              std::FILE* file)
      : people_(tree, random), extras_(0x6765646361726473ull), out_(file) {
    if (!plain) facts_.emplace(people_, size);
  }

  bool write() {
    out_.line(0, "HEAD");
    out_.line(1, "SOUR", "make_gedcom");
    out_.line(1, "GEDC");
    out_.line(2, "VERS", "5.5.1");
    out_.line(2, "FORM", "LINEAGE-LINKED");
    out_.line(1, "CHAR", "UTF-8");
    std::vector<int> order = people_.entryOrder();
    std::vector<uint32_t> rin(order.size());
    for (size_t i = 0; i < order.size(); ++i) rin[order[i]] = static_cast<uint32_t>(i + 1);
    std::vector<bench::FamilyMarriage> families = people_.marriages();
    std::vector<uint32_t> childOf(order.size(), 0);
    for (size_t f = 0; f < families.size(); ++f) {
      for (int child : families[f].children) childOf[child] = static_cast<uint32_t>(f + 1);
    }
    SpouseFamilies spouses(families, order.size());
    for (int person : order) writePerson(person, rin[person], childOf[person], spouses);
    for (size_t f = 0; f < families.size(); ++f) writeFamily(families[f], f + 1, rin);
    if (facts_) facts_->records(out_);
    // The note records are drawn again from the random source as it was for each.
    for (size_t n = 0; n < noteRecords_.size(); ++n) {
      const NoteRecord& record = noteRecords_[n];
      std::string tag = "@N" + std::to_string(n + 1) + "@ NOTE";
      out_.text(0, tag, inUtf8(people_.notesAgain(record.person, record.drawnFrom)));
    }
    out_.line(0, "TRLR");
    return out_.finish();
  }

  uint64_t bytes() const { return out_.bytes(); }

 private:
  struct NoteRecord {
    int person;
    bench::RandomSource drawnFrom;
  };

  void event(const char* tag, const paf::PafDate& date, const bench::PlaceText& place) {
    std::string when = bench::dateText(date), where = bench::placeInUtf8(place);
    if (when.empty() && where.empty()) return;
    out_.line(1, tag);
    if (!when.empty()) out_.line(2, "DATE", when);
    if (!where.empty()) out_.line(2, "PLAC", where);
  }

  void changed() {
    out_.line(1, "CHAN");
    // Drawn year first and seconds first, as the files have always been made.
    int year = extras_.between(2005, 2024);
    const char* month = bench::monthTag(extras_.between(1, 12));
    int day = extras_.between(1, 28);
    out_.line(2, "DATE", std::to_string(day) + " " + month + " " + std::to_string(year));
    char time[16];
    int seconds = extras_.between(0, 59);
    int minutes = extras_.between(0, 59);
    int hours = extras_.between(0, 23);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", hours, minutes, seconds);
    out_.line(3, "TIME", time);
  }

  // The name and the events as the PAF database holds them.
  void plainNameAndEvents(int person) {
    paf::PersonData data = people_.person(person);
    std::string given;
    for (const std::string& piece : data.given) {
      if (piece.empty()) continue;
      if (!given.empty()) given += ' ';
      given += platform::cp437ToUtf8(piece);
    }
    std::string surname = platform::cp437ToUtf8(data.surname);
    std::string title = platform::cp437ToUtf8(data.title);
    out_.line(1, "NAME", given + " /" + surname + "/" + (title.empty() ? "" : " " + title));
    if (!given.empty()) out_.line(2, "GIVN", given);
    if (!surname.empty()) out_.line(2, "SURN", surname);
    if (!title.empty()) out_.line(2, "NSFX", title);
    out_.line(1, "SEX", std::string(1, data.sex));
    event("BIRT", data.birthDate, data.birthPlace);
    event("DEAT", data.deathDate, data.deathPlace);
  }

  void writePerson(int person, uint32_t rin, uint32_t childOf, const SpouseFamilies& spouses) {
    out_.record('I', rin, "INDI");
    if (facts_) {
      facts_->name(out_, person);
      out_.line(1, "SEX", std::string(1, people_.names(person).sex));
      facts_->events(out_, person);
    } else {
      plainNameAndEvents(person);
    }
    if (childOf != 0) out_.pointer(1, "FAMC", 'F', childOf);
    for (uint32_t f = spouses.first[person]; f < spouses.first[person + 1]; ++f) {
      out_.pointer(1, "FAMS", 'F', spouses.families[f]);
    }
    bench::RandomSource drawnFrom(0);
    if (std::optional<std::vector<std::string>> notes = people_.notesFor(person, &drawnFrom)) {
      if (extras_.chance(15)) {
        noteRecords_.push_back({person, drawnFrom});
        out_.pointer(1, "NOTE", 'N', noteRecords_.size());
      } else {
        out_.text(1, "NOTE", inUtf8(std::move(*notes)));
      }
    }
    changed();
  }

  void writeFamily(const bench::FamilyMarriage& family, size_t number,
                   const std::vector<uint32_t>& rin) {
    out_.record('F', number, "FAM");
    out_.pointer(1, "HUSB", 'I', rin[family.husband]);
    out_.pointer(1, "WIFE", 'I', rin[family.wife]);
    for (int child : family.children) out_.pointer(1, "CHIL", 'I', rin[child]);
    if (facts_) {
      facts_->familyEvents(out_, family);
    } else {
      event("MARR", family.date, people_.placeText(family.place));
    }
    changed();
  }

  bench::FamilyPeople people_;
  bench::RandomSource extras_;               // what make_database does not draw: CHAN, note records
  std::optional<bench::GedcomFacts> facts_;  // none in the plain shape
  bench::GedcomLines out_;
  std::vector<NoteRecord> noteRecords_;
};

}  // namespace

int main(int argc, char** argv) {
  bool plain = argc == 4 && std::strcmp(argv[3], "--plain") == 0;
  long size = argc >= 3 ? std::strtol(argv[1], nullptr, 10) : 0;
  if ((argc != 3 && !plain) || size < 1 || size > kLargestSize) {
    std::fprintf(stderr, "usage: make_gedcom SIZE FILE [--plain]  (SIZE 1..%d)\n", kLargestSize);
    return 2;
  }
  // The seed of make_database, so that both make the same people.
  bench::RandomSource random(0x7065646368617274ull + static_cast<uint64_t>(size));
  bench::FamilyTree tree = bench::buildFamilyTree(static_cast<int>(size), random);
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::fprintf(stderr, "make_gedcom: cannot write %s\n", argv[2]);
    return 1;
  }
  GedcomMaker maker(tree, random, static_cast<int>(size), plain, out);
  bool written = maker.write();
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "make_gedcom: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%llu\n", static_cast<unsigned long long>(maker.bytes()));
  return 0;
}
