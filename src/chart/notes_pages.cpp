// Notes of a chart: the person blocks of "notes.$$$" and the pages made from them
// (see notes_pages.h).
#include "chart/notes_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "chart/markup/page_text.h"
#include "chart/markup/trim.h"
#include "chart/run_context.h"
#include "chart/visited_numbers.h"
#include "family/paf_family_reader.h"
#include "format/paf_format.h"
#include "format/text_fields.h"
#include "paf/paf_file.h"
#include "platform/ending/fatal.h"
#include "platform/text/utf8_text.h"
#include "printer/printer.h"
#include "textio/text_files.h"

namespace chart {
namespace {

constexpr const char* kNoteLineBreak = "\n  ";
constexpr unsigned char kMarkerByte = 1;
// A page is its heading, an empty line and 54 lines: the break comes past 55.
constexpr int16_t kPageBreakAfter = 55;
constexpr size_t kPageLineCapacity = 255;

// While the file is held: the chart's notes after the part in the file (at most
// this many bytes; beyond that all of them go there).
constexpr size_t kHeldNotesMost = 1024 * 1024;

bool heldNotesAreThere(const NotesWorkFile& work) {
  return work.held && work.file.isOpen() && work.file.isFileAt(kNotesWorkFile);
}

// Opens "notes.$$$" empty for a new chart, held when it can be; false when it cannot
// be made at all.
bool makeNotesWorkFile(NotesWorkFile& work) {
  work.file.close();
  work.held = work.file.open(kNotesWorkFile, "w+");
  return work.held || work.file.open(kNotesWorkFile, "w");
}

// The held notes written into the file (made anew if it was removed meanwhile).
void moveHeldNotesToFile(NotesWorkFile& work) {
  if (!heldNotesAreThere(work) && !makeNotesWorkFile(work)) {
    platform::fatal(stderr, "Unable to open temporary note file. Aborting\n");
  }
  work.file.write(work.heldNotes);
  work.heldNotes.clear();
  work.inFile = true;
}

// Turns note text into indented lines of "notes.$$$". The line length and the marker
// flag carry over from one record of a chain to the next, as a line may run on across
// records.
class NoteTextWriter {
 public:
  explicit NoteTextWriter(std::string& out) : out_(out) {}

  // Takes one record's text up to the mark that ends the record's text. A run of
  // ordinary bytes is copied at once.
  void takeRecord(const unsigned char* text, size_t length) {
    for (size_t i = 0; i < length;) {
      unsigned char c = text[i];
      if (c == 0) {
        if (!takeZeroByte()) return;
        ++i;
      } else if (c == kMarkerByte && lineLength_ == 0) {
        out_ += kNoteLineBreak;
        markerFlag_ = true;
        lineLength_ = 1;
        ++i;
      } else {
        size_t run = ordinaryRun(text + i, length - i);
        out_.append(reinterpret_cast<const char*>(text + i), run);
        lineLength_ = static_cast<int16_t>(lineLength_ + static_cast<int>(run));
        lineHasText_ = true;
        i += run;
      }
    }
  }
  bool markerSeen() const { return markerFlag_; }

