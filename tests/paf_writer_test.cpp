// The database writer read back through the readers: every field, the exact bytes
// of each file, the record-number limits, shared and cut pieces, marriage chains,
// and note lines laid out so that the notes pages print every one of them.
#include "paf/paf_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "paf/paf_file.h"
#include "paf/paf_records.h"
#include "support/paf_fixture.h"

namespace {

using paf::PafWriter;
using testsupport::bytesOf;
using testsupport::expectSameIndividual;
using testsupport::expectSameMarriage;
using testsupport::OpenedDatabase;
using testsupport::Person;
using testsupport::ScratchDir;

// Every record of every kind reads back as it was written, with nothing on stdout.
void expectRoundTrip(PafWriter& writer) {
  // The opened database must outlive the loops below: the read functions take no database argument
  // and read whichever one is open.
  OpenedDatabase db(writer);
  // This stands before the capture starts, because a failed ASSERT returns from the function at
  // once and would otherwise leave stdout captured.
  ASSERT_EQ(paf::rin_max, writer.individualCount());
  testing::internal::CaptureStdout();
  // The counter has the same 16 bits as the record numbers. With 65535 records, rin <= count holds
  // for every value, so the loop ends only because 65535 + 1 wraps to 0. Without the test for 0 it
  // would go round for ever. The two loops below need the same test.
  for (uint16_t rin = 1; rin != 0 && rin <= writer.individualCount(); ++rin) {
    expectSameIndividual(paf::readIndividual(rin), writer.individual(rin));
  }
  for (uint16_t n = 1; n != 0 && n <= writer.marriageCount(); ++n) {
    expectSameMarriage(paf::readMarriage(n), writer.marriage(n));
  }
  for (uint16_t n = 1; n != 0 && n <= writer.noteCount(); ++n) {
    paf::NoteRecord read = paf::readNote(n);
    EXPECT_EQ(read.nextNote, writer.note(n).nextNote) << "note " << n;
    // The whole text area is compared, since note text may hold zero bytes and a string comparison
    // would stop at the first of them.
    EXPECT_EQ(0, std::memcmp(read.text, writer.note(n).text, paf::kNoteTextLength)) << n;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A small database that reaches each kind of link: two parents, their marriage, a child, line
// notes and raw notes. The dates include some with a zero month or day. Numbers follow the order
// of the calls, so father, mother and child are 1, 2 and 3; the tests rely on this.
PafWriter smallFamily() {
  PafWriter w;
  uint16_t father = w.addPerson(Person("John Henry", "Smith", 'M')
                                    .born(paf::packDate(1850, 3, 12), "Leeds,York,,England")
                                    .died(paf::packDate(1920, 0, 0, 1), "London")
                                    .withTitle("Sr."));
  uint16_t mother = w.addPerson(Person("Mary", "Jones").born(paf::packDate(1699, 2, 0, 2, 1)));
  uint16_t child = w.addPerson(Person("John", "Smith", 'M'));
  uint16_t marriage =
      w.addMarriage(father, mother, paf::packDate(1875, 6, 1), testsupport::placeParts("Leeds"));
  w.addChild(marriage, child);
  w.setNotes(father, {"First line", "", "x", "last"});
  // The explicit length of 8 keeps the zero byte and the "text" after it; a plain literal would
  // end at "raw". Each string fills a record of its own, so the child's chain has two records.
  w.setRawNotes(child, {std::string("raw\0text", 8), "second block"});
  return w;
}

TEST(PafWriter, SmallFamilyReadsBackFieldForField) {
  PafWriter w = smallFamily();
  expectRoundTrip(w);
  // The round trip only shows that file and writer agree, so the links the writer chose are
  // checked here against known numbers.
  EXPECT_EQ(w.individual(3).parentsMarriage, 1);
  EXPECT_EQ(w.individual(1).firstMarriage, 1);
  EXPECT_EQ(w.individual(2).firstMarriage, 1);
  EXPECT_EQ(w.individual(3).firstNote, 2);  // the father's notes took record 1
  EXPECT_EQ(w.note(2).nextNote, 3);
  EXPECT_EQ(w.note(3).nextNote, 0);
}

// Builds the expected files by hand, without the readers, so that a mistake shared by writer and
// readers still shows. Record 0 of each file is the header, which puts record n at n times the
// record length.
TEST(PafWriter, FilesHoldExactlyTheDefinedBytes) {
  PafWriter w;
  uint16_t piece = w.addPiece("Lee");
  paf::PafDate born = paf::packDate(1850, 3, 12);
  // The surname is already piece 1 and is shared, and the empty given name takes no piece. The
  // name file therefore holds just the header and one record.
  uint16_t rin = w.addPerson(Person("", "Lee", 'M').born(born));
  uint16_t m = w.addMarriage(rin, 0);
  ScratchDir dir;
  testsupport::writeDatabase(w, dir);

  std::string name(2 * 21, '\0');
  // The header count is a space, the number, then blanks up to ten bytes; zeros follow.
  name.replace(0, 10, " 1        ");
  name.replace(21 + 2, 3, "Lee");
  EXPECT_EQ(dir.read("name2.dat"), name);

  std::string indiv(2 * 92, '\0');
  indiv.replace(0, 10, " 1        ");
  // Record numbers are stored low byte first. These are all 1, so setting the low byte is enough
  // and the high byte stays zero.
  indiv[92 + 0] = static_cast<char>(piece);
  indiv[92 + 10] = 'M';
  indiv.replace(92 + 11, 4, bytesOf(born));
  indiv[92 + 76] = static_cast<char>(m);
  EXPECT_EQ(dir.read("indiv2.dat"), indiv);

  std::string marr(2 * 28, '\0');
  marr.replace(0, 10, " 1        ");
  marr[28 + 0] = static_cast<char>(rin);
  EXPECT_EQ(dir.read("marr2.dat"), marr);

  // A file without records is still written, as a single header record with a count of 0.
  std::string notes(256, '\0');
  notes.replace(0, 10, " 0        ");
  EXPECT_EQ(dir.read("notes2.dat"), notes);
  std::string namadd(224, '\0');
  namadd.replace(0, 10, " 0        ");
  EXPECT_EQ(dir.read("namadd2.dat"), namadd);
}

// 65535 individuals: the highest RIN, and record 40000 at byte 3,680,000.
TEST(PafWriter, HighestRinAndOffsetsBeyond64KilobytesReadBack) {
  PafWriter w;
  for (int i = 1; i < 65535; ++i) {
    ASSERT_EQ(w.addPerson(Person("", i == 40000 ? "Forty" : "")), i);
  }
  // Each date field is at the highest value its bits can hold: 12 bits of year, 5 of month, 5 of
  // day, then 2 and 8. An overflow into a neighbouring field would show when the record is read
  // back.
  uint16_t last =
      w.addPerson(Person("Last", "Person", 'M').born(paf::packDate(4095, 31, 31, 3, 255)));
  ASSERT_EQ(last, 65535);
  // With all numbers used, addPerson returns 0, which is no valid RIN, and the count stays as it
  // was.
  EXPECT_EQ(w.addPerson(Person("One", "Too many")), 0);
  EXPECT_EQ(w.individualCount(), 65535);
  uint16_t m = w.addMarriage(last, 40000);
  w.addChild(m, 65535);
  // That is 200,000 bytes of text. At 256 bytes a record, including the link, it needs far more
  // than 256 records.
  w.setNotes(65535, std::vector<std::string>(2000, std::string(100, 'n')));
  ASSERT_GT(w.noteCount(), 256);  // notes2.dat passes 64 KB
  ASSERT_NE(w.individual(65535).firstNote, 0);
  expectRoundTrip(w);

  OpenedDatabase db(w);
  EXPECT_EQ(paf::rin_max, 65535);
  std::string indiv = db.dir().read("indiv2.dat");
  // 65,535 records and the header make 65,536 slots of 92 bytes.
  ASSERT_EQ(indiv.size(), 65536u * 92);
  // The surname piece opens the record. The people around number 40000 have no surname and hold 0
  // there, so a wrong offset would not find this number.
  EXPECT_EQ(static_cast<unsigned char>(indiv[3680000]), w.individual(40000).surnamePiece & 0xFF);
  EXPECT_EQ(std::string(paf::readNameRecord(paf::readIndividual(40000).surnamePiece).text),
            "Forty");
}

TEST(PafWriter, RecordNumbersStopAt65535) {
  PafWriter w;
  uint16_t rin = w.addPerson(Person("A", "B"));
  for (int i = 1; i <= 65535; ++i) ASSERT_EQ(w.addMarriage(rin, 0), i);
  EXPECT_EQ(w.addMarriage(rin, 0), 0);
  EXPECT_EQ(w.marriageCount(), 65535);

  // "A" and "B" already hold pieces 1 and 2, so counting starts at 3. Each text then carries its
  // own number, and "p65535" is piece 65535.
  for (int i = w.pieceCount() + 1; i <= 65535; ++i) {
    ASSERT_EQ(w.addPiece(std::string("p").append(std::to_string(i))), i);
  }
  EXPECT_EQ(w.addPiece("one more"), 0);
  EXPECT_EQ(w.addPiece("p65535"), 65535);  // known pieces are still found

  // One record for each string uses up every note number. The next person's note finds no room:
  // his firstNote stays 0 and no record is added.
  w.setRawNotes(rin, std::vector<std::string>(65535, "x"));
  EXPECT_EQ(w.individual(rin).firstNote, 1);
  uint16_t other = w.addPerson(Person("C", "D"));
  w.setRawNotes(other, {"no room"});
  EXPECT_EQ(w.individual(other).firstNote, 0);
  EXPECT_EQ(w.noteCount(), 65535);
}

TEST(PafWriter, PiecesAreSharedAndCutTo17Bytes) {
  PafWriter w;
  // The empty text is piece 0, meaning no piece, and takes no record.
  EXPECT_EQ(w.addPiece(""), 0);
  uint16_t smith = w.addPiece("Smith");
  EXPECT_EQ(w.addPiece("Smith"), smith);
  uint16_t full = w.addPiece("ABCDEFGHIJKLMNOPQ");       // 17 bytes: kept whole
  EXPECT_EQ(w.addPiece("ABCDEFGHIJKLMNOPQRSTU"), full);  // cut to the same 17
  // A piece ends at its first zero byte, so this is "Smith" again and gets the same number.
  EXPECT_EQ(w.addPiece(std::string("Smith\0junk", 10)), smith);
  EXPECT_EQ(w.pieceCount(), 2);

  OpenedDatabase db(w);
  std::string file = db.dir().read("name2.dat");
  // A name record is 21 bytes: two before the text, 17 of text and two after it. A piece of the
  // full 17 bytes must leave the last two at zero.
  EXPECT_EQ(file.substr(full * 21, 21), std::string("\0\0ABCDEFGHIJKLMNOPQ\0\0", 21));
  EXPECT_EQ(std::string(paf::readNameRecord(full).text), "ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(std::string(paf::readNameRecord(smith).text), "Smith");
}

// In UTF-8 the limit is still 17 bytes, but the cut moves back to where a whole character begins.
// "Holmenkollbakken" is 16 bytes and its "ø" two more, so byte 17 would be half a letter and the
// piece stops at 16. A combining mark counts with its letter: "Sainte-Marie-Aube" fills 17 bytes,
// yet its accent does not fit, so the "e" is dropped too.
TEST(PafWriter, Utf8PiecesAreCutWhereACharacterBegins) {
  struct Case {
    std::string text, piece;
  } cases[] = {
      {"Kristiansandsbr\u00F8", "Kristiansandsbr\u00F8"},  // 17 bytes, the last letter of two
      {"Holmenkollbakken\u00F8", "Holmenkollbakken"},      // the 17th byte begins the "ø"
      {"\u03A0\u03B1\u03C0\u03B1\u03B4\u03CC\u03C0\u03BF\u03C5\u03BB\u03BF\u03C2",
       "\u03A0\u03B1\u03C0\u03B1\u03B4\u03CC\u03C0\u03BF"},  // Greek: 16 of 24 bytes
      {"\u5317\u4EAC\u5E02\u671D\u9633\u533A\u4E1C", "\u5317\u4EAC\u5E02\u671D\u9633"},
      {"Sainte-Marie-Aube\u0301", "Sainte-Marie-Aub"},  // not between the e and its accent
      {"\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604",
       "\U0001F600\U0001F601\U0001F602\U0001F603"},
      {"e" + std::string(10, '\xCC'), "e" + std::string(10, '\xCC')},  // no UTF-8: kept whole
      {"abcdefghijklmnop\u0301q", "abcdefghijklmno"},  // the p and its mark go together
      // a letter whose marks pass 17 bytes: cut where its marks do
      {"e\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301",
       "e\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301"},
      {"abcdefghijklmnopqr\xF8", "abcdefghijklmnopq"},  // bytes that are no UTF-8: one each
  };
  PafWriter w;
  w.setTextForm(paf::TextForm::kUtf8);
  std::vector<uint16_t> numbers;
  for (const Case& c : cases) numbers.push_back(w.addPiece(c.text));
  OpenedDatabase db(w);
  for (size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(std::string(paf::readNameRecord(numbers[i]).text), cases[i].piece) << i;
  }
  // Code page 437 pieces are cut on their bytes, whatever they hold.
  PafWriter cp437;
  EXPECT_EQ(cp437.textForm(), paf::TextForm::kCp437);
  // The same text as in the second case above, now kept to 17 bytes: the first byte of the "ø"
  // stays without its second.
  uint16_t cut = cp437.addPiece("Holmenkollbakken\u00F8");
  // Opened while db is still in scope. Both databases have a piece 1, and the read below must find
  // the one opened last.
  OpenedDatabase other(cp437);
  EXPECT_EQ(std::string(paf::readNameRecord(cut).text), "Holmenkollbakken\xC3");
  EXPECT_EQ(other.dir().read("name2.dat").substr(paf::kUtf8MarkOffset, 10), std::string(10, '\0'));
}

// Each marriage lies on two chains, one through the husband and one through the wife, in the order
// they were added. Here m1 leads to m2 and m4 for the man, but to m3 for his first wife.
TEST(PafWriter, MarriagesChainForHusbandAndWife) {
  PafWriter w;
  uint16_t man = w.addPerson(Person("A", "Man", 'M'));
  uint16_t w1 = w.addPerson(Person("B", "One"));
  uint16_t w2 = w.addPerson(Person("C", "Two"));
  uint16_t other = w.addPerson(Person("D", "Other", 'M'));
  uint16_t m1 = w.addMarriage(man, w1);
  uint16_t m2 = w.addMarriage(man, w2);
  uint16_t m3 = w.addMarriage(other, w1);
  // A marriage with 0 for the wife still joins the husband's chain.
  uint16_t m4 = w.addMarriage(man, 0);
  EXPECT_EQ(w.individual(man).firstMarriage, m1);
  EXPECT_EQ(w.marriage(m1).husbandNextMarriage, m2);
  EXPECT_EQ(w.marriage(m2).husbandNextMarriage, m4);
  EXPECT_EQ(w.marriage(m4).husbandNextMarriage, 0);
  EXPECT_EQ(w.individual(w1).firstMarriage, m1);
  EXPECT_EQ(w.marriage(m1).wifeNextMarriage, m3);
  EXPECT_EQ(w.marriage(m3).wifeNextMarriage, 0);
  EXPECT_EQ(w.individual(w2).firstMarriage, m2);
  EXPECT_EQ(w.individual(other).firstMarriage, m3);

  uint16_t child = w.addPerson(Person("E", "Child"));
  w.addChild(m2, child);
  w.addChild(m1, child);  // the first family that names him wins
  EXPECT_EQ(w.individual(child).parentsMarriage, m2);
  expectRoundTrip(w);
}

TEST(PafWriter, HeaderCountCanBeOverridden) {
  PafWriter w;
  w.addPerson(Person("A", "B"));
  // An overriding text need not be a number that fits. Of these 12 characters the first ten are
  // written after the leading space, and the byte after them stays zero.
  w.overrideHeaderCount(paf::kIndividualFile, std::string("-12345678901"));
  ScratchDir dir;
  testsupport::writeDatabase(w, dir);
  EXPECT_EQ(dir.read("indiv2.dat").substr(0, 12), std::string(" -123456789\0", 12));
  // Taking the override away brings back the true count, and the second write replaces the files
  // of the first.
  w.overrideHeaderCount(paf::kIndividualFile, std::nullopt);
  testsupport::writeDatabase(w, dir);
  EXPECT_EQ(dir.read("indiv2.dat").substr(0, 12), std::string(" 1        \0\0", 12));
}

TEST(PafWriter, WriteReportsAFolderThatCannotTakeTheFiles) {
  PafWriter w;
  ScratchDir dir;
  EXPECT_FALSE(w.write(dir.file("no-such-folder")));
  EXPECT_TRUE(w.write(dir.path(), ".new"));
  EXPECT_TRUE(dir.exists("indiv2.dat.new"));
  EXPECT_TRUE(dir.exists("namadd2.dat.new"));
  EXPECT_FALSE(dir.exists("indiv2.dat"));
}

// The files are written one after the other: one that cannot be made leaves the others
// whole, and the failure names the first of them in the files' order.
TEST(PafWriter, WriteFailureNamesTheFirstFileAndLeavesTheOthersWhole) {
  PafWriter w = smallFamily();
  ScratchDir whole, planted;
  w.write(whole.path());
  // A folder under the file's name makes that one file impossible to create, while the rest of the
  // target stays writable.
  std::filesystem::create_directory(planted.file("notes2.dat"));
  std::filesystem::create_directory(planted.file("marr2.dat"));
  PafWriter::WriteFailure failure;
  EXPECT_FALSE(w.write(planted.path(), "", true, &failure));
  EXPECT_EQ(failure.path, planted.file("marr2.dat"));
  EXPECT_NE(failure.error, 0);
  for (const char* name : {"name2.dat", "indiv2.dat", "namadd2.dat"}) {
    EXPECT_EQ(planted.read(name), whole.read(name)) << name;
  }
}

TEST(PafWriter, PackDateLaysOutTheBits) {
  // All five fields differ and none is zero, so swapped or lost fields show.
  paf::PafDate date = paf::packDate(1850, 3, 12, 1, 7);
  // The sum is 0x73A1B107, so the bytes must be 73, A1, B1 and 07. A date is stored high byte
  // first, unlike the record numbers.
  uint32_t packed = (1850u << 20) | (3u << 15) | (12u << 10) | (1u << 8) | 7u;
  EXPECT_EQ(date.bytes[0], packed >> 24);
  EXPECT_EQ(date.bytes[1], (packed >> 16) & 0xFF);
  EXPECT_EQ(date.bytes[2], (packed >> 8) & 0xFF);
  EXPECT_EQ(date.bytes[3], packed & 0xFF);
}

}  // namespace
