// One chart of the cascade: ancestor walk, drawing, continuations, page, placements
// (see chart.h).
#include "chart/chart.h"

#include <array>
#include <cstdio>

#include "chart/chart_page.h"
#include "chart/notes_pages.h"
#include "format/paf_format.h"
#include "paf/paf_file.h"
#include "platform/ending/fatal.h"
#include "printer/printer.h"
#include "run/run_options.h"
#include "run/run_state.h"
#include "workfiles/continuations.h"
#include "workfiles/placements.h"

namespace chart {

namespace {

// A filled position of the chart, recorded in the placement file at the end.
struct ListedPosition {
  uint16_t rin;
  uint8_t positionIndex;
};

struct ChartPositions {
  std::array<ListedPosition, kChartPositions> entries{};
  int count = 0;
};
ChartPositions listedPositions;  // of the chart composed, until it is written

bool notFound(uint16_t& foundRin, paf::IndividualRecord& found) {
  foundRin = 0;
  found = paf::IndividualRecord();
  return false;
}

bool isPlacedBefore(uint16_t rin) {
  workfiles::RinPlacement placement;
  workfiles::readPlacement(placement, rin);
  return placement.placed == 1;
}

// The other parent of the same family on this chart: the wife after a man's position,
// the husband before anyone else's. The subject's partner is given to the chart.
uint16_t findPartner(uint16_t subjectRin, int position, const paf::IndividualRecord& person,
                     uint16_t spouseRin, paf::IndividualRecord& partner) {
  uint16_t partnerRin = 0;
  if (position == 1) {
    partner = paf::readIndividual(spouseRin);
    return spouseRin;
  }
  int partnerPosition = person.sex == 'M' ? position + 1 : position - 1;
  findAncestor(subjectRin, partnerPosition, partnerRin, partner);
  return partnerRin;
}

bool hasKnownParent(uint16_t subjectRin, int position) {
  uint16_t rin = 0;
  paf::IndividualRecord parent;
  return findAncestor(subjectRin, 2 * position, rin, parent) != 0 ||
         findAncestor(subjectRin, 2 * position + 1, rin, parent) != 0;
}

// The link over the name to the next chart number, and its entry in the queue while
// the generation limit allows; the number is used up either way.
void continueLine(int position, uint16_t rin, const paf::IndividualRecord& person,
                  uint16_t partnerRin) {
  run::RunOptions& options = run::runOptions;
  drawContinuationLink(position, rin, options.nextChart, format::formatName(person));
  int16_t generation = static_cast<int16_t>(run::runState.currentGeneration + 4);
  workfiles::ContinuationEntry entry;
  entry.subjectRin = static_cast<int16_t>(rin);
  entry.spouseRin = static_cast<int16_t>(partnerRin);
  entry.chartNumber = options.nextChart;
  entry.parentPosition = static_cast<int16_t>(position);
  entry.parentChart = run::runState.currentChart;
  entry.generation = generation;
  if (generation < options.maxGenerations) workfiles::appendContinuation(entry);
  options.nextChart = run::keptInRunWidth(int64_t{options.nextChart} + 1);
}

void fillPosition(uint16_t subjectRin, uint16_t spouseRin, int position, int lastGenerationStart,
                  ChartPositions& listed) {
  uint16_t rin = 0;
  paf::IndividualRecord person;
  if (!findAncestor(subjectRin, position, rin, person)) return;
  paf::IndividualRecord partner;
  uint16_t partnerRin = findPartner(subjectRin, position, person, spouseRin, partner);
  auto positionIndex = static_cast<int16_t>(position - 1);
  if (drawPerson(person, partner, positionIndex, rin) != 0) {
    if (run::runOptions.showNotes != 0) writePersonNotes(positionIndex, rin);
    if (position > lastGenerationStart && hasKnownParent(subjectRin, position)) {
      continueLine(position, rin, person, partnerRin);
    }
  }
  listed.entries[listed.count++] = {rin, static_cast<uint8_t>(positionIndex)};
}

void recordPlacements(const ChartPositions& listed) {
  for (int i = 0; i < listed.count; ++i) {
    workfiles::RinPlacement placement;
    placement.chartNumber = run::runState.currentChart;
    placement.positionIndex = listed.entries[i].positionIndex;
    placement.placed = 1;
    workfiles::writePlacement(placement, listed.entries[i].rin);
  }
}

}  // namespace

int findAncestor(uint16_t subjectRin, int32_t position, uint16_t& foundRin,
                 paf::IndividualRecord& found) {
  int32_t leadingBit = 1;
  while (leadingBit <= position / 2) leadingBit *= 2;
  if (position < 1 || subjectRin > paf::rin_max) return notFound(foundRin, found);
  paf::IndividualRecord current = paf::readIndividual(subjectRin);
  if (current.sex == 'D') return notFound(foundRin, found);
  uint16_t currentRin = subjectRin;
  int step = 0;
  for (int32_t bit = leadingBit / 2; bit != 0; bit /= 2, ++step) {
    if (step >= 1 && isPlacedBefore(currentRin)) return notFound(foundRin, found);
    if (current.parentsMarriage == 0) return notFound(foundRin, found);
    paf::MarriageRecord marriage = paf::readMarriage(current.parentsMarriage);
    currentRin = (position & bit) != 0 ? marriage.wife : marriage.husband;
    if (currentRin == 0) return notFound(foundRin, found);
    current = paf::readIndividual(currentRin);
  }
  foundRin = currentRin;
  found = current;
  return 1;
}

void composeChart(int generations, uint16_t subjectRin, uint16_t spouseRin) {
  int allPositions = 1;
  for (int g = 0; g < generations; ++g) allPositions = 2 * allPositions + 1;
  int lastPosition = allPositions / 2;
  int lastGenerationStart = allPositions / 4;

  loadTemplate();
  startNotesWorkFile();
  listedPositions = ChartPositions();
  for (int position = 1; position <= lastPosition && position <= kChartPositions; ++position) {
    fillPosition(subjectRin, spouseRin, position, lastGenerationStart, listedPositions);
  }
  finishNotesWorkFile();
}

void writeChart(platform::OutFile& page) {
  writeGrid(page);
  printer::writeFormFeed(page);
  writeNotesPages(page);
  recordPlacements(listedPositions);
  run::runState.chartsMade = run::keptInRunWidth(int64_t{run::runState.chartsMade} + 1);
}

int buildChart(platform::OutFile& page, int generations, uint16_t subjectRin, uint16_t spouseRin) {
  composeChart(generations, subjectRin, spouseRin);
  writeChart(page);
  return 1;
}

}  // namespace chart