 private:
  // Bytes written as they are from the start on: up to the next zero byte, and no
  // further than where the 16-bit line length comes round to 0 (there a byte 1 would
  // be the marker again).
  size_t ordinaryRun(const unsigned char* text, size_t length) const {
    const void* zero = std::memchr(text, 0, length);
    size_t run = zero != nullptr ? static_cast<const unsigned char*>(zero) - text : length;
    size_t toWrap = 65536 - static_cast<uint16_t>(lineLength_);
    return std::min(run, toWrap);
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

  std::string& out_;
  int16_t lineLength_ = 0;
  bool lineHasText_ = false;  // an ordinary byte has been written on this line
  bool markerFlag_ = false;
};

// One person's block: "\n%s [%d]" with the name and the position, the note lines,
// and a last line end unless the note began with the marker. Nothing for a record
// that holds no individual or has no notes.

// Takes the chain of note records from the first; a record number met again in the
// same chain ends it there, as if the record before had no next record.
// With owners (-N), a record another person's notes printed first ends it there too;
// the RIN of that person, or 0 when the chain was taken to its end.
uint32_t takeNoteChain(family::FamilyReader& reader, uint32_t firstNote, NoteTextWriter& writer,
                       NoteOwners* owners = nullptr, uint32_t rin = 0) {
  VisitedNumbers visited;
  for (uint32_t n = firstNote; n != 0 && !visited.seenBefore(n);) {
    if (owners != nullptr) {
      if (n >= owners->rinOf.size()) owners->rinOf.resize(size_t{n} + 1, 0);
      uint32_t& owner = owners->rinOf[n];
      if (owner == 0) owner = rin;
      if (owner != rin) return owner;
    }
    family::NotePiece note = reader.note(n);
    writer.takeRecord(reinterpret_cast<const unsigned char*>(note.text.data()), note.text.size());
    n = note.next;
  }
  return 0;
}

// The chain's text onto the end of out; true when the note began with the line mark.
bool appendNoteChain(family::FamilyReader& reader, std::string& out, uint32_t firstNote,
                     NoteOwners* owners = nullptr, uint32_t rin = 0) {
  NoteTextWriter writer(out);
  uint32_t owner = takeNoteChain(reader, firstNote, writer, owners, rin);
  if (owner != 0) {
    // On a line of its own, in the notes' indent.
    std::string_view indent(kNoteLineBreak);
    if (!std::string_view(out).ends_with(indent)) out += kNoteLineBreak;
    out += "(The notes go on as those of ";
    reader.appendName(out, reader.person(owner), family::NameOrder::kGivenFirst);
    out += ".)";
  }
  return writer.markerSeen();
}

void writePageHeading(platform::OutFile& page, int16_t pageNumber, int32_t chartNumber) {
  std::string heading(34, ' ');
  heading.append("Page ");
  format::appendNumber(heading, pageNumber);
  heading.append(" of notes for chart no. ");
  format::appendNumber(heading, chartNumber);
  heading.append("\n\n");
  page.write(heading);
}

}  // namespace

void startNotesWorkFile(NotesWorkFile& work) {
  work.heldNotes.clear();
  if (work.held && work.file.isOpen() && !work.inFile) return;
  // The first chart, a file that is written as the notes come, or a file that holds
  // the notes of the chart before.
  bool emptied = work.held && work.file.isOpen() && work.file.empty();
  work.inFile = false;
  if (!emptied && !makeNotesWorkFile(work)) {
    platform::fatal(stderr, "Unable to open temporary note file. Aborting\n");
  }
}

void finishNotesWorkFile(NotesWorkFile& work) {
  if (!work.held) {
    work.file.closeChecked();
    return;
  }
  if (!work.inFile) return;
  moveHeldNotesToFile(work);
  work.file.flushChecked();
}

void removeNotesWorkFile(NotesWorkFile& work) {
  work.file.close();
  work.held = false;
  work.inFile = false;
  work.heldNotes.clear();
  work.heldNotes.shrink_to_fit();
  platform::removeFile(kNotesWorkFile);
}

// On the fatal path nothing may end the run again: a failed write is passed over.
void writeOutNotesWorkFile(NotesWorkFile& work) {
  if (!work.held || !work.file.isOpen() || work.heldNotes.empty()) return;
  std::fwrite(work.heldNotes.data(), 1, work.heldNotes.size(), work.file.stream());
  std::fflush(work.file.stream());
  work.heldNotes.clear();
  work.inFile = true;
}

void composePersonNotes(family::FamilyReader& reader, int16_t positionIndex, uint32_t rin,
                        std::string& out, NoteOwners* owners) {
  family::Person person = reader.person(rin);
  if (person.sex == 'D' || person.firstNote == 0) return;
  out.push_back('\n');
  reader.appendName(out, person, family::NameOrder::kGivenFirst);
  out.append(" [");
  format::appendNumber(out, positionIndex + 1);
  out.push_back(']');
  if (!appendNoteChain(reader, out, person.firstNote, owners, rin)) out.push_back('\n');
}

namespace {

// The lines of a chart's notes: from the text held in memory, or from the file.
class NotesLines {
 public:
  // False when there are no notes to read (the file cannot be opened).
  bool open(const NotesWorkFile& work) {
    if (work.held && work.file.isOpen() && !work.inFile) {
      text_ = translated(work.heldNotes);
      next_ = 0;
      inMemory_ = true;
      return true;
    }
    inMemory_ = false;
    if (heldNotesAreThere(work)) {
      reader_.openShared(work.file, true);
    } else if (!reader_.openText(kNotesWorkFile)) {
      return false;
    }
    reader_.limitTo(work.file.bytesWritten());  // never more than this chart's notes
    return true;
  }
  // The next line as readTextLine gives it (at most capacity - 1 characters), or
  // nullptr at the end.
  char* next(char* line, size_t capacity) {
    if (!inMemory_) return textio::readTextLine(line, capacity, reader_);
    if (next_ >= text_.size()) return nullptr;
    size_t most = std::min(capacity - 1, text_.size() - next_);
    const void* newline = std::memchr(text_.data() + next_, '\n', most);
    size_t piece =
        newline != nullptr ? static_cast<const char*>(newline) - text_.data() - next_ : most;
    std::memcpy(line, text_.data() + next_, piece);
    line[piece] = '\0';
    next_ += piece + (newline != nullptr ? 1 : 0);
    return line;
  }
  // Appends the ASCII bytes that come next, up to a newline and at most most of them,
  // from notes in memory (from the file nothing: its bytes come one by one); their
  // count.
  size_t takeAsciiRun(std::string& out, size_t most) {
    if (!inMemory_) return 0;
    size_t start = next_;
    size_t end = start + std::min(most, text_.size() - start);
    while (next_ < end && static_cast<unsigned char>(text_[next_]) < 0x80 && text_[next_] != '\n') {
      ++next_;
    }
    out.append(text_, start, next_ - start);
    return next_ - start;
  }
  // The next byte of the lines, or EOF at the end.
  int nextByte() {
    if (!inMemory_) return reader_.getChar();
    return next_ < text_.size() ? static_cast<unsigned char>(text_[next_++]) : EOF;
  }
  void close() { reader_.close(); }

