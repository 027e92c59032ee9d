// The four real GEDCOM files converted by ged2paf and compared, field by field, with
// the databases an independent converter made from them: names, places and
// marriages byte for byte, individuals in every field but the number of the first
// note record (the two pack note lines into records differently), and the notes as
// the notes pages print them. Where ged2paf reads more than that converter did, the
// difference is listed and checked: the dates it reads that the other left out, and
// note lines too long for a page, which ged2paf wraps, and the deaths it keeps
// recorded as the place "Deceased" where the database holds neither their date nor
// their place. The dates it does not hold are reported on the error stream and
// counted. Then the full cascade with notes runs on each converted database and every
// link of the pages is checked.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "import_database_view.h"
#include "paf/paf_writer.h"
#include "support/e2e.h"
#include "support/link_check.h"

#ifdef GED2PAF_BIN

namespace {

using testsupport::ScratchDir;

// A date the other converter left out that ged2paf reads.
struct NewDate {
  uint16_t rin;
  bool death;  // else the birth
  paf::PafDate date;
};

struct RealFile {
  const char* name;
  const char* subject;      // a well-connected RIN for the cascade
  const char* summaryLine;  // one line the summary must hold
  const char* dateCounts;   // the summary's lines of dates not held whole
  size_t reportedDates;     // date lines on the error stream
  std::vector<NewDate> newDates;
  uint32_t deceased = 0;  // deaths with neither date nor place, stored as "Deceased"
};

// Names the case in the test list.
void PrintTo(const RealFile& real, std::ostream* out) {
  *out << real.name;
}

std::string dateCounts(int unreadable, int unheld) {
  return "  Unreadable dates left out:   " + std::to_string(unreadable) +
         "\n  Dates PAF cannot hold:       " + std::to_string(unheld) +
         "\n  Days not in their month:     0\n";
}

const std::string kRoyalDates = dateCounts(2, 0);  // "10 JAN", "20 JUL": no year
const std::string kNoDates = dateCounts(0, 0);
const std::string kQueenDates = dateCounts(108, 318);  // 318 BC dates; "1076 or 1088", ...

const int kAbout = 1;
const RealFile kRealFiles[] = {
    {"royal92", "115", "  Individuals:                 3010\n", kRoyalDates.c_str(), 2, {}},
    {"pres2020", "2185", "  Individuals with notes:      141\n", kNoDates.c_str(), 0, {}},
    {"Queen",
     "669",
     "  Individuals:                 4683\n",
     kQueenDates.c_str(),
     21,
     // "23 AD", "between 1014 &1020", "abt. 50 AD", "abt 20 AD", "abt 5 AD", "49 AD",
     // "27 AD", "41 AD"
     {{1226, true, paf::packDate(23)},
      {1408, false, paf::packDate(1014)},
      {1440, true, paf::packDate(50, 0, 0, kAbout)},
      {1441, true, paf::packDate(20, 0, 0, kAbout)},
      {1442, true, paf::packDate(5, 0, 0, kAbout)},
      {2399, true, paf::packDate(49)},
      {2400, true, paf::packDate(27)},
      {2509, true, paf::packDate(41)}},
     // 1701 DEAT with neither date nor place, 215 with a date not read or not held
     1916},
    {"imp_ANSEL_LF", "3", "  Individuals:                 35\n", kNoDates.c_str(), 0, {}},
};

std::string sharedData() {
  return SHARED_DATA_DIR;
}

// The note lines as the notes pages print them, "\n  " before each.
std::vector<std::string> printedLines(const std::string& notes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = notes.find("\n  ", start)) != std::string::npos; start = at + 3) {
    lines.push_back(notes.substr(start, at - start));
  }
  lines.push_back(notes.substr(start));
  return lines;
}

