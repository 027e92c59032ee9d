// The facts of a generated GEDCOM file beyond a PAF database's (see gedcom_facts.h).
// The percentages are those of bench/README.md ("The facts"), taken from real files.
#include "gedcom_facts.h"

#include <algorithm>
#include <vector>

#include "gedcom_dates.h"
#include "platform/text/cp437.h"

namespace bench {
namespace {

// Writes the names, events, citations and source records of a GEDCOM file, drawing each detail at
// random while it writes. name, events and familyEvents share random_, so the order of their calls
// and of the draws inside them decides the output; one more draw changes all that follow. Long
// towns, double surnames and the source and repository records instead seed a generator from their
// own number, which makes them the same whenever they are asked for. Event lines go through event,
// which drops empty events and adds notes and citations. The citations point to the numbers that
// records writes.
constexpr uint64_t kFactsSeed = 0x6661637473000001ull;
constexpr uint64_t kLongPlaceSeed = 0x6c6f6e67706c6163ull;
constexpr uint64_t kLongSurnameSeed = 0x6c6f6e677375726eull;
constexpr uint64_t kSourceSeed = 0x736f757263657300ull;
constexpr uint64_t kRepositorySeed = 0x7265706f73000000ull;
constexpr uint64_t kSpread = 0x100000001B3ull;  // seeds of neighbouring numbers far apart

// What a long town name is made of: the town and one of these (all of ten bytes or more).
const std::vector<std::string> kTownSuffixes = {
    " upon Severn",  " upon Avon",     " am Teutoburger Wald", " an der Donau", "-in-the-Marsh",
    "-on-the-Wolds", " Saint Michael", " an der Weinstrasse",  " juxta Mare",   " in Ashfield"};

// Conversion comes last, after the pieces are joined, because the 17-byte limit in surnameText
// counts code page bytes, and a letter outside ASCII takes more than one byte in UTF-8.
std::string utf8(const std::string& text) {
  return platform::cp437ToUtf8(text);
}

}  // namespace

// Empty parts are passed over together with their comma: "Bath", "", "Somerset" gives "Bath,
// Somerset". A place with no parts at all gives an empty text, which event takes as no place.
std::string placeInUtf8(const PlaceText& parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += ", ";
    text += utf8(part);
  }
  return text;
}

namespace {

// The two numbers are drawn in statements of their own, since C++ leaves the order of draws within
// one sum of strings open. Both are drawn for every form, even where only one is used.
std::string page(RandomSource& random) {
  std::string a = std::to_string(random.between(1, 400));
  std::string b = std::to_string(random.between(1, 90));
  switch (random.below(5)) {
    case 0: return "Folio " + a + ", entry " + b;
    case 1: return "p. " + a;
    case 2: return "Film " + std::to_string(random.between(1000000, 1999999)) + ", item " + b;
    case 3:
      return "Piece " + a + ", folio " + b + ", page " + std::to_string(random.between(1, 60));
    default: return "Vol. " + b + ", no. " + a;
  }
}

}  // namespace

// A size of 2500 gives 100 sources and 2 repositories; a size below 25 still gets one of each, so
// that citations and REPO pointers have a record to name. The people are held by reference and
// must outlive this object.
GedcomFacts::GedcomFacts(const FamilyPeople& people, int size)
    : people_(people),
      sources_(std::max(1, size / 25)),
      repositories_(std::max(1, size / 1000)),
      random_(kFactsSeed + static_cast<uint64_t>(size)) {}

// One place of the pool in thirty has a town name past 17 bytes, wherever it is used.
std::string GedcomFacts::placeText(PlaceRef place) const {
  PlaceText parts = people_.placeText(place);
  if (!place.empty() && !parts[0].empty()) {
    // Seeded by the index of the place alone, so the suffix comes out the same on each call with
    // nothing stored, and random_ is left where it was.
    RandomSource random(kLongPlaceSeed + place.index * kSpread);
    if (random.chance(3)) parts[0] += random.pick(kTownSuffixes);
  }
  return placeInUtf8(parts);
}

