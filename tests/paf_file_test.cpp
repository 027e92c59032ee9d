// The PAF file layer and the individual reader: header counts, the mark of a UTF-8
// database, files that cannot be opened, records that cannot be read (whole or in
// part), and the rin_max checks, in this process and through runs of the built program.
#include "paf/paf_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "paf/paf_records.h"
#include "paf/paf_writer.h"
#include "support/e2e.h"
#include "support/in_process.h"
#include "support/paf_fixture.h"

namespace {

using paf::PafWriter;
using testsupport::OpenedDatabase;
using testsupport::Person;

// The people get RINs 1 to 3 in this order. Record 3 is the last one in the file and has sex 'D',
// which several tests use to tell that it was really read.
PafWriter threePeople() {
  PafWriter w;
  w.addPerson(Person("Ann", "Lee"));
  w.addPerson(Person("Bob", "Lee", 'M'));
  w.addPerson(Person("", "", 'D'));
  return w;
}

// Leading blanks and a sign are accepted, and reading stops at the first character that is no
// digit. The value is then cut to 16 bits: 70000 - 65536 gives 4464, and -1 gives 65535. The
// ten-digit case ends as 722; with only nine digits read it would be 52501, so it shows that the
// last byte counts.
TEST(PafFile, HeaderCountIsTheDecimalTextAfterByteZero) {
  struct Case {
    std::string field;
    uint16_t count;
  } cases[] = {
      {"1234     ", 1234},
      {"65535", 65535},
      {"", 0},
      {"         ", 0},
      {"abc", 0},
      {"\t 42x", 42},
      {"+7", 7},
      {"-1", 65535},
      {"65536", 0},
      {"70000", 4464},
      {"1234567890", static_cast<uint16_t>(1234567890u)},  // all ten bytes are read
      {"000000003", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.field + "\"");
    PafWriter w = threePeople();
    w.overrideHeaderCount(paf::kIndividualFile, c.field);
    OpenedDatabase db(w);
    EXPECT_EQ(paf::pafFileOfKind(paf::kIndividualFile)->rec_count, c.count);
    // Opening the database copies the count of the individual file into the global rin_max, so
    // both must agree.
    EXPECT_EQ(paf::rin_max, c.count);
  }
}

// The table stands in the order of the kind numbers, because the loop uses the kind as its index.
// The two raw notes become two records of one chain, and the single marriage one record.
TEST(PafFile, EveryKindHasItsNameLengthAndCount) {
  PafWriter w = threePeople();
  w.addMarriage(2, 1);
  w.setRawNotes(1, {"a", "b"});
  OpenedDatabase db(w);
  struct Kind {
    const char* name;
    uint16_t length;
    uint16_t count;
  } kinds[] = {{"name2.dat", 21, w.pieceCount()},
               {"indiv2.dat", 92, 3},
               {"marr2.dat", 28, 1},
               {"notes2.dat", 256, 2},
               {"namadd2.dat", 224, 0}};
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    const paf::PafFile* file = paf::pafFileOfKind(kind);
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->fileName, kinds[kind].name);
    EXPECT_EQ(file->recordLength, kinds[kind].length);
    EXPECT_EQ(file->rec_count, kinds[kind].count) << kinds[kind].name;
    EXPECT_TRUE(file->stream.isOpen());
  }
  // Numbers just outside the kinds give a null pointer, so a caller with an unchecked kind has to
  // test for it.
  EXPECT_EQ(paf::pafFileOfKind(-1), nullptr);
  EXPECT_EQ(paf::pafFileOfKind(5), nullptr);

  // A reset closes the files and clears the counts, but the entry for a kind can still be asked
  // for.
  paf::resetPafFiles();
  EXPECT_EQ(paf::rin_max, 0);
  EXPECT_EQ(paf::pafFileOfKind(paf::kIndividualFile)->rec_count, 0);
  EXPECT_FALSE(paf::pafFileOfKind(paf::kIndividualFile)->stream.isOpen());
}

// The count begins at byte 1 and may run to the end of a file shorter than the field. What byte 0
// holds makes no difference: "x99" counts 99.
TEST(PafFile, ShortOrEmptyHeadersReadWhatIsThere) {
  OpenedDatabase db(threePeople());
  struct Case {
    std::string content;
    uint16_t count;
  } cases[] = {{" 12", 12}, {" ", 0}, {"", 0}, {"x99", 99}};
  for (const Case& c : cases) {
    db.dir().write("indiv2.dat", c.content);
    db.reopen();
    EXPECT_EQ(paf::rin_max, c.count) << "\"" << c.content << "\"";
  }
}

