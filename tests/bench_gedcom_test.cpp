// The benchmark's GEDCOM generator (bench/make_gedcom): at a small size its file is
// well-formed GEDCOM that ged2paf converts without a malformed line or a dangling
// reference, holds every kind of fact the generator adds to what a PAF database
// holds, and is the same byte for byte from run to run; beyond 65,535 people it
// writes every individual, with references that all resolve, and ged2paf refuses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "support/e2e.h"

namespace {

// The path is relative to the tools directory the test was built with. The tests look for a file
// there first and skip when there is none, so a build without the benchmark programs does not
// fail.
std::string makeGedcom() {
  return std::string(TOOLS_DIR) + "/../bench/make_gedcom";
}

testsupport::RunResult run(const std::string& program, const std::vector<std::string>& args) {
  testsupport::RunSpec command;
  command.program = program;
  command.args = args;
  return testsupport::runProgram(command);
}

// A newline at the end of the text gives no extra empty line: "a\nb\n" gives two lines. An empty
// line in the middle is kept, and checkRecords then fails on it for want of a blank.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// compare cuts the length to what text holds, so a text shorter than start is simply unequal and
// needs no length test.
bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The length test has to come first: for a shorter text the unsigned subtraction would wrap and
// compare would throw.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The number after a label of ged2paf's summary, or -1.
long summaryCount(const std::string& out, const std::string& label) {
  // Takes the first place the label stands. stol skips the blanks before the number and stops
  // after its last digit; it throws if no number follows the label.
  size_t at = out.find(label);
  if (at == std::string::npos) return -1;
  return std::stol(out.substr(at + label.size()));
}

// Checks every line's shape (a level at most one deeper than the line before, a tag,
// at most 255 bytes) and that every pointer names a record of the file; gives the
// number of records of each kind ("INDI", "FAM", ...).
void checkRecords(const std::vector<std::string>& lines, std::map<std::string, size_t>& records) {
  // Pointers are gathered over the whole file and compared at the end, because a line may name a
  // record that is defined further down.
  std::unordered_set<std::string> defined, named;
  // Starting at -1 makes the depth rule demand level 0 of the first line, since -1 + 1 is 0.
  int previous = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Called only when an assertion fails, so the message text is not built for good lines. Lines
    // are counted from 1.
    auto at = [&] { return "line " + std::to_string(i + 1) + ": " + line; };
    ASSERT_LE(line.size(), 255u) << at();
    size_t blank = line.find(' ');
    ASSERT_NE(blank, std::string::npos) << at();
    int level = std::stoi(line.substr(0, blank));
    // Writing the number back out rejects other spellings of a level: "01" reads as 1, and "1"
    // differs from "01".
    ASSERT_EQ(line.substr(0, blank), std::to_string(level)) << at();
    ASSERT_LE(level, previous + 1) << at();
    previous = level;
    std::string rest = line.substr(blank + 1);
    // For "0 @I1@ INDI" the rest is "@I1@ INDI" and end is 3: the pointer kept is "@I1@", with
    // both its signs, and the count goes to "INDI". The signs stay so that it compares equal to
    // the value of a line that refers to it.
    if (level == 0 && startsWith(rest, "@")) {
      size_t end = rest.find("@ ", 1);
      ASSERT_NE(end, std::string::npos) << at();
      defined.insert(rest.substr(0, end + 1));
      ++records[rest.substr(end + 2)];
      continue;
    }
    ASSERT_FALSE(rest.empty()) << at();
    ASSERT_NE(rest[0], ' ') << at();
    // A value counts as a pointer if it is one word that starts and ends with "@": "FAMC @F1@"
    // gives "@F1@". A date such as "@#DJULIAN@ 5 MAR 1700" has blanks in it and ends in a digit,
    // so it is not taken for one.
    size_t value = rest.find(' ');
    if (value != std::string::npos && rest[value + 1] == '@' && endsWith(rest, "@") &&
        rest.find(' ', value + 1) == std::string::npos) {
      named.insert(rest.substr(value + 1));
    }
  }
  // An expectation, not an assertion, so that one run lists all the dangling pointers.
  for (const std::string& pointer : named) EXPECT_TRUE(defined.count(pointer)) << pointer;
}

