// The second pass over a large regular file, read in parts side by side, against the
// conversion of one reading of the same bytes (from memory, which is never read in
// parts): the five database files and everything the summary and the warnings tell
// must be the same, in both text forms. The files hold what depends on the order of
// the records: note records named before and after they come and from other parts,
// shared and withheld notes, families that name people of other parts, sexes known
// only from a family, places read again after the table of places was full (and the
// characters written as "?" in them told again then), dates not held, cut pieces,
// wide characters in wrapped notes. Files the parts cannot read so (too many note
// pointers ahead, places past what the parts may keep) are read at once, to the same
// result.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "import/gedcom_import.h"
#include "import/input/byte_source.h"
#include "import/records/records_in_parts.h"
#include "import/survey/survey.h"
#include "paf/paf_writer.h"
#include "support/e2e.h"

namespace {

using gedimport::GedcomImport;

struct Shape {
  const char* name;
  int people;
  bool odd = false;           // names, notes and dates of every kind, records interleaved
  bool uniquePlaces = false;  // more places than the table holds, over the whole file
  bool longPlaces = false;    // places near the longest that are kept: past the parts' budget
  int pointersAhead = 0;      // each individual's pointers to note records at the end
  bool inParts = true;        // what the second pass does with it
};

std::string n(int i) {
  return std::to_string(i);
}

// A place of its own for every number, of few pieces.
std::string placeOf(const std::string& kind, int i) {
  return kind + " " + n(i % 250) + ", County " + n(i / 250) + ", State, Land";
}

// Records of the shape, padded with unnamed note records to at least 17 MB.
std::string largeFile(const Shape& shape) {
  std::string text;
  auto line = [&](const std::string& content) { text += content + "\n"; };
  line("0 HEAD");
  line("1 CHAR UTF-8");
  line("1 GEDC");
  line("2 VERS 5.5.1");
  const int people = shape.people, families = people / 2;
  for (int i = 1; i <= people; ++i) {
    if (shape.odd && i % 97 == 0) {  // a shared note record before those who name it
      line("0 @N" + n(i) + "@ NOTE Shared note " + n(i) + " \xC3\xA9t\xC3\xA9");
      if (i % 3 == 0) line("1 RESN confidential");
      line("1 CONT second line \xE6\x97\xA5\xE6\x9C\xAC");
    }
    line("0 @I" + n(i) + "@ INDI");
    std::string given = shape.odd && i % 11 == 0 ? "\xC5\x81ucja Maria Magdalena Theresia" : "Anna";
    line("1 NAME " + given + " /Surname" + n(i % 50) + "/");
    if (i % 4 != 0) line(i % 2 ? "1 SEX M" : "1 SEX F");  // the others known by their family
    if (shape.odd && i % 53 == 0) line("1 RESN privacy");
    line("1 BIRT");
    line("2 DATE " + std::string(shape.odd && i % 41 == 0 ? "sometime" : n(1600 + i % 300)));
    if (shape.longPlaces) {
      line("2 PLAC " + std::string(244, 'p') + n(i));
    } else if (shape.uniquePlaces) {
      line("2 PLAC " + placeOf("Town", i));
    } else {
      line("2 PLAC Town " + n(i % 40) + ", County, State, Land");
    }
    if (i % 3 == 0) {
      line("1 DEAT");
      std::string place = i % 6 == 0           ? "\xC5\x81\xC3\xB3\x64\xC5\xBA"
                          : shape.uniquePlaces ? placeOf("Bergen", i)
                                               : "Bergen";
      if (shape.odd && i % 1000 == 0) place = std::string(300, 'l') + "\xC5\x81";  // never kept
      line("2 PLAC " + place);
      if (shape.odd && i % 7 == 0) line("2 DATE 31 FEB 1799");
    } else if (shape.odd && i % 5 == 0) {
      line("1 DEAT Y");
    }
    int family = (i + 1) / 2;
    line("1 FAMS @F" + n(family) + "@");
    if (i > 2) line("1 FAMC @F" + n((i - 1) / 4 + 1) + "@");
    if (shape.odd && i % 13 == 0) line("2 PEDI adopted");
    if (shape.odd && i % 89 == 0) line("1 FAMS @F0@");  // names no family
    if (shape.odd) {
      if (i % 97 >= 10) line("1 NOTE @N" + n(i - i % 97) + "@");  // a shared one, before him
      if (i % 5 == 0) line("1 NOTE @N" + n(i + 500) + "@");       // ahead, perhaps in a later part
      line("1 NOTE Inline " + n(i) + " " + std::string(i % 300, 'w') +
           " \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xC5\x81");
      line("2 CONC continued");
      line("2 CONT next line");
    }
    for (int k = 0; k < shape.pointersAhead; ++k) line("1 NOTE @M" + n(i * 16 + k) + "@");
    if (i % 2 == 0) {  // his family, beside him
      int f = i / 2;
      line("0 @F" + n(f) + "@ FAM");
      if (f % 9 != 0) line("1 HUSB @I" + n(2 * f - 1) + "@");
      line("1 WIFE @I" + n(2 * f) + "@");
      if (shape.odd && f % 31 == 0) line("1 RESN confidential");
      line("1 MARR");
      line("2 DATE " + n(1620 + f % 300));
      line("2 PLAC " + (shape.uniquePlaces ? placeOf("Church", f) : "Church, Parish"));
      for (int c = 4 * (f - 1) + 1 + 2; c <= 4 * f + 2 && c <= people; ++c) {
        line("1 CHIL @I" + n(c) + "@");
      }
    }
  }
  if (families * 2 < people) line("0 @F" + n(families + 1) + "@ FAM");
  for (int i = 1; shape.odd && i <= people; ++i) {  // named ahead, or by nobody
    if (i % 5 == 0) line("0 @N" + n(i + 500) + "@ NOTE Ahead " + n(i) + " \xC5\x81");
  }
  for (int i = 1; i <= people * shape.pointersAhead / 2; ++i) {
    line("0 @M" + n(i * 2) + "@ NOTE m");
  }
  for (int i = 1; text.size() < (17u << 20); ++i) {
    line("0 @P" + n(i) + "@ NOTE " + std::string(200, 'x'));
  }
  line("0 TRLR");
  return text;
}

struct Conversion {
  GedcomImport result;
  std::vector<std::string> files;  // the five files, in their order
};

Conversion convert(gedimport::ByteSource& source, bool utf8) {
  paf::PafWriter writer;
  if (utf8) writer.setTextForm(paf::TextForm::kUtf8);
  Conversion conversion;
  conversion.result = gedimport::importGedcom(source, writer, {.xrefs = true});
  testsupport::ScratchDir written;
  EXPECT_TRUE(writer.write(written.path()));
  for (const std::string& name : written.list()) conversion.files.push_back(written.read(name));
  return conversion;
}

// Whether the second pass reads the file in parts, or leaves it to one reading.
bool readInParts(gedimport::ByteSource& file) {
  gedimport::Survey survey;
  EXPECT_TRUE(gedimport::surveyFile(file, gedimport::Mark::kNone, survey));
  paf::PafWriter writer;
  std::optional<gedimport::TextDecoder> decoder =
      gedimport::TextDecoder::make(gedimport::Charset::kUtf8, writer.textForm());
  gedimport::ImportCounts counts;
  gedimport::FieldReader fields(*decoder, writer.textForm());
  return gedimport::readRecordsInParts(file, survey, *decoder, writer, counts, fields).has_value();
}

void expectSameConversion(const Conversion& parts, const Conversion& once) {
  const GedcomImport &a = parts.result, &b = once.result;
  EXPECT_EQ(a.readFailure, b.readFailure);
  EXPECT_EQ(a.refusal, b.refusal);
  EXPECT_EQ(a.warning, b.warning);
  EXPECT_EQ(a.xrefs, b.xrefs);
  const gedimport::ImportCounts &x = a.counts, &y = b.counts;
  EXPECT_EQ(x.individuals, y.individuals);
  EXPECT_EQ(x.families, y.families);
  EXPECT_EQ(x.noteRecords, y.noteRecords);
  EXPECT_EQ(x.peopleWithNotes, y.peopleWithNotes);
  EXPECT_EQ(x.pieces, y.pieces);
  EXPECT_EQ(x.malformedLines, y.malformedLines);
  EXPECT_EQ(x.unreadableDates, y.unreadableDates);
  EXPECT_EQ(x.unheldDates, y.unheldDates);
  EXPECT_EQ(x.daysLeftOut, y.daysLeftOut);
  EXPECT_EQ(x.deceasedDeaths, y.deceasedDeaths);
  EXPECT_EQ(x.danglingReferences, y.danglingReferences);
  EXPECT_EQ(x.cutPieces, y.cutPieces);
  EXPECT_EQ(x.replacedCharacters, y.replacedCharacters);
  EXPECT_EQ(x.withheldIndividuals, y.withheldIndividuals);
  EXPECT_EQ(x.withheldFamilies, y.withheldFamilies);
  EXPECT_EQ(x.withheldNotes, y.withheldNotes);
  ASSERT_EQ(x.replacements.list().size(), y.replacements.list().size());
  for (size_t i = 0; i < y.replacements.list().size(); ++i) {
    EXPECT_EQ(x.replacements.list()[i].lineNumber, y.replacements.list()[i].lineNumber);
    EXPECT_EQ(x.replacements.list()[i].context, y.replacements.list()[i].context);
  }
  ASSERT_EQ(x.dateReports.size(), y.dateReports.size());
  for (size_t i = 0; i < y.dateReports.size(); ++i) {
    EXPECT_EQ(x.dateReports[i].lineNumber, y.dateReports[i].lineNumber);
    EXPECT_EQ(x.dateReports[i].text, y.dateReports[i].text);
  }
  ASSERT_EQ(parts.files.size(), 5u);
  ASSERT_EQ(parts.files.size(), once.files.size());
  for (size_t i = 0; i < once.files.size(); ++i) {
    EXPECT_TRUE(parts.files[i] == once.files[i]) << "database file " << i << " differs";
  }
}

TEST(RecordsInParts, TheConversionInPartsIsTheConversionOfOneReading) {
  const Shape shapes[] = {
      {"records of every kind", 40000, true},
      {"more places than the table holds", 48000, false, true},
      {"places past what the parts keep", 50000, false, false, true, 0, false},
      {"note pointers ahead past what is kept", 40000, false, false, false, 12, false},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    std::string text = largeFile(shape);
    testsupport::ScratchDir dir;
    dir.write("large.ged", text);
    // UTF-8 first, in parts first: the widths of the characters are first asked
    // for by the parts, side by side.
    for (bool utf8 : {true, false}) {
      SCOPED_TRACE(utf8 ? "UTF-8 texts" : "code page 437 texts");
      gedimport::InputOpening file = gedimport::openInput(dir.file("large.ged"));
      ASSERT_NE(file.source, nullptr);
      Conversion parts = convert(*file.source, utf8);
      gedimport::StringSource memory(text);
      Conversion once = convert(memory, utf8);
      ASSERT_EQ(once.result.refusal, "");
      ASSERT_EQ(once.result.counts.individuals, static_cast<uint32_t>(shape.people));
      expectSameConversion(parts, once);
      if (shape.odd && !utf8) {  // the file holds what the comparison is about
        EXPECT_GT(once.result.counts.replacedCharacters, 1000u);
        EXPECT_GT(once.result.counts.withheldNotes, 0u);
        EXPECT_GT(once.result.counts.dateReports.size(), 100u);
      }
      if (shape.uniquePlaces && !utf8) {  // the place told again once the table was full
        const auto& told = once.result.counts.replacements.list();
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0].context, told[1].context);
      }
    }
    gedimport::InputOpening file = gedimport::openInput(dir.file("large.ged"));
    ASSERT_NE(file.source, nullptr);
    EXPECT_EQ(readInParts(*file.source), shape.inParts);
  }
}

}  // namespace
