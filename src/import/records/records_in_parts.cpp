// Reading the parts side by side, and joining what they kept in their order.
#include "import/records/records_in_parts.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <vector>

#include "import/input/line_reader.h"
#include "platform/side_by_side.h"

namespace gedimport {
namespace {

struct PartReading {
  PartReading(const Survey& survey, const TextDecoder& decoder, paf::TextForm form,
              const SurveyPart& part, std::atomic<uint64_t>& noteBytes,
              std::atomic<uint64_t>& placeBytes)
      : fields(decoder, form),
        asPart{part.individualsBefore, part.familiesBefore, part.noteRecordsBefore, &noteBytes},
        reading(survey, decoder, form, counts, fields, &asPart) {
    fields.readAsPart(placeBytes);
  }
  ImportCounts counts;
  FieldReader fields;
  ReadingAsPart asPart;
  RecordReading reading;
  KeptRecords* kept = nullptr;
  bool whole = false;  // read to its end, to the records the survey counted there
};

void readPart(const ByteSource& file, const Survey& survey, size_t i, PartReading& part) {
  const SurveyPart& range = survey.parts[i];
  RangeSource source(file, range.begin, range.end);
  LineReader reader(source, range.linesBefore);
  LineParser parser = i == 0 ? LineParser() : LineParser::afterHeader(survey.version7);
  RawLine raw;
  GedcomLine line;
  while (reader.next(raw)) {
    if (parser.parse(raw, line) == LineResult::kLine) part.reading.take(line);
    if (part.fields.placesOverflowed()) return;  // the file is to be read at once
  }
  part.kept = &part.reading.finish();
  bool last = i + 1 == survey.parts.size();
  const SurveyPart* next = last ? nullptr : &survey.parts[i + 1];
  bool counted =
      last ? part.reading.readUpTo(survey.individuals, survey.families, survey.noteRecords)
           : part.reading.readUpTo(next->individualsBefore, next->familiesBefore,
                                   next->noteRecordsBefore);
  part.whole = counted && !source.failed() && !part.fields.placesOverflowed();
}

// What a part kept, after what the parts before it kept (each part has the sexes by
// RIN whole, filled for its own individuals [firstPerson, endPerson), by RIN - 1, and
// for those its families name).
void join(KeptRecords& into, KeptRecords& part, uint64_t firstPerson, uint64_t endPerson) {
  size_t end = std::min<size_t>(endPerson, into.explicitSex.size());
  for (size_t i = firstPerson; i < end; ++i) into.explicitSex[i] = part.explicitSex[i];
  into.fams.insert(into.fams.end(), std::make_move_iterator(part.fams.begin()),
                   std::make_move_iterator(part.fams.end()));
  for (size_t i = 0; i < into.impliedSex.size(); ++i) {
    if (into.impliedSex[i] == 0) into.impliedSex[i] = part.impliedSex[i];  // the first family's
  }
  into.famc.insert(into.famc.end(), part.famc.begin(), part.famc.end());
  into.families.insert(into.families.end(), std::make_move_iterator(part.families.begin()),
                       std::make_move_iterator(part.families.end()));
  auto unitsBefore = static_cast<uint32_t>(into.notes.unitCount());
  for (size_t from : part.noteItemsFrom) into.noteItemsFrom.push_back(into.noteItems.size() + from);
  for (uint32_t item : part.noteItems) {
    into.noteItems.push_back(item & kInlineNote
                                 ? kInlineNote | ((item & ~kInlineNote) + unitsBefore)
                                 : item);  // a note record's number stays
  }
  for (const auto& [record, unit] : part.noteRecordUnits) {
    into.noteRecordUnits.emplace_back(record, unit + unitsBefore);  // after those before
  }
  into.notes.append(std::move(part.notes));
  into.storedNoteBytes += part.storedNoteBytes;
  into.notesOverflow = into.notesOverflow || part.notesOverflow;
  part = KeptRecords();
}

// Room in the first part's records for what the others kept.
void reserveForAll(KeptRecords& into, const std::vector<std::unique_ptr<PartReading>>& parts) {
  size_t units = 0, famc = 0, families = 0, items = 0, people = 0, records = 0, fams = 0;
  for (size_t i = 1; i < parts.size(); ++i) {
    const KeptRecords& part = *parts[i]->kept;
    units += part.notes.unitCount();
    famc += part.famc.size();
    families += part.families.size();
    items += part.noteItems.size();
    people += part.noteItemsFrom.size();
    records += part.noteRecordUnits.size();
    fams += part.fams.size();
  }
  into.notes.reserveUnits(units);
  into.famc.reserve(into.famc.size() + famc);
  into.families.reserve(into.families.size() + families);
  into.noteItems.reserve(into.noteItems.size() + items);
  into.noteItemsFrom.reserve(into.noteItemsFrom.size() + people);
  into.noteRecordUnits.reserve(into.noteRecordUnits.size() + records);
  into.fams.reserve(into.fams.size() + fams);
}

void givePeopleOf(KeptRecords& kept, paf::PafWriter& writer) {
  givePeople(kept.people, kept.pieces, writer);
  std::vector<ReadPerson>().swap(kept.people);
  kept.pieces = ReadPieces();
}

}  // namespace

std::optional<KeptRecords> readRecordsInParts(const ByteSource& source, const Survey& survey,
                                              const TextDecoder& decoder, paf::PafWriter& writer,
                                              ImportCounts& counts, FieldReader& fields) {
  if (survey.parts.empty() || !survey.everyNamedNote) return std::nullopt;
  std::atomic<uint64_t> noteBytes{0}, placeBytes{0};
  std::vector<std::unique_ptr<PartReading>> parts(survey.parts.size());
  platform::runSideBySide(parts.size(), [&](size_t i) {
    parts[i] = std::make_unique<PartReading>(survey, decoder, writer.textForm(), survey.parts[i],
                                             noteBytes, placeBytes);
    readPart(source, survey, i, *parts[i]);
  });
  for (const auto& part : parts) {
    if (part->whole) continue;
    parts.clear();  // the file is read at once: what the parts kept is given back first
    platform::giveBackFreedMemory();
    return std::nullopt;
  }
  KeptRecords kept = std::move(*parts.front()->kept);
  parts.front()->kept = &kept;
  reserveForAll(kept, parts);
  bool anyPlaceReplaced = false;
  for (size_t i = 0; i < parts.size(); ++i) {
    PartReading& part = *parts[i];
    givePeopleOf(*part.kept, writer);
    uint64_t endPerson =
        i + 1 < parts.size() ? survey.parts[i + 1].individualsBefore : survey.individuals;
    if (i > 0) join(kept, *part.kept, survey.parts[i].individualsBefore, endPerson);
    counts.danglingReferences += part.counts.danglingReferences;
    counts.withheldIndividuals += part.counts.withheldIndividuals;
    counts.withheldFamilies += part.counts.withheldFamilies;
    fields.merge(part.fields);
    anyPlaceReplaced = anyPlaceReplaced || part.fields.hasPlaceReplacements();
  }
  if (anyPlaceReplaced) {
    for (const auto& part : parts) fields.tellPlaceReplacements(part->fields);
  }
  parts.clear();
  platform::giveBackFreedMemory();
  return kept;
}

}  // namespace gedimport
