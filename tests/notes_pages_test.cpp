// Notes of a chart: the blocks writePersonNotes puts into "notes.$$$" from the raw
// note records, and the pages writeNotesPages makes of that file.
#include "chart/notes_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/run_context.h"
#include "paf/paf_writer.h"
#include "platform/files/files.h"
#include "support/in_process.h"
#include "support/paf_fixture.h"

namespace {

using testsupport::OpenedDatabase;
using testsupport::Person;
using testsupport::WorkingScratchDir;

// The heading carries no line end of its own: the first text of a note follows the bracket
// directly, unless the note opens with the marker byte 1. Position index 0 is shown as 1.
const std::string kHeading = "\nJohn Smith [1]";

// The notes block of one person drawn at the position index.
std::string personNotes(const paf::PafWriter& writer, uint16_t rin, int16_t positionIndex = 0) {
  // The database must be open before the reader is used. Its directory is also the current one
  // while db lives, which is why the bare work file name is found again through db.dir().
  OpenedDatabase db(writer);
  platform::OutFile notes;
  EXPECT_TRUE(notes.open(chart::kNotesWorkFile, "w"));
  family::PafFamilyReader reader;
  chart::writePersonNotes(reader, positionIndex, rin, notes);
  notes.closeChecked();
  return db.dir().read(chart::kNotesWorkFile);
}

std::string rawNotesBlock(const std::vector<std::string>& records) {
  paf::PafWriter writer;
  uint16_t rin = writer.addPerson(Person("John", "Smith", 'M'));
  writer.setRawNotes(rin, records);
  return personNotes(writer, rin);
}

// The length is passed because the record texts hold zero bytes, at which a string made from the
// pointer alone would stop. It counts the zeros written out in the literal, not the one that ends
// it.
std::string text(const char* bytes, size_t length) {
  return std::string(bytes, length);
}

// Each line end in a record writes a line feed and the two-space indent of the next line at once,
// so a block ends in an indent; an unmarked note then adds one more line feed. For "a", zero, byte
// 1, "b", zero, zero this gives "a", line feed and indent for the zero, the same again for the
// marker, "b", line feed and indent, and no final line feed because a marker was met.
TEST(PersonNotes, RecordBytesBecomeIndentedLines) {
  // A record holds 254 bytes of text. x254 fills it with no room for a closing zero, x252 leaves
  // room for exactly two zeros, and a253 fills it together with the marker byte before it.
  const std::string x254(254, 'x'), x252(252, 'x'), a253(253, 'a');
  struct Case {
    const char* what;
    std::vector<std::string> records;
    std::string written;  // after the heading
  } cases[] = {
      {"text continues the heading; a zero after a line ends it; two end the record",
       {text("Hello\0", 6)},
       "Hello\n  \n"},
      {"the marker at the start opens a line; no final line end after a marked note",
       {text("\1Line one\0Line two\0\0", 19)},
       "\n  Line one\n  Line two\n  "},
      {"a line of one character is kept with the text after it",
       {text("A\0B\0\0", 5)},
       "A\n  B\n  \n"},
      {"a zero after the lone marker ends the record's text", {text("\1\0more", 6)}, "\n  "},
      {"a zero at the start of the text counts as the first byte of the line",
       {text("\0abc\0\0\0rest", 11)},
       "abc\n  \n"},
      {"text after one zero byte that ends a line continues the next line",
       {text("one\0\0two\0\0\0", 11)},
       "one\n  two\n  \n"},
      {"byte 1 inside a line is written unchanged", {text("a\1b\0\0", 5)}, "a\1b\n  \n"},
      {"the marker opens a later line too", {text("a\0\1b\0\0", 6)}, "a\n  \n  b\n  "},
      {"database text stays raw in the work file",
       {text("<&\x81\xFF>\0\0", 7)},
       "<&\x81\xFF>\n  \n"},
      {"each record's text ends on its own; the chain goes on",
       {text("one\0\0", 5), text("two\0\0", 5)},
       "one\n  two\n  \n"},
      {"a full record runs on into the next one", {x254, text("yz\0\0", 4)}, x254 + "yz\n  \n"},
      {"the counted zero at a record's end carries over and ends the next record",
       {x252 + text("\0\0", 2), text("\0skipped", 8), text("after\0\0", 7)},
       x252 + "\n  after\n  \n"},
      {"the marker flag carries over records",
       {"\1" + a253, text("b\0\0", 3)},
       "\n  " + a253 + "b\n  "},
      {"an empty record writes nothing", {std::string(), text("z\0\0", 3)}, "z\n  \n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rawNotesBlock(c.records), kHeading + c.written) << c.what;
  }
}

TEST(PersonNotes, HeadingShowsThePositionOfTheDrawing) {
  paf::PafWriter writer;
  uint16_t rin = writer.addPerson(Person("Ann Mary", "Lee").withTitle("Dr"));
  writer.setRawNotes(rin, {std::string("first\0\0", 7)});
  // The title stands after the name, and position index 14 is shown as 15.
  EXPECT_EQ(personNotes(writer, rin, 14), "\nAnn Mary Lee Dr [15]first\n  \n");
}

TEST(PersonNotes, NothingForRecordsWithoutNotesOrWithoutAnIndividual) {
  paf::PafWriter writer;
  uint16_t plain = writer.addPerson(Person("No", "Notes"));
  uint16_t removed = writer.addPerson(Person("Gone", "Away", 'D'));
  writer.setNotes(removed, {"never shown"});
  uint16_t withNotes = writer.addPerson(Person("Has", "Notes"));
  writer.setNotes(withNotes, {"shown"});
  // The people have RINs 1 to 3, so 4 is the first past the end. The record with sex 'D' counts as
  // no individual even though notes hang on it. In all these cases not even the heading is
  // written.
  for (uint16_t rin : {plain, removed, uint16_t{0}, uint16_t{4}, uint16_t{65535}}) {
    EXPECT_EQ(personNotes(writer, rin), "") << "RIN " << rin;
  }
}

TEST(PersonNotes, ChainThatComesBackStopsBeforeTheRecordSeenBefore) {
  paf::PafWriter writer;
  uint16_t rin = writer.addPerson(Person("John", "Smith", 'M'));
  writer.setRawNotes(rin, {text("a\0\0", 3), text("b\0\0", 3), text("c\0\0", 3)});
  uint16_t first = writer.individual(rin).firstNote;
  uint16_t second = writer.note(first).nextNote;
  uint16_t third = writer.note(second).nextNote;
  // The chain now runs first, second, third and back to second. Each text is expected once, and
  // the final line feed still follows, as at an ordinary end of the chain.
  writer.note(third).nextNote = second;
  EXPECT_EQ(personNotes(writer, rin), kHeading + "a\n  b\n  c\n  \n");

  // personNotes opens a new database from the writer on each call, so this change takes effect
  // although the writer was used before.
  writer.note(first).nextNote = first;  // a record naming itself
  EXPECT_EQ(personNotes(writer, rin), kHeading + "a\n  \n");
}

TEST(PersonNotes, LongChainIsTakenWhole) {
  paf::PafWriter writer;
  uint16_t rin = writer.addPerson(Person("John", "Smith", 'M'));
  // A limit on the chain's length below 3,000 records would show as missing text. The closing line
  // feed comes once for the whole chain, not once for each record.
  std::vector<std::string> records(3000, text("n\0\0", 3));
  writer.setRawNotes(rin, records);
  std::string expected = kHeading;
  for (size_t i = 0; i < records.size(); ++i) expected += "n\n  ";
  EXPECT_EQ(personNotes(writer, rin), expected + "\n");
}

// --- pages ---

class NotesPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.options.showNotes = 1;
    context.state.currentChart = 7;
  }
  // This runs before the fixture's members are destroyed, so the scratch directory still exists
  // when the work file is removed.
  void TearDown() override { chart::removeNotesWorkFile(context.notes); }

