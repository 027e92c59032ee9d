// make_gedcom SIZE FILE: writes a benchmark GEDCOM 5.5.1 file (UTF-8) of SIZE
// individuals (at most 65535), the same people, families and notes that
// make_database SIZE makes, in the shape genealogy programs export them: every
// individual with NAME (GIVN, SURN, NSFX), SEX, BIRT and DEAT with DATE and PLAC,
// FAMC and FAMS, notes inline (CONT per line, CONC for long lines) or as note
// records, and a CHAN date; every family with HUSB, WIFE, CHIL and MARR. It prints
// the file's size in bytes.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "family_people.h"
#include "family_tree.h"
#include "platform/text/cp437.h"

namespace {

constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// PAF's status words, in the order of their month numbers from 13 on.
constexpr const char* kStatusWords[12] = {"SEENOTES",  "SUBMITTED", "CLEARED",   "UNCLEARED",
                                          "COMPLETED", "CANCELLED", "STILLBORN", "INFANT",
                                          "DNS/CAN",   "DNS",       "BIC",       "CHILD"};
// Exporters break note lines with CONC at about this many characters.
constexpr size_t kConcAt = 200;

// The GEDCOM text of a packed date: "ABT 12 MAR 1750/51"; empty for no date.
std::string dateText(const paf::PafDate& date) {
  uint32_t packed = 0;
  for (uint8_t byte : date.bytes) packed = (packed << 8) | byte;
  int year = static_cast<int>(packed >> 20), month = static_cast<int>((packed >> 15) & 0x1F);
  int day = static_cast<int>((packed >> 10) & 0x1F),
      qualifier = static_cast<int>((packed >> 8) & 3);
  int addend = static_cast<int>(packed & 0xFF);
  if (year == 0) return "";
  if (month > 12) return kStatusWords[(month - 13) % 12];
  static constexpr const char* kQualifiers[4] = {"BEF ", "ABT ", "", "AFT "};
  std::string text = kQualifiers[qualifier];
  if (day != 0) text += std::to_string(day) + " ";
  if (month != 0) text += std::string(kMonths[month - 1]) + " ";
  text += std::to_string(year);
  if (addend != 0) {
    std::string second = std::to_string(year + addend);
    text += '/';
    text += second.substr(second.size() - 2);
  }
  return text;
}

std::string placeText(const bench::PlaceText& place) {
  std::string text;
  for (const std::string& part : place) {
    if (part.empty()) continue;
    if (!text.empty()) text += ", ";
    text += platform::cp437ToUtf8(part);
  }
  return text;
}

class GedcomMaker {
 public:
  GedcomMaker(const bench::FamilyTree& tree, bench::RandomSource& random, std::FILE* out)
      : people_(tree, random), extras_(0x6765646361726473ull), out_(out) {}

  void write() {
    line(0, "HEAD");
    line(1, "SOUR", "make_gedcom");
    line(1, "GEDC");
    line(2, "VERS", "5.5.1");
    line(2, "FORM", "LINEAGE-LINKED");
    line(1, "CHAR", "UTF-8");
    std::vector<int> order = people_.entryOrder();
    std::vector<int> rin(order.size());
    for (size_t i = 0; i < order.size(); ++i) rin[order[i]] = static_cast<int>(i + 1);
    std::vector<bench::FamilyMarriage> families = people_.marriages();
    std::vector<std::vector<int>> spouseIn(order.size());
    std::vector<int> childOf(order.size(), 0);
    for (size_t f = 0; f < families.size(); ++f) {
      spouseIn[families[f].husband].push_back(static_cast<int>(f + 1));
      spouseIn[families[f].wife].push_back(static_cast<int>(f + 1));
      for (int child : families[f].children) childOf[child] = static_cast<int>(f + 1);
    }
    std::vector<std::vector<std::string>> noteRecords;
    for (int person : order) {
      writePerson(person, rin[person], childOf[person], spouseIn[person], noteRecords);
    }
    for (size_t f = 0; f < families.size(); ++f) writeFamily(families[f], f + 1, rin);
    for (size_t n = 0; n < noteRecords.size(); ++n) {
      std::fprintf(out_, "0 @N%zu@ NOTE", n + 1);
      noteText(0, noteRecords[n]);
    }
    line(0, "TRLR");
  }

 private:
  void line(int level, const char* tag, const std::string& value = "") {
    std::fprintf(out_, "%d %s%s%s\n", level, tag, value.empty() ? "" : " ", value.c_str());
  }

  void pointer(int level, const char* tag, char kind, size_t number) {
    std::fprintf(out_, "%d %s @%c%zu@\n", level, tag, kind, number);
  }

