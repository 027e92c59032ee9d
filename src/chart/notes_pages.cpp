// Notes of a chart: the person blocks of "notes.$$$" and the pages made from them
// (see notes_pages.h).
#include "chart/notes_pages.h"

#include <string>

#include "chart/page_text.h"
#include "chart/trim.h"
#include "chart/visited_numbers.h"
#include "format/paf_format.h"
#include "paf/paf_records.h"
#include "platform/fatal.h"
#include "printer/printer.h"
#include "run/run_options.h"
#include "run/run_state.h"
#include "textio/text_files.h"

namespace chart {
namespace {

constexpr const char* kNoteLineBreak = "\n  ";
constexpr unsigned char kMarkerByte = 1;
// A page is its heading, an empty line and 54 lines: the break comes past 55.
constexpr int16_t kPageBreakAfter = 55;
constexpr size_t kPageLineCapacity = 255;

// "notes.$$$" held open for reading and writing from the first chart on, or, where
// it can only be written, made anew for every chart.
platform::OutFile notesWorkFile;
bool notesHeld = false;

bool heldNotesAreThere() {
  return notesHeld && notesWorkFile.isOpen() && notesWorkFile.isFileAt(kNotesWorkFile);
}

// Turns note text into indented lines of "notes.$$$". The line length and the marker
// flag carry over from one record of a chain to the next, as a line may run on across
// records.
class NoteTextWriter {
 public:
  explicit NoteTextWriter(platform::OutFile& notesFile) : notesFile_(notesFile) {}

  // Takes one record's text up to the mark that ends the record's text, and writes it.
  void takeRecord(const unsigned char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
      if (!takeByte(text[i])) break;
    }
    notesFile_.write(out_);
    out_.clear();
  }
  bool markerSeen() const { return markerFlag_; }

 private:
  // False when the byte ends the record's text.
  bool takeByte(unsigned char c) {
    if (c == 0) return takeZeroByte();
    if (c == kMarkerByte && lineLength_ == 0) {
      out_ += kNoteLineBreak;
      markerFlag_ = true;
      lineLength_ = 1;
      return true;
    }
    out_ += static_cast<char>(c);
    ++lineLength_;
    lineHasText_ = true;
    return true;
  }

  // A zero byte at the start of a line counts as the line's first byte. A zero byte
  // after a line that holds only that counted zero byte or only the marker ends the
  // record's text; after any line of text it ends the line.
  bool takeZeroByte() {
    if (lineLength_ == 0) {
      lineLength_ = 1;
      return true;
    }
    bool endsText = lineLength_ == 1 && !lineHasText_;
    if (!endsText) out_ += kNoteLineBreak;
    lineLength_ = 0;
    lineHasText_ = false;
    return !endsText;
  }

  platform::OutFile& notesFile_;
  std::string out_;  // the lines of the record being taken
  int16_t lineLength_ = 0;
  bool lineHasText_ = false;  // an ordinary byte has been written on this line
  bool markerFlag_ = false;
};

// Takes the chain of note records from the first; a record number met again in the
// same chain ends it there, as if the record before had no next record.
void takeNoteChain(uint16_t firstNote, NoteTextWriter& writer) {
  VisitedNumbers visited;
  for (uint16_t n = firstNote; n != 0 && !visited.seenBefore(n);) {
    paf::NoteRecord note = paf::readNote(n);
    writer.takeRecord(note.text, paf::kNoteTextLength);
    n = note.nextNote;
  }
}

void writePageHeading(platform::OutFile& page, int16_t pageNumber) {
  page.print("                                  Page %d of notes for chart no. %d\n\n", pageNumber,
             run::runState.currentChart);
}

}  // namespace

platform::OutFile& startNotesWorkFile() {
  if (heldNotesAreThere() && notesWorkFile.empty()) return notesWorkFile;
  notesWorkFile.close();
  notesHeld = notesWorkFile.open(kNotesWorkFile, "w+");
  if (!notesHeld && !notesWorkFile.open(kNotesWorkFile, "w")) {
    platform::fatal(stderr, "Unable to open temporary note file. Aborting\n");
  }
  return notesWorkFile;
}

void finishNotesWorkFile() {
  if (notesHeld) {
    notesWorkFile.flushChecked();
  } else {
    notesWorkFile.closeChecked();
  }
}

void removeNotesWorkFile() {
  notesWorkFile.close();
  notesHeld = false;
  platform::removeFile(kNotesWorkFile);
}

void writePersonNotes(int16_t positionIndex, uint16_t rin, platform::OutFile& notesFile) {
  paf::IndividualRecord person = paf::readIndividual(rin);
  if (person.sex == 'D' || person.firstNote == 0) return;
  notesFile.print("\n%s [%d]", format::formatName(person).c_str(), positionIndex + 1);
  NoteTextWriter writer(notesFile);
  takeNoteChain(person.firstNote, writer);
  if (!writer.markerSeen()) notesFile.write("\n", 1);
}

void writeNotesPages(platform::OutFile& page) {
  if (run::runOptions.showNotes == 0) return;
  int16_t pageNumber = 1;
  int16_t lineCount = 0;
  platform::TextReader notes;
  if (heldNotesAreThere()) {
    notes.openShared(notesWorkFile, true);
  } else if (!notes.openText(kNotesWorkFile)) {
    return;
  }
  notes.limitTo(notesWorkFile.bytesWritten());  // never more than this chart's notes
  char line[kPageLineCapacity];
  while (textio::readTextLine(line, kPageLineCapacity, notes) != nullptr) {
    if (lineCount > kPageBreakAfter) {
      lineCount = 0;
      printer::writeFormFeed(page);
      ++pageNumber;
    }
    if (lineCount == 0) {
      writePageHeading(page, pageNumber);
      lineCount += 2;
    }
    page.write(pageText(trimTrailingBlanks(line)));
    page.write("\n", 1);
    ++lineCount;
  }
  if (lineCount != 0) printer::writeFormFeed(page);
  notes.close();
}

}  // namespace chart
