// The survey's records: individuals and families numbered and indexed by xref, note
// records by xref, and the note records an individual names before him.
#include "import/survey/survey_records.h"

#include <algorithm>

#include "import/fields/restrictions.h"

namespace gedimport {
namespace {

// The pointers to records before him an individual's list holds before it is made
// one of each.
constexpr size_t kCompactNamed = 1 << 16;

bool isNoteTag(TagId tag) {
  return tag == TagId::kNote || tag == TagId::kSnote;
}

// Whether the survey reads the line within a record of the kind: an individual's RESN
// that withholds, or his pointer to a note.
bool withholdsLine(const GedcomLine& line) {
  return line.id == TagId::kResn && withholds(line.value);
}

bool isNotePointer(const GedcomLine& line) {
  return isNoteTag(line.id) && line.isPointer();
}

}  // namespace

void RecordLog::add(Kind kind, TagId tag, std::string_view text) {
  entries_.push_back(
      {kind, tag, static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(text.size())});
  texts_ += text;
}

void RecordLog::take(const GedcomLine& line) {
  if (line.level == 0) {
    inPerson_ = line.id == TagId::kIndi;
    return add(Kind::kRecord, line.id, line.xref);
  }
  if (!inPerson_ || line.level != 1) return;
  if (withholdsLine(line)) add(Kind::kWithholds, TagId::kOther, {});
  if (isNotePointer(line)) add(Kind::kNotePointer, TagId::kOther, trimmed(line.value));
}

void SurveyRecords::take(const GedcomLine& line) {
  if (line.level == 0) return startRecord(line.id, line.xref);
  if (!inPerson_ || line.level != 1) return;
  if (withholdsLine(line)) withheld_ = true;
  if (isNotePointer(line)) notePointer(trimmed(line.value));
}

void SurveyRecords::replay(const RecordLog& log) {
  for (const RecordLog::Entry& entry : log.entries_) {
    std::string_view text(log.texts_.data() + entry.at, entry.length);
    if (entry.kind == RecordLog::Kind::kRecord) {
      startRecord(entry.tag, text);
    } else if (inPerson_ && entry.kind == RecordLog::Kind::kWithholds) {
      withheld_ = true;
    } else if (inPerson_) {
      notePointer(text);
    }
  }
}

void SurveyRecords::notePointer(std::string_view pointer) {
  uint32_t number = survey_.notes.find(pointer);
  if (number != 0) {
    named_.push_back(number);  // a record before this individual
    // An individual who names records over and over keeps each of them once.
    if (named_.size() >= std::max(kCompactNamed, 2 * namedCompacted_)) {
      std::sort(named_.begin(), named_.end());
      named_.erase(std::unique(named_.begin(), named_.end()), named_.end());
      namedCompacted_ = named_.size();
    }
  }
}

void SurveyRecords::startRecord(TagId tag, std::string_view xref) {
  endRecord();
  if (tag == TagId::kIndi) {
    inPerson_ = ++survey_.individuals <= kMaxPafRecords;
    if (!inPerson_) return;
    auto rin = static_cast<uint32_t>(survey_.individuals);
    if (!xref.empty()) survey_.people.add(xref, rin);
    survey_.personXrefs.emplace_back(xref);
  } else if (tag == TagId::kFam) {
    if (++survey_.families <= kMaxPafRecords && !xref.empty()) {
      survey_.familyNumbers.add(xref, static_cast<uint32_t>(survey_.families));
    }
  } else if (isNoteTag(tag) && !xref.empty()) {
    survey_.notes.add(xref, ++survey_.noteRecords);
    survey_.namedNotes.push_back(false);
  }
}

void SurveyRecords::endRecord() {
  if (inPerson_ && !withheld_) {
    for (uint32_t number : named_) survey_.namedNotes[number - 1] = true;
  }
  named_.clear();
  namedCompacted_ = 0;
  inPerson_ = withheld_ = false;
}

void SurveyRecords::finish() {
  endRecord();
}

}  // namespace gedimport
