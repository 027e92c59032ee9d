// What the first pass keeps of the records (survey.h), told by the lines that matter
// to it: each line of level 0 (the kind of record and its xref), and in an individual
// a RESN that withholds and the pointers of his NOTE and SNOTE lines. The lines come
// one by one in one reading (take) or, when a file is read in parts on threads, are
// written in a part's log as they come and given to the survey later, in the file's
// order (replay).
//   SurveyRecords records(survey); records.take(line); ... records.finish();
//   RecordLog log; log.take(line); ... records.replay(log);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/input/gedcom_lines.h"
#include "import/survey/survey.h"

namespace gedimport {

// The tags of level 1 that the survey reads (LineParser::passOverFrom): RESN and
// NOTE, besides SNOTE, which is not of four letters and so never passed over.
constexpr uint64_t kSurveyTagsAtLevel1 =
    uint64_t{1} << static_cast<int>(TagId::kResn) | uint64_t{1} << static_cast<int>(TagId::kNote);

// The lines of a part of a file that the survey reads, kept compactly in order.
class RecordLog {
 public:
  void take(const GedcomLine& line);
  // The memory the log holds.
  size_t bytes() const { return entries_.capacity() * sizeof(Entry) + texts_.capacity(); }
  // True when its first line begins a record.
  bool beginsWithRecord() const { return !entries_.empty() && entries_[0].kind == Kind::kRecord; }

 private:
  friend class SurveyRecords;
  enum class Kind : uint8_t { kRecord, kWithholds, kNotePointer };
  struct Entry {
    Kind kind;
    TagId tag;            // of a record
    uint32_t at, length;  // its text (xref or pointer) in texts_
  };
  void add(Kind kind, TagId tag, std::string_view text);

  std::vector<Entry> entries_;
  std::string texts_;
  bool inPerson_ = false;
};

class SurveyRecords {
 public:
  explicit SurveyRecords(Survey& survey) : survey_(survey) {}
  void take(const GedcomLine& line);
  void replay(const RecordLog& log);
  // Ends the last record.
  void finish();

 private:
  void startRecord(TagId tag, std::string_view xref);
  void notePointer(std::string_view pointer);
  void endRecord();

  Survey& survey_;
  bool inPerson_ = false, withheld_ = false;
  std::vector<uint32_t> named_;  // note records named by the individual being read
  size_t namedCompacted_ = 0;    // its size when last made one of each
};

}  // namespace gedimport
