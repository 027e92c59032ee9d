// Reading the records of the second pass line by line: the tree of the lines the
// conversion reads, the links resolved at once, and the notes into the store.
#include "import/records/record_reading.h"

#include <algorithm>

#include "import/fields/restrictions.h"
#include "import/records/parent_links.h"
#include "import/records/person_builder.h"

namespace gedimport {
namespace {

using Id = TagId;

uint64_t bit(Id id) {
  return uint64_t{1} << static_cast<int>(id);
}

// The events that record a death (event_fields.h): for them a date that is only the
// word DECEASED or DEAD is none.
bool isDeathEvent(Id id) {
  return id == Id::kDeat || id == Id::kBuri || id == Id::kCrem;
}

bool isEvent(Id id) {
  return id == Id::kBirt || id == Id::kChr || isDeathEvent(id) || id == Id::kMarr;
}

bool isNamePart(Id id) {
  return id == Id::kGivn || id == Id::kSurn || id == Id::kSpfx || id == Id::kNsfx ||
         id == Id::kNpfx;
}

bool isNoteTag(Id id) {
  return id == Id::kNote || id == Id::kSnote;
}

}  // namespace

const uint32_t* KeptRecords::unitOfRecord(uint32_t record) const {
  auto found = std::lower_bound(noteRecordUnits.begin(), noteRecordUnits.end(), record,
                                [](const std::pair<uint32_t, uint32_t>& kept, uint32_t number) {
                                  return kept.first < number;
                                });
  return found != noteRecordUnits.end() && found->first == record ? &found->second : nullptr;
}

bool SeenLinks::put(uint16_t number, bool birth) {
  uint32_t bit = 2u * number + (birth ? 1 : 0);
  if (seen_[bit]) return false;
  seen_[bit] = true;
  touched_.push_back(bit);
  return true;
}

void SeenLinks::clear() {
  for (uint32_t bit : touched_) seen_[bit] = false;
  touched_.clear();
}

RecordReading::RecordReading(const Survey& survey, const TextDecoder& decoder, paf::TextForm form,
                             ImportCounts& counts, FieldReader& fields)
    : survey_(survey),
      counts_(counts),
      fields_(fields),
      noteEncoder_(decoder.form(), form),
      namedNotes_(survey.namedNotes),
      noteText_(kept_.notes, decoder, noteEncoder_) {
  size_t people = std::min<uint64_t>(survey.individuals, kMaxPafRecords);
  kept_.explicitSex.assign(people, 0);
  kept_.impliedSex.assign(people + 1, 0);
}

// The number a pointer names in the index (1 for the first), or 0, counted, when it
// names no record of that kind (@VOID@ names none on purpose: not counted).
uint16_t RecordReading::resolve(const platform::TextIndex& index, const GedcomLine& pointer) {
  if (pointer.isVoidPointer()) return 0;
  uint32_t number = index.find(trimmed(pointer.value));
  if (number != 0 && number <= kMaxPafRecords) return static_cast<uint16_t>(number);
  ++counts_.danglingReferences;
  return 0;
}

void RecordReading::take(const GedcomLine& line) {
  closeBelow(line.level);
  if (line.level == 0) {
    endRecord();
    return startRecord(line);
  }
  bool kept = keepInTree(line);
  if (line.level < static_cast<int>(inTree_.size())) inTree_[line.level] = kept;
  if (kind_ == Kind::kPerson) takePersonLine(line);
  if (kind_ == Kind::kFamily) takeFamilyLine(line);
  if (kind_ == Kind::kNote) takeNoteLine(line);
}

// Ends the event, link or note that the line at this level is not part of.
void RecordReading::closeBelow(int level) {
  if (level <= 1) {
    if (eventOpen_) closeEvent();
    if (linkOpen_) closeLink();
    if (noteOpen_ && (kind_ == Kind::kPerson || level == 0)) closeNote();
  }
}

// Keeps the line in the tree when the conversion reads it: the first NAME, TITL and
// SEX, a RESN that withholds, the first of each event and the first with a date or
// place (as firstEvent sees them), and below them the first of each name part, DATE,
// PLAC and PHRASE.
bool RecordReading::keepInTree(const GedcomLine& line) {
  int level = line.level;
  if (kind_ == Kind::kOther || level > 3 || !inTree_[level - 1]) return false;
  Id tag = line.id;
  if (tag == Id::kOther || (keptBelow_[level - 1] & bit(tag))) return false;
  Id parent = tagAt_[level - 1];
  bool wanted = false;
  if (level == 1) {
    bool person = kind_ == Kind::kPerson;
    bool eventHere = person ? tag != Id::kMarr : kind_ == Kind::kFamily && tag == Id::kMarr;
    wanted = tag == Id::kResn ? withholds(line.value)
             : isEvent(tag)   ? eventHere && !(eventsWithData_ & bit(tag))
                              : person && (tag == Id::kName || tag == Id::kTitl || tag == Id::kSex);
  } else if (level == 2) {
    wanted = parent == Id::kName ? isNamePart(tag)
                                 : isEvent(parent) && (tag == Id::kDate || tag == Id::kPlac);
  } else {
    wanted = parent == Id::kDate && tag == Id::kPhrase && isEvent(tagAt_[1]);
  }
  if (!wanted) return false;
  if (level == 1 && isEvent(tag)) {
    eventOpen_ = true;
    eventTag_ = tag;
    eventFirst_ = !(eventsSeen_ & bit(tag));
    eventsSeen_ |= bit(tag);
    eventHasData_ = eventDated_ = false;
    eventMark_ = tree_.mark();
  } else if (eventOpen_) {
    noteEventData(tag, trimmed(line.value));
  }
  // Only RESN and events may come again; a kept RESN is enough.
  if (!isEvent(tag)) keptBelow_[level - 1] |= bit(tag);
  if (level < 3) keptBelow_[level] = 0;
  tagAt_[level] = tag;
  tree_.add(line);
  return true;
}

// Whether the event's DATE, PHRASE or PLAC gives it a date or a place: a PHRASE only
// stands for a DATE without a value, and the date of a death that is only the word
// DECEASED or DEAD is none.
void RecordReading::noteEventData(Id tag, std::string_view value) {
  if (tag == Id::kPlac) {
    eventHasData_ = eventHasData_ || !value.empty();
  } else if (tag == Id::kDate || (tag == Id::kPhrase && !eventDated_)) {
    eventDated_ = !value.empty();
    bool none = !eventDated_ || (isDeathEvent(eventTag_) && isDeathWord(value));
    eventHasData_ = eventHasData_ || !none;
  }
}

// An event without a date or place stays only when it is the first of its tag.
void RecordReading::closeEvent() {
  eventOpen_ = false;
  if (eventHasData_) {
    eventsWithData_ |= bit(eventTag_);
  } else if (!eventFirst_) {
    tree_.backTo(eventMark_);
  }
}

void RecordReading::startRecord(const GedcomLine& line) {
  tree_.clear();
  tree_.add(line);
  inTree_ = {true, false, false, false};
  keptBelow_ = {0, 0, 0, 0};
  tagAt_ = {Id::kOther, Id::kOther, Id::kOther, Id::kOther};
  eventsSeen_ = eventsWithData_ = 0;
  seen_.clear();
  seenFams_.clear();
  kind_ = Kind::kOther;
  if (line.id == Id::kIndi) {
    if (++people_ > kept_.explicitSex.size()) return;  // beyond the survey's: see changed()
    kind_ = Kind::kPerson;
    number_ = people_;
    kept_.fams.emplace_back();
    items_.clear();
    firstUnit_ = static_cast<uint32_t>(kept_.notes.unitCount());
    noteCharacters_ = danglingNotes_ = 0;
    overCap_ = false;
  } else if (line.id == Id::kFam) {
    if (++families_ > std::min<uint64_t>(survey_.families, kMaxPafRecords)) return;
    kind_ = Kind::kFamily;
    number_ = families_;
    family_ = FamilyLinks{};
  } else if (isNoteTag(line.id) && !line.xref.empty()) {
    number_ = ++noteRecords_;
    // Only the first record of an xref, and only when an individual names it.
    if (number_ > namedNotes_.size() || survey_.notes.find(line.xref) != number_ ||
        !namedNotes_[number_ - 1]) {
      return;
    }
    kind_ = Kind::kNote;
    noteOpen_ = true;
    noteText_.begin(line.value, line.number);
  }
}

void RecordReading::endRecord() {
  if (noteOpen_) closeNote();
  if (kind_ == Kind::kOther) return;
  tree_.finish();
  if (kind_ == Kind::kPerson) endPerson();
  if (kind_ == Kind::kFamily) endFamily();
  if (kind_ == Kind::kNote) endNoteRecord();
  kind_ = Kind::kOther;
}

void RecordReading::takePersonLine(const GedcomLine& line) {
  if (line.level == 2 && noteOpen_) {
    if (line.id == Id::kCont) noteText_.cont(line.value, line.number);
    if (line.id == Id::kConc) noteText_.conc(line.value, line.number);
    return;
  }
  if (line.level == 2 && linkOpen_ && saysNotBirth(line.tag, line.value)) linkBirth_ = false;
  if (line.level != 1) return;
  if (line.id == Id::kSex) {
    std::string_view value = trimmed(line.value);
    char& sex = kept_.explicitSex[number_ - 1];
    if (sex == 0 && !value.empty() && (value[0] == 'M' || value[0] == 'm')) sex = 'M';
    if (sex == 0 && !value.empty() && (value[0] == 'F' || value[0] == 'f')) sex = 'F';
    if (sex == 0) sex = 'U';  // the first SEX line decides
  } else if (line.id == Id::kFams) {
    uint16_t family = resolve(survey_.familyNumbers, line);
    if (family != 0 && seenFams_.put(family, true)) kept_.fams.back().push_back(family);
  } else if (line.id == Id::kFamc) {
    linkOpen_ = true;
    linkBirth_ = true;
    linkTarget_ = resolve(survey_.familyNumbers, line);
  } else if (isNoteTag(line.id)) {
    if (!line.isPointer()) {
      noteOpen_ = !overCap_;
      if (noteOpen_) noteText_.begin(line.value, line.number);
    } else if (!line.isVoidPointer()) {
      uint32_t record = survey_.notes.find(trimmed(line.value));
      if (record == 0) {
        ++danglingNotes_;
      } else if (!overCap_) {
        items_.push_back(record);
        overCap_ = ++noteCharacters_ > kMostNoteText;  // a line at least
      }
    }
  }
}

void RecordReading::takeFamilyLine(const GedcomLine& line) {
  if (line.level == 2 && linkOpen_ && saysNotBirth(line.tag, line.value)) linkBirth_ = false;
  if (line.level != 1) return;
  if (line.id == Id::kHusb || line.id == Id::kWife) {
    uint16_t rin = resolve(survey_.people, line);
    bool husband = line.id == Id::kHusb;
    uint16_t& role = husband ? family_.husband : family_.wife;
    if (role == 0) role = rin;
    if (rin != 0 && kept_.impliedSex[rin] == 0) kept_.impliedSex[rin] = husband ? 'M' : 'F';
  } else if (line.id == Id::kChil) {
    linkOpen_ = true;
    linkBirth_ = true;
    linkTarget_ = resolve(survey_.people, line);
  }
}

void RecordReading::takeNoteLine(const GedcomLine& line) {
  if (line.level != 1 || !noteOpen_) return;
  if (line.id == Id::kCont) noteText_.cont(line.value, line.number);
  if (line.id == Id::kConc) noteText_.conc(line.value, line.number);
}

// A FAMC or CHIL link, once the lines below it have said what it is.
void RecordReading::closeLink() {
  linkOpen_ = false;
  if (linkTarget_ == 0 || !seen_.put(linkTarget_, linkBirth_)) return;
  if (kind_ == Kind::kPerson) {
    kept_.famc.push_back({static_cast<uint16_t>(number_), linkTarget_, linkBirth_});
  } else {
    family_.children.push_back({linkTarget_, linkBirth_});
  }
}

void RecordReading::closeNote() {
  noteOpen_ = false;
  uint32_t unit = noteUnit_ = noteText_.end();
  if (kind_ != Kind::kPerson) return;  // a note record's text: kept when the record ends
  noteCharacters_ += kept_.notes.unit(unit).characters;
  overCap_ = overCap_ || noteCharacters_ > kMostNoteText;
  if (overCap_) {
    kept_.notes.giveBack(firstUnit_);
  } else if (!items_.empty() && items_.back() == (kInlineNote | (unit - 1))) {
    kept_.notes.joinLast();  // one unit for the notes written one after the other
  } else {
    items_.push_back(kInlineNote | unit);
  }
}

// Notes that will be stored in any case: once they pass what a database holds,
// none is kept any more and the file will be refused.
void RecordReading::addNoteBytes(uint64_t bytes) {
  kept_.storedNoteBytes += bytes;
  if (kept_.storedNoteBytes > kMostNoteText) overflow();
}

void RecordReading::overflow() {
  kept_.notesOverflow = true;
  kept_.notes.clear();
}

void RecordReading::endPerson() {
  const GedcomNode& record = tree_.root();
  char sex = kept_.explicitSex[number_ - 1];
  sex = sex == 'M' || sex == 'F' ? sex : 'U';
  kept_.people.push_back(readPerson(record, sex, fields_, kept_.pieces));
  kept_.noteItemsFrom.push_back(kept_.noteItems.size());
  if (isWithheld(record)) {
    ++counts_.withheldIndividuals;
    kept_.notes.giveBack(firstUnit_);
    return;
  }
  counts_.danglingReferences += danglingNotes_;
  if (overCap_) return overflow();
  for (uint32_t item : items_) {
    if (item & kInlineNote) {
      addNoteBytes(kept_.notes.unit(item & ~kInlineNote).storedBytes);
    } else {
      namedNotes_[item - 1] = true;  // its record, later in the file, is kept
    }
  }
  kept_.noteItems.insert(kept_.noteItems.end(), items_.begin(), items_.end());
}

void RecordReading::endFamily() {
  const GedcomNode& record = tree_.root();
  bool withheld = isWithheld(record);
  if (withheld) ++counts_.withheldFamilies;
  const GedcomNode* marriage = withheld ? nullptr : firstEvent(record, TagId::kMarr);
  family_.date = fields_.eventDate(marriage);
  family_.place = fields_.eventPlace(marriage);
  kept_.families.push_back(std::move(family_));
}

void RecordReading::endNoteRecord() {
  const NoteUnit& unit = kept_.notes.unit(noteUnit_);
  kept_.noteRecordUnits.emplace_back(number_, noteUnit_);
  if (isWithheld(tree_.root())) return kept_.notes.withhold(noteUnit_);
  if (unit.characters > kMostNoteText) return overflow();
  addNoteBytes(unit.storedBytes);
}

bool RecordReading::changed() const {
  return people_ != survey_.individuals || families_ != survey_.families ||
         noteRecords_ != survey_.noteRecords;
}

KeptRecords& RecordReading::finish() {
  closeBelow(0);
  endRecord();
  return kept_;
}

}  // namespace gedimport