// The kinds of fact of a file beyond PAF's, each with the test of a line (and of the
// event it stands in: the level-1 tag above it).
struct FactKind {
  const char* name;
  std::function<bool(const std::string& line, const std::string& event)> found;
};

bool isEvent(const std::string& tag) {
  // NAME is left out on purpose of the kinds below: a citation under a name has a kind of its own
  // and must not pass for one on an event.
  static const std::set<std::string> kEvents = {"BIRT", "CHR",  "BAPM", "OCCU", "RESI",
                                                "DEAT", "BURI", "MARR", "DIV"};
  return kEvents.count(tag) > 0;
}

// The seven characters are "2 DATE ". Any other line gives an empty string, so the date kinds can
// be tried on all lines.
std::string dateOf(const std::string& line) {
  return startsWith(line, "2 DATE ") ? line.substr(7) : "";
}

bool partLongerThan17(const std::string& value) {
  std::istringstream parts(value);
  // One blank after the comma is dropped before measuring; otherwise a part of exactly 17 bytes
  // after ", " would measure 18 and count as too long.
  for (std::string part; std::getline(parts, part, ',');) {
    if (startsWith(part, " ")) part.erase(0, 1);
    if (part.size() > 17) return true;
  }
  return false;
}

// One line may show several kinds, as "2 DATE ABT 1700/01" shows both "ABT" and "dual year". The
// names must differ from each other, because the test records what it has found by name.
const std::vector<FactKind> kFactKinds = {
    {"christening", [](auto& line, auto&) { return line == "1 CHR"; }},
    {"baptism", [](auto& line, auto&) { return line == "1 BAPM"; }},
    {"burial", [](auto& line, auto&) { return line == "1 BURI"; }},
    {"occupation", [](auto& line, auto&) { return startsWith(line, "1 OCCU "); }},
    {"residence", [](auto& line, auto&) { return line == "1 RESI"; }},
    {"divorce", [](auto& line, auto&) { return line == "1 DIV"; }},
    {"source record",
     [](auto& line, auto&) { return startsWith(line, "0 @S") && endsWith(line, "@ SOUR"); }},
    {"repository record",
     [](auto& line, auto&) { return startsWith(line, "0 @R") && endsWith(line, "@ REPO"); }},
    {"citation of a source record on an event",
     [](auto& line, auto& event) { return isEvent(event) && startsWith(line, "2 SOUR @S"); }},
    {"citation on a name",
     [](auto& line, auto& event) { return event == "NAME" && startsWith(line, "2 SOUR @S"); }},
    {"cited page", [](auto& line, auto&) { return startsWith(line, "3 PAGE "); }},
    {"citation as text",
     [](auto& line, auto& event) {
       // Index 7 is the first character after "2 SOUR "; an "@" there marks a pointer, which the
       // citation kinds above look for.
       return isEvent(event) && startsWith(line, "2 SOUR ") && line[7] != '@';
     }},
    {"note on an event",
     [](auto& line, auto& event) { return isEvent(event) && startsWith(line, "2 NOTE "); }},
    {"more than three given names",
     [](auto& line, auto&) {
       if (!startsWith(line, "2 GIVN ")) return false;
       std::istringstream words(line.substr(7));
       int count = 0;
       for (std::string word; words >> word;) ++count;
       return count > 3;
     }},
    {"surname longer than 17 bytes",
     [](auto& line, auto&) { return startsWith(line, "2 SURN ") && line.size() > 7 + 17; }},
    {"place part longer than 17 bytes",
     [](auto& line, auto&) {
       return startsWith(line, "2 PLAC ") && partLongerThan17(line.substr(7));
     }},
    {"exact date",
     [](auto& line, auto&) {
       // "3 MAR 1800" is 10 bytes with a digit at both ends. "1800" is too short and "MAR 1800"
       // starts with a letter. The length is tested first, so an empty date is never indexed.
       return dateOf(line).size() >= 10 && isdigit(dateOf(line)[0]) && isdigit(dateOf(line).back());
     }},
    {"ABT", [](auto& line, auto&) { return startsWith(dateOf(line), "ABT "); }},
    {"BEF", [](auto& line, auto&) { return startsWith(dateOf(line), "BEF "); }},
    {"AFT", [](auto& line, auto&) { return startsWith(dateOf(line), "AFT "); }},
    {"EST", [](auto& line, auto&) { return startsWith(dateOf(line), "EST "); }},
    {"CAL", [](auto& line, auto&) { return startsWith(dateOf(line), "CAL "); }},
    {"BET .. AND",
     [](auto& line, auto&) {
       return startsWith(dateOf(line), "BET ") && dateOf(line).find(" AND ") != std::string::npos;
     }},
    {"FROM .. TO",
     [](auto& line, auto&) {
       return startsWith(dateOf(line), "FROM ") && dateOf(line).find(" TO ") != std::string::npos;
     }},
    {"TO", [](auto& line, auto&) { return startsWith(dateOf(line), "TO "); }},
    {"dual year",
     [](auto& line, auto&) {
       // In "1700/01" the size is 7 and index 4 holds the slash. The size test keeps the unsigned
       // subtraction from wrapping on short dates.
       std::string d = dateOf(line);
       return d.size() > 3 && d[d.size() - 3] == '/';
     }},
    {"Julian calendar",
     [](auto& line, auto&) { return dateOf(line).find("@#DJULIAN@ ") != std::string::npos; }},
    {"day and month without a year",
     [](auto& line, auto&) {
       // "12 MAR" starts with a digit and ends in a capital, whereas "12 MAR 1800" ends in a
       // digit. The test for empty must precede back().
       std::string d = dateOf(line);
       return !d.empty() && isdigit(d[0]) && isupper(d.back());
     }},
    {"INT with a phrase",
     [](auto& line, auto&) { return startsWith(dateOf(line), "INT ") && endsWith(line, ")"); }},
    {"phrase alone", [](auto& line, auto&) { return startsWith(dateOf(line), "("); }},
};

