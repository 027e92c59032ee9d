// The name pieces, individuals and marriages held in memory a block of the file at a
// time: every record read as the file holds it, in any order and across the blocks;
// the bytes between the fields read as zero; a file that ends inside a block, inside
// a record or before it, read and reported as before; and a file opened again read
// anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "paf/paf_file.h"
#include "paf/paf_records.h"
#include "paf/paf_writer.h"
#include "support/in_process.h"
#include "support/paf_fixture.h"

namespace {

using paf::PafWriter;
using testsupport::OpenedDatabase;
using testsupport::Person;

// More records than one block holds of each held file: 1,300 people, each of a given
// name and surname of his own (2,600 pieces), and 2,100 marriages.
PafWriter manyRecords() {
  PafWriter w;
  for (int i = 1; i <= 1300; ++i) {
    w.addPerson(
        Person("Given" + std::to_string(i), "Surname" + std::to_string(i), i % 2 ? 'M' : 'F'));
  }
  for (int i = 0; i < 2100; ++i) {
    w.addMarriage(static_cast<uint16_t>(1 + (2 * i) % 1300),
                  static_cast<uint16_t>(2 + (2 * i) % 1300), {},
                  {"Town" + std::to_string(i % 40), "", "", ""});
  }
  return w;
}

// The record numbers 1 to count in a shuffled order.
std::vector<uint16_t> shuffled(uint16_t count) {
  std::vector<uint16_t> numbers(count);
  for (uint16_t n = 1; n <= count; ++n) numbers[n - 1] = n;
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
  return numbers;
}

const unsigned char* recordIn(const std::string& file, size_t length, uint16_t n) {
  return reinterpret_cast<const unsigned char*>(file.data()) + size_t{n} * length;
}

TEST(HeldRecords, EveryRecordReadsAsTheFileHoldsItInAnyOrder) {
  OpenedDatabase db(manyRecords());
  std::string indiv = db.dir().read("indiv2.dat");
  std::string marr = db.dir().read("marr2.dat");
  std::string names = db.dir().read("name2.dat");
  testing::internal::CaptureStdout();
  for (uint16_t rin : shuffled(1300)) {
    testsupport::expectSameIndividual(
        paf::readIndividual(rin),
        paf::decodeIndividual(recordIn(indiv, paf::kIndividualRecordLength, rin), rin));
  }
  for (uint16_t n : shuffled(2100)) {
    testsupport::expectSameMarriage(
        paf::readMarriage(n),
        paf::decodeMarriage(recordIn(marr, paf::kMarriageRecordLength, n), n));
  }
  uint16_t pieces = paf::pafFileOfKind(paf::kNameFile)->rec_count;
  ASSERT_GT(pieces, 2600);
  for (uint16_t n : shuffled(pieces)) {
    const char* text =
        reinterpret_cast<const char*>(recordIn(names, paf::kNameRecordLength, n)) + 2;
    EXPECT_EQ(std::string(paf::readNameRecord(n).text), std::string(text, strnlen(text, 17))) << n;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(HeldRecords, TheBytesBetweenTheFieldsReadAsZero) {
  OpenedDatabase db(manyRecords());
  std::string indiv = db.dir().read("indiv2.dat");
  std::string record = indiv.substr(700 * 92, 92);
  std::string junk = record;
  for (auto [from, to] : {std::pair{23, 35}, {47, 76}, {80, 90}}) {
    for (int i = from; i < to; ++i) junk[i] = static_cast<char>(0xEE);
    for (int i = from; i < to; ++i) record[i] = 0;
  }
  indiv.replace(700 * 92, 92, junk);
  db.dir().write("indiv2.dat", indiv);
  db.reopen();
  unsigned char buffer[paf::kIndividualRecordLength];
  paf::readPafRecord(*paf::pafFileOfKind(paf::kIndividualFile), 700, buffer);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), sizeof buffer), record);
}

TEST(HeldRecords, AFileEndingInsideABlockReadsAndReportsAsBefore) {
  PafWriter w = manyRecords();
  w.individual(700).firstNote = 0x0102;
  OpenedDatabase db(w);
  std::string indiv = db.dir().read("indiv2.dat");
  // Record 700, in the second block of 512, keeps its first 91 bytes.
  db.dir().write("indiv2.dat", indiv.substr(0, 700 * 92 + 91));
  db.reopen();
  testing::internal::CaptureStdout();
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(paf::readIndividual(699).rin, 699);
    EXPECT_EQ(paf::readIndividual(699).sex, 'M');
    paf::IndividualRecord cut = paf::readIndividual(700);
    EXPECT_EQ(cut.firstNote, 0x0002);  // its last byte is not in the file
    EXPECT_EQ(cut.surnamePiece, w.individual(700).surnamePiece);
    paf::IndividualRecord gone = paf::readIndividual(701);
    EXPECT_EQ(gone.surnamePiece, 0);
    EXPECT_EQ(gone.sex, 0);
    EXPECT_EQ(paf::readIndividual(1200).sex, 0);  // a block past the end
    EXPECT_EQ(paf::readIndividual(1).rin, 1);     // a block read whole
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error in read 701\nError in read 1200\nError in read 701\nError in read 1200\n");
}

TEST(HeldRecords, AFileOpenedAgainIsReadAnew) {
  OpenedDatabase db(manyRecords());
  uint16_t before = paf::readMarriage(2000).husband;
  std::string marr = db.dir().read("marr2.dat");
  marr[2000 * 28] = static_cast<char>(before + 1);
  marr[2000 * 28 + 1] = 0;
  db.dir().write("marr2.dat", marr);
  db.reopen();
  EXPECT_EQ(paf::readMarriage(2000).husband, static_cast<uint16_t>((before + 1) & 0xFF));
}

}  // namespace