// One surname of the pool in twenty-five is a double one past 17 bytes (the family's
// whole line bears it).
std::string GedcomFacts::surnameText(uint16_t surname) const {
  const TextMaker& texts = people_.texts();
  const std::string& first = texts.surnameText(surname);
  // The surname's number is the seed, so all bearers get the same second half without a table.
  RandomSource random(kLongSurnameSeed + surname * kSpread);
  if (!random.chance(4)) return utf8(first);
  std::string second;
  // Draws again until the joined name passes 17 bytes with its hyphen: after a first name of 8
  // bytes, a second of 8 makes 17 and is refused, one of 9 makes 18 and is taken. The pool must
  // therefore hold surnames long enough to end the loop.
  do {
    second = texts.surnameText(anySurname(random));
  } while (first.size() + 1 + second.size() <= 17);
  return utf8(first + "-" + second);
}

// The generator is a parameter here and in the other pool draws, so that source and repository can
// pass their own and leave random_ alone.
PlaceRef GedcomFacts::anyPlaceRef(RandomSource& random) const {
  PlaceRef place;
  place.index = static_cast<uint16_t>(random.below(people_.texts().placeCount()));
  return place;
}

std::string GedcomFacts::anyPlace(RandomSource& random) const {
  return placeText(anyPlaceRef(random));
}

uint16_t GedcomFacts::anySurname(RandomSource& random) const {
  return static_cast<uint16_t>(random.below(people_.texts().surnameCount()));
}

// The pool size depends on the sex, so both calls must be given the same one. The index counts
// from 0, unlike the numbers in names.given.
std::string GedcomFacts::anyGivenName(char sex, RandomSource& random) {
  return utf8(TextMaker::givenNameText(
      sex, static_cast<uint8_t>(random.below(TextMaker::givenNameCount(sex)))));
}

void GedcomFacts::name(GedcomLines& out, int person) {
  const PersonNames& names = people_.names(person);
  std::string given;
  int pieces = 0;
  // A piece of 0 is an unused slot; the others are one more than their index in the pool, hence
  // the piece - 1 below.
  for (uint8_t piece : names.given) {
    if (piece == 0) continue;
    if (!given.empty()) given += ' ';
    given += utf8(TextMaker::givenNameText(names.sex, piece - 1));
    ++pieces;
  }
  // Of those with three given names, one in five has a fourth, and some a fifth.
  if (pieces == 3 && random_.chance(20)) {
    // Of the people with three names, 14 in a hundred thus get a fourth only and 6 in a hundred a
    // fifth as well.
    int more = random_.chance(30) ? 2 : 1;
    for (; more > 0; --more) given += ' ' + anyGivenName(names.sex, random_);
  }
  std::string surname = surnameText(names.surname);
  std::string title = utf8(TextMaker::titleText(names.title));
  // GEDCOM marks the surname by slashes, which stay even when it is empty; the title follows them,
  // as in "Ann /Lee/ Dr".
  out.line(1, "NAME", given + " /" + surname + "/" + (title.empty() ? "" : " " + title));
  if (!given.empty()) out.line(2, "GIVN", given);
  if (!surname.empty()) out.line(2, "SURN", surname);
  if (!title.empty()) out.line(2, "NSFX", title);
  if (random_.chance(36)) citation(out, 2);
}

