// Fuzz target: the survey of a file read in parts on threads against the survey of
// one reading of the same bytes. Byte 0 chooses the search window for where parts
// begin (16 to 4,111 bytes) and byte 1 the threads (2 to 9); the rest is the file,
// written to the scratch folder and cut at every record a part can begin at. The
// surveys must agree in everything the second pass and the choice of the character
// set read: declarations, byte evidence (the lines' letters too), malformed lines
// (and the lines skipped under them), counts, xrefs and indexes, the note records
// named.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "import/input/byte_source.h"
#include "import/survey/survey.h"
#include "import/survey/survey_parts.h"

namespace {

using gedimport::Survey;

void expectSame(bool same, const char* what) {
  if (!same) fuzzsupport::finding(std::string("the survey in parts differs: ") + what);
}

void compare(const Survey& parts, const Survey& once) {
  expectSame(parts.declaration.charset == once.declaration.charset &&
                 parts.declaration.version7 == once.declaration.version7,
             "declaration");
  expectSame(parts.evidence.utf8().sequences == once.evidence.utf8().sequences &&
                 parts.evidence.utf8().strayBytes == once.evidence.utf8().strayBytes &&
                 parts.evidence.holdsControlCodes() == once.evidence.holdsControlCodes(),
             "evidence");
  for (int byte = 0x80; byte < 0x100; ++byte) {
    auto b = static_cast<unsigned char>(byte);
    expectSame(parts.evidence.besideLetter(b) == once.evidence.besideLetter(b), "letters");
  }
  for (auto set : {gedimport::LetterSet::kMacRoman, gedimport::LetterSet::kCp437,
                   gedimport::LetterSet::kCp850}) {
    expectSame(
        parts.evidence.lines().betterInOther(set) == once.evidence.lines().betterInOther(set) &&
            parts.evidence.lines().betterInSet(set) == once.evidence.lines().betterInSet(set),
        "the lines' letters");
  }
  expectSame(parts.malformed.count == once.malformed.count &&
                 parts.malformed.linesUnder == once.malformed.linesUnder &&
                 parts.malformed.first.size() == once.malformed.first.size(),
             "malformed lines");
  for (size_t i = 0; i < once.malformed.first.size(); ++i) {
    const gedimport::MalformedLine& one = once.malformed.first[i];
    const gedimport::MalformedLine& part = parts.malformed.first[i];
    expectSame(part.lineNumber == one.lineNumber && std::string(part.reason) == one.reason &&
                   part.linesUnder == one.linesUnder,
               "a malformed line");
  }
  expectSame(parts.individuals == once.individuals && parts.families == once.families &&
                 parts.noteRecords == once.noteRecords,
             "counts");
  expectSame(parts.personXrefs == once.personXrefs && parts.namedNotes == once.namedNotes,
             "xrefs or named notes");
  for (const std::string& xref : once.personXrefs) {
    expectSame(parts.people.find(xref) == once.people.find(xref) &&
                   parts.familyNumbers.find(xref) == once.familyNumbers.find(xref) &&
                   parts.notes.find(xref) == once.notes.find(xref),
               "an index");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzzsupport::ScratchFolder& scratch = fuzzsupport::scratchFolder();
  scratch.clear();
  std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  fuzzsupport::writePart("input.ged", text);
  gedimport::PartsPolicy policy;
  policy.window = 16 + data[0] * 16;
  policy.threads = 2 + data[1] % 8;
  policy.partsFrom = 0;
  policy.smallestPart = 1;
  policy.mostParts = SIZE_MAX;
  policy.farthestSearch = UINT64_MAX / 2;
  gedimport::Mark mark = gedimport::markOf(text);
  Survey once;
  gedimport::StringSource memory(text);
  if (!gedimport::surveyFile(memory, mark, policy, once)) fuzzsupport::finding("memory unread");
  gedimport::InputOpening file = gedimport::openInput("input.ged");
  if (file.source == nullptr || file.package) return 0;  // a zip archive: no file of lines
  Survey parts;
  if (!gedimport::surveyFile(*file.source, mark, policy, parts)) {
    fuzzsupport::finding("the file cannot be read");
  }
  compare(parts, once);
  return 0;
}