  void event(const char* tag, const paf::PafDate& date, const bench::PlaceText& place) {
    std::string when = dateText(date), where = placeText(place);
    if (when.empty() && where.empty()) return;
    line(1, tag);
    if (!when.empty()) line(2, "DATE", when);
    if (!where.empty()) line(2, "PLAC", where);
  }

  void changed() {
    line(1, "CHAN");
    line(2, "DATE",
         std::to_string(extras_.between(1, 28)) + " " + kMonths[extras_.below(12)] + " " +
             std::to_string(extras_.between(2005, 2024)));
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", extras_.between(0, 23),
                  extras_.between(0, 59), extras_.between(0, 59));
    line(3, "TIME", time);
  }

  // The rest of a NOTE line (its text) and its CONT and CONC lines at level + 1.
  void noteText(int level, const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string text = platform::cp437ToUtf8(lines[i]);
      if (i > 0) std::fprintf(out_, "%d CONT", level + 1);
      const char* tag = nullptr;
      while (text.size() > kConcAt) {
        // Break inside a word (as GEDCOM asks) and between whole UTF-8 characters.
        size_t cut = kConcAt;
        while (cut < text.size() &&
               (text[cut] == ' ' || text[cut - 1] == ' ' || (text[cut] & 0xC0) == 0x80)) {
          ++cut;
        }
        if (cut == text.size()) break;
        if (tag != nullptr) std::fprintf(out_, "%d %s", level + 1, tag);
        std::fprintf(out_, " %s\n", text.substr(0, cut).c_str());
        text.erase(0, cut);
        tag = "CONC";
      }
      if (tag != nullptr) std::fprintf(out_, "%d %s", level + 1, tag);
      std::fprintf(out_, "%s%s\n", text.empty() ? "" : " ", text.c_str());
    }
  }

  void writePerson(int person, int rin, int childOf, const std::vector<int>& spouseIn,
                   std::vector<std::vector<std::string>>& noteRecords) {
    const paf::PersonData& data = people_.person(person);
    std::fprintf(out_, "0 @I%d@ INDI\n", rin);
    std::string given;
    for (const std::string& piece : data.given) {
      if (piece.empty()) continue;
      if (!given.empty()) given += ' ';
      given += platform::cp437ToUtf8(piece);
    }
    std::string surname = platform::cp437ToUtf8(data.surname);
    std::string title = platform::cp437ToUtf8(data.title);
    line(1, "NAME", given + " /" + surname + "/" + (title.empty() ? "" : " " + title));
    if (!given.empty()) line(2, "GIVN", given);
    if (!surname.empty()) line(2, "SURN", surname);
    if (!title.empty()) line(2, "NSFX", title);
    line(1, "SEX", std::string(1, data.sex));
    event("BIRT", data.birthDate, data.birthPlace);
    event("DEAT", data.deathDate, data.deathPlace);
    if (childOf != 0) pointer(1, "FAMC", 'F', static_cast<size_t>(childOf));
    for (int family : spouseIn) pointer(1, "FAMS", 'F', static_cast<size_t>(family));
    if (std::optional<std::vector<std::string>> notes = people_.notesFor(person)) {
      if (extras_.chance(15)) {
        noteRecords.push_back(std::move(*notes));
        pointer(1, "NOTE", 'N', noteRecords.size());
      } else {
        std::fputs("1 NOTE", out_);
        noteText(1, *notes);
      }
    }
    changed();
  }

  void writeFamily(const bench::FamilyMarriage& family, size_t number,
                   const std::vector<int>& rin) {
    std::fprintf(out_, "0 @F%zu@ FAM\n", number);
    pointer(1, "HUSB", 'I', static_cast<size_t>(rin[family.husband]));
    pointer(1, "WIFE", 'I', static_cast<size_t>(rin[family.wife]));
    for (int child : family.children) pointer(1, "CHIL", 'I', static_cast<size_t>(rin[child]));
    event("MARR", family.date, family.place);
    changed();
  }

  bench::FamilyPeople people_;
  bench::RandomSource extras_;  // what make_database does not draw: CHAN, note records
  std::FILE* out_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[1]) < 1 || std::atoi(argv[1]) > 65535) {
    std::fprintf(stderr, "usage: make_gedcom SIZE FILE  (SIZE 1..65535)\n");
    return 2;
  }
  int size = std::atoi(argv[1]);
  // The seed of make_database, so that both make the same people.
  bench::RandomSource random(0x7065646368617274ull + static_cast<uint64_t>(size));
  bench::FamilyTree tree = bench::buildFamilyTree(size, random);
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::fprintf(stderr, "make_gedcom: cannot write %s\n", argv[2]);
    return 1;
  }
  GedcomMaker(tree, random, out).write();
  long bytes = std::ftell(out);
  if (std::fclose(out) != 0 || bytes < 0) {
    std::fprintf(stderr, "make_gedcom: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%ld\n", bytes);
  return 0;
}