// True when mine's lines from next on are the long line wrapped: each at most 78
// characters, pieces of the line in their order with only blanks between them and
// after the last. Moves next past them.
bool wrapsTo(const std::string& line, const std::vector<std::string>& mine, size_t& next) {
  if (line.find_first_not_of(' ') == std::string::npos) return mine.at(next++) == "  ";
  size_t at = 0;
  while (line.find_first_not_of(' ', at) != std::string::npos) {
    if (next >= mine.size() || mine[next].size() > 78) return false;
    std::string piece = mine[next++];
    while (!piece.empty() && piece.back() == ' ') piece.pop_back();  // a one-byte line's pad
    size_t start = at == 0 ? 0 : line.find_first_not_of(' ', at);
    if (piece.empty() || line.compare(start, piece.size(), piece) != 0) return false;
    at = start + piece.size();
  }
  return true;
}

// The same notes, but for the lines longer than 78 characters that ged2paf wraps.
bool sameNotes(const std::string& mineText, const std::string& theirsText) {
  std::vector<std::string> mine = printedLines(mineText), theirs = printedLines(theirsText);
  size_t next = 0;
  for (const std::string& line : theirs) {
    if (line.size() <= 78 ? next >= mine.size() || mine[next++] != line
                          : !wrapsTo(line, mine, next)) {
      return false;
    }
  }
  return next == mine.size();
}

// The piece numbers of an individual record (name, title, birth and death places)
// and of a marriage record (its place).
constexpr size_t kIndividualPieces[] = {0, 2, 4, 6, 8, 15, 17, 19, 21, 39, 41, 43, 45};
constexpr size_t kMarriagePieces[] = {10, 12, 14, 16};

void put16(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// Takes the death place "Deceased" out of mine, which the other converter does not
// write: each death that has it must have neither date nor place in theirs and is
// cleared, the piece leaves name2.dat and the pieces after it move down one, so that
// the rest compares byte for byte. The result is the number of such deaths.
uint32_t takeOutDeceased(importtest::DatabaseView& mine, const importtest::DatabaseView& theirs) {
  uint16_t deceased = 0;
  for (size_t n = 1; n < mine.names.size() / 21 && deceased == 0; ++n) {
    if (mine.piece(static_cast<uint16_t>(n)) == "Deceased") deceased = static_cast<uint16_t>(n);
  }
  if (deceased == 0) return 0;
  uint32_t deaths = 0;
  for (size_t rin = 1; rin <= mine.individualCount(); ++rin) {
    auto r = static_cast<uint16_t>(rin);
    if (mine.deathPlace(r) != "Deceased|||") continue;
    EXPECT_EQ(mine.deathDate(r), std::string(4, '\0')) << rin;
    EXPECT_EQ(theirs.deathDate(r), std::string(4, '\0')) << rin;
    EXPECT_EQ(theirs.deathPlace(r), "|||") << rin;
    put16(mine.individuals, rin * 92 + 39, 0);
    ++deaths;
  }
  auto moveDown = [&](std::string& file, size_t start, const size_t* offsets, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      uint16_t piece = importtest::get16(file, start + offsets[i]);
      if (piece > deceased) put16(file, start + offsets[i], static_cast<uint16_t>(piece - 1));
    }
  };
  for (size_t rin = 1; rin <= mine.individualCount(); ++rin) {
    moveDown(mine.individuals, rin * 92, kIndividualPieces, std::size(kIndividualPieces));
  }
  for (size_t n = 1; n <= mine.marriageCount(); ++n) {
    moveDown(mine.marriages, n * 28, kMarriagePieces, std::size(kMarriagePieces));
  }
  mine.names.erase(deceased * 21, 21);
  EXPECT_EQ(std::stoul(mine.names.substr(0, 10)), std::stoul(theirs.names.substr(0, 10)) + 1);
  mine.names.replace(0, 10, theirs.names.substr(0, 10));  // the count, one less
  return deaths;
}

class ImportRealData : public testing::TestWithParam<RealFile> {};

