// Note lines wrapped for the notes pages: at blanks, words longer than a line cut,
// indents, runs of blanks and lines of blanks, at a narrow width to show the rules
// and at the page's width of 78; in a UTF-8 database by the columns the letters take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/fields/note_wrap.h"

namespace {

std::string wrapped(const std::string& line, size_t width,
                    paf::TextForm form = paf::TextForm::kCp437) {
  std::vector<std::string> lines{"before"};
  gedimport::appendWrappedLine(line, lines, width, form);
  std::string out;
  for (size_t i = 1; i < lines.size(); ++i) out += lines[i] + "|";
  return out;
}

struct WrapCase {
  const char* line;
  const char* expected;  // the lines, each followed by "|"
};

TEST(ImportNotes, WrapsAtBlanks) {
  const WrapCase cases[] = {
      {"", "|"},
      {"short", "short|"},
      {"exactly 10", "exactly 10|"},
      {"one two three four", "one two|three four|"},
      {"one two   three", "one two|three|"},
      {"a  b  c  d  e  f", "a  b  c  d|e  f|"},
      {"  indented line of text", "  indented|line of|text|"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghij|klmnopqrst|uvwxyz|"},
      {"go abcdefghijklmno", "go|abcdefghij|klmno|"},
      {"trailing blanks      ", "trailing|blanks|"},
      {"twelve chars", "twelve|chars|"},
      {"blanks  ", "blanks  |"},
      {"                    ", "|"},
      {"            far in", "far in|"},
      {"exactly 10 exactly 10", "exactly 10|exactly 10|"},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(wrapped(c.line, 10), c.expected);
  }
}

// UTF-8 text by its columns: a letter of two bytes or a letter with its marks is one,
// a wide letter two; a word is cut where a letter of its own begins.
TEST(ImportNotes, Utf8WrapsByColumns) {
  const WrapCase cases[] = {
      {"Ødegård på Ålgårds gård", "Ødegård på|Ålgårds|gård|"},
      {"ααααα βββββ γγγγγ", "ααααα|βββββ|γγγγγ|"},
      {"Zoe\u0308 Zoe\u0308 Zoe\u0308", "Zoe\u0308 Zoe\u0308|Zoe\u0308|"},
      {"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301",
       "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301|e\u0301|"},
      {"北京北京北", "北京北京北|"},  // five wide letters take ten columns
      {"北京北京北京北", "北京北京北|京北|"},
      {"a北京北京北京北", "a北京北京|北京北|"},  // the wide letter that would pass 10 waits
      {"Żółw żółty ", "Żółw żółty|"},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(wrapped(c.line, 10, paf::TextForm::kUtf8), c.expected);
  }
  // The same bytes in code page 437 are one column each.
  EXPECT_EQ(wrapped("Ødegård på", 10), "Ødegård|på|");
}

// At the page's width: no line longer than 78, and the words come back whole and in
// order when the lines are joined again.
TEST(ImportNotes, ParagraphAtPageWidth) {
  std::string paragraph;
  for (int i = 0; i < 60; ++i) paragraph += "word" + std::to_string(i * 37 % 1000) + " ";
  paragraph += std::string(200, 'x');
  std::vector<std::string> lines;
  gedimport::appendWrappedLine(paragraph, lines);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), gedimport::kNoteLineWidth);
    EXPECT_FALSE(line.empty());
    joined += line + (line[0] == 'x' ? "" : " ");
  }
  EXPECT_EQ(joined, paragraph);
  EXPECT_EQ(lines.back(), std::string(200 - 2 * 78, 'x'));
  EXPECT_EQ(lines[lines.size() - 2], std::string(78, 'x'));
}

}  // namespace
