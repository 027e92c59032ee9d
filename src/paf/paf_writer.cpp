// Builds the five files of a PAF 2.x database from records in memory (see
// paf_writer.h). Every file is laid out as the readers read it: a header record
// with the count as " %-9d", then the records at n * recordLength, with every
// byte that the charts do not interpret left zero.
#include "paf/paf_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "paf/paf_file.h"
#include "platform/files/positioned_file.h"
#include "platform/text/utf8_text.h"

namespace paf {
namespace {

// Record numbers are unsigned 16-bit: record 65535 is the last of any file.
constexpr size_t kMaxRecords = 65535;

// The note text of one record of a chain.
using NoteText = std::array<unsigned char, kNoteTextLength>;

// Lays note lines out in record texts as the notes pages read them back: each line
// ends with a zero byte; a record's text ends with two more zero bytes unless the
// record is filled to its last byte; a line that does not fit the space left goes
// to the next record, and one longer than a record runs on across records.
class NoteEncoder {
 public:
  explicit NoteEncoder(bool markerFirst) : markerFirst_(markerFirst) {}

  void addLine(std::string_view line) {
    bool marker = !started_ && markerFirst_;
    started_ = true;
    size_t padded = std::max<size_t>(line.size(), 2);  // an empty or one-byte line still prints
    size_t n = (marker ? 1 : 0) + padded + 1;          // and its zero byte
    bool fitsHere = used_ + n <= kNoteTextLength - 2 || used_ + n == kNoteTextLength;
    bool fitsOneRecord = n <= kNoteTextLength - 2 || n == kNoteTextLength;
    bool leavesOneByte = (used_ + n) % kNoteTextLength == kNoteTextLength - 1;
    // A line that would leave exactly one byte of the record, too little for the
    // end of the text, starts in a record of its own. Only a line that leaves that
    // byte from a record's start too stays: the record then ends in one zero byte
    // after the line's own, and the next record begins with an ordinary byte of the
    // next line (every line holds two at least), which prints as any other.
    if (!fitsHere && (fitsOneRecord || leavesOneByte)) closeRecord();
    if (marker) append("\1");
    append(line);
    append(std::string_view("  ", padded - line.size()));
    append(std::string_view("\0", 1));
  }
  std::vector<NoteText> records() {
    closeRecord();
    return std::move(records_);
  }

 private:
  void closeRecord() {
    if (used_ != 0) records_.push_back(current_);
    current_.fill(0);  // the zero bytes after the last line end the record's text
    used_ = 0;
  }
  void append(std::string_view bytes) {
    while (!bytes.empty()) {
      size_t n = std::min(bytes.size(), kNoteTextLength - used_);
      std::memcpy(current_.data() + used_, bytes.data(), n);
      used_ += n;
      bytes.remove_prefix(n);
      if (used_ == kNoteTextLength) closeRecord();  // filled: continues in the next
    }
  }