TEST(BenchGedcom, SmallFilesAreValidHoldEveryKindOfFactAndAreTheSameEveryRun) {
  if (!std::filesystem::exists(makeGedcom()))
    GTEST_SKIP() << "the benchmark programs are not built";
  testsupport::ScratchDir dir;
  testsupport::RunResult made = run(makeGedcom(), {"3000", dir.file("people.ged")});
  ASSERT_EQ(made.status, 0) << made.err;
  std::string text = dir.read("people.ged");
  // The generator prints the size of its file in bytes and nothing else on standard output.
  EXPECT_EQ(made.out, std::to_string(text.size()) + "\n");
  ASSERT_EQ(run(makeGedcom(), {"3000", dir.file("again.ged")}).status, 0);
  // Compared inside EXPECT_TRUE so that a difference does not print both files in full.
  EXPECT_TRUE(dir.read("again.ged") == text) << "the same size and seed gave other bytes";

  std::vector<std::string> lines = linesOf(text);
  std::map<std::string, size_t> records;
  checkRecords(lines, records);
  // A failed assertion in checkRecords leaves only that function; without this line the test would
  // go on with counts of part of the file.
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(records["INDI"], 3000u);
  EXPECT_GT(records["FAM"], 0u);
  std::set<std::string> found;
  std::string event;
  for (const std::string& line : lines) {
    // "1 OCCU Smith" has its next blank at 6, giving the 4 letters "OCCU". For "1 BIRT" find gives
    // npos, and substr then runs to the end of the line. The tag holds for the deeper lines below
    // it until the next level-1 line or record.
    if (startsWith(line, "1 ")) event = line.substr(2, line.find(' ', 2) - 2);
    if (startsWith(line, "0 ")) event.clear();
    for (const FactKind& kind : kFactKinds) {
      if (kind.found(line, event)) found.insert(kind.name);
    }
  }
  for (const FactKind& kind : kFactKinds) EXPECT_TRUE(found.count(kind.name)) << kind.name;

  testsupport::RunResult converted = run(GED2PAF_BIN, {dir.file("people.ged"), dir.file("db")});
  ASSERT_EQ(converted.status, 0) << converted.err;
  EXPECT_EQ(converted.err.find("malformed"), std::string::npos) << converted.err;
  EXPECT_EQ(summaryCount(converted.out, "Individuals:"), 3000) << converted.out;
  EXPECT_EQ(summaryCount(converted.out, "Malformed lines skipped:"), 0) << converted.out;
  EXPECT_EQ(summaryCount(converted.out, "Dangling references skipped:"), 0) << converted.out;
}