  // The chart's notes as the chart assembly leaves them in "notes.$$$".
  void writeChartNotes(const std::string& notes) {
    // The three calls belong in this order, and the pages are made only after the finish. Starting
    // again drops the notes of the call before, which the tests that write notes twice rely on.
    chart::startNotesWorkFile(context.notes);
    chart::appendChartNotes(context.notes, notes);
    chart::finishNotesWorkFile(context.notes);
  }

  // The page as writeNotesPages leaves it.
  std::string notesPages() {
    platform::OutFile page;
    EXPECT_TRUE(page.open("page.html", "w"));
    chart::writeNotesPages(context, page);
    page.closeChecked();
    return dir.read("page.html");
  }

  // dir is declared before context, so it is made first and destroyed last: context goes while the
  // directory is still there.
  WorkingScratchDir dir;
  chart::RunContext context;
};

std::string heading(int page, int chart) {
  return "                                  Page " + std::to_string(page) +
         " of notes for chart no. " + std::to_string(chart) + "\n\n";
}

std::string numberedLines(int from, int to) {
  std::string lines;
  for (int i = from; i <= to; ++i) lines += "line " + std::to_string(i) + "\n";
  return lines;
}

// Blanks at a line's end go, but leading ones stay, and a line of blanks alone keeps one, so five
// spaces become one while an empty line stays empty. Byte 82 of code page 437 becomes the two
// UTF-8 bytes C3 A9, and FF becomes a no-break space, which is not trimmed here as it stands
// before other text.
TEST_F(NotesPagesTest, LinesAreTrimmedEscapedAndConvertedUnderTheHeading) {
  writeChartNotes("\nJohn & <Jo> [1]Caf\x82  \n  \xFF x   \n     \n\n");
  EXPECT_EQ(notesPages(),
            heading(1, 7) + "\nJohn &amp; &lt;Jo&gt; [1]Caf\xC3\xA9\n" + "  \xC2\xA0 x\n \n\n\f");
}