  bool markerFirst_;
  bool started_ = false;
  NoteText current_{};
  size_t used_ = 0;
  std::vector<NoteText> records_;
};

void put16(unsigned char* at, uint16_t value) {
  at[0] = static_cast<unsigned char>(value & 0xFF);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void putPlace(unsigned char* at, const Place& place) {
  for (int i = 0; i < 4; ++i) put16(at + 2 * i, place.pieces[i]);
}

// Record 0: the count as " %-9d", or the given text in bytes 1 to 10; the rest zero.
void writeHeader(unsigned char* header, size_t count, const std::optional<std::string>& field) {
  char text[16];
  std::snprintf(text, sizeof text, " %-9u", static_cast<unsigned>(count));
  std::memcpy(header, text, 10);
  if (field) {
    std::memset(header + 1, 0, 10);
    std::memcpy(header + 1, field->data(), std::min<size_t>(field->size(), 10));
  }
}

}  // namespace

PafDate packDate(int year, int month, int day, int qualifier, int addend) {
  uint32_t packed =
      (static_cast<uint32_t>(year & 0xFFF) << 20) | (static_cast<uint32_t>(month & 0x1F) << 15) |
      (static_cast<uint32_t>(day & 0x1F) << 10) | (static_cast<uint32_t>(qualifier & 0x3) << 8) |
      static_cast<uint32_t>(addend & 0xFF);
  PafDate date;
  for (int i = 0; i < 4; ++i) date.bytes[i] = static_cast<uint8_t>(packed >> (24 - 8 * i));
  return date;
}

size_t pieceLength(std::string_view text, TextForm form) {
  if (text.size() <= kPieceTextLength) return text.size();
  if (form == TextForm::kCp437) return kPieceTextLength;
  return platform::utf8CutToBytes(text, kPieceTextLength);
}

uint16_t PafWriter::addPiece(const std::string& text) {
  std::string_view piece(text.data(), std::min(text.size(), text.find('\0')));  // a NUL ends it
  if (piece.size() > kPieceTextLength) piece = piece.substr(0, pieceLength(piece, textForm_));
  if (piece.empty()) return 0;
  if (uint32_t found = pieceNumbers_.find(piece)) return static_cast<uint16_t>(found);
  if (pieces_.size() >= kMaxRecords) return 0;
  pieces_.emplace_back(piece);
  auto number = static_cast<uint16_t>(pieces_.size());
  pieceNumbers_.add(piece, number);
  return number;
}

void PafWriter::setTextForm(TextForm form) {
  textForm_ = form;
}

Place PafWriter::addPlace(const std::array<std::string, 4>& parts) {
  Place place;
  for (int i = 0; i < 4; ++i) place.pieces[i] = addPiece(parts[i]);
  return place;
}

uint16_t PafWriter::addPerson(const PersonData& person) {
  if (individuals_.size() >= kMaxRecords) return 0;
  PersonPieces pieces;
  for (int i = 0; i < 3; ++i) pieces.given[i] = addPiece(person.given[i]);
  pieces.surname = addPiece(person.surname);
  pieces.title = addPiece(person.title);
  pieces.sex = person.sex;
  pieces.birthDate = person.birthDate;
  pieces.birthPlace = addPlace(person.birthPlace);
  pieces.deathDate = person.deathDate;
  pieces.deathPlace = addPlace(person.deathPlace);
  return addPerson(pieces);
}

uint16_t PafWriter::addPerson(const PersonPieces& person) {
  if (individuals_.size() >= kMaxRecords) return 0;
  IndividualRecord record;
  for (int i = 0; i < 3; ++i) record.givenPieces[i] = person.given[i];
  record.surnamePiece = person.surname;
  record.titlePiece = person.title;
  record.sex = person.sex;
  record.birthDate = person.birthDate;
  record.birthPlace = person.birthPlace;
  record.deathDate = person.deathDate;
  record.deathPlace = person.deathPlace;
  record.rin = static_cast<uint16_t>(individuals_.size() + 1);
  individuals_.push_back(record);
  lastMarriage_.push_back(0);
  return record.rin;
}

void PafWriter::chainMarriage(uint16_t rin, uint16_t number) {
  if (rin == 0 || rin > individuals_.size()) return;
  uint16_t& last = lastMarriage_[rin - 1];
  if (last == 0) {
    individuals_[rin - 1].firstMarriage = number;
  } else {
    MarriageRecord& previous = marriages_[last - 1];
    (previous.husband == rin ? previous.husbandNextMarriage : previous.wifeNextMarriage) = number;
  }
  last = number;
}

uint16_t PafWriter::addMarriage(uint16_t husband, uint16_t wife, PafDate date,
                                const std::array<std::string, 4>& place) {
  if (marriages_.size() >= kMaxRecords) return 0;
  MarriageRecord record;
  record.husband = husband;
  record.wife = wife;
  record.marriageDate = date;
  record.marriagePlace = addPlace(place);
  record.marriageNumber = static_cast<uint16_t>(marriages_.size() + 1);
  marriages_.push_back(record);
  chainMarriage(husband, record.marriageNumber);
  if (wife != husband) chainMarriage(wife, record.marriageNumber);
  return record.marriageNumber;
}

void PafWriter::addChild(uint16_t marriage, uint16_t child) {
  if (marriage == 0 || child == 0 || child > individuals_.size()) return;
  uint16_t& parents = individuals_[child - 1].parentsMarriage;
  if (parents == 0) parents = marriage;
}

void PafWriter::setNoteChain(uint16_t rin, const std::vector<NoteText>& texts) {
  if (rin == 0 || rin > individuals_.size() || texts.empty()) return;
  if (notes_.size() + texts.size() > kMaxRecords) return;
  auto first = static_cast<uint16_t>(notes_.size() + 1);
  for (size_t i = 0; i < texts.size(); ++i) {
    NoteRecord record;
    bool last = i + 1 == texts.size();
    record.nextNote = last ? 0 : static_cast<uint16_t>(notes_.size() + 2);
    std::memcpy(record.text, texts[i].data(), kNoteTextLength);
    notes_.push_back(record);
  }
  individuals_[rin - 1].firstNote = first;
}

void PafWriter::setNotes(uint16_t rin, const std::vector<std::string>& lines, bool markerFirst) {
  auto feed = [&lines](const std::function<void(std::string_view)>& add) {
    for (const std::string& line : lines) add(line);
  };
  setNoteChain(rin, noteRecordsOf(feed, markerFirst));
}

std::vector<PafWriter::NoteRecordText> PafWriter::noteRecordsOf(const LineFeed& lines,
                                                                bool markerFirst) {
  NoteEncoder encoder(markerFirst);
  lines([&encoder](std::string_view line) { encoder.addLine(line); });
  return encoder.records();
}

void PafWriter::reserveNotes(size_t more) {
  notes_.reserve(std::min<size_t>(notes_.size() + more, kMaxRecords));
}

void PafWriter::setNoteRecords(uint16_t rin, const std::vector<NoteRecordText>& records) {
  setNoteChain(rin, records);
}

void PafWriter::setRawNotes(uint16_t rin, const std::vector<std::string>& recordTexts) {
  std::vector<NoteText> texts;
  for (const std::string& text : recordTexts) {
    NoteText record{};
    std::memcpy(record.data(), text.data(), std::min(text.size(), record.size()));
    texts.push_back(record);
  }
  setNoteChain(rin, texts);
}

IndividualRecord& PafWriter::individual(uint16_t rin) {
  return individuals_.at(rin - 1);
}
MarriageRecord& PafWriter::marriage(uint16_t number) {
  return marriages_.at(number - 1);
}
NoteRecord& PafWriter::note(uint16_t number) {
  return notes_.at(number - 1);
}
uint16_t PafWriter::individualCount() const {
  return static_cast<uint16_t>(individuals_.size());
}
uint16_t PafWriter::marriageCount() const {
  return static_cast<uint16_t>(marriages_.size());
}
uint16_t PafWriter::noteCount() const {
  return static_cast<uint16_t>(notes_.size());
}
uint16_t PafWriter::pieceCount() const {
  return static_cast<uint16_t>(pieces_.size());
}

void PafWriter::overrideHeaderCount(int kind, std::optional<std::string> countField) {
  if (kind >= 0 && kind < kPafFileCount) headerOverrides_[kind] = std::move(countField);
}

std::string PafWriter::nameFile() const {
  return recordFile(kNameFile, pieces_, [](unsigned char* raw, const std::string& text) {
    std::memcpy(raw + layout::kPieceText, text.data(), text.size());
  });
}

void PafWriter::markTextForm(std::string& nameFile) const {
  if (textForm_ == TextForm::kUtf8) {
    std::memcpy(nameFile.data() + kUtf8MarkOffset, kUtf8Mark, sizeof kUtf8Mark);
  }
}

std::string PafWriter::individualFile() const {
  return recordFile(kIndividualFile, individuals_,
                    [](unsigned char* raw, const IndividualRecord& person) {
                      using namespace layout;
                      put16(raw + kSurname, person.surnamePiece);
                      for (int i = 0; i < 3; ++i)
                        put16(raw + kGiven + 2 * i, person.givenPieces[i]);
                      put16(raw + kTitle, person.titlePiece);
                      raw[kSex] = static_cast<unsigned char>(person.sex);
                      std::memcpy(raw + kBirthDate, person.birthDate.bytes, 4);
                      putPlace(raw + kBirthPlace, person.birthPlace);
                      std::memcpy(raw + kDeathDate, person.deathDate.bytes, 4);
                      putPlace(raw + kDeathPlace, person.deathPlace);
                      put16(raw + kFirstMarriage, person.firstMarriage);
                      put16(raw + kParentsMarriage, person.parentsMarriage);
                      put16(raw + kFirstNote, person.firstNote);
                    });
}

std::string PafWriter::marriageFile() const {
  return recordFile(kMarriageFile, marriages_, [](unsigned char* raw, const MarriageRecord& m) {
    using namespace layout;
    put16(raw + kHusband, m.husband);
    put16(raw + kWife, m.wife);
    std::memcpy(raw + kMarriageDate, m.marriageDate.bytes, 4);
    putPlace(raw + kMarriagePlace, m.marriagePlace);
    put16(raw + kWifeNextMarriage, m.wifeNextMarriage);
    put16(raw + kHusbandNextMarriage, m.husbandNextMarriage);
  });
}

std::string PafWriter::notesFile() const {
  return recordFile(kNotesFile, notes_, [](unsigned char* raw, const NoteRecord& note) {
    put16(raw + layout::kNextNote, note.nextNote);
    std::memcpy(raw + layout::kNoteText, note.text, kNoteTextLength);
  });
}

std::string PafWriter::nameAddressFile() const {
  return recordFile(kNameAddressFile, std::vector<int>(), [](unsigned char*, int) {});
}

template <class Record, class Encode>
std::string PafWriter::recordFile(int kind, const std::vector<Record>& records,
                                  Encode encode) const {
  size_t length = pafFileOfKind(kind)->recordLength;
  std::string file((records.size() + 1) * length, '\0');
  auto* raw = reinterpret_cast<unsigned char*>(file.data());
  writeHeader(raw, records.size(), headerOverrides_[kind]);
  for (size_t n = 1; n <= records.size(); ++n) encode(raw + n * length, records[n - 1]);
  return file;
}

std::string PafWriter::fileOfKind(int kind) const {
  switch (kind) {
    case kNameFile: {
      std::string file = nameFile();
      markTextForm(file);
      return file;
    }
    case kIndividualFile: return individualFile();
    case kMarriageFile: return marriageFile();
    case kNotesFile: return notesFile();
    default: return nameAddressFile();
  }
}

// Each file is made in memory, then written (and synced) whole before the next is
// made; a file that cannot be written does not keep the others from being written.
bool PafWriter::write(const std::string& folder, const std::string& suffix, bool sync,
                      WriteFailure* failure) const {
  bool written = true;
  for (int kind = 0; kind < kPafFileCount; ++kind) {
    std::string path = pafFileOfKind(kind)->fileName + suffix;
    if (!folder.empty()) path = folder + "/" + path;
    std::string contents = fileOfKind(kind);
    platform::PositionedFile file;
    bool whole = file.open(path, platform::Access::kCreate) &&
                 file.writeAt(contents.data(), contents.size(), 0) && (!sync || file.sync());
    int error = whole ? 0 : errno;
    if (!file.close() && whole) {
      whole = false;
      error = errno;
    }
    if (whole) continue;
    if (written && failure != nullptr) *failure = {path, error};
    written = false;
  }
  return written;
}

}  // namespace paf
