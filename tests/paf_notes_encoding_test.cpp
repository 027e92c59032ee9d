// Note lines as the writer lays them out in record chains: every line must print
// through the notes byte table, whether a zero byte after a line of one ordinary
// byte is read as the end of the record's text or as the end of that line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "paf/paf_writer.h"
#include "support/paf_fixture.h"

namespace {

using paf::PafWriter;

enum class Reading { kRecordEnds, kLineEnds };

// The notes byte table over the writer's chain, as the notes pages apply it.
std::string printChain(PafWriter& w, uint16_t first, Reading reading) {
  std::string out;
  int length = 0;
  bool marker = false;
  bool oneOrdinaryByte = false;  // the line so far is exactly one ordinary byte
  for (uint16_t n = first; n != 0; n = w.note(n).nextNote) {
    const unsigned char* text = w.note(n).text;
    for (int i = 0; i < paf::kNoteTextLength; ++i) {
      unsigned char c = text[i];
      if (c == 0 && length == 0) {
        length = 1;
        oneOrdinaryByte = false;
      } else if (c == 0 && length == 1 && !(reading == Reading::kLineEnds && oneOrdinaryByte)) {
        length = 0;
        break;
      } else if (c == 0) {
        length = 0;
        out += "\n  ";
      } else if (c == 1 && length == 0) {
        out += "\n  ";
        marker = true;
        length = 1;
        oneOrdinaryByte = false;
      } else {
        out += static_cast<char>(c);
        oneOrdinaryByte = length == 0;
        ++length;
      }
    }
  }
  if (!marker) out += "\n";
  return out;
}

std::string expectedPrint(const std::vector<std::string>& lines, bool markerFirst) {
  std::string out = markerFirst ? "\n  " : "";
  for (std::string line : lines) {
    if (line.size() < 2) line.resize(2, ' ');
    out += line + "\n  ";
  }
  return markerFirst ? out : out + "\n";
}

std::string lineOf(size_t length, int seed) {
  std::string line;
  for (size_t i = 0; i < length; ++i) line += static_cast<char>('a' + (seed + i) % 26);
  return line;
}

void expectEveryLinePrints(const std::vector<std::string>& lines, bool markerFirst) {
  PafWriter w;
  uint16_t rin = w.addPerson(testsupport::Person("A", "B"));
  w.setNotes(rin, lines, markerFirst);
  uint16_t first = w.individual(rin).firstNote;
  ASSERT_NE(first, 0);
  std::string expected = expectedPrint(lines, markerFirst);
  EXPECT_EQ(printChain(w, first, Reading::kRecordEnds), expected);
  EXPECT_EQ(printChain(w, first, Reading::kLineEnds), expected);
}

TEST(NoteEncoding, SimpleNotesHaveTheirExactBytes) {
  PafWriter w;
  uint16_t rin = w.addPerson(testsupport::Person("A", "B"));
  w.setNotes(rin, {"ab", "", "c"});
  const paf::NoteRecord& note = w.note(w.individual(rin).firstNote);
  std::string expected("\1ab\0  \0c \0", 10);
  expected.resize(paf::kNoteTextLength, '\0');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(note.text), paf::kNoteTextLength), expected);
  EXPECT_EQ(note.nextNote, 0);
  EXPECT_EQ(w.noteCount(), 1);

  uint16_t plain = w.addPerson(testsupport::Person("C", "D"));
  w.setNotes(plain, {"x"}, false);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.note(2).text), 4),
            std::string("x \0\0", 4));
  w.setNotes(w.addPerson(testsupport::Person("E", "F")), {});
  EXPECT_EQ(w.individual(3).firstNote, 0);
}

TEST(NoteEncoding, LinesAroundRecordBoundariesAllPrint) {
  // Lines whose encoded size fills a record exactly, leaves one or two bytes, or
  // runs on across one or more records, after every kind of start.
  const size_t lengths[] = {0,   1,   2,   3,   249, 250, 251, 252, 253,
                            254, 255, 300, 505, 506, 507, 508, 1000};
  for (bool markerFirst : {true, false}) {
    for (size_t first : lengths) {
      for (size_t second : lengths) {
        SCOPED_TRACE(std::to_string(first) + ", " + std::to_string(second) +
                     (markerFirst ? " with marker" : ""));
        expectEveryLinePrints({lineOf(first, 0), lineOf(second, 1), "x", lineOf(second, 2)},
                              markerFirst);
      }
    }
  }
}

TEST(NoteEncoding, LongMixedNotesAllPrint) {
  uint32_t state = 12345;
  auto next = [&state](uint32_t range) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % range;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> lines;
    for (uint32_t i = 0, count = 1 + next(40); i < count; ++i) {
      size_t length = next(4) == 0 ? next(3) : next(2) == 0 ? 240 + next(30) : next(600);
      lines.push_back(lineOf(length, round + i));
    }
    SCOPED_TRACE("round " + std::to_string(round));
    expectEveryLinePrints(lines, round % 2 == 0);
  }
}

TEST(NoteEncoding, RawRecordsFormAChain) {
  PafWriter w;
  uint16_t rin = w.addPerson(testsupport::Person("A", "B"));
  w.setRawNotes(rin, {std::string(300, 'x'), std::string("a\0b", 3), ""});
  uint16_t first = w.individual(rin).firstNote;
  EXPECT_EQ(w.note(first).nextNote, first + 1);
  EXPECT_EQ(w.note(first + 1).nextNote, first + 2);
  EXPECT_EQ(w.note(first + 2).nextNote, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.note(first).text), paf::kNoteTextLength),
            std::string(paf::kNoteTextLength, 'x'));
  EXPECT_EQ(0, std::memcmp(w.note(first + 1).text, "a\0b\0", 4));
}

}  // namespace

// Through the built program: the notes pages hold every byte of every line, in order.
TEST(NoteEncoding, NotesPagesOfARunHoldEveryLine) {
  std::vector<std::string> lines = {"first", "", "x"};
  for (size_t length : {250u, 251u, 252u, 253u, 300u, 508u, 1u, 2u}) {
    lines.push_back(lineOf(length, static_cast<int>(length)));
  }
  PafWriter w;
  uint16_t rin = w.addPerson(testsupport::Person("Ann", "Lee"));
  w.setNotes(rin, lines);
  testsupport::ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(w, dir);
  auto result = testsupport::runPedchart(dir.path(), {"-r", "1", "-n", "1"});
  ASSERT_EQ(result.status, 0) << result.err;
  std::string page = dir.read("ped_001.html");
  size_t begin = page.find("Ann Lee [1]");
  ASSERT_NE(begin, std::string::npos);
  std::string printed;
  for (char c : page.substr(begin + 11)) {
    if (c == '\f') break;
    if (c != ' ' && c != '\n') printed += c;
  }
  std::string expected;
  for (const std::string& line : lines) expected += line;
  EXPECT_EQ(printed, expected);
}
