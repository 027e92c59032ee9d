// Fuzz target: one person's notes turned into notes lines and pages. Bytes 0 and 1
// are the next-record number of the chain's last record (0 ends it, a number of the
// chain loops, a higher one lies beyond the file), byte 2 the chart position, byte 3
// the chart number; the rest is the raw note text, 254 bytes a record. The pages
// must hold at most 56 lines between form feeds, each page under its heading. Note
// text goes into the page unchanged, so form feeds in the text are made vertical
// tabs here, to tell the pages apart.
#include <algorithm>
#include <string>
#include <vector>

#include "chart/notes_pages.h"
#include "chart/run_context.h"
#include "fuzz_support.h"
#include "paf/paf_file.h"
#include "paf/paf_writer.h"
#include "platform/ending/fatal.h"
#include "platform/files/files.h"

namespace {

constexpr size_t kHeaderBytes = 4;
constexpr size_t kMostRecords = 64;
constexpr size_t kLinesPerPage = 56;
constexpr const char* kPageName = "page.html";

void checkPages(const std::string& pages) {
  if (pages.empty()) return;
  if (pages.back() != '\f') fuzzsupport::finding("notes pages do not end with a form feed");
  size_t start = 0;
  while (start < pages.size()) {
    size_t end = pages.find('\f', start);
    std::string page = pages.substr(start, end - start);
    if (page.rfind("                                  Page ", 0) != 0) {
      fuzzsupport::finding("a notes page without its heading");
    }
    size_t lines = 0;
    for (char c : page) lines += c == '\n' ? 1 : 0;
    if (lines > kLinesPerPage) fuzzsupport::finding("a notes page of more than 56 lines");
    if (page.empty() || page.back() != '\n') fuzzsupport::finding("a page line without its end");
    start = end + 1;
  }
}

void writeNotes(chart::RunContext& context, int16_t positionIndex) {
  platform::OutFile notes;
  if (!notes.open(chart::kNotesWorkFile, "w")) fuzzsupport::finding("cannot create notes.$$$");
  chart::writePersonNotes(context.family, positionIndex, 1, notes);
  notes.closeChecked();
  platform::OutFile page;
  if (!page.open(kPageName, "w")) fuzzsupport::finding("cannot create the page");
  chart::writeNotesPages(context, page);
  page.closeChecked();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  fuzzsupport::ScratchFolder& scratch = fuzzsupport::scratchFolder();
  scratch.clear();
  int descriptors = fuzzsupport::openDescriptorCount();

  paf::PafWriter writer;
  paf::PersonData person;
  person.given[0] = "Ann";
  person.surname = "Lee";
  uint16_t rin = writer.addPerson(person);
  std::vector<std::string> records;
  for (size_t at = kHeaderBytes; at < size && records.size() < kMostRecords; at += 254) {
    records.emplace_back(reinterpret_cast<const char*>(data + at),
                         std::min<size_t>(254, size - at));
    std::replace(records.back().begin(), records.back().end(), '\f', '\v');
  }
  if (records.empty()) records.emplace_back();
  writer.setRawNotes(rin, records);
  writer.note(writer.noteCount()).nextNote = static_cast<uint16_t>(data[0] | (data[1] << 8));
  if (!writer.write(".")) fuzzsupport::finding("cannot write the database");

  paf::resetPafFiles();
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) paf::openPafFile(kind);
  paf::rin_max = paf::pafFileOfKind(paf::kIndividualFile)->rec_count;
  chart::RunContext context;
  context.options.showNotes = 1;
  context.state.currentChart = data[3];
  try {
    writeNotes(context, static_cast<int16_t>(data[2] % 15));
  } catch (const platform::FatalExit&) {
    fuzzsupport::finding("writing notes ended the run");
  }
  checkPages(fuzzsupport::readWhole(kPageName));
  paf::resetPafFiles();
  fuzzsupport::expectSameDescriptors(descriptors);
  return 0;
}
