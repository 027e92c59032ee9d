// Names with the given names first and surname first, and places, built from the
// pieces of "name2.dat" at every call, in a fixed order of reads.
#include <gtest/gtest.h>

#include <string>

#include "format/paf_format.h"
#include "paf/paf_writer.h"
#include "support/paf_fixture.h"

namespace {

using testsupport::OpenedDatabase;

class FormatNames : public testing::Test {
 protected:
  FormatNames() {
    a_ = writer_.addPiece("A");
    b_ = writer_.addPiece("B");
    c_ = writer_.addPiece("C");
    d_ = writer_.addPiece("D");
    s_ = writer_.addPiece("S");
    t_ = writer_.addPiece("T");
    long_ = writer_.addPiece("ABCDEFGHIJKLMNOPQ");
    cp437_ = writer_.addPiece("M\x81ller");
    writer_.addPerson(testsupport::Person("", ""));
  }

  static paf::IndividualRecord person(uint16_t g1, uint16_t g2, uint16_t g3, uint16_t surname,
                                      uint16_t title) {
    paf::IndividualRecord p;
    p.givenPieces[0] = g1;
    p.givenPieces[1] = g2;
    p.givenPieces[2] = g3;
    p.surnamePiece = surname;
    p.titlePiece = title;
    return p;
  }

  paf::PafWriter writer_;
  uint16_t a_, b_, c_, d_, s_, t_, long_, cp437_;
};

TEST_F(FormatNames, NamesAsTheyPrint) {
  struct Case {
    paf::IndividualRecord person;
    std::string givenFirst;
    std::string surnameFirst;
  } cases[] = {
      {person(a_, b_, 0, s_, 0), "A B S", "S A B "},
      {person(a_, 0, 0, s_, t_), "A S T", "S A  T"},
      {person(a_, 0, 0, 0, 0), "A ????", "???? A "},
      {person(0, 0, 0, 0, 0), "????", "???? "},
      {person(0, b_, 0, s_, 0), "B S", "S B "},
      {person(0, 0, c_, s_, 0), "C S", "S C "},
      {person(0, 0, 0, s_, 0), "S", "S "},
      {person(0, 0, 0, 0, t_), "???? T", "????  T"},
      {person(a_, b_, c_, s_, t_), "A B C S T", "S A B C  T"},
      {person(long_, 0, 0, long_, long_), "ABCDEFGHIJKLMNOPQ ABCDEFGHIJKLMNOPQ ABCDEFGHIJKLMNOPQ",
       "ABCDEFGHIJKLMNOPQ ABCDEFGHIJKLMNOPQ  ABCDEFGHIJKLMNOPQ"},
      {person(0, 0, 0, cp437_, 0), "M\x81ller", "M\x81ller "},
  };
  OpenedDatabase db(writer_);
  for (const Case& c : cases) {
    EXPECT_EQ(format::formatName(c.person), c.givenFirst);
    EXPECT_EQ(format::formatNameSurnameFirst(c.person), c.surnameFirst);
  }
}

TEST_F(FormatNames, PlacesAsTheyPrint) {
  struct Case {
    paf::Place place;
    std::string text;
  } cases[] = {
      {{{a_, b_, c_, d_}}, "A,B,C,D"},
      {{{a_, 0, c_, 0}}, "A,,C"},
      {{{0, 0, c_, d_}}, ",,C,D"},
      {{{0, 0, 0, d_}}, ",,,D"},
      {{{0, 0, 0, 0}}, ""},
      {{{a_, 0, 0, 0}}, "A"},
      {{{0, b_, 0, 0}}, ",B"},
      {{{long_, 0, 0, long_}}, "ABCDEFGHIJKLMNOPQ,,,ABCDEFGHIJKLMNOPQ"},
  };
  OpenedDatabase db(writer_);
  for (const Case& c : cases) EXPECT_EQ(format::formatPlace(c.place), c.text);
}

// Nothing is cached: every call reads given names 1 to 3, surname and title again,
// so unreadable pieces are reported at each call in that order.
TEST_F(FormatNames, PiecesAreReadAtEveryCallInOneOrder) {
  OpenedDatabase db(writer_);
  paf::IndividualRecord p = person(101, 102, 103, 104, 105);
  testing::internal::CaptureStdout();
  format::formatName(p);
  format::formatNameSurnameFirst(p);
  format::formatPlace({{201, 0, 202, 0}});
  const std::string reads =
      "Error in read 101\nError in read 102\nError in read 103\n"
      "Error in read 104\nError in read 105\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            reads + reads + "Error in read 201\nError in read 202\n");

  // A piece changed in the file between two calls shows at the next call.
  EXPECT_EQ(format::formatName(person(a_, 0, 0, s_, 0)), "A S");
  std::string names = db.dir().read("name2.dat");
  names[s_ * paf::kNameRecordLength + 2] = 'Z';
  db.dir().write("name2.dat", names);
  db.reopen();
  EXPECT_EQ(format::formatName(person(a_, 0, 0, s_, 0)), "A Z");
}

}  // namespace
