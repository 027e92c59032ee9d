// The survey in parts: where the parts begin, the header's version read first, each
// part read on its own, and the parts joined in order.
#include "import/survey/survey_parts.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "import/input/line_reader.h"
#include "import/survey/survey_records.h"
#include "platform/side_by_side.h"

namespace gedimport {
namespace {

constexpr uint64_t kPartsFrom = 16 << 20;  // a smaller file is read at once
constexpr uint64_t kSmallestPart = 2 << 20;
constexpr size_t kMostParts = 8;
constexpr size_t kMostLogBytes = 8 << 20;      // a part whose log grows larger gives up
constexpr size_t kWindow = 64 * 1024;          // read at a time to find where a part begins
constexpr uint64_t kFarthestSearch = 4 << 20;  // a part begins this near its place, or not at all

struct Part {
  uint64_t begin = 0, end = 0;
  ByteEvidence evidence;
  MalformedLines malformed;
  uint64_t lines = 0;
  RecordLog log;
  Declaration declaration;
  bool headerEnded = true;  // (the first part) the declaration reader saw the header end
  bool failed = false;
};

// The header's version, from the lines before limit; none when the header has not
// ended before it.
std::optional<bool> headerVersion(const ByteSource& file, uint64_t limit) {
  RangeSource range(file, 0, limit);
  LineReader reader(range);
  LineParser parser;
  RawLine raw;
  GedcomLine line;
  while (!parser.headerRead() && reader.next(raw)) parser.parse(raw, line);
  // The line that ended it must be whole: another line follows it before the limit.
  if (!parser.headerRead() || !reader.next(raw) || range.failed()) return std::nullopt;
  return parser.isVersion7();
}

// True for a line that reads as one of level 0 whatever came before it.
bool isRecordLine(std::string_view text, bool version7) {
  std::string copy(text);  // the parser changes it
  LineParser parser = LineParser::afterHeader(version7);
  RawLine raw{copy.data(), copy.size(), 1, false};
  GedcomLine line;
  return parser.parse(raw, line) == LineResult::kLine && line.level == 0;
}

// The first place from from on, before limit and at most kFarthestSearch bytes on,
// where a line of level 0 begins after an LF; limit when there is none.
uint64_t partStart(const ByteSource& file, uint64_t from, uint64_t limit, bool version7) {
  std::string window(kWindow, '\0');
  limit = std::min(limit, from + kFarthestSearch);
  for (uint64_t at = from; at < limit;) {
    long got = file.readAt(at, window.data(), kWindow);
    if (got <= 0) return limit;
    std::string_view bytes(window.data(), static_cast<size_t>(got));
    size_t lf = bytes.find('\n');
    for (; lf != std::string_view::npos && at + lf + 1 < limit; lf = bytes.find('\n', lf + 1)) {
      if (lf + 1 < bytes.size() && bytes[lf + 1] != '0') continue;  // no level 0 here
      size_t end = bytes.find_first_of("\r\n", lf + 1);
      if (end == std::string_view::npos) break;  // the line goes on past the window
      if (isRecordLine(bytes.substr(lf + 1, end - lf - 1), version7)) return at + lf + 1;
    }
    // On from the LF whose line the window cut, or past the window.
    at += lf != std::string_view::npos && lf > 0 ? lf : bytes.size();
  }
  return limit;
}

void readPart(const ByteSource& file, Mark mark, bool version7, bool first, Part& part) {
  RangeSource range(file, part.begin, part.end);
  CountedSource counted(range, part.evidence, first && mark == Mark::kUtf8 ? 3 : 0);
  LineReader reader(counted);
  LineParser parser = first ? LineParser() : LineParser::afterHeader(version7);
  DeclarationReader declaration;
  bool inHeader = first;
  RawLine raw;
  GedcomLine line;
  while (reader.next(raw)) {
    if (inHeader && !raw.tooLong) inHeader = declaration.take(std::string_view(raw.text, raw.size));
    if (parser.parse(raw, line) == LineResult::kLine) part.log.take(line);
    if (part.log.bytes() > kMostLogBytes) {
      part.failed = true;
      return;
    }
  }
  part.evidence.finish();
  part.malformed = parser.malformed();
  part.lines = reader.lineCount();
  part.declaration = declaration.declaration();
  part.headerEnded = !inHeader;
  part.failed = range.failed();
}

// The parts' findings in the survey, in the file's order.
void joinParts(const std::vector<Part>& parts, Survey& survey) {
  survey.evidence = parts.front().evidence;
  survey.declaration = parts.front().declaration;
  SurveyRecords records(survey);
  uint64_t linesBefore = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    if (i > 0) survey.evidence.merge(part.evidence);
    survey.malformed.append(part.malformed, linesBefore);
    survey.parts.push_back({part.begin, part.end, linesBefore, survey.individuals, survey.families,
                            survey.noteRecords});
    linesBefore += part.lines;
    records.replay(part.log);
  }
  records.finish();
}

// Where the parts begin and end: none when the file is not to be read in parts.
std::vector<Part> partsOf(const ByteSource& file, uint64_t size, bool& version7) {
  size_t count = std::min<uint64_t>(
      {kMostParts, size / kSmallestPart, std::max(1u, std::thread::hardware_concurrency())});
  if (size < kPartsFrom || count < 2) return {};
  std::optional<bool> version = headerVersion(file, size / count);
  if (!version) return {};
  version7 = *version;
  std::vector<Part> parts(1);
  for (size_t i = 1; i < count; ++i) {
    uint64_t from = std::max(size / count * i, parts.back().begin + 1);
    uint64_t begin = partStart(file, from, size, version7);
    if (begin >= std::min(size, from + kFarthestSearch)) continue;  // none near: parts join
    parts.back().end = begin;
    parts.emplace_back().begin = begin;
  }
  parts.back().end = size;
  if (parts.size() < 2) return {};
  return parts;
}

}  // namespace

size_t CountedSource::read(char* buffer, size_t size) {
  size_t got = source_.read(buffer, size);
  size_t skip = std::min(skipped_, got);
  skipped_ -= skip;
  evidence_.add(std::string_view(buffer + skip, got - skip));
  return got;
}

bool surveyInParts(const ByteSource& source, Mark mark, Survey& survey) {
  uint64_t size = source.sizeForReadsAt();
  bool version7 = false;
  std::vector<Part> parts = partsOf(source, size, version7);
  if (parts.empty()) return false;
  platform::runSideBySide(parts.size(),
                          [&](size_t i) { readPart(source, mark, version7, i == 0, parts[i]); });
  for (const Part& part : parts) {
    if (part.failed) return false;
  }
  if (!parts.front().headerEnded) return false;
  joinParts(parts, survey);
  survey.version7 = version7;
  return true;
}

}  // namespace gedimport
