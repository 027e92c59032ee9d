// The survey in parts: where the parts begin and the header's version, each part read
// on its own, and the parts joined in order under the rules that make them one reading.
#include "import/survey/survey_parts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "import/input/line_reader.h"
#include "import/survey/survey_records.h"
#include "platform/on_threads.h"

namespace gedimport {
namespace {

struct Part {
  uint64_t begin = 0, end = 0;
  ByteEvidence evidence;
  MalformedLines malformed;
  uint64_t lines = 0;
  uint64_t bytesRead = 0;
  RecordLog log;
  Declaration declaration;
  bool headerEnded = true;  // (the first part) the declaration reader saw the header end
  bool failed = false;
};

// True for a line that reads as one of level 0 whatever came before it, in a file of
// either version (so that it does whatever the header says).
bool isRecordLine(std::string_view text) {
  for (bool version7 : {false, true}) {
    std::string copy(text);  // the parser changes it
    LineParser parser = LineParser::afterHeader(version7);
    RawLine raw{copy.data(), copy.size(), 1, false};
    GedcomLine line;
    if (parser.parse(raw, line) != LineResult::kLine || line.level != 0) return false;
  }
  return true;
}

// The first place from from on, before limit, where a line of level 0 begins after an
// LF; limit when there is none.
uint64_t partStart(const ByteSource& file, uint64_t from, uint64_t limit, size_t windowSize) {
  std::string window(std::max<size_t>(windowSize, 2), '\0');
  for (uint64_t at = from; at < limit;) {
    long got = file.readAt(at, window.data(), window.size());
    if (got <= 0) return limit;
    std::string_view bytes(window.data(), static_cast<size_t>(got));
    size_t lf = bytes.find('\n');
    for (; lf != std::string_view::npos && at + lf + 1 < limit; lf = bytes.find('\n', lf + 1)) {
      if (lf + 1 < bytes.size() && bytes[lf + 1] != '0') continue;  // no level 0 here
      size_t end = bytes.find_first_of("\r\n", lf + 1);
      if (end == std::string_view::npos) break;  // the line goes on past the window
      if (isRecordLine(bytes.substr(lf + 1, end - lf - 1))) return at + lf + 1;
    }
    // On from the LF whose line the window cut, or past the window.
    at += lf != std::string_view::npos && lf > 0 ? lf : bytes.size();
  }
  return limit;
}

// Reads the lines of [begin, end) into the parser, up to the end of the header; false
// when a read failed.
bool readHeader(const ByteSource& file, uint64_t begin, uint64_t end, LineParser& parser) {
  RangeSource range(file, begin, end);
  LineReader reader(range);
  RawLine raw;
  GedcomLine line;
  while (!parser.headerRead() && reader.next(raw)) parser.parse(raw, line);
  return !range.failed();
}

// Ends the header as the line of level 0 that follows would: true when the first
// record had begun (the parser then has the header's version).
bool endHeader(LineParser& parser) {
  char text[] = "0 TRLR";
  RawLine raw{text, sizeof text - 1, 0, false};
  GedcomLine line;
  LineParser ended = parser;
  ended.parse(raw, line);
  if (!ended.headerRead()) return false;
  parser = ended;
  return true;
}

void readPart(const ByteSource& file, Mark mark, const PartsPolicy& policy, bool version7,
              bool first, Part& part) {
  RangeSource range(file, part.begin, part.end);
  CountedSource counted(range, part.evidence, first && mark == Mark::kUtf8 ? 3 : 0);
  LineReader reader(counted);
  LineParser parser = first ? LineParser() : LineParser::afterHeader(version7);
  // The log keeps lines of levels 0 and 1, and of these only some tags.
  parser.passOverFrom(2, kSurveyTagsAtLevel1);
  DeclarationReader declaration;
  bool inHeader = first;
  RawLine raw;
  GedcomLine line;
  while (reader.next(raw)) {
    if (inHeader && !raw.tooLong) inHeader = declaration.take(std::string_view(raw.text, raw.size));
    if (parser.parse(raw, line) == LineResult::kLine) part.log.take(line);
    if (part.log.bytes() > policy.mostLogBytes) {
      part.failed = true;
      return;
    }
  }
  // The next part begins with a line of level 0, which would end the header here.
  if (inHeader) inHeader = declaration.take("0");
  part.evidence.finish();
  part.malformed = parser.malformed();
  part.lines = reader.lineCount();
  part.bytesRead = counted.bytesRead();
  part.declaration = declaration.declaration();
  part.headerEnded = !inHeader;
  part.failed = range.failed();
}

// A rule of the join broken: a fault of this program, never of the file.
void check(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "ged2paf: internal error: the survey in parts breaks its rule: %s\n", rule);
  std::abort();
}

// The parts' findings in the survey, in the file's order. One reading of the file
// makes the same survey because:
//  1. the parts follow each other without gap or overlap, from the file's first byte
//     to its last, and each was read whole (every byte, no read failed);
//  2. every part but the first begins right after an LF with a line that reads as
//     one of level 0 in either version: a line begins there in one reading too, the
//     same line, and nothing before it changes how it or a later line reads but the
//     header's version, which every part is given;
//  3. the header lies in the first part and has ended by its end (the next part's
//     first line would end it), so only the first reads declarations;
//  4. a part's log begins with its first record, and the survey's records take the
//     logs in order, so each record is begun, read and ended as in one reading;
//  5. the lines of a part are numbered on from those of the parts before it, so
//     the malformed lines keep their numbers, in order, and the first are kept; the
//     lines skipped under a malformed line end at the next record, so in its part;
//  6. the byte evidence of a part that ends with an LF adds to that of the next
//     exactly (byte_evidence.h).
void joinParts(const ByteSource& file, const std::vector<Part>& parts, Survey& survey) {
  check(parts.front().begin == 0 && parts.back().end == file.sizeForReadsAt(),
        "1: the parts cover the file");
  survey.evidence = parts.front().evidence;
  survey.declaration = parts.front().declaration;
  SurveyRecords records(survey);
  uint64_t linesBefore = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    check(i == 0 || part.begin == parts[i - 1].end, "1: each part begins where one ends");
    check(part.bytesRead == part.end - part.begin && !part.failed, "1: each part is read whole");
    char before = 0;
    check(i == 0 || (file.readAt(part.begin - 1, &before, 1) == 1 && before == '\n'),
          "2 and 6: a part begins after an LF");
    check(i == 0 || part.log.beginsWithRecord(), "2 and 4: a part begins with a record");
    check(part.headerEnded, "3: the header ends in the first part");
    if (i > 0) survey.evidence.merge(part.evidence);
    uint64_t last = 0;
    for (const MalformedLine& malformed : part.malformed.first) {
      check(malformed.lineNumber > last && malformed.lineNumber <= part.lines,
            "5: a part's malformed lines are its own, in order");
      last = malformed.lineNumber;
    }
    survey.malformed.append(part.malformed, linesBefore);
    linesBefore += part.lines;
    records.replay(part.log);
  }
  records.finish();
}