// Each event is drawn just before it is written. A birth year of 0 means unknown, and then no date
// is worked out from it. The last argument of event is the percentage of such events that get a
// citation.
void GedcomFacts::events(GedcomLines& out, int person) {
  const PersonNames& names = people_.names(person);
  int born = dateParts(names.birthDate).year;
  std::string birthPlace = placeText(names.birthPlace);
  event(out, "BIRT", "", dressedDate(names.birthDate, random_), birthPlace, 47);
  // One draw settles both whether and which: 0 to 19 is a christening, 20 to 24 a baptism, the
  // rest neither.
  int christened = static_cast<int>(random_.below(1000));
  if (born != 0 && christened < 25) {
    std::string date = dressedDate(laterDate(names.birthDate, 1, random_), random_);
    std::string place = random_.chance(80) ? birthPlace : anyPlace(random_);
    event(out, christened < 20 ? "CHR" : "BAPM", "", date, place, 50);
  }
  // An unknown birth year, 0, passes the test against 2005, so such a person may have an
  // occupation, though without a date. The occupation is the event's value and is enough for event
  // to write it.
  if (random_.chance(11) && born < 2005) {
    const std::vector<std::string>& occupations = TextMaker::occupations();
    std::string occupation = occupations[random_.below(occupations.size())];
    std::string date = born != 0 && random_.chance(30)
                           ? periodDate(born + random_.between(18, 40), random_)
                           : std::string();
    std::string place = random_.chance(40) ? birthPlace : std::string();
    event(out, "OCCU", occupation, date, place, 1);
  }
  if (random_.chance(3)) {
    std::string date = born != 0 ? periodDate(born + random_.between(0, 60), random_) : "";
    event(out, "RESI", "", date, anyPlace(random_), 100);
  }
  std::string deathPlace = placeText(names.deathPlace);
  std::string deathDate = dressedDate(names.deathDate, random_);
  event(out, "DEAT", "", deathDate, deathPlace, 41);
  // The burial hangs on what was written for the death: a date text, even a status word, or a
  // place. From a status word or an undated death laterDate gives no date, and the burial then has
  // only its place.
  bool died = !deathDate.empty() || !deathPlace.empty();
  if (died && random_.chance(15)) {
    std::string date = dressedDate(laterDate(names.deathDate, 2, random_), random_);
    std::string place = deathPlace;
    if (random_.chance(30)) {
      const std::vector<std::string>& churches = TextMaker::churches();
      // The church goes in front as one more part of the place, with the comma left out when there
      // is no death place to follow it.
      place = "Churchyard of " + churches[random_.below(churches.size())] +
              (place.empty() ? "" : ", " + place);
    }
    event(out, "BURI", "", date, place, 97);
  }
}

void GedcomFacts::familyEvents(GedcomLines& out, const FamilyMarriage& family) {
  // Only dressedDate draws from random_ here; placeText has its own generator, so the order in
  // which the arguments are evaluated does not matter.
  event(out, "MARR", "", dressedDate(family.date, random_), placeText(family.place), 12);
  int married = dateParts(family.date).year;
  if (married != 0 && random_.chance(3)) {
    // The day stays 0 and the qualifier at its default of exact, so dateText gives "1875" or "MAR
    // 1875".
    DateParts divorced;
    divorced.year = married + random_.between(2, 25);
    if (random_.chance(50)) divorced.month = random_.between(1, 12);
    event(out, "DIV", "", dateText(packed(divorced)), "", 50);
  }
}

void GedcomFacts::event(GedcomLines& out, const char* tag, const std::string& value,
                        const std::string& date, const std::string& place, int citedPercent) {
  // Returns before any draw, so an event that is absent does not use up random numbers.
  if (value.empty() && date.empty() && place.empty()) return;
  out.line(1, tag, value);
  if (!date.empty()) out.line(2, "DATE", date);
  if (!place.empty()) out.line(2, "PLAC", place);
  if (random_.chance(2)) {
    // The witness is drawn ahead of the switch, so all four notes use up the same two numbers for
    // it, even the two that name nobody.
    std::string witness = anyGivenName('M', random_) + " ";
    witness += utf8(people_.texts().surnameText(anySurname(random_)));
    switch (random_.below(4)) {
      case 0: out.line(2, "NOTE", "Witness: " + witness + "."); break;
      case 1:
        out.line(2, "NOTE",
                 "The register gives the age as " + std::to_string(random_.between(1, 90)) + ".");
        break;
      case 2:
        out.line(2, "NOTE", "Date from the bishop's transcripts; the register is damaged here.");
        break;
      default: out.line(2, "NOTE", "Recorded by the curate, " + witness + "."); break;
    }
  }
  if (random_.chance(citedPercent)) {
    citation(out, 2);
    // A second citation needs the first: with citedPercent at 47, about 4.7 in a hundred events
    // have two.
    if (random_.chance(10)) citation(out, 2);
  }
}

// Mostly a source record, the first records cited far more often than the last (as a
// few large indexes are in real files), a page to one in five; one in fifty as text.
void GedcomFacts::citation(GedcomLines& out, int level) {
  if (random_.chance(2)) {
    out.line(level, "SOUR",
             "Family papers of the " + utf8(people_.texts().surnameText(anySurname(random_))) +
                 " family, seen by the compiler");
    return;
  }
  uint64_t spread = random_.below(1u << 16);
  // Squaring an even draw crowds the numbers towards 1. With 100 sources a draw of 32768 gives 1 +
  // 25 = 26, so half of the citations fall on the first quarter or so. The draw stays below 65536,
  // its square below 2^32, and the result therefore within 1 to sources_.
  uint64_t number = 1 + spread * spread * static_cast<uint64_t>(sources_) / (1ull << 32);
  out.pointer(level, "SOUR", 'S', number);
  if (random_.chance(20)) out.line(level + 1, "PAGE", page(random_));
}

