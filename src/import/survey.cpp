// The first pass: the bytes counted as they are read, the header's declarations,
// and the records' kinds, xrefs and note pointers as the lines go by.
#include "import/survey.h"

#include <algorithm>

#include "import/line_reader.h"
#include "import/restrictions.h"

namespace gedimport {
namespace {

// A source whose bytes are also counted as evidence, but for its first skipped ones
// (a byte-order mark).
class CountedSource : public ByteSource {
 public:
  CountedSource(ByteSource& source, ByteEvidence& evidence, size_t skipped)
      : source_(source), evidence_(evidence), skipped_(skipped) {}
  size_t read(char* buffer, size_t size) override {
    size_t got = source_.read(buffer, size);
    size_t skip = std::min(skipped_, got);
    skipped_ -= skip;
    evidence_.add(std::string_view(buffer + skip, got - skip));
    return got;
  }
  bool rewind() override { return source_.rewind(); }

 private:
  ByteSource& source_;
  ByteEvidence& evidence_;
  size_t skipped_;
};

class Surveyor {
 public:
  explicit Surveyor(Survey& survey) : survey_(survey) {}

  void take(const GedcomLine& line) {
    if (line.level == 0) return startRecord(line);
    if (!inPerson_ || line.level != 1) return;
    if (line.id == TagId::kResn && withholds(line.value)) withheld_ = true;
    if ((line.id == TagId::kNote || line.id == TagId::kSnote) && line.isPointer()) {
      uint32_t number = survey_.notes.find(trimmed(line.value));
      if (number != 0) named_.push_back(number);  // a record before this individual
    }
  }
  void finish() { endRecord(); }

 private:
  void startRecord(const GedcomLine& line) {
    endRecord();
    if (line.id == TagId::kIndi) {
      inPerson_ = ++survey_.individuals <= kMaxPafRecords;
      if (!inPerson_) return;
      auto rin = static_cast<uint32_t>(survey_.individuals);
      if (!line.xref.empty()) survey_.people.add(line.xref, rin);
      survey_.personXrefs.emplace_back(line.xref);
    } else if (line.id == TagId::kFam) {
      if (++survey_.families <= kMaxPafRecords && !line.xref.empty()) {
        survey_.familyNumbers.add(line.xref, static_cast<uint32_t>(survey_.families));
      }
    } else if ((line.id == TagId::kNote || line.id == TagId::kSnote) && !line.xref.empty()) {
      survey_.notes.add(line.xref, ++survey_.noteRecords);
      survey_.namedNotes.push_back(false);
    }
  }

  void endRecord() {
    if (inPerson_ && !withheld_) {
      for (uint32_t number : named_) survey_.namedNotes[number - 1] = true;
    }
    named_.clear();
    inPerson_ = withheld_ = false;
  }

  Survey& survey_;
  bool inPerson_ = false, withheld_ = false;
  std::vector<uint32_t> named_;  // note records named by the individual being read
};

}  // namespace

bool surveyFile(ByteSource& source, Mark mark, Survey& survey) {
  CountedSource counted(source, survey.evidence, mark == Mark::kUtf8 ? 3 : 0);
  LineReader reader(counted);
  LineParser parser;
  DeclarationReader declaration;
  Surveyor surveyor(survey);
  bool inHeader = true;
  RawLine raw;
  GedcomLine line;
  while (reader.next(raw)) {
    if (inHeader && !raw.tooLong) {
      inHeader = declaration.take(std::string_view(raw.text, raw.size));
    }
    if (parser.parse(raw, line) == LineResult::kLine) surveyor.take(line);
  }
  surveyor.finish();
  survey.evidence.finish();
  survey.declaration = declaration.declaration();
  survey.malformed = parser.malformed();
  return source.failure().empty();
}

}  // namespace gedimport