// Record 0 of "name2.dat" as a UTF-8 database has it, changed by the case.
TEST(PafFile, OnlyTheWholeMarkInRecordZeroOfTheNameFileMakesAUtf8Database) {
  PafWriter utf8 = threePeople();
  utf8.setTextForm(paf::TextForm::kUtf8);
  OpenedDatabase db(utf8);
  EXPECT_EQ(paf::databaseTextForm(), paf::TextForm::kUtf8);
  EXPECT_EQ(paf::pafFileOfKind(paf::kNameFile)->rec_count, utf8.pieceCount());
  // The other name files are made from this copy, so each case differs from a valid one just in
  // the way it says.
  const std::string marked = db.dir().read("name2.dat");
  const std::string mark(reinterpret_cast<const char*>(paf::kUtf8Mark), sizeof paf::kUtf8Mark);
  ASSERT_EQ(marked.substr(paf::kUtf8MarkOffset, mark.size()), mark);
  std::string otherByte = marked, shiftedMark = marked;
  otherByte[paf::kUtf8MarkOffset + 5] ^= 0x20;  // "utf-8": a partial signature
  // The mark and the byte after it give way to a zero and the mark, so the length stays the same
  // and only the mark's place changes.
  shiftedMark.replace(paf::kUtf8MarkOffset, mark.size() + 1, std::string(1, '\0') + mark);
  // The mark ends with byte 20, the last of the 21 in record 0. A file of 21 bytes is therefore
  // enough, while 20 bytes lose the mark's last byte. The last case has all 21 bytes but zeros in
  // place of the mark's second half, so a full length alone does not do.
  struct Case {
    const char* what;
    std::string nameFile;
    paf::TextForm form;
  } cases[] = {
      {"the whole mark", marked, paf::TextForm::kUtf8},
      {"record 0 alone, the mark its last bytes", marked.substr(0, 21), paf::TextForm::kUtf8},
      {"record 0 cut short in the mark", marked.substr(0, 20), paf::TextForm::kCp437},
      {"record 0 cut short before it", marked.substr(0, 11), paf::TextForm::kCp437},
      {"an empty file", "", paf::TextForm::kCp437},
      {"one byte of the mark changed", otherByte, paf::TextForm::kCp437},
      {"the mark one byte later", shiftedMark, paf::TextForm::kCp437},
      {"only the mark's first half", marked.substr(0, 16) + std::string(5, '\0'),
       paf::TextForm::kCp437},
  };
  for (const Case& c : cases) {
    db.dir().write("name2.dat", c.nameFile);
    db.reopen();
    EXPECT_EQ(paf::databaseTextForm(), c.form) << c.what;
  }
  // The count before the mark is read as ever; a database without the name file, or
  // reset, is code page 437.
  db.dir().write("name2.dat", " 7" + marked.substr(2));
  // The two bytes put in replace two bytes, so the mark keeps its offset while the count changes.
  db.reopen();
  EXPECT_EQ(paf::pafFileOfKind(paf::kNameFile)->rec_count, 7);
  EXPECT_EQ(paf::databaseTextForm(), paf::TextForm::kUtf8);
  paf::resetPafFiles();
  EXPECT_EQ(paf::databaseTextForm(), paf::TextForm::kCp437);
  std::filesystem::remove(db.dir().file("name2.dat"));
  testing::internal::CaptureStderr();
  db.reopen();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot open name2.dat.\n");
  EXPECT_EQ(paf::databaseTextForm(), paf::TextForm::kCp437);
}

TEST(PafFile, TheMarkCountsInTheNameFileOnly) {
  PafWriter w = threePeople();
  OpenedDatabase db(w);
  std::string mark(reinterpret_cast<const char*>(paf::kUtf8Mark), sizeof paf::kUtf8Mark);
  for (const char* other : {"indiv2.dat", "marr2.dat", "notes2.dat", "namadd2.dat"}) {
    std::string file = db.dir().read(other);
    // The mark lands in record 0 of each file at the offset where the name file has it. It
    // overwrites bytes in place, and rin_max staying 3 shows that the count is untouched.
    file.replace(paf::kUtf8MarkOffset, mark.size(), mark);
    db.dir().write(other, file);
  }
  db.reopen();
  EXPECT_EQ(paf::databaseTextForm(), paf::TextForm::kCp437);
  EXPECT_EQ(paf::rin_max, 3);
}