TEST_P(ImportRealData, MatchesTheIndependentConversion) {
  const RealFile& real = GetParam();
  const std::string input = sharedData() + "/gedcom/" + real.name + ".ged";
  const std::string reference = sharedData() + "/paf/" + real.name;
  if (!testsupport::fileExists(input) || !testsupport::fileExists(reference + "/indiv2.dat")) {
    GTEST_SKIP() << "the real-data files are not here (" << sharedData() << ")";
  }
  ScratchDir dir;
  testsupport::RunSpec command;
  command.program = GED2PAF_BIN;
  command.args = {input, "db"};
  command.workDir = dir.path();
  testsupport::RunResult run = testsupport::runProgram(command);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(real.summaryLine), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(real.dateCounts), std::string::npos) << run.out;
  // Nothing on the error stream but the dates not held whole, one a line, then the
  // warning of characters replaced when the summary counts some.
  size_t replacedAt = run.err.find(" replaced by '?' (");
  replacedAt =
      replacedAt == std::string::npos ? run.err.size() : run.err.rfind('\n', replacedAt) + 1;
  EXPECT_EQ(replacedAt == run.err.size(),
            run.out.find("  Characters replaced by '?':  0\n") != std::string::npos)
      << run.err;
  size_t lines = 0;
  for (size_t at = 0; at < replacedAt; at = run.err.find('\n', at) + 1, ++lines) {
    EXPECT_EQ(run.err.compare(at, input.size() + 11, "ged2paf: " + input + ": "), 0) << run.err;
  }
  EXPECT_EQ(lines, real.reportedDates) << run.err;

  importtest::DatabaseView mine = importtest::readDatabase(dir.file("db"));
  importtest::DatabaseView theirs = importtest::readDatabase(reference);
  EXPECT_NE(run.out.find("  Deaths stored as Deceased:   " + std::to_string(real.deceased) + "\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(takeOutDeceased(mine, theirs), real.deceased);
  EXPECT_TRUE(mine.names == theirs.names) << "name2.dat differs";
  EXPECT_TRUE(mine.marriages == theirs.marriages) << "marr2.dat differs";
  EXPECT_TRUE(mine.nameAddresses == theirs.nameAddresses) << "namadd2.dat differs";
  ASSERT_EQ(mine.individuals.size(), theirs.individuals.size());
  EXPECT_EQ(mine.individuals.substr(0, 92), theirs.individuals.substr(0, 92));
  for (const NewDate& read : real.newDates) {
    size_t at = read.rin * 92 + (read.death ? 35 : 11);
    std::string date(reinterpret_cast<const char*>(read.date.bytes), 4);
    EXPECT_EQ(theirs.individuals.substr(at, 4), std::string(4, '\0')) << read.rin;
    EXPECT_EQ(mine.individuals.substr(at, 4), date) << read.rin;
    mine.individuals.replace(at, 4, std::string(4, '\0'));
  }
  int differing = 0;
  for (size_t rin = 1; rin <= theirs.individualCount(); ++rin) {
    auto r = static_cast<uint16_t>(rin);
    std::string a = mine.individual(r), b = theirs.individual(r);
    bool same = a.substr(0, 90) == b.substr(0, 90) &&
                (mine.field(r, 90) == 0) == (theirs.field(r, 90) == 0) &&
                sameNotes(mine.notes(r), theirs.notes(r));
    if (!same && ++differing <= 5) {
      ADD_FAILURE() << "RIN " << rin << " differs: " << mine.name(r) << " / " << theirs.name(r)
                    << "\nnotes:\n"
                    << mine.notes(r) << "\n---\n"
                    << theirs.notes(r);
    }
  }
  EXPECT_EQ(differing, 0);

  dir.copyExampleFrames();
  for (const char* frame : {"ped_hdr.txt", "ped_tail.txt", "ndx_hdr.txt", "ndx_tail.txt"}) {
    testsupport::writeFile(dir.file(std::string("db/") + frame), dir.read(frame));
  }
  testsupport::RunResult chart =
      testsupport::runPedchart(dir.file("db"), {"-n", "1", "-r", real.subject});
  EXPECT_EQ(chart.status, 0) << chart.err;
  EXPECT_EQ(chart.err, "");
  testsupport::LinkReport links = testsupport::checkLinks(dir.file("db"));
  EXPECT_GT(links.pages, 1);
  EXPECT_TRUE(links.broken.empty()) << links.broken.size() << " broken links, the first "
                                    << links.broken[0].page << " -> " << links.broken[0].target;
  EXPECT_TRUE(links.unmadeContinuations.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ImportRealData, testing::ValuesIn(kRealFiles),
                         [](const testing::TestParamInfo<RealFile>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

#endif
