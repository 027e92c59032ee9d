// The ancestor walk of a chart being composed: over a reader of memory each ancestor
// is read once a chart; over one that reads from files (where a read may show a
// message) every walk reads again, as a walk from the subject does; the chart is the
// same both ways, and a walk outside composition or of another subject keeps nothing.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "chart/chart.h"
#include "chart/index/name_index.h"
#include "chart/run_context.h"
#include "support/in_process.h"
#include "support/memory_family.h"

namespace {

using testsupport::MemoryFamily;
using testsupport::MemoryPerson;

// A family in memory that counts the reads of each person and, when told, reports
// every read as one from a file.
class CountingFamily : public MemoryFamily {
 public:
  bool readsFromFiles = false;
  std::map<uint32_t, int> personReads;

  family::Person person(uint32_t rin) override {
    ++personReads[rin];
    if (readsFromFiles) ++fileReads_;
    return MemoryFamily::person(rin);
  }
  family::Family family(uint32_t number) override {
    if (readsFromFiles) ++fileReads_;
    return MemoryFamily::family(number);
  }
  uint64_t recordsReadFromFiles() const override { return fileReads_; }

 private:
  uint64_t fileReads_ = 0;
};

// Five generations in full from the subject (RIN 1): position p is RIN p.
void addPedigree(CountingFamily& f) {
  for (uint32_t p = 1; p <= 31; ++p) {
    MemoryPerson person;
    person.givenNames = {"P" + std::to_string(p)};
    person.surname = "Line";
    person.sex = p % 2 == 0 || p == 1 ? 'M' : 'F';
    person.birthDate = "1800";
    ASSERT_EQ(f.addPerson(person), p);
  }
  for (uint32_t p = 1; p <= 15; ++p) f.addChild(f.addFamily(2 * p, 2 * p + 1), p);
}

struct Composed {
  std::map<uint32_t, int> personReads;
  chart::ChartGrid grid;
};

Composed compose(bool readsFromFiles) {
  testsupport::WorkingScratchDir dir;
  CountingFamily f;
  addPedigree(f);
  f.readsFromFiles = readsFromFiles;
  chart::RunContext context(f);
  context.state = {1, 0, 1};
  context.continuations.create();
  context.placements.create(f.highestRin());
  chart::openIndexWorkFile(context.indexFile);
  testing::internal::CaptureStdout();
  chart::composeChart(context, 4, 1, 0);
  testing::internal::GetCapturedStdout();
  chart::closeIndexWorkFile(context.indexFile);
  return {f.personReads, context.drawing.grid};
}

TEST(AncestorWalk, FromMemoryEachAncestorIsReadOnceAChart) {
  Composed fromMemory = compose(false);
  // The last generation's mothers are not looked for once the father is found.
  for (uint32_t rin = 1; rin <= 31; ++rin) {
    EXPECT_EQ(fromMemory.personReads[rin], rin > 16 && rin % 2 == 1 ? 0 : 1) << "RIN " << rin;
  }
  // From files every walk starts at the subject: 15 positions, 14 partners and the
  // first known parent of each of the 8 last-generation people.
  Composed fromFiles = compose(true);
  EXPECT_EQ(fromFiles.personReads[1], 15 + 14 + 8);
  EXPECT_EQ(fromFiles.personReads[16], 1);
  EXPECT_EQ(fromFiles.personReads[17], 0);
  EXPECT_EQ(fromFiles.grid, fromMemory.grid);
}

TEST(AncestorWalk, OutsideCompositionNothingIsKept) {
  testsupport::WorkingScratchDir dir;
  CountingFamily f;
  addPedigree(f);
  chart::RunContext context(f);
  context.placements.create(f.highestRin());
  uint32_t rin = 0;
  family::Person found;
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(chart::findAncestor(context, 1, 13, rin, found), 1);
    EXPECT_EQ(rin, 13u);
  }
  EXPECT_EQ(f.personReads[1], 2);
  EXPECT_EQ(f.personReads[13], 2);
  // Placed meanwhile: the walk stops at him.
  workfiles::RinPlacement placement;
  placement.placed = 1;
  context.placements.write(placement, 3);
  EXPECT_EQ(chart::findAncestor(context, 1, 13, rin, found), 0);
  EXPECT_EQ(rin, 0u);
}

}  // namespace
