// One chart of the cascade: ancestor walk, drawing, continuations, page, placements
// (see chart.h).
#include "chart/chart.h"

#include <array>
#include <cstdio>

#include "chart/chart_page.h"
#include "chart/notes_pages.h"
#include "chart/run_context.h"
#include "platform/ending/fatal.h"
#include "printer/printer.h"

namespace chart {

namespace {

void forgetAncestors(KnownAncestors& known, uint32_t subjectRin) {
  known.subjectRin = subjectRin;
  known.known.fill(false);
}

bool isPlacedBefore(const RunContext& context, uint32_t rin) {
  workfiles::RinPlacement placement;
  context.placements.read(placement, rin);
  return placement.placed == 1;
}

// The other parent of the same family on this chart: the wife after a man's position,
// the husband before anyone else's. The subject's partner is given to the chart.
uint32_t findPartner(RunContext& context, uint32_t subjectRin, int position,
                     const family::Person& person, uint32_t spouseRin, family::Person& partner) {
  uint32_t partnerRin = 0;
  if (position == 1) {
    partner = context.family.person(spouseRin);
    return spouseRin;
  }
  int partnerPosition = person.sex == 'M' ? position + 1 : position - 1;
  findAncestor(context, subjectRin, partnerPosition, partnerRin, partner);
  return partnerRin;
}

bool hasKnownParent(RunContext& context, uint32_t subjectRin, int position) {
  uint32_t rin = 0;
  family::Person parent;
  return findAncestor(context, subjectRin, 2 * position, rin, parent) != 0 ||
         findAncestor(context, subjectRin, 2 * position + 1, rin, parent) != 0;
}

// The link over the name to the next chart number, and its entry in the queue while
// the generation limit allows; the number is used up either way.
void continueLine(RunContext& context, int position, uint32_t rin, const family::Person& person,
                  uint32_t partnerRin) {
  run::RunOptions& options = context.options;
  std::string name;
  context.family.appendName(name, person, family::NameOrder::kGivenFirst);
  drawContinuationLink(context, position, rin, options.nextChart, name);
  int16_t generation = static_cast<int16_t>(context.state.currentGeneration + 4);
  workfiles::ContinuationEntry entry;
  entry.subjectRin = static_cast<int32_t>(rin);
  entry.spouseRin = static_cast<int32_t>(partnerRin);
  entry.chartNumber = options.nextChart;
  entry.parentPosition = static_cast<int16_t>(position);
  entry.parentChart = context.state.currentChart;
  entry.generation = generation;
  if (generation < options.maxGenerations) context.continuations.append(entry);
  options.nextChart = context.keptInRunWidth(int64_t{options.nextChart} + 1);
}

void fillPosition(RunContext& context, uint32_t subjectRin, uint32_t spouseRin, int position,
                  int lastGenerationStart, ChartPositions& listed) {
  uint32_t rin = 0;
  family::Person person;
  if (!findAncestor(context, subjectRin, position, rin, person)) return;
  family::Person partner;
  uint32_t partnerRin = findPartner(context, subjectRin, position, person, spouseRin, partner);
  auto positionIndex = static_cast<int16_t>(position - 1);
  if (drawPerson(context, person, partner, positionIndex, rin) != 0) {
    if (context.options.showNotes != 0) writePersonNotes(context, positionIndex, rin);
    if (position > lastGenerationStart && hasKnownParent(context, subjectRin, position)) {
      continueLine(context, position, rin, person, partnerRin);
    }
  }
  listed.entries[listed.count++] = {rin, static_cast<uint8_t>(positionIndex)};
}

void recordPlacements(RunContext& context, const ChartPositions& listed) {
  for (int i = 0; i < listed.count; ++i) {
    workfiles::RinPlacement placement;
    placement.chartNumber = context.state.currentChart;
    placement.positionIndex = listed.entries[i].positionIndex;
    placement.placed = 1;
    context.placements.write(placement, listed.entries[i].rin);
  }
}

Ancestor subjectOf(family::FamilyReader& reader, uint32_t subjectRin) {
  Ancestor subject;
  if (subjectRin > reader.highestRin()) return subject;
  family::Person person = reader.person(subjectRin);
  if (person.sex == 'D') return subject;
  return {true, subjectRin, person};
}

// The father or the mother of the ancestor at a position; the walk stops at anyone
// but the subject who was placed on an earlier chart.
Ancestor parentOf(RunContext& context, const Ancestor& child, bool childIsSubject, bool mother) {
  Ancestor none;
  if (!child.found) return none;
  if (!childIsSubject && isPlacedBefore(context, child.rin)) return none;
  if (child.person.parentsFamily == 0) return none;
  family::Family parents = context.family.family(child.person.parentsFamily);
  uint32_t rin = mother ? parents.wife : parents.husband;
  if (rin == 0) return none;
  return {true, rin, context.family.person(rin)};
}

// The ancestor at the position: the subject at 1, otherwise the father (even) or the
// mother (odd) of the one at half the position. What is found is kept only while
// every record came from memory and the placements are held, so that reading it
// again would give the same and show nothing.
Ancestor ancestorAt(RunContext& context, uint32_t subjectRin, int32_t position) {
  KnownAncestors& known = context.drawing.ancestors;
  bool keeps =
      known.composing && known.subjectRin == subjectRin && position < KnownAncestors::kPositions;
  if (keeps && known.known[position]) return known.at[position];
  uint64_t readsBefore = context.family.recordsReadFromFiles();
  Ancestor found = position == 1 ? subjectOf(context.family, subjectRin)
                                 : parentOf(context, ancestorAt(context, subjectRin, position / 2),
                                            position / 2 == 1, (position & 1) != 0);
  if (keeps && context.placements.isHeld() &&
      context.family.recordsReadFromFiles() == readsBefore) {
    known.known[position] = true;
    known.at[position] = found;
  }
  return found;
}

}  // namespace

int findAncestor(RunContext& context, uint32_t subjectRin, int32_t position, uint32_t& foundRin,
                 family::Person& found) {
  Ancestor ancestor;
  if (position >= 1) ancestor = ancestorAt(context, subjectRin, position);
  foundRin = ancestor.rin;
  found = ancestor.person;
  return ancestor.found ? 1 : 0;
}

void composeChart(RunContext& context, int generations, uint32_t subjectRin, uint32_t spouseRin) {
  int allPositions = 1;
  for (int g = 0; g < generations; ++g) allPositions = 2 * allPositions + 1;
  int lastPosition = allPositions / 2;
  int lastGenerationStart = allPositions / 4;

  loadTemplate(context);
  forgetAncestors(context.drawing.ancestors, subjectRin);
  context.drawing.ancestors.composing = true;
  startNotesWorkFile(context.notes);
  ChartPositions& listed = context.drawing.listed;
  listed = ChartPositions();
  for (int position = 1; position <= lastPosition && position <= kChartPositions; ++position) {
    fillPosition(context, subjectRin, spouseRin, position, lastGenerationStart, listed);
  }
  context.drawing.ancestors.composing = false;
  finishNotesWorkFile(context.notes);
}

void writeChart(RunContext& context, platform::OutFile& page) {
  writeGrid(context, page);
  printer::writeFormFeed(page);
  writeNotesPages(context, page);
  recordPlacements(context, context.drawing.listed);
  context.state.chartsMade = context.keptInRunWidth(int64_t{context.state.chartsMade} + 1);
}

int buildChart(RunContext& context, platform::OutFile& page, int generations, uint32_t subjectRin,
               uint32_t spouseRin) {
  composeChart(context, generations, subjectRin, spouseRin);
  writeChart(context, page);
  return 1;
}

}  // namespace chart