 private:
  // Text as a text-mode read gives it: a CR right before an LF is dropped.
  static std::string translated(const std::string& text) {
    if (std::memchr(text.data(), '\r', text.size()) == nullptr) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      out.push_back(text[i]);
    }
    return out;
  }

  bool inMemory_ = false;
  std::string text_;
  size_t next_ = 0;
  platform::TextReader reader_;
};

// The lines of a UTF-8 database's notes in pieces of at most 254 columns, as those of
// a code page 437 database come in pieces of at most 254 bytes, one character each:
// a piece ends with its line, or before the character that would pass 254 columns
// (the marks of the last letter stay with it), or, for a letter with very many
// marks, once it holds kPieceBytesMost bytes. A newline right after a full piece
// makes an empty piece of its own, as it does there.
class Utf8NotePieces {
 public:
  explicit Utf8NotePieces(NotesLines& lines) : lines_(lines) {}

  // False at the end of the lines. ASCII is taken a run at a time where it can be.
  bool next(std::string& piece) {
    piece.clear();
    size_t columns = 0;
    for (bool any = false;; any = true) {
      if (pendingCount_ == 0) {
        size_t room = std::min(kPieceColumns - columns, kPieceBytesMost - piece.size());
        size_t run = lines_.takeAsciiRun(piece, room);
        columns += run;
        any = any || run > 0;
      }
      int width = 0;
      size_t length = peekCharacter(width);
      if (length == 0) return any;
      if (pending_[0] == '\n') {
        if (columns < kPieceColumns) take(length);  // after a full piece it stays
        return true;
      }
      if (columns + width > kPieceColumns || piece.size() + length > kPieceBytesMost) return true;
      piece.append(pending_, length);
      take(length);
      columns += width;
    }
  }

 private:
  static constexpr size_t kPieceColumns = kPageLineCapacity - 1;
  static constexpr size_t kPieceBytesMost = 4096;