TEST_F(NotesPagesTest, NothingWithoutNotesOrWithoutTheWorkFile) {
  EXPECT_EQ(notesPages(), "");  // no "notes.$$$"
  writeChartNotes("");
  EXPECT_EQ(notesPages(), "");
  writeChartNotes("\nSomeone [1]text\n");
  // The work file still holds notes at this point, so the option alone keeps the page empty.
  context.options.showNotes = 0;
  EXPECT_EQ(notesPages(), "");
}

// Exactly 54 lines must not start a second, empty page; the 55th line does. With 109 lines the
// pages hold 54, 54 and 1. The chart number goes into the heading with its sign.
TEST_F(NotesPagesTest, PageHoldsFiftyFourLinesAndEachPageEndsWithAFormFeed) {
  writeChartNotes(numberedLines(1, 54));
  EXPECT_EQ(notesPages(), heading(1, 7) + numberedLines(1, 54) + "\f");

  writeChartNotes(numberedLines(1, 55));
  EXPECT_EQ(notesPages(),
            heading(1, 7) + numberedLines(1, 54) + "\f" + heading(2, 7) + "line 55\n\f");

  context.state.currentChart = -12;
  writeChartNotes(numberedLines(1, 109));
  std::string pages = notesPages();
  EXPECT_EQ(pages, heading(1, -12) + numberedLines(1, 54) + "\f" + heading(2, -12) +
                       numberedLines(55, 108) + "\f" + heading(3, -12) + "line 109\n\f");
  EXPECT_EQ(std::count(pages.begin(), pages.end(), '\f'), 3);  // the chart adds its own
}

TEST_F(NotesPagesTest, NoMoreIsReadThanTheChartWrote) {
  // Whatever else comes to be in the file (another writer, a device behind the name)
  // is not read: the pages hold the chart's notes only.
  writeChartNotes("\nSomeone [1]text\n");
  platform::OutFile other;
  ASSERT_TRUE(other.open(chart::kNotesWorkFile, "a"));
  other.write(numberedLines(1, 200));
  other.closeChecked();
  EXPECT_EQ(notesPages(), heading(1, 7) + "\nSomeone [1]text\n\f");
}

TEST_F(NotesPagesTest, LongLineBecomesPageLinesOfAtMost254Characters) {
  writeChartNotes(std::string(300, 'a') + "\nb\n");
  EXPECT_EQ(notesPages(),
            heading(1, 7) + std::string(254, 'a') + "\n" + std::string(46, 'a') + "\nb\n\f");
}

// The raw block goes through both steps here. Its indent before the marked line is a line of two
// blanks and becomes one blank. The last indent has no line end in the block, yet it becomes a
// page line with one.
TEST_F(NotesPagesTest, PersonNotesReachThePageEscaped) {
  paf::PafWriter writer;
  uint16_t rin = writer.addPerson(Person("Tom", "B\x94hm & Sons", 'M'));
  writer.setRawNotes(rin, {text("x<y>\0\1z\0\0", 9)});
  writeChartNotes(personNotes(writer, rin, 2));
  EXPECT_EQ(notesPages(),
            heading(1, 7) + "\nTom B\xC3\xB6hm &amp; Sons [3]x&lt;y&gt;\n \n  z\n \n\f");
}

}  // namespace