TEST(PafFile, RecordsThatCannotBeReadAreReportedAndZero) {
  OpenedDatabase db(threePeople());
  paf::PafFile& indiv = *paf::pafFileOfKind(paf::kIndividualFile);
  unsigned char buffer[paf::kIndividualRecordLength];
  const unsigned char zero[paf::kIndividualRecordLength] = {};

  testing::internal::CaptureStdout();
  // The buffer starts out full of FF, so zeros afterwards can only come from the failed read, not
  // from what was there before.
  std::memset(buffer, 0xFF, sizeof buffer);
  paf::readPafRecord(indiv, 250, buffer);
  EXPECT_EQ(0, std::memcmp(buffer, zero, sizeof buffer));
  paf::readPafRecord(indiv, 4, buffer);  // the first record past the end
  paf::readPafRecord(indiv, 65535, buffer);
  paf::readNameRecord(40000);
  paf::readMarriage(1);
  paf::readNote(7);
  paf::readPafRecord(indiv, 3, buffer);  // the last record reads quietly
  // Byte 10 holds the sex, and 'D' is that of the third person. The output compared next has no
  // line for this read.
  EXPECT_EQ(buffer[10], 'D');
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error in read 250\nError in read 4\nError in read 65535\nError in read 40000\n"
            "Error in read 1\nError in read 7\n");
}

TEST(PafFile, AShortRecordIsNotReportedAndEndsInZeroBytes) {
  PafWriter w = threePeople();
  // The note number fills the record's last two bytes, low byte first: 02 in byte 90 and 01 in
  // byte 91. Keeping 91 bytes loses only the 01 and leaves 0x0002, while keeping 11 loses both but
  // still has the sex in byte 10.
  w.individual(3).firstNote = 0x0102;
  OpenedDatabase db(w);
  std::string indiv = db.dir().read("indiv2.dat");
  // Record 3 keeps its first 91 bytes, then only its first 11.
  for (size_t kept : {91u, 11u}) {
    db.dir().write("indiv2.dat", indiv.substr(0, 3 * 92 + kept));
    db.reopen();
    testing::internal::CaptureStdout();
    paf::IndividualRecord p = paf::readIndividual(3);
    // A record that is there in part is read without a word; only one with nothing to read is
    // reported.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(p.sex, 'D');
    EXPECT_EQ(p.firstNote, kept == 91 ? 0x0002 : 0);
    EXPECT_EQ(p.rin, 3);
  }
}

