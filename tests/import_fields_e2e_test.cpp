// ged2paf as a program on the fields it reads: dates in their many forms (with the
// ones it does not hold reported by line number on the error stream and counted in
// the summary, and a death without a date held kept as the place "Deceased"), names with their
// subtags, and long notes wrapped as pedchart's notes pages print them.
#include <gtest/gtest.h>

#include <string>

#include "import_database_view.h"
#include "paf/paf_writer.h"
#include "support/e2e.h"

#ifdef GED2PAF_BIN

namespace {

using testsupport::runGed2paf;
using testsupport::RunResult;
using testsupport::ScratchDir;

std::string packed(int year, int month = 0, int day = 0, int qualifier = 2) {
  paf::PafDate date = paf::packDate(year, month, day, qualifier);
  return std::string(reinterpret_cast<const char*>(date.bytes), 4);
}

std::string summaryDates(int unreadable, int unheld, int days) {
  return "  Unreadable dates left out:   " + std::to_string(unreadable) +
         "\n  Dates PAF cannot hold:       " + std::to_string(unheld) +
         "\n  Days not in their month:     " + std::to_string(days) + "\n";
}

TEST(ImportFields, DatesReadAndReportedByLine) {
  ScratchDir dir;
  dir.write("dates.ged",
            "0 HEAD\n1 CHAR UTF-8\n"                                                  // 1-2
            "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 DATE bet 1875 & 1876\n"  // 3-7
            "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE abt. 3 Sept. 1850\n"       // 8-11
            "1 DEAT\n2 DATE 31 APR 1901\n"                                            // 12-13
            "0 @I2@ INDI\n1 NAME Ian /Munro/\n1 BIRT\n2 DATE 44 BC\n"                 // 14-17
            "1 DEAT\n2 DATE um 1850 (gesch\xC3\xA4tzt)\n"                             // 18-19
            "0 @I3@ INDI\n1 NAME Eve /Ray/\n1 BIRT\n2 DATE\n3 PHRASE June 1, 1870\n"  // 20-24
            "1 DEAT\n2 DATE @#DFRENCH R@ 9 THER 2\n"                                  // 25-26
            "0 @I4@ INDI\n1 NAME Abe /Ray/\n1 BIRT\n2 DATE STILLBORN\n"               // 27-30
            "1 DEAT\n2 DATE HEBREW 5600\n"                                            // 31-32
            "0 @I5@ INDI\n1 NAME Kim /Ray/\n1 BIRT\n2 DATE\n3 PHRASE in the war\n"    // 33-37
            "1 CHR\n2 DATE TO 1 JAN 1900\n"                                           // 38-39
            "0 @I6@ INDI\n1 NAME Una /Ray/\n1 DEAT\n2 DATE Deceased.\n"               // 40-43
            "0 TRLR\n");
  RunResult run = runGed2paf(dir, {"dates.ged", "db"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "ged2paf: dates.ged: line 13: no such day in the month; month and year kept: 31 APR "
            "1901\n"
            "ged2paf: dates.ged: line 17: date left out: PAF holds the years 1 to 4095: 44 BC\n"
            "ged2paf: dates.ged: line 19: date not read: um 1850 (gesch\xC3\xA4tzt)\n"
            "ged2paf: dates.ged: line 32: date left out: it does not convert to a Gregorian "
            "day: HEBREW 5600\n"
            "ged2paf: dates.ged: line 37: date not read: in the war\n");
  EXPECT_NE(run.out.find(summaryDates(2, 2, 1)), std::string::npos) << run.out;
  // The deaths whose dates are not held, and the one that is only "Deceased.", stay
  // recorded as the death place "Deceased".
  EXPECT_NE(run.out.find("  Deaths stored as Deceased:   3\n"), std::string::npos) << run.out;

  importtest::DatabaseView db = importtest::readDatabase(dir.file("db"));
  EXPECT_EQ(db.birthDate(1), packed(1850, 9, 3, 1));
  EXPECT_EQ(db.deathDate(1), packed(1901, 4));
  EXPECT_EQ(db.birthDate(2), std::string(4, '\0'));
  EXPECT_EQ(db.deathDate(2), std::string(4, '\0'));
  EXPECT_EQ(db.birthDate(3), packed(1870, 6, 1));
  EXPECT_EQ(db.deathDate(3), packed(1794, 7, 27));
  EXPECT_EQ(db.birthDate(4), packed(0, 19));
  EXPECT_EQ(db.deathDate(4), std::string(4, '\0'));
  for (uint16_t rin : {2, 4, 6}) EXPECT_EQ(db.deathPlace(rin), "Deceased|||") << rin;
  EXPECT_EQ(db.deathDate(6), std::string(4, '\0'));
  EXPECT_EQ(db.birthDate(5), std::string(4, '\0'));  // the first BIRT has a date: its phrase
  EXPECT_EQ(db.marriage(1).substr(6, 4), packed(1875));
}

TEST(ImportFields, TwentyDatesReportedTheRestCounted) {
  ScratchDir dir;
  std::string gedcom = "0 HEAD\n";
  for (int i = 0; i < 23; ++i) gedcom += "0 INDI\n1 BIRT\n2 DATE " + std::to_string(i) + "?\n";
  dir.write("many.ged", gedcom + "0 TRLR\n");
  RunResult run = runGed2paf(dir, {"many.ged", "db"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string expected;
  for (int i = 0; i < 20; ++i) {
    expected += "ged2paf: many.ged: line " + std::to_string(4 + 3 * i) +
                ": date not read: " + std::to_string(i) + "?\n";
  }
  expected += "ged2paf: many.ged: 3 more dates not held whole, counted in the summary\n";
  EXPECT_EQ(run.err, expected);
  EXPECT_NE(run.out.find(summaryDates(23, 0, 0)), std::string::npos) << run.out;
}

TEST(ImportFields, NamesWithTheirSubtags) {
  ScratchDir dir;
  dir.write("names.ged",
            "0 HEAD\n1 CHAR ASCII\n"
            "0 INDI\n1 NAME /Ramalingam/ Vejayarani\n"
            "0 INDI\n1 NAME /Munro/ Capt.\n2 GIVN Hector\n"
            "0 INDI\n1 NAME Piet /Paulson/\n2 SPFX van\n"
            "0 INDI\n1 NAME //\n2 GIVN Jean, Marie\n2 SURN Cruz\n2 SPFX de, la\n"
            "0 INDI\n1 NAME Dr. Ann /Lee/\n2 NPFX Dr.\n1 TITL Lady\n"
            "0 INDI\n1 NAME /Tudor/ Henry VIII\n2 NSFX VIII\n"
            "0 TRLR\n");
  RunResult run = runGed2paf(dir, {"names.ged", "db"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  importtest::DatabaseView db = importtest::readDatabase(dir.file("db"));
  EXPECT_EQ(db.name(1), "Vejayarani|||Ramalingam|");
  EXPECT_EQ(db.name(2), "Hector|||Munro|Capt.");
  EXPECT_EQ(db.name(3), "Piet|||van Paulson|");
  EXPECT_EQ(db.name(4), "Jean|Marie||de la Cruz|");
  EXPECT_EQ(db.name(5), "Ann|||Lee|Dr.");
  EXPECT_EQ(db.name(6), "Henry|||Tudor|VIII");
}

// A long paragraph, a CONT line break, an empty line and a word longer than a
// line, through ged2paf and pedchart's notes pages.
TEST(ImportFields, LongNotesPrintWrapped) {
  ScratchDir dir;
  dir.write("notes.ged",
            "0 HEAD\n1 CHAR ASCII\n"
            "0 INDI\n1 NAME Ann /Lee/\n"
            "1 NOTE She was born in the old mill house by the river, the third of seven children\n"
            "2 CONC  of the miller, and she lived there until her marriage in 1872.\n"
            "2 CONT Short line.\n2 CONT\n"
            "2 CONT See https://example.org/a/very/long/address/that/runs/on/and/on/without/"
            "any/blank/at/all/index.html for more.\n"
            "0 TRLR\n");
  ASSERT_EQ(runGed2paf(dir, {"notes.ged"}).status, 0);
  dir.writeSimpleFrames();
  RunResult chart = testsupport::runPedchart(dir.path(), {"-n", "1", "-r", "1"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  // The page of notes after the chart's form feed; after the last note line the
  // notes end as every note does, with the indent of a next line, then a form feed.
  const std::string notes =
      "\f                                  Page 1 of notes for chart no. 1\n"
      "\n"
      "\n"
      "Ann Lee [1]\n"
      "  She was born in the old mill house by the river, the third of seven children\n"
      "  of the miller, and she lived there until her marriage in 1872.\n"
      "  Short line.\n"
      " \n"
      "  See\n"
      "  https://example.org/a/very/long/address/that/runs/on/and/on/without/any/blank/\n"
      "  at/all/index.html for more.\n"
      " \n"
      "\f";
  std::string page = dir.read("ped_001.html");
  EXPECT_NE(page.find(notes), std::string::npos) << page;
}

}  // namespace

#else
TEST(ImportFields, NeedsTheProgram) {
  GTEST_SKIP() << "ged2paf is not built";
}
#endif