// The plain shape is the file before the facts beyond PAF's: the same people, and
// none of those facts.
TEST(BenchGedcom, ThePlainShapeHasNoneOfTheFactsBeyondPaf) {
  if (!std::filesystem::exists(makeGedcom()))
    GTEST_SKIP() << "the benchmark programs are not built";
  testsupport::ScratchDir dir;
  ASSERT_EQ(run(makeGedcom(), {"3000", dir.file("plain.ged"), "--plain"}).status, 0);
  std::vector<std::string> lines = linesOf(dir.read("plain.ged"));
  std::map<std::string, size_t> records;
  checkRecords(lines, records);
  EXPECT_EQ(records["INDI"], 3000u);
  for (const std::string& line : lines) {
    // "1 OCCU" and "2 SOUR" are tested without a blank after them, so a tag with no value is
    // caught too.
    ASSERT_FALSE(line == "1 BURI" || startsWith(line, "1 OCCU") || startsWith(line, "2 SOUR") ||
                 startsWith(line, "0 @S") || line.find("@#DJULIAN@") != std::string::npos)
        << line;
  }
  // An unknown option, a count of 0 and a count of 10000001 are each turned down with status 2.
  EXPECT_EQ(run(makeGedcom(), {"3000", dir.file("x.ged"), "--fancy"}).status, 2);
  EXPECT_EQ(run(makeGedcom(), {"0", dir.file("x.ged")}).status, 2);
  EXPECT_EQ(run(makeGedcom(), {"10000001", dir.file("x.ged")}).status, 2);
}

// Past PAF's 65,535 individuals every number is wide enough: every individual is
// written and every reference resolves; ged2paf refuses the file and writes nothing.
TEST(BenchGedcom, FilesBeyondPafsLimitHoldEveryIndividual) {
  if (!std::filesystem::exists(makeGedcom()))
    GTEST_SKIP() << "the benchmark programs are not built";
  testsupport::ScratchDir dir;
  // A number cut to 16 bits would turn 70000 into 4464 (70000 - 65536), which the checks on the
  // last individual below would show.
  testsupport::RunResult made = run(makeGedcom(), {"70000", dir.file("large.ged")});
  ASSERT_EQ(made.status, 0) << made.err;
  std::vector<std::string> lines = linesOf(dir.read("large.ged"));
  std::map<std::string, size_t> records;
  checkRecords(lines, records);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(records["INDI"], 70000u);
  // Together with the count of 70000, this shows that the numbering ends exactly at the size asked
  // for.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "0 @I70000@ INDI"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "0 @I70001@ INDI"), 0);
  EXPECT_GT(records["SOUR"], 0u);

  testsupport::RunResult converted = run(GED2PAF_BIN, {dir.file("large.ged"), dir.file("db")});
  EXPECT_EQ(converted.status, 1);
  EXPECT_NE(converted.err.find("holds 70000 individuals; a PAF database holds at most 65,535"),
            std::string::npos)
      << converted.err;
  // The refusal has to come before any output: not even the database directory may be left behind.
  EXPECT_FALSE(dir.exists("db"));
}

}  // namespace