TEST(PafFile, AFileThatCannotBeOpenedIsReportedAndReadsAsZero) {
  PafWriter w = threePeople();
  w.setRawNotes(1, {"text"});
  OpenedDatabase db(w);
  // The bare name works because the opened database's directory is the current one.
  std::remove("notes2.dat");
  testing::internal::CaptureStderr();
  db.reopen();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot open notes2.dat.\n");
  const paf::PafFile& notes = *paf::pafFileOfKind(paf::kNotesFile);
  EXPECT_FALSE(notes.stream.isOpen());
  EXPECT_EQ(notes.rec_count, 0);
  EXPECT_EQ(paf::rin_max, 3);  // the other files are open as before

  // The failed open is reported on the error stream, but reading from the file that is not open
  // reports on standard output, so each is captured apart.
  testing::internal::CaptureStdout();
  paf::NoteRecord note = paf::readNote(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error in read 1\n");
  EXPECT_EQ(note.nextNote, 0);
  EXPECT_EQ(note.text[0], 0);
}

TEST(ReadIndividual, RinMaxZeroEndsTheRunWhateverTheRin) {
  for (uint16_t rin : {0, 1, 65535}) {
    OpenedDatabase db(threePeople());
    // Opening has set rin_max to 3, so it is cleared by hand. The check for zero comes before the
    // one on the RIN's range: RIN 0 would otherwise give the empty record instead of ending the
    // run. The next round's database sets the global anew.
    paf::rin_max = 0;
    auto result = testsupport::expectEndedRun([rin] { paf::readIndividual(rin); });
    EXPECT_TRUE(result.ended) << rin;
    EXPECT_EQ(result.err, "\nApplication err.  Must fill in rin_max. Aborting\n");
    EXPECT_EQ(result.out, "");
  }
}

// The header says 2 while the file holds three records, so for RIN 3 there would be data to read.
// The empty record shows that rin_max decides, not the size of the file, and the empty output
// shows that no read was tried for 65535, which would have been reported.
TEST(ReadIndividual, RinsOutsideOneToRinMaxGiveTheEmptyRecordUnread) {
  PafWriter w = threePeople();
  w.overrideHeaderCount(paf::kIndividualFile, std::string("2"));  // record 3 exists
  OpenedDatabase db(w);
  testing::internal::CaptureStdout();
  for (uint16_t rin : {0, 3, 65535}) {
    paf::IndividualRecord p = paf::readIndividual(rin);
    EXPECT_EQ(p.rin, 0);
    EXPECT_EQ(p.sex, 0);
    EXPECT_EQ(p.surnamePiece, 0);
  }
  // The upper limit itself is still a valid RIN.
  paf::IndividualRecord last = paf::readIndividual(2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(last.rin, 2);
  EXPECT_EQ(last.sex, 'M');

  // A "D" record is given as it is read.
  paf::rin_max = 3;
  // Raising the global is enough to let RIN 3 through, although the count from the header is still
  // 2.
  EXPECT_EQ(paf::readIndividual(3).sex, 'D');
  EXPECT_EQ(paf::readIndividual(3).rin, 3);
}

TEST(PafFileRun, AMissingNotesFileIsReportedAndTheRunGoesOn) {
  testsupport::ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(threePeople(), dir);
  std::remove(dir.file("notes2.dat").c_str());
  // Notes are asked for although their file is gone, so the run has to treat them as absent and
  // still draw the chart.
  auto result = testsupport::runPedchart(dir.path(), {"-r", "2", "-n", "1"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "Cannot open notes2.dat.\n");
  EXPECT_NE(result.out.find("Bob Lee"), std::string::npos);
}

TEST(PafFileRun, NoFilesAtAllAreReportedInTheirOrder) {
  testsupport::ScratchDir dir;
  dir.writeSimpleFrames();
  // With RIN 5 the missing files are reported and the run ends with status 0; asking for RIN 0
  // with no individuals, as in the next test, ends it with an error.
  auto result = testsupport::runPedchart(dir.path(), {"-r", "5"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "Cannot open name2.dat.\nCannot open indiv2.dat.\nCannot open marr2.dat.\n"
            "Cannot open notes2.dat.\nCannot open namadd2.dat.\n");
}

TEST(PafFileRun, RinMaxZeroWithRinZeroEndsTheRun) {
  testsupport::ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(PafWriter(), dir);  // indiv2.dat counts 0 records
  auto result = testsupport::runPedchart(dir.path(), {"-r", "0"});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, "\nApplication err.  Must fill in rin_max. Aborting\n");
}

}  // namespace

// The real databases: "Queen_junk" holds junk in every byte that is not interpreted,
// so every field read from it must equal the same field read from "Queen".
TEST(PafFileRealData, JunkInUninterpretedBytesIsNeverRead) {
  const std::string base = std::string(SHARED_DATA_DIR) + "/paf/";
  if (!testsupport::fileExists(base + "Queen/indiv2.dat") ||
      !testsupport::fileExists(base + "Queen_junk/indiv2.dat")) {
    GTEST_SKIP() << "the shared databases Queen and Queen_junk are not here (" << base << ")";
  }
  struct Database {
    std::vector<paf::IndividualRecord> people;
    std::vector<paf::MarriageRecord> marriages;
    std::vector<std::string> pieces;
  };
  // The files are opened by bare name, so the folder has to become the current one first. The
  // reset before opening drops what an earlier test left, and the one at the end closes the files
  // before the old directory comes back. An exception between the two would leave the wrong
  // directory current.
  auto readAll = [](const std::string& folder) {
    Database db;
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    paf::resetPafFiles();
    for (int kind = 0; kind < paf::kPafFileCount; ++kind) paf::openPafFile(kind);
    // Opening a file this way does not replace this step: rin_max must be filled in before the
    // first readIndividual, which ends the run while it is zero.
    paf::rin_max = paf::pafFileOfKind(paf::kIndividualFile)->rec_count;
    for (uint16_t rin = 1; rin <= paf::rin_max; ++rin)
      db.people.push_back(paf::readIndividual(rin));
    for (uint16_t n = 1; n <= paf::pafFileOfKind(paf::kMarriageFile)->rec_count; ++n) {
      db.marriages.push_back(paf::readMarriage(n));
    }
    for (uint16_t n = 1; n <= paf::pafFileOfKind(paf::kNameFile)->rec_count; ++n) {
      db.pieces.push_back(paf::readNameRecord(n).text);
    }
    paf::resetPafFiles();
    std::filesystem::current_path(previous);
    return db;
  };
  testing::internal::CaptureStdout();
  Database clean = readAll(base + "Queen");
  Database junk = readAll(base + "Queen_junk");
  // Empty output means that no record of either database was reported as unreadable.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The fixed sizes keep the comparison from passing on two empty lists. They are assertions
  // because the loops below index both databases by the size of the first.
  ASSERT_EQ(clean.people.size(), 4683u);
  ASSERT_EQ(clean.marriages.size(), 2863u);
  ASSERT_EQ(clean.pieces.size(), 7634u);
  ASSERT_EQ(junk.people.size(), clean.people.size());
  ASSERT_EQ(junk.marriages.size(), clean.marriages.size());
  EXPECT_EQ(junk.pieces, clean.pieces);
  for (size_t i = 0; i < clean.people.size(); ++i) {
    // The copy takes its note number from the junk side, so that field matches by construction and
    // the remaining fields are what is compared.
    paf::IndividualRecord expected = clean.people[i];
    expected.firstNote = junk.people[i].firstNote;  // the junk database packs its notes anew
    testsupport::expectSameIndividual(junk.people[i], expected);
  }
  for (size_t i = 0; i < clean.marriages.size(); ++i) {
    testsupport::expectSameMarriage(junk.marriages[i], clean.marriages[i]);
  }
}