namespace {

// The notes pages of a UTF-8 database: the chart's notes as given, the pages made.
std::string utf8NotesPages(const std::string& notes) {
  // No people are needed: the database is there to set the text form, which is taken from its
  // files when it is opened, so db has to exist before the pages are made.
  paf::PafWriter writer;
  writer.setTextForm(paf::TextForm::kUtf8);
  OpenedDatabase db(writer);
  chart::RunContext context;
  context.options.showNotes = 1;
  context.state.currentChart = 7;
  chart::startNotesWorkFile(context.notes);
  chart::appendChartNotes(context.notes, notes);
  chart::finishNotesWorkFile(context.notes);
  platform::OutFile page;
  EXPECT_TRUE(page.open("page.html", "w"));
  chart::writeNotesPages(context, page);
  page.closeChecked();
  chart::removeNotesWorkFile(context.notes);
  return db.dir().read("page.html");
}

std::string times(const std::string& text, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}

// Pieces are measured in columns, not bytes. In the wide case 3 columns and 125 letters of 2 make
// 253, and one more letter would reach 255, so two of the 127 go to the next piece. In the case of
// many marks 1 byte and 2,047 marks of 2 bytes make 4,095; another would pass 4,096, so 953 are
// left. Broken UTF-8 gives one U+FFFD for each bad byte: three for ED A0 80, two for E2 82 at the
// end.
TEST(Utf8NotesPages, LongLinesArePiecesOf254Columns) {
  const std::string wide = "\u4E2D", mark = "\u0301";
  struct Case {
    const char* what;
    std::string notes, lines;  // lines: the page after the heading, without the form feed
  } cases[] = {
      {"letters of two bytes count one column each", times("\u00F8", 300) + "\nb\n",
       times("\u00F8", 254) + "\n" + times("\u00F8", 46) + "\nb\n"},
      {"a wide letter that would pass column 254 begins the next piece",
       "  a" + times(wide, 127) + "\n", "  a" + times(wide, 125) + "\n" + times(wide, 2) + "\n"},
      {"marks after the 254th column stay with their letter",
       "  " + std::string(251, 'e') + "e" + mark + mark + "x\n",
       "  " + std::string(251, 'e') + "e" + mark + mark + "\nx\n"},
      {"a line of exactly 254 columns is followed by an empty line",
       times("\u00E6", 254) + "\nnext\n", times("\u00E6", 254) + "\n\nnext\n"},
      {"a letter with very many marks is cut after 4,096 bytes", "a" + times(mark, 3000) + "\n",
       "a" + times(mark, 2047) + "\n" + times(mark, 953) + "\n"},
      {"bytes that are no UTF-8 become U+FFFD, also at the end of the notes",
       "\xC3(\xFF \xED\xA0\x80 ab\xE2\x82", "\uFFFD(\uFFFD \uFFFD\uFFFD\uFFFD ab\uFFFD\uFFFD\n"},
      {"escaped and trimmed as ever", "<\u00F8&>   \n", "&lt;\u00F8&amp;&gt;\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8NotesPages(c.notes), heading(1, 7) + c.lines + "\f") << c.what;
  }
}

TEST(Utf8NotesPages, NotesReadBackFromTheWorkFileArePiecedTheSame) {
  // More than the 1 MB a chart's notes keep in memory: the pages come from the file.
  std::string line = times("\u00F8", 300) + "\n";
  // Each line has 601 bytes, so 2,000 of them make 1,202,000 bytes.
  std::string pages = utf8NotesPages(times(line, 2000));
  std::string expected;
  // The 2,000 lines give 4,000 page lines, as each splits into 254 and 46 columns. 74 full pages
  // take 3,996 of them and page 75 the last 4, where the second condition of the inner loop stops.
  // Even indexes are the long pieces.
  for (int page = 1; page <= 4000 / 54 + 1; ++page) {
    expected += heading(page, 7);
    for (int i = 0; i < 54 && (page - 1) * 54 + i < 4000; ++i) {
      expected +=
          ((page - 1) * 54 + i) % 2 == 0 ? times("\u00F8", 254) + "\n" : times("\u00F8", 46) + "\n";
    }
    expected += "\f";
  }
  EXPECT_EQ(pages, expected);
}

}  // namespace