// The parts as partBeginnings cuts them.
std::vector<Part> partsOf(const std::vector<uint64_t>& beginnings, uint64_t size) {
  std::vector<Part> parts(beginnings.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    parts[i].begin = beginnings[i];
    parts[i].end = i + 1 < parts.size() ? beginnings[i + 1] : size;
  }
  return parts;
}

}  // namespace

size_t CountedSource::read(char* buffer, size_t size) {
  size_t got = source_.read(buffer, size);
  size_t skip = std::min(skipped_, got);
  skipped_ -= skip;
  read_ += got;
  evidence_.add(std::string_view(buffer + skip, got - skip));
  return got;
}

std::vector<uint64_t> partBeginnings(const ByteSource& file, const PartsPolicy& policy,
                                     bool& version7) {
  uint64_t size = file.sizeForReadsAt();
  if (!policy.readsInParts() || size < policy.partsFrom || size == 0) return {};
  uint64_t count =
      std::min<uint64_t>(policy.mostParts, size / std::max<uint64_t>(policy.smallestPart, 1));
  if (count < 2) return {};
  std::vector<uint64_t> beginnings{0};
  for (uint64_t i = 1; i < count; ++i) {
    uint64_t from = std::max(size / count * i, beginnings.back() + 1);
    if (from >= size) break;
    uint64_t limit = std::min(size, from + std::max<uint64_t>(policy.farthestSearch, 1));
    uint64_t begin = partStart(file, from, limit, policy.window);
    if (begin < limit) {
      beginnings.push_back(begin);
    } else if (limit == size) {
      break;  // no record begins after from: no part either
    }         // else none near: the parts join
  }
  // The header: read up to the second part, which it must not reach; a part that
  // begins before the first record joins the first part. A header that runs on past
  // the first part's share and the search beyond it leaves the file to one reading,
  // which reads it once.
  uint64_t longestHeader = size / count + std::min(policy.farthestSearch, size);
  LineParser parser;
  uint64_t at = 0;
  while (beginnings.size() > 1) {
    if (beginnings[1] > longestHeader || !readHeader(file, at, beginnings[1], parser)) return {};
    if (parser.headerRead() || endHeader(parser)) break;
    at = beginnings[1];
    beginnings.erase(beginnings.begin() + 1);
  }
  if (beginnings.size() < 2) return {};
  version7 = parser.isVersion7();
  return beginnings;
}

bool surveyInParts(const ByteSource& source, Mark mark, const PartsPolicy& policy, Survey& survey) {
  uint64_t size = source.sizeForReadsAt();
  try {
    bool version7 = false;
    std::vector<uint64_t> beginnings = partBeginnings(source, policy, version7);
    if (beginnings.empty()) return false;
    std::vector<Part> parts = partsOf(beginnings, size);
    platform::runOnThreads(parts.size(), policy.threads, [&](size_t i) {
      try {
        readPart(source, mark, policy, version7, i == 0, parts[i]);
      } catch (const std::bad_alloc&) {
        parts[i] = Part();  // what it read given back: the file is read in one reading
        parts[i].failed = true;
      }
    });
    for (const Part& part : parts) {
      if (part.failed || !part.headerEnded) return false;
    }
    Survey joined;
    joinParts(source, parts, joined);
    survey = std::move(joined);
  } catch (const std::bad_alloc&) {
    // Memory the parts or their join could not have: the parts are given back, and
    // one reading, which holds less, makes the survey.
    platform::giveBackFreedMemory();
    return false;
  }
  platform::giveBackFreedMemory();  // what the parts held
  return true;
}

}  // namespace gedimport