  // The bytes of the next character, read into pending_ (0 at the end), and its
  // columns. Bytes are read as far as the lead byte asks and they continue it.
  size_t peekCharacter(int& width) {
    if (pendingCount_ == 0 && !readPending()) return 0;
    auto lead = static_cast<unsigned char>(pending_[0]);
    if (lead < 0x80) {
      width = 1;
      return 1;
    }
    size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    while (pendingCount_ < wanted) {
      bool goesOn = pendingCount_ == 1 || isContinuationByte(pending_[pendingCount_ - 1]);
      if (!goesOn || !readPending()) break;
    }
    platform::Utf8Character character =
        platform::decodeUtf8(std::string_view(pending_, pendingCount_), 0);
    width = platform::columnsOf(character.code);
    return character.length;
  }
  // False at the end of the lines.
  bool readPending() {
    int byte = lines_.nextByte();
    if (byte == EOF) return false;
    pending_[pendingCount_++] = static_cast<char>(byte);
    return true;
  }
  static bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
  }
  void take(size_t length) {
    pendingCount_ -= length;
    if (pendingCount_ != 0) std::memmove(pending_, pending_ + length, pendingCount_);
  }

  NotesLines& lines_;
  char pending_[4] = {};
  size_t pendingCount_ = 0;
};

// The notes pages of a chart: a heading at the top of each page, a form feed after it.
class NotesPageWriter {
 public:
  NotesPageWriter(platform::OutFile& page, int32_t chartNumber, paf::TextForm form)
      : page_(page), chartNumber_(chartNumber), form_(form) {}

  void writeLine(std::string_view stored) {
    if (lineCount_ > kPageBreakAfter) {
      lineCount_ = 0;
      printer::writeFormFeed(page_);
      ++pageNumber_;
    }
    if (lineCount_ == 0) {
      writePageHeading(page_, pageNumber_, chartNumber_);
      lineCount_ += 2;
    }
    page_.write(pageText(form_, stored));
    page_.write("\n", 1);
    ++lineCount_;
  }
  void finish() {
    if (lineCount_ != 0) printer::writeFormFeed(page_);
  }

 private:
  platform::OutFile& page_;
  int32_t chartNumber_;
  paf::TextForm form_;
  int16_t pageNumber_ = 1;
  int16_t lineCount_ = 0;
};

}  // namespace

void appendNoteText(family::FamilyReader& reader, std::string& out, uint32_t firstNote) {
  appendNoteChain(reader, out, firstNote);
}

void appendNoteText(std::string& out, uint16_t firstNote) {
  family::PafFamilyReader reader;
  appendNoteText(reader, out, firstNote);
}

// Into memory while the file is held, else into the file.
void appendChartNotes(NotesWorkFile& work, std::string_view text) {
  if (!work.held) {
    work.file.write(text.data(), text.size());
    return;
  }
  work.heldNotes.append(text);
  if (work.heldNotes.size() > kHeldNotesMost) moveHeldNotesToFile(work);
}

void writePersonNotes(family::FamilyReader& reader, int16_t positionIndex, uint32_t rin,
                      platform::OutFile& notesFile) {
  std::string block;
  composePersonNotes(reader, positionIndex, rin, block);
  notesFile.write(block);
}

void writePersonNotes(RunContext& context, int16_t positionIndex, uint32_t rin) {
  std::string& block = context.notes.block;
  block.clear();
  composePersonNotes(context.family, positionIndex, rin, block,
                     context.options.notesOnce != 0 ? &context.noteOwners : nullptr);
  appendChartNotes(context.notes, block);
}

void writeNotesPages(RunContext& context, platform::OutFile& page) {
  if (context.options.showNotes == 0) return;
  NotesLines notes;
  if (!notes.open(context.notes)) return;
  NotesPageWriter pages(page, context.state.currentChart, context.family.textForm());
  if (context.family.textForm() == paf::TextForm::kUtf8) {
    static std::string piece;
    Utf8NotePieces pieces(notes);
    while (pieces.next(piece)) {
      trimTrailingBlanks(piece);
      pages.writeLine(piece);
    }
  } else {
    char line[kPageLineCapacity];
    while (notes.next(line, kPageLineCapacity) != nullptr)
      pages.writeLine(trimTrailingBlanks(line));
  }
  pages.finish();
  notes.close();
}

}  // namespace chart