// Writes every number from 1 up, cited or not, so that each pointer made by citation or source
// finds its record.
void GedcomFacts::records(GedcomLines& out) {
  for (int number = 1; number <= sources_; ++number) source(out, number);
  for (int number = 1; number <= repositories_; ++number) repository(out, number);
}

void GedcomFacts::source(GedcomLines& out, int number) {
  RandomSource random(kSourceSeed + static_cast<uint64_t>(number) * kSpread);
  // The parts are taken from people_ singly, not through placeText, so a town here never has the
  // long suffix; the surname below may still be a double one.
  PlaceText place = people_.placeText(anyPlaceRef(random));
  std::string town = utf8(place[0]), county = utf8(place[1]), state = utf8(place[2]);
  std::string surname = surnameText(anySurname(random));
  char sex = random.chance(50) ? 'M' : 'F';
  std::string given = anyGivenName(sex, random);
  // All these are drawn before the switch, whichever title comes of it, and the year serves both
  // the publication line and the note.
  std::string year = std::to_string(random.between(1790, 1990));
  out.record('S', static_cast<uint64_t>(number), "SOUR");
  // Three of the ten draws give a parish register, each other kind has one.
  switch (random.below(10)) {
    case 0:
    case 1:
    case 2:
      out.line(1, "TITL", "Parish register of " + town + ", " + county);
      if (random.chance(50)) out.line(1, "AUTH", county + " Record Office");
      break;
    case 3:
      out.line(1, "TITL",
               std::to_string(1790 + 10 * random.between(0, 15)) + " census of " + state + ", " +
                   utf8(place[3]));
      out.line(1, "AUTH", "Census Office");
      break;
    case 4: out.line(1, "TITL", "Family Bible of " + given + " " + surname); break;
    case 5: out.line(1, "TITL", "Probate records of " + county); break;
    case 6:
      out.line(1, "TITL", state + " births and christenings, 1600-1900");
      out.line(1, "AUTH", "Ancestry.com");
      out.line(1, "PUBL",
               "Name: Ancestry.com Operations, Inc.; Location: Provo, UT, USA; Date: 2003;");
      break;
    case 7:
      out.line(1, "TITL", "History of " + county);
      out.line(1, "AUTH", surname + ", " + given);
      out.line(1, "PUBL", town + ": " + surname + " & Sons, " + year);
      break;
    case 8:
      out.line(1, "TITL", "Deeds of " + county + ", book " + std::to_string(random.between(1, 80)));
      break;
    default: out.line(1, "TITL", "Military pension files, " + state); break;
  }
  if (random.chance(90)) {
    // below counts from 0 and the records from 1, hence the 1 added.
    out.pointer(1, "REPO", 'R', static_cast<uint64_t>(1 + random.below(repositories_)));
  }
  if (random.chance(30)) {
    out.text(1, "NOTE",
             {"Searched by the compiler in " + year + ".",
              "The entries before " + std::to_string(random.between(1600, 1800)) +
                  " are damaged; the bishop's transcripts fill some of the gaps."});
  }
}

void GedcomFacts::repository(GedcomLines& out, int number) {
  // A generator for each number, as in source, with a seed base of its own so that repository 1
  // does not repeat the draws of source 1.
  RandomSource random(kRepositorySeed + static_cast<uint64_t>(number) * kSpread);
  PlaceText place = people_.placeText(anyPlaceRef(random));
  out.record('R', static_cast<uint64_t>(number), "REPO");
  switch (random.below(3)) {
    case 0: out.line(1, "NAME", utf8(place[1]) + " Record Office"); break;
    case 1: out.line(1, "NAME", utf8(place[2]) + " State Archives"); break;
    default: out.line(1, "NAME", "Family History Library"); break;
  }
  out.line(1, "ADDR", utf8(place[0]) + ", " + utf8(place[3]));
}

}  // namespace bench
